// "DEFINE THE ENGINE": the engine-definition form of Prenmoor. Picks, enters,
// saves and deletes engines of eng_cyl.dat, takes the speed and the cover
// temperature and asks for a performance run. The boxes are handed to the
// session link as texts; nothing is converted or calculated here.
#pragma once

#include "FormPrinter.h"
#include "KestrowLauncher.h"
#include "SessionLink.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace prenmoor::gui {

class TDisplayForm;
class MapWindow;

class TMainForm : public QWidget {
public:
    // Runs FormCreate and asks "Load Kestrow program?" (starting Kestrow on
    // OK) before the form is shown.
    TMainForm(plat::IUserInterface& ui, IFormPrinter& printer, IKestrowStarter& kestrow,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // The performance display made after this form.
    void SetDisplay(TDisplayForm* display);

    void CbEngineClick();
    void Ed_EnterNewChange();
    void BtnSaveClick();
    void BtnDeleteClick();
    void BtnPerformClick();
    void Button1Click();
    void BtnExitClick();
    // The list about to drop down: it is filled afresh from eng_cyl.dat, which
    // other programs may have changed; the engine shown stays chosen.
    void RefreshEngineList();
    // "Performance map": the map window for the engine picked.
    void ActMapClick();
    MapWindow* Map() const { return map_; }

    int ReadEngineFields();
    void ClearEngineFields();
    void ZeroEngineFields();

    QComboBox* CbEngine;
    QLineEdit *Ed_EnterNew, *EdName, *EdLoco;
    QLineEdit *Ed_Lap, *Ed_lead, *Ed_Lex, *Ed_pw, *Ed_perim, *Ed_Cd, *Ed_xicv, *Ed_n, *Ed_m, *Ed_c_s;
    QLineEdit *Ed_po, *Ed_suptemp, *Ed_Dp, *Ed_stroke, *Ed_Nc, *Ed_Db, *Ed_Cb, *Ed_wdia, *Ed_pex;
    QLineEdit *Ed_Tcover, *EdSpeed;
    QLabel* LblSpeed;
    QCheckBox* CbOutside; // "Outside admission gear"
    QPushButton *BtnSave, *BtnDelete, *BtnPerform, *Button1, *BtnExit;
    QAction* ActMap; // "Performance map" of the form's context menu

    TSessionLink& Session() { return *session_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    class TPickList;
    struct TBox {
        QLineEdit* edit;
        std::string TEngineFields::*text;
    };

    void FormCreate();
    void AskForKestrow();
    void BuildControls();
    // Box texts to and from the link's field texts.
    TEngineFields Fields() const;
    void ShowFields(const TEngineFields& f);
    // The boxes of the engine record from EdLoco to Ed_pex.
    std::vector<QLineEdit*> EngineBoxes() const;
    template <class F>
    void Handler(F&& f);

    plat::IUserInterface& ui_;
    IFormPrinter& printer_;
    IKestrowStarter& kestrow_;
    std::unique_ptr<TPickList> pickList_;
    std::unique_ptr<TSessionLink> session_;
    std::vector<TBox> boxes_; // every box the field texts hold, in record order
    TDisplayForm* display_ = nullptr;
    MapWindow* map_ = nullptr;
    char sep_ = '.';
};

} // namespace prenmoor::gui
