// The data-entry form of Kestrow (TMainForm, "Kestrow  gear  -  DATA  ENTRY"),
// the program's main window: the engine list, a new engine's name, the valve
// type and radius-rod choices, the 22 dimension boxes, saving and deleting,
// the dimensions diagram, and the hand-over to the results form.
//
// The form is thin: what a box shows for an engine and how the boxes are
// read back into the current engine record (the 4-digit round trip, the
// "???" marking) are the session's DimensionFields; the form copies texts in
// and out and forwards its handlers.
#pragma once

#include "DataForm.h"
#include "DimensionFields.h"
#include "FormBase.h"
#include "Shed.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <array>
#include <memory>
#include <vector>

namespace Ui {
class MainForm;
}

namespace kestrow::gui {

class TResultForm;
class TAnimaForm;
class TStdAboutForm;
class THelpWindow;

class TMainForm : public QMainWindow, private shed::IPickList {
public:
    // Opens the engine store on `dataFile` (FormCreate).
    TMainForm(FormContext context, const std::string& dataFile = "wal_data.dat", QWidget* parent = nullptr);
    ~TMainForm() override;

    // The forms made after this one: the results and animation forms it
    // hands the engine to, the about box and the help window with the
    // program's help file (empty: the default beside the program).
    void SetResultForms(TResultForm* results, TAnimaForm* anima);
    void SetHelp(TStdAboutForm* about, THelpWindow* help, const QString& helpFile);
    // The dimensions window, which this form makes and owns.
    TDataForm& DataForm() const { return *dataForm_; }

    // ---- handlers ----------------------------------------------------------
    void FormCreate(const std::string& dataFile);
    void FormActivate();
    void CB_EnginesClick();
    void EdNewEngChange();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void BtSaveClick();
    void BtDeleteClick();
    void ChBDimsClick();
    void BtResultsClick();
    void BtPrintClick();
    void Button1Click();
    // The list about to drop down: it is filled afresh from wal_data.dat,
    // which other programs may have changed; its edit part keeps its text.
    void RefreshEngineList();
    void KestrowHelp1Click();
    void AboutKestrow1Click();
    void EvenCutoffs1Click();
    // "Live…": the live-dimensions window for the engine as "GET    RESULTS"
    // would take it from the boxes, at the results form's angle when its
    // box holds a number; its "Copy to form" writes into the boxes here.
    void Live1Click();
    // The boxes of `fields` (design-aid field names) as a pick of `engine`
    // shows them; the engine stays unsaved until "SAVE".
    void CopyDimensions(const shed::KestrowEngine& engine, const std::vector<shed::KestrowField>& fields);
    bool ReadCompleteEngine();
    // Whether the name, boxes or choices differ from the engine as last
    // picked, saved, begun or deleted.
    bool Edited() const;
    // Before the form's engine is left (another pick, EXIT, the window
    // closed): with changes, asks to save them (Save, Discard, Cancel);
    // false when the engine is to stay (Cancel, or a save that did not
    // happen).
    bool LeaveEngine();

    void ClearDimensions();
    void EnableDimensions(bool on);
    int ReadDimensions();

    // Entry and exit of a dimension box: its line on the diagram in red, or
    // in its normal colour (boxes without a line draw nothing).
    void DimensionEnter(DimensionBox box);
    void DimensionExit(DimensionBox box);
    // Enter in a dimension box: the focus moves on once the key is done.
    void FocusNextField();

    QLineEdit* Dim(DimensionBox box) const { return dims_[static_cast<std::size_t>(box)]; }
    const shed::KestrowEngine& Current() const { return current_; }
    // The engine's name as EdName shows it (the results and animation forms
    // show it too).
    QString EngineName() const;
    TDimensionDiagram& Diagram() { return *diagram_; }
    const std::vector<QWidget*>& TabOrder() const { return tabOrder_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void AddItem(const std::string& name) override; // the store fills the list
    void EmptyEngineList();
    // The form as ReadDimensions takes it.
    DimensionForm Shown() const;
    // The form as it stands is the one left unchanged.
    void Unchanged();
    // Reads and stores the engine (after "Are you sure?" when `ask`); false
    // when it was not stored.
    bool SaveCurrent(bool ask);
    void DrawDimension(DimensionBox box, bool highlight);
    template <class H>
    void Run(H&& handler);

    std::unique_ptr<Ui::MainForm> ui_;
    FormContext context_;
    shed::KestrowEngine current_{};
    std::unique_ptr<shed::TShed<shed::KestrowEngine>> store_;
    std::string dataFile_; // the record file, where the design aid saves too
    std::unique_ptr<TDimensionDiagram> diagram_;
    std::unique_ptr<TDataForm> dataForm_;
    TResultForm* results_ = nullptr;
    TAnimaForm* anima_ = nullptr;
    TStdAboutForm* about_ = nullptr;
    THelpWindow* help_ = nullptr;
    QString helpFile_;
    std::array<QLineEdit*, DimensionBoxCount> dims_{};
    std::vector<QWidget*> tabOrder_;
    DimensionForm unchanged_;
    QString unchangedPick_; // the list's edit part then
    bool leaving_ = false;  // EXIT has asked; the close that follows does not ask again
};

} // namespace kestrow::gui
