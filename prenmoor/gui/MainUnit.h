// "DEFINE THE ENGINE": the engine-definition form of Prenmoor. Picks, enters,
// saves and deletes engines of eng_cyl.dat, takes the speed and the cover
// temperature and asks for a performance run. The boxes are handed to the
// session link as texts; nothing is converted or calculated here. The
// controls are those of MainUnit.ui, found by their names.
#pragma once

#include "FormPrinter.h"
#include "KestrowLauncher.h"
#include "SessionLink.h"

#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <string>

namespace prenmoor::gui {

namespace Ui {
class TMainForm;
}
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

    TSessionLink& Session() { return *session_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    class TPickList;
    void FormCreate();
    void AskForKestrow();
    void ConnectControls();
    // Box texts to and from the link's field texts.
    TEngineFields Fields() const;
    void ShowFields(const TEngineFields& f);
    template <class F>
    void Handler(F&& f);

    plat::IUserInterface& ui_;
    std::unique_ptr<Ui::TMainForm> form_;
    IFormPrinter& printer_;
    IKestrowStarter& kestrow_;
    std::unique_ptr<TPickList> pickList_;
    std::unique_ptr<TSessionLink> session_;
    TDisplayForm* display_ = nullptr;
    MapWindow* map_ = nullptr;
    char sep_ = '.';
};

} // namespace prenmoor::gui
