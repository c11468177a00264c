/*
 * Lets the user pick, enter, edit, save and delete engine records, and hands the chosen engine to
 * the results, design and live-dimension windows. A pick loads the record into current_ and shows
 * it as texts in the boxes; saving, results and the design windows go the other way, through
 * ReadCompleteEngine and ReadDimensions, which fill current_ from the boxes. A snapshot of the
 * texts, renewed by Unchanged, tells LeaveEngine whether to ask before the engine is left. The
 * store fills the engine list by calling back AddItem, so the list is emptied before each load.
 * EXIT releases the store before the window closes.
 */
#include "MainForm.h"

#include "AnimaForm.h"
#include "DesignWindow.h"
#include "EngineFields.h"
#include "GearDesign.h"
#include "HelpWindow.h"
#include "LiveWindow.h"
#include "NumFmt.h"
#include "PickListBox.h"
#include "QtUserInterface.h"
#include "ResultsForm.h"
#include "SplashForm.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QMenuBar>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
namespace kestrow::gui {

using namespace plat::colors;
using B = DimensionBox;

namespace {

// Names and box texts are one Latin-1 byte per character in the records. The length is passed on
// so that the text does not depend on a closing null.
QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string Bytes(const QString& s) { return s.toLatin1().toStdString(); }

// The two columns of dimension boxes, top to bottom (MainForm.ui).
const B LeftColumn[] = {B::EdConrod,  B::EdMcrank, B::EdRcrank, B::EdLarm, B::EdRadrod, B::EdComb,
                        B::EdCombTop, B::EdDlink,  B::EdAlink,  B::EdSlap, B::EdElap};
// These columns set only the tab order. The place of a box in dims_ comes from its enum value, so
// rows can be moved here without disturbing Dim or eventFilter.
const B RightColumn[] = {B::EdTtoT,   B::EdBset,    B::EdLetoDa, B::EdPrVs, B::EdCrtoLt, B::EdCrtoLtv,
                         B::EdCrtoLa, B::EdCrtoLav, B::EdPort,   B::EdSusp, B::EdSusploc};

} // namespace

// Handlers may throw: ReadDimensions, for one, marks the boxes and then rethrows a conversion
// error. The slots connected in the constructor, the event filter and the posted Enter key
// therefore start their work through here instead of running it bare under Qt's event loop.
template <class H>
void TMainForm::Run(H&& handler)
{
    plat::RunHandler(context_.ui, std::forward<H>(handler));
}

// The order matters: the boxes are found before the tab order uses them, the dimensions window
// exists before the diagram that draws on its picture, and both exist before signals are
// connected, since EdNewEngChange uses them. FormCreate comes last because loading the store calls
// back into the finished form.
TMainForm::TMainForm(FormContext context, const std::string& dataFile, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::MainForm>()), context_(context)
{
    ui_->setupUi(this);
    FinishDesignedForm(this);
    move(52, 343);

    plat::ShowNameStart(ui_->CB_Engines);
    plat::ShowNameStart(ui_->EdNewEng);
    plat::ShowNameStart(ui_->EdName);
    // The choices in black under the groups' captions.
    for (plat::RadioGroup* g : {ui_->RadioGroup1, ui_->RadioGroup2})
        for (int i = 0; i < g->Count(); ++i)
            plat::SetTextColor(g->Button(i), clBlack);
    // Each box is found by its object name and used at once, so every name from DimensionBoxName
    // must exist in the designed form. The index is the enum value, which Dim and eventFilter rely
    // on.
    for (int i = 0; i < DimensionBoxCount; ++i) {
        QLineEdit* e = findChild<QLineEdit*>(DimensionBoxName(static_cast<B>(i)));
        e->installEventFilter(this);
        dims_[static_cast<std::size_t>(i)] = e;
    }

    // Tab order: the list, the left column, the right column, then the rest.
    tabOrder_.push_back(ui_->CB_Engines);
    for (B box : LeftColumn)
        tabOrder_.push_back(Dim(box));
    for (B box : RightColumn)
        tabOrder_.push_back(Dim(box));
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->BtSave, ui_->BtResults, ui_->EdNewEng, ui_->RadioGroup1, ui_->RadioGroup2,
                                         ui_->EdName, ui_->ChBDims, ui_->Button1, ui_->BtPrint, ui_->BtDelete})
        tabOrder_.push_back(w);
    // Neighbours are chained in pairs. A radio group is entered at its first button and left from
    // its last, so RadioGroup1 followed by RadioGroup2 links the last button of the one to the
    // first button of the other. Writing the test as i + 1 keeps it from wrapping round on an
    // empty list.
    for (std::size_t i = 0; i + 1 < tabOrder_.size(); ++i) {
        QWidget* a = tabOrder_[i];
        QWidget* b = tabOrder_[i + 1];
        if (auto* g = qobject_cast<plat::RadioGroup*>(a))
            a = g->Button(g->Count() - 1);
        if (auto* g = qobject_cast<plat::RadioGroup*>(b))
            b = g->Button(0);
        setTabOrder(a, b);
    }

    // The window: the form's client area under the menu bar.
    adjustSize();
    setFixedSize(sizeHint());
    plat::KeepOnScreen(*this);

    dataForm_ = std::make_unique<TDataForm>(&context_.group);
    // The dimensions window closed by its title bar: "Show  Dimensions" unticked.
    dataForm_->Closed = [this] { ui_->ChBDims->setChecked(false); };
    diagram_ = std::make_unique<TDimensionDiagram>(dataForm_->Picture());

    // Qt sends activated only for a choice made by the user, so the setCurrentIndex and
    // setEditText calls in this form do not start another pick.
    connect(ui_->CB_Engines, qOverload<int>(&QComboBox::activated), this,
            [this] { Run([this] { CB_EnginesClick(); }); });
    connect(ui_->CB_Engines, &plat::PickListBox::Opening, this, [this] { Run([this] { RefreshEngineList(); }); });
    // Unlike activated, textChanged also fires when the code changes the text. Clearing EdNewEng
    // while it holds something therefore runs EdNewEngChange at once, in the middle of the calling
    // method; clearing it when it is already empty runs nothing.
    connect(ui_->EdNewEng, &QLineEdit::textChanged, this, [this] { Run([this] { EdNewEngChange(); }); });
    connect(ui_->RadioGroup1, &plat::RadioGroup::Click, this, [this] { Run([this] { RadioGroup1Click(); }); });
    connect(ui_->RadioGroup2, &plat::RadioGroup::Click, this, [this] { Run([this] { RadioGroup2Click(); }); });
    connect(ui_->BtSave, &QPushButton::clicked, this, [this] { Run([this] { BtSaveClick(); }); });
    connect(ui_->BtDelete, &QPushButton::clicked, this, [this] { Run([this] { BtDeleteClick(); }); });
    connect(ui_->ChBDims, &QCheckBox::toggled, this, [this] { Run([this] { ChBDimsClick(); }); });
    connect(ui_->BtResults, &QPushButton::clicked, this, [this] { Run([this] { BtResultsClick(); }); });
    connect(ui_->BtPrint, &QPushButton::clicked, this, [this] { Run([this] { BtPrintClick(); }); });
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { Run([this] { Button1Click(); }); });
    connect(ui_->KestrowHelp1, &QAction::triggered, this, [this] { Run([this] { KestrowHelp1Click(); }); });
    connect(ui_->AboutKestrow1, &QAction::triggered, this, [this] { Run([this] { AboutKestrow1Click(); }); });
    connect(ui_->EvenCutoffs1, &QAction::triggered, this, [this] { Run([this] { EvenCutoffs1Click(); }); });
    connect(ui_->Live1, &QAction::triggered, this, [this] { Run([this] { Live1Click(); }); });

    FormCreate(dataFile);
}

