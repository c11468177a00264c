// "DEFINE THE ENGINE": the engine-definition form of Prenmoor. Picks, enters,
// saves and deletes engines of eng_cyl.dat, takes the speed and the cover
// temperature and asks for a performance run. The boxes are handed to the
// performance session as texts; nothing is converted or calculated here. The
// controls are those of MainUnit.ui, found by their names.
#pragma once

#include "FormPrinter.h"
#include "KestrowLauncher.h"
#include "ProgramHelp.h"
#include "EngineBoxes.h"
#include "RunSession.h"
#include "Shed.h"

#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace prenmoor::gui {

namespace Ui {
class TMainForm;
}
class TDisplayForm;
class MapWindow;

// File name of the help, beside the executable.
inline constexpr const char* HelpFileName = "prenmoor-help.html";

class TMainForm : public QWidget {
public:
    // Runs FormCreate and asks "Load Kestrow program?" (starting Kestrow on
    // OK) before the form is shown.
    TMainForm(plat::IUserInterface& ui, IFormPrinter& printer, IKestrowStarter& kestrow, QWidget* parent = nullptr);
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
    // "Prenmoor Help" and "About Prenmoor" of the Help menu.
    void ActHelpClick();
    void ActAboutClick();
    plat::HelpWindow* Help() const { return help_.get(); }
    // The help file (default: HelpFileName beside the program).
    QString HelpFile;
    MapWindow* Map() const { return map_; }

    // Whether the name or the engine's boxes differ from the engine as last
    // picked, saved, begun or deleted (the speed, cover temperature and blast
    // coefficient are no part of it).
    bool Edited() const;
    // Before the form's engine is left (another pick, Exit, the window
    // closed): with changes, asks to save them (Save, Discard, Cancel); false
    // when the engine is to stay (Cancel, or a save that did not happen).
    bool LeaveEngine();

    int ReadEngineFields();
    void ClearEngineFields();
    void ZeroEngineFields();

    // The engine store on eng_cyl.dat and the performance session (the
    // current engine record, the result files, "Get  Performance").
    TPerformanceSession& Session() { return *session_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    class TPickList;
    void FormCreate();
    void AskForKestrow();
    void ConnectControls();
    void AddMenuBar();
    // The name and the engine's boxes as they stand.
    TEngineFields EngineBoxes() const;
    // The form as it stands is the one left unchanged.
    void Unchanged();
    // Reads and stores the engine; false when it was not stored.
    bool SaveCurrent();
    // Box texts to and from the session's field texts.
    TEngineFields Fields() const;
    void ShowFields(const TEngineFields& f);
    template <class F>
    void Handler(F&& f);

    plat::IUserInterface& ui_;
    std::unique_ptr<Ui::TMainForm> form_;
    IFormPrinter& printer_;
    IKestrowStarter& kestrow_;
    std::unique_ptr<TPickList> pickList_;
    std::unique_ptr<shed::TShed<shed::PrenmoorEngine>> store_;
    std::unique_ptr<TPerformanceSession> session_;
    TDisplayForm* display_ = nullptr;
    MapWindow* map_ = nullptr;
    std::unique_ptr<plat::HelpWindow> help_;
    // The boxes of TEngineFields::Boxes() with their texts there, and the
    // boxes of the record's fields.
    std::vector<std::pair<QLineEdit*, std::string TEngineFields::*>> boxes_;
    std::vector<QLineEdit*> recordBoxes_;
    TEngineFields unchanged_;
    QString unchangedPick_; // the list's choice then (empty: none)
    bool leaving_ = false;  // Exit has asked; the close that follows does not ask again
    char sep_ = '.';
};

} // namespace prenmoor::gui