TMainForm::~TMainForm() = default;

// The pointers are kept, not owned, and are null until this call, so every use of them in this
// form tests for null first.
void TMainForm::SetResultForms(TResultForm* results, TAnimaForm* anima)
{
    results_ = results;
    anima_ = anima;
}

void TMainForm::SetHelp(TStdAboutForm* about, THelpWindow* help, const QString& helpFile)
{
    about_ = about;
    help_ = help;
    helpFile_ = helpFile;
}

QString TMainForm::EngineName() const { return ui_->EdName->text(); }

// Keeps the list in NameOrder. The walk passes names that sort before or level with the new one,
// so with A and C in the list, B goes in at index 1, and a second A would land after the first.
// Duplicates are not refused.
void TMainForm::AddItem(const std::string& name)
{
    const QString item = Latin1(name);
    int at = 0;
    while (at < ui_->CB_Engines->count() && shed::NameOrder(Bytes(ui_->CB_Engines->itemText(at)), name) <= 0)
        ++at;
    plat::AddNameItem(ui_->CB_Engines, at, item);
    // Qt makes the first item put into an empty combo box the current one; this keeps a freshly
    // filled list without a choice.
    ui_->CB_Engines->setCurrentIndex(-1);
    // The list opens wide enough for the longest name.
    const int wide = ui_->CB_Engines->fontMetrics().horizontalAdvance(item) + 24;
    // The width only grows. Names 150 and 180 pixels wide ask for 174 and 204, and the view ends
    // at no less than 204 whichever comes first.
    if (ui_->CB_Engines->view()->minimumWidth() < wide)
        ui_->CB_Engines->view()->setMinimumWidth(wide);
}

void TMainForm::EmptyEngineList()
{
    ui_->CB_Engines->clear();
    ui_->CB_Engines->setEditText(QString());
}

void TMainForm::FormCreate(const std::string& dataFile)
{
    dataFile_ = dataFile;
    std::error_code error;
    // Asked before the store is made, because afterwards the file is there either way and the
    // message below could not tell a new file from an old one. The error_code form returns false
    // on failure instead of throwing.
    const bool stored = std::filesystem::exists(dataFile, error);
    // IPickList is a private base, so the conversion has to be made here, inside a member;
    // make_unique could not make it itself.
    store_ =
        std::make_unique<shed::TShed<shed::KestrowEngine>>(dataFile, context_.ui, static_cast<shed::IPickList&>(*this));
    EmptyEngineList();
    store_->LoadEngines();
    ui_->CB_Engines->setEditText(QString());
    EnableDimensions(false);
    Unchanged();
    // The store has made the record file empty: the user is told where, in
    // case Kestrow was started outside the folder of the engines.
    if (!stored && std::filesystem::exists(dataFile, error))
        context_.ui.MessageBox("There was no " + std::filesystem::path(dataFile).filename().string() + " in " +
                                   std::filesystem::absolute(dataFile, error).parent_path().string() +
                                   ": an empty one has been made there for new engines. To work with stored "
                                   "engines, start Kestrow in their folder.",
                               "Message");
}

// Does nothing once EXIT has released the store. The edit text is taken first and put back last,
// because emptying the list and each AddItem clear it. The text returns without a chosen item
// behind it.
void TMainForm::RefreshEngineList()
{
    if (!store_)
        return;
    const QString text = ui_->CB_Engines->currentText();
    EmptyEngineList();
    store_->ReloadEngines();
    ui_->CB_Engines->setEditText(text);
}

// The group is asked only when this window has become the active one; its answer decides whether
// the activation counts as a return to the form.
void TMainForm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && context_.group.Activated(this))
        Run([this] { FormActivate(); });
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    // The window's close button leaves the engine as EXIT does.
    if (!leaving_) {
        // Starts as false, so the window closes only if LeaveEngine runs to its end and says yes.
        bool leave = false;
        Run([&] { leave = LeaveEngine(); });
        if (!leave) {
            e->ignore();
            return;
        }
    }
    leaving_ = false;
    if (anima_)
        anima_->Stop();
    QMainWindow::closeEvent(e);
    // Closing the data-entry form ends the program, whatever else is open.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TMainForm::FormActivate()
{
    if (anima_)
        anima_->Stop();
    if (results_)
        results_->close();
    if (anima_)
        anima_->close();
}

void TMainForm::CB_EnginesClick()
{
    if (!store_) // released by EXIT; the list may still report a choice as the window goes
        return;
    const QString name = ui_->CB_Engines->currentText().left(shed::BoxChars);
    if (name.isEmpty())
        return;
    // Changes to the engine on the form are saved, dropped, or the pick
    // undone. The list's choice and its edit part agree throughout: an
    // edit part that names another item than the chosen one would pick
    // that item when the list loses the focus.
    if (Edited()) {
        QComboBox* list = ui_->CB_Engines;
        const QString picked = list->currentText();
        // The index is set before the text because setting an index overwrites the edit part. The
        // item is looked up by its text, not by a remembered index: a save inside LeaveEngine
        // refills the list and may shift every position.
        const auto choose = [list](const QString& text) {
            list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text, Qt::MatchExactly));
            list->setEditText(text);
        };
        // The old pick is shown while the question is open, so Cancel can simply return and leave
        // list and boxes in agreement. Save or Discard goes on to restore the new pick.
        choose(unchangedPick_);
        if (!LeaveEngine())
            return;
        choose(picked);
    }
    // If a new name was being typed, this runs EdNewEngChange, which empties the boxes and the
    // list's edit part. That is why the name was copied above and the boxes are filled only
    // further down.
    ui_->EdNewEng->setText(QString());
    store_->FindEngine(Bytes(name), current_);
    dataForm_->hide();
    ui_->ChBDims->setChecked(false);
    if (results_)
        results_->EnginePicked();
    if (anima_)
        anima_->close();
    ClearDimensions();

    // A damaged record is shown all the same, the box of a value that is not
    // a number left empty; the box names the first such field.
    if (const std::string problem = DimensionNonFiniteProblem(current_); !problem.empty())
        context_.ui.MessageBox(problem, "Message");
    const char sep = plat::LocaleDecimalSeparator();
    const DimensionForm shown = ShowDimensions(current_, sep);
    ui_->EdName->setText(Latin1(shown.name));
    for (int i = 0; i < CheckedBoxCount; ++i)
        dims_[static_cast<std::size_t>(i)]->setText(Latin1(shown.boxes[static_cast<std::size_t>(i)]));

    ui_->RadioGroup1->SetItemIndex(shown.valveType);
    DrawDimension(B::EdComb, false);

    ui_->RadioGroup2->SetItemIndex(shown.radiusRod);
    // The lines are drawn after the groups are set, since DrawDimension reads the valve type and
    // radius-rod support from them. EdSusp and EdSusploc get their texts here only when the
    // support is not slot-and-die, the case in which RadioGroup2Click leaves them enabled.
    if (shown.radiusRod == SlotAndDie) {
        DrawDimension(B::EdLarm, false);
    } else {
        Dim(B::EdSusp)->setText(Latin1(shown.Box(B::EdSusp)));
        Dim(B::EdSusploc)->setText(Latin1(shown.Box(B::EdSusploc)));
        DrawDimension(B::EdLarm, false);
        DrawDimension(B::EdSusp, false);
    }
    for (QPushButton* b : {ui_->BtSave, ui_->BtDelete, ui_->BtResults, ui_->BtPrint})
        b->setEnabled(true);
    // Taken after the last box is filled, so the rounded texts on show are the baseline and
    // rounding alone never counts as an edit.
    Unchanged();
}

// Starts a blank engine under the typed name. The boxes stay disabled until a valve type or
// radius-rod support is chosen. current_ still holds the previous record until the boxes are next
// read.
void TMainForm::EdNewEngChange()
{
    ui_->CB_Engines->setEditText(QString());
    ClearDimensions();
    ui_->EdName->setText(ui_->EdNewEng->text().left(shed::BoxChars));
    EnableDimensions(false);
    dataForm_->hide();
    ui_->ChBDims->setChecked(false);
    diagram_->Clear();
    Unchanged();
}

// Empties the boxes and sets both groups to -1, no choice. EdName and current_ are left as they
// are.
void TMainForm::ClearDimensions()
{
    for (QLineEdit* e : dims_)
        e->setText(QString());
    ui_->RadioGroup1->SetItemIndex(-1);
    ui_->RadioGroup2->SetItemIndex(-1);
}

void TMainForm::EnableDimensions(bool on)
{
    for (QLineEdit* e : dims_)
        e->setEnabled(on);
}

void TMainForm::RadioGroup1Click()
{
    EnableDimensions(true);
    diagram_->ValveTypeRedraw(ui_->RadioGroup1->ItemIndex() == InsideAdmission);
}

void TMainForm::RadioGroup2Click()
{
    // All boxes are enabled first and the two suspension boxes then taken back, so changing from
    // slot-and-die to the other support frees them again.
    EnableDimensions(true);
    const bool slot = ui_->RadioGroup2->ItemIndex() == SlotAndDie;
    if (slot) {
        Dim(B::EdSusp)->setEnabled(false);
        Dim(B::EdSusploc)->setEnabled(false);
    }
    diagram_->RadiusRodRedraw(slot);
}

DimensionForm TMainForm::Shown() const
{
    DimensionForm form;
    form.name = Bytes(ui_->EdName->text().left(shed::BoxChars));
    for (std::size_t i = 0; i < dims_.size(); ++i)
        form.boxes[i] = Bytes(dims_[i]->text());
    form.valveType = ui_->RadioGroup1->ItemIndex();
    form.radiusRod = ui_->RadioGroup2->ItemIndex();
    return form;
}

void TMainForm::Unchanged()
{
    unchanged_ = Shown();
    unchangedPick_ = ui_->CB_Engines->currentText();
}

// Compares the form with the snapshot as texts, without converting anything, so it works with
// half-typed numbers too. A form with no engine name has nothing to save and never counts as
// edited.
bool TMainForm::Edited() const { return !ui_->EdName->text().isEmpty() && Shown() != unchanged_; }

bool TMainForm::LeaveEngine()
{
    if (!Edited())
        return true;
    switch (plat::AskToSaveChanges(context_.ui, Bytes(ui_->EdName->text()))) {
    case plat::Answer::Save:
        // The user has just chosen to save, so the second question is skipped. A missing name or
        // dimension makes this false, and the caller then stays with the engine.
        return SaveCurrent(false);
    case plat::Answer::Discard:
        return true;
    default:
        return false;
    }
}

int TMainForm::ReadDimensions()
{
    const DimensionForm form = Shown();
    DimensionMarks marks;
    // Applies whatever the reading noted in marks. It runs on all three ways out below, because
    // marks is filled by reference and may already hold missing boxes when an exception cuts the
    // reading short.
    const auto mark = [&] {
        for (B b : marks.missing) {
            plat::SetTextColor(Dim(b), clRed);
            Dim(b)->setText(MissingMark);
        }
        if (marks.disableSuspensionBoxes) {
            Dim(B::EdSusp)->setEnabled(false);
            Dim(B::EdSusploc)->setEnabled(false);
        }
    };
    try {
        // The namespace must be written out: inside this method the plain name would find the
        // member function, not the one that does the conversion.
        const int result = kestrow::ReadDimensions(form, current_, marks, plat::LocaleDecimalSeparator());
        mark();
        return result;
    } catch (const kestrow::EBoxConvertError& e) {
        mark();                   // the boxes found missing before the bad one stay marked
        Dim(e.Box())->setFocus(); // where the user corrects it after the box
        Dim(e.Box())->selectAll();
        throw;
    } catch (...) {
        mark();
        throw;
    }
}

// Reads the boxes into the current engine; false, having said what is
// missing, when the name or a dimension is.
bool TMainForm::ReadCompleteEngine()
{
    const int r = ReadDimensions();
    if (r == NameMissing) {
        context_.ui.MessageBox("Engine name required", "Message");
        return false;
    }
    if (r == DataMissing) {
        context_.ui.MessageBox("Data missing at ???", "Message");
        return false;
    }
    return true;
}

void TMainForm::BtSaveClick() { SaveCurrent(true); }

// The boxes are read and checked before the question, so the user is not asked to confirm a save
// that cannot happen. False leaves the stored engines untouched.
bool TMainForm::SaveCurrent(bool ask)
{
    if (!ReadCompleteEngine())
        return false;
    if (ask && context_.ui.MessageBox("Are you sure?", "Message", plat::Buttons::OkCancel) != plat::Answer::Ok)
        return false;
    // AddItem only adds, so without this every name would appear twice after the reload.
    EmptyEngineList();
    store_->SaveEngine(current_);
    store_->LoadEngines();
    ui_->CB_Engines->setEditText(QString());
    // For a newly named engine this fires EdNewEngChange and the form goes blank, so it has to
    // come after the record is stored. For an engine picked from the list the box is already
    // empty, nothing fires, and the saved values stay on show; Unchanged below makes them the new
    // baseline.
    ui_->EdNewEng->setText(QString());
    Unchanged();
    return true;
}

void TMainForm::BtDeleteClick()
{
    if (context_.ui.MessageBox("Are you sure?", "Message", plat::Buttons::OkCancel) != plat::Answer::Ok)
        return;
    ui_->EdNewEng->setText(QString());
    ui_->CB_Engines->setEditText(QString());
    ClearDimensions();
    shed::SetNameText(current_.Name, Bytes(ui_->EdName->text().left(shed::BoxChars)));
    EmptyEngineList();
    store_->DeleteEngine(current_);
    store_->LoadEngines();
    ui_->CB_Engines->setEditText(QString());
    ui_->EdName->setText(QString());
    Unchanged();
}

// Also runs when code changes the tick: closing the dimensions window unticks the box and so ends
// up here. The diagram is redrawn before the window is shown.
void TMainForm::ChBDimsClick()
{
    diagram_->DrawDiagram();
    if (ui_->ChBDims->isChecked())
        dataForm_->show();
    else
        dataForm_->hide();
}

void TMainForm::BtResultsClick()
{
    if (!ReadCompleteEngine())
        return;
    if (results_)
        results_->ShowEngine(current_);
}

void TMainForm::BtPrintClick() { plat::PrintFormOrOfferPdf(*this, context_.ui, context_.choosePdf); }

void TMainForm::Button1Click()
{
    if (!LeaveEngine())
        return;
    // Set before close(), which delivers closeEvent during the call; otherwise the user would be
    // asked a second time.
    leaving_ = true;
    // From here store_ is null, which RefreshEngineList and CB_EnginesClick test for, as the list
    // can still send signals while the window closes.
    store_.reset();
    close();
}

// "Even the cut-offs…": the design aid for the engine as "GET    RESULTS"
// would take it from the boxes.
void TMainForm::EvenCutoffs1Click()
{
    if (!ReadCompleteEngine())
        return;
    if (const std::string range = kestrow::study::SweepRangeProblem(current_, shed::FieldWords::Form); !range.empty()) {
        context_.ui.MessageBox(range, "Design");
        return;
    }
    // The new window has this form as its Qt parent, so it cannot outlive it. It is given the
    // record file because it saves there itself; its signal then brings the list here up to date.
    auto* window = new DesignWindow(current_, dataFile_, context_.ui, this);
    connect(window, &DesignWindow::EngineSaved, this, [this] { RefreshEngineList(); });
    window->show();
}

void TMainForm::Live1Click()
{
    if (!ReadCompleteEngine())
        return;
    if (const std::string range = kestrow::study::SweepRangeProblem(current_, shed::FieldWords::Form); !range.empty()) {
        context_.ui.MessageBox(range, "Live dimensions");
        return;
    }
    // Not a number stands for no usable angle. A box reading 25 passes 25 on; 120 is beyond 90
    // degrees and leaves the value as it is, and so does text that cannot be converted, whose
    // exception is swallowed so that the window still opens.
    double angle = std::numeric_limits<double>::quiet_NaN();
    if (results_ != nullptr)
        if (const auto* box = results_->findChild<QLineEdit*>("EdLa_ang")) {
            try {
                const double typed = plat::StrToFloat(box->text().toStdString(), plat::LocaleDecimalSeparator());
                if (std::isfinite(typed) && std::fabs(typed) <= 90)
                    angle = typed;
            } catch (const plat::Exception&) {
            }
        }
    auto* window = new LiveWindow(current_, angle, context_.ui, this);
    window->CopyToForm = [this](const shed::KestrowEngine& engine, const std::vector<shed::KestrowField>& fields) {
        Run([&] { CopyDimensions(engine, fields); });
    };
    // The window is of the engine picked now: a pick of another closes it.
    connect(ui_->CB_Engines, qOverload<int>(&QComboBox::activated), window, &QWidget::close);
    window->ShowHelp = [this] {
        if (help_)
            ShowHelp(*help_, helpFile_.isEmpty() ? DefaultHelpFile() : helpFile_, "live-dimensions", context_.ui);
    };
    window->show();
}

void TMainForm::CopyDimensions(const shed::KestrowEngine& engine, const std::vector<shed::KestrowField>& fields)
{
    // The values go through the same rounding and decimal separator as a pick. Only texts change:
    // current_ is not touched and Unchanged is not called, so differing values count as edits and
    // leaving the engine asks about them.
    const DimensionForm shown = ShowDimensions(engine, plat::LocaleDecimalSeparator());
    for (const shed::KestrowField field : fields)
        for (int i = 0; i < DimensionBoxCount; ++i) {
            const auto box = static_cast<DimensionBox>(i);
            // The addresses are compared, so a match means the very same field description, not an
            // equal one. Disabled boxes are skipped, which keeps values out of the suspension
            // boxes while slot-and-die has them switched off.
            if (&FieldOfBox(box) == &shed::FieldOf(field) && Dim(box)->isEnabled())
                Dim(box)->setText(QString::fromLatin1(shown.Box(box).c_str()));
        }
}

void TMainForm::KestrowHelp1Click()
{
    if (!help_)
        return;
    ShowHelp(*help_, helpFile_.isEmpty() ? DefaultHelpFile() : helpFile_, "main", context_.ui);
}

void TMainForm::AboutKestrow1Click()
{
    if (about_)
        about_->exec();
}

// The box's line for the valve type and radius-rod support the form shows.
void TMainForm::DrawDimension(B box, bool hl)
{
    diagram_->DrawDimension(box, hl, ui_->RadioGroup1->ItemIndex(), ui_->RadioGroup2->ItemIndex());
}

void TMainForm::DimensionEnter(B box)
{
    if (!TDimensionDiagram::HasLine(box))
        return;
    // Takes away the red that ReadDimensions gives a missing box, now that the user is there to
    // fill it.
    plat::SetTextColor(Dim(box), clBlack);
    DrawDimension(box, true);
}

void TMainForm::DimensionExit(B box)
{
    if (TDimensionDiagram::HasLine(box))
        DrawDimension(box, false);
}

void TMainForm::FocusNextField() { plat::FocusNextInOrder(tabOrder_); }

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    for (std::size_t i = 0; i < dims_.size(); ++i) {
        if (watched != dims_[i])
            continue;
        // dims_ is indexed by enum value, so the position found is the box itself.
        const auto box = static_cast<B>(i);
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Posted: the focus moves once this key event is done.
                QMetaObject::invokeMethod(
                    this, [this] { Run([this] { FocusNextField(); }); }, Qt::QueuedConnection);
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // Moving between the program's windows or to a box or menu is
            // not entering or leaving the box.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
                break;
            if (event->type() == QEvent::FocusIn)
                Run([&] { DimensionEnter(box); });
            else
                Run([&] { DimensionExit(box); });
            break;
        }
        default:
            break;
        }
        break;
    }
    // The filter only watches: the event goes on to the base class and is not swallowed here, so
    // typing and focus in the box work as usual.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kestrow::gui
