#include "MainForm.h"

#include "AnimaForm.h"
#include "DesignWindow.h"
#include "EngineFields.h"
#include "HelpWindow.h"
#include "PickListBox.h"
#include "QtUserInterface.h"
#include "ResultsForm.h"
#include "SplashForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QMenuBar>
#include <QTimer>

namespace kestrow::gui {

using namespace plat::colors;
using B = DimensionBox;

namespace {

QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string Bytes(const QString& s) { return s.toLatin1().toStdString(); }

struct Row {
    B box;
    const char* label;
};
// The two columns of dimension rows, top to bottom.
const Row LeftColumn[] = {
    {B::EdConrod, "Connecting rod"},  {B::EdMcrank, "Main crank"},          {B::EdRcrank, "Return crank"},
    {B::EdLarm, "Lifting Arm"},       {B::EdRadrod, "Radius rod"},          {B::EdComb, "Combination lever"},
    {B::EdCombTop, "Comb. lev. top section"}, {B::EdDlink, "Drop link"}, {B::EdAlink, "Anchor link"},
    {B::EdSlap, "Steam Lap"},         {B::EdElap, "Exhaust  Lap"},
};
const Row RightColumn[] = {
    {B::EdTtoT, "Link trunnion to tail pin"},
    {B::EdBset, "Backset  angle (deg)"},
    {B::EdLetoDa, "Little end to drop arm"},
    {B::EdPrVs, "Piston rod - valve spindle (v)"},
    {B::EdCrtoLt, "Crankshaft to Link trunnion (h)"},
    {B::EdCrtoLtv, "Crankshaft to Link trunnion (v)"},
    {B::EdCrtoLa, "Crankshaft to Weighshaft (h)"},
    {B::EdCrtoLav, "Crankshaft to Weighshaft (v)"},
    {B::EdPort, "Port width"},
    {B::EdSusp, "Suspension link"},
    {B::EdSusploc, "Location of suspension point"},
};

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int l, int t, int w, int h)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    plat::Place(b, l, t, w, h);
    return b;
}

const char* const RadioHint =
    "This will be ticked automatically when you select an engine from the list..  Tick buttons for a new engine";

} // namespace

template <class H>
void TMainForm::Run(H&& handler)
{
    plat::RunHandler(context_.ui, std::forward<H>(handler));
}

TMainForm::TMainForm(FormContext context, const std::string& dataFile, QWidget* parent)
    : QMainWindow(parent), context_(context)
{
    setObjectName("MainForm");
    setWindowTitle("Kestrow  gear  -  DATA  ENTRY");
    SetFace(this, clBtnFace, 10);
    move(52, 343);

    auto* client = new QWidget(this);
    client->setObjectName("MainClient");
    client->setFixedSize(576, 248);
    setCentralWidget(client);

    // Menu.
    QMenu* help1 = menuBar()->addMenu("Help");
    help1->setObjectName("help1");
    KestrowHelp1 = help1->addAction("Kestrow Help");
    KestrowHelp1->setObjectName("KestrowHelp1");
    AboutKestrow1 = help1->addAction("About Kestrow");
    AboutKestrow1->setObjectName("AboutKestrow1");
    // The design aid, beside Help.
    QMenu* design1 = menuBar()->addMenu("Design");
    design1->setObjectName("design1");
    EvenCutoffs1 = design1->addAction(QString::fromUtf8("Even the cut-offs\u2026"));
    EvenCutoffs1->setObjectName("EvenCutoffs1");

    const QFont f = font();
    plat::MakeLabel(client, "SELECT  ENGINE", 20, 7, f);
    auto* pickList = new plat::PickListBox(client);
    CB_Engines = pickList;
    CB_Engines->setObjectName("CB_Engines");
    CB_Engines->setEditable(true);
    CB_Engines->setInsertPolicy(QComboBox::NoInsert);
    SetEditFace(CB_Engines);
    plat::Place(CB_Engines, 13, 20, 98, 21);
    plat::ShowNameStart(CB_Engines);

    plat::MakeBevel(client, 7, 72, 111, 143);
    plat::MakeLabel(client, "NEW  ENGINE", 26, 72, plat::FormFont(11), clMaroon);
    EdNewEng = new QLineEdit(client);
    EdNewEng->setObjectName("EdNewEng");
    SetEditFace(EdNewEng);
    plat::Place(EdNewEng, 13, 85, 92, 21);
    plat::ShowNameStart(EdNewEng);

    RadioGroup1 = new plat::RadioGroup("Valve type", {"Outside adm.", "Inside adm."}, client);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setToolTip(RadioHint);
    plat::SetTextColor(RadioGroup1, clMaroon);
    plat::Place(RadioGroup1, 13, 111, 98, 46);
    RadioGroup2 = new plat::RadioGroup("Radius Rod ", {"Slot and die", "Suspension link"}, client);
    RadioGroup2->setObjectName("RadioGroup2");
    RadioGroup2->setToolTip(RadioHint);
    plat::SetTextColor(RadioGroup2, clMaroon);
    plat::Place(RadioGroup2, 13, 163, 98, 46);
    for (auto* g : {RadioGroup1, RadioGroup2})
        for (int i = 0; i < g->Count(); ++i)
            plat::SetTextColor(g->Button(i), clBlack);

    plat::MakeLabel(client, "CURRENT   ENGINE :  ", 130, 7, f);
    EdName = new QLineEdit(client);
    EdName->setObjectName("EdName");
    EdName->setFont(plat::FormFont(11, true));
    SetEditFace(EdName);
    plat::SetTextColor(EdName, clRed);
    plat::Place(EdName, 254, 0, 98, 21);
    plat::ShowNameStart(EdName);

    ChBDims = new QCheckBox("Show  Dimensions", client);
    ChBDims->setObjectName("ChBDims");
    ChBDims->setToolTip("Tick for diagram identifying dimensions ");
    plat::Place(ChBDims, 397, 7, 111, 13);

    plat::MakeBevel(client, 130, 26, 430, 183);
    const auto row = [&](const Row& r, int labelX, int boxX, int boxW, int y) {
        plat::MakeLabel(client, r.label, labelX, y, f);
        auto* e = new QLineEdit(client);
        e->setObjectName(DimensionBoxName(r.box));
        e->setFrame(false);
        e->setTextMargins(0, 0, 0, 0);
        e->setStyleSheet("QLineEdit { padding: 0px; margin: 0px; }");
        SetEditFace(e);
        plat::Place(e, boxX, y, boxW, 13);
        e->installEventFilter(this);
        dims_[static_cast<std::size_t>(r.box)] = e;
    };
    for (int i = 0; i < 11; ++i) {
        row(LeftColumn[i], 137, 267, 52, 33 + 13 * i);
        row(RightColumn[i], 345, 494, 53, 33 + 13 * i);
    }

    BtSave = Button(client, "BtSave", "Save  Current  Engine", 156, 182, 144, 20);
    BtDelete = Button(client, "BtDelete", "Delete  Current  Engine", 358, 182, 143, 20);
    BtResults = Button(client, "BtResults", "GET    RESULTS", 176, 215, 91, 20);
    BtResults->setToolTip("Click here for Oval diagram and valve events");
    BtPrint = Button(client, "BtPrint", "PRINT FORM", 325, 215, 85, 20);
    Button1 = Button(client, "Button1", "EXIT", 488, 215, 72, 20);

    // Tab order: the list, the left column, the right column, then the rest.
    tabOrder_.push_back(CB_Engines);
    for (const Row& r : LeftColumn)
        tabOrder_.push_back(Dim(r.box));
    for (const Row& r : RightColumn)
        tabOrder_.push_back(Dim(r.box));
    for (QWidget* w : std::initializer_list<QWidget*>{BtSave, BtResults, EdNewEng, RadioGroup1, RadioGroup2, EdName,
                                                      ChBDims, Button1, BtPrint, BtDelete})
        tabOrder_.push_back(w);
    for (std::size_t i = 0; i + 1 < tabOrder_.size(); ++i) {
        QWidget* a = tabOrder_[i];
        QWidget* b = tabOrder_[i + 1];
        if (auto* g = qobject_cast<plat::RadioGroup*>(a))
            a = g->Button(g->Count() - 1);
        if (auto* g = qobject_cast<plat::RadioGroup*>(b))
            b = g->Button(0);
        setTabOrder(a, b);
    }

    adjustSize();
    setFixedSize(sizeHint());
    plat::KeepOnScreen(*this);

    ownDataForm_ = std::make_unique<TDataForm>(&context_.group);
    DataForm = ownDataForm_.get();
    diagram_ = std::make_unique<TDimensionDiagram>(*DataForm->Img_Scantlings);

    connect(CB_Engines, qOverload<int>(&QComboBox::activated), this, [this] { Run([this] { CB_EnginesClick(); }); });
    connect(pickList, &plat::PickListBox::Opening, this, [this] { Run([this] { RefreshEngineList(); }); });
    connect(EdNewEng, &QLineEdit::textChanged, this, [this] { Run([this] { EdNewEngChange(); }); });
    connect(RadioGroup1, &plat::RadioGroup::Click, this, [this] { Run([this] { RadioGroup1Click(); }); });
    connect(RadioGroup2, &plat::RadioGroup::Click, this, [this] { Run([this] { RadioGroup2Click(); }); });
    connect(BtSave, &QPushButton::clicked, this, [this] { Run([this] { BtSaveClick(); }); });
    connect(BtDelete, &QPushButton::clicked, this, [this] { Run([this] { BtDeleteClick(); }); });
    connect(ChBDims, &QCheckBox::toggled, this, [this] { Run([this] { ChBDimsClick(); }); });
    connect(BtResults, &QPushButton::clicked, this, [this] { Run([this] { BtResultsClick(); }); });
    connect(BtPrint, &QPushButton::clicked, this, [this] { Run([this] { BtPrintClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Run([this] { Button1Click(); }); });
    connect(KestrowHelp1, &QAction::triggered, this, [this] { Run([this] { KestrowHelp1Click(); }); });
    connect(AboutKestrow1, &QAction::triggered, this, [this] { Run([this] { AboutKestrow1Click(); }); });
    connect(EvenCutoffs1, &QAction::triggered, this, [this] { Run([this] { EvenCutoffs1Click(); }); });

    FormCreate(dataFile);
}

TMainForm::~TMainForm() = default;

void TMainForm::AddItem(const std::string& name)
{
    const QString item = Latin1(name);
    int at = 0;
    while (at < CB_Engines->count() && QString::compare(CB_Engines->itemText(at), item, Qt::CaseInsensitive) <= 0)
        ++at;
    plat::AddNameItem(CB_Engines, at, item);
    CB_Engines->setCurrentIndex(-1);
    // The list opens wide enough for the longest name.
    const int wide = CB_Engines->fontMetrics().horizontalAdvance(item) + 24;
    if (CB_Engines->view()->minimumWidth() < wide)
        CB_Engines->view()->setMinimumWidth(wide);
}

void TMainForm::EmptyEngineList()
{
    CB_Engines->clear();
    CB_Engines->setEditText(QString());
}

void TMainForm::FormCreate(const std::string& dataFile)
{
    dataFile_ = dataFile;
    store_ = std::make_unique<shed::TShed<shed::KestrowEngine>>(dataFile, context_.ui, static_cast<shed::IPickList&>(*this));
    EmptyEngineList();
    store_->LoadEngines();
    CB_Engines->setEditText(QString());
    EnableDimensions(false);
}

void TMainForm::RefreshEngineList()
{
    const QString text = CB_Engines->currentText();
    EmptyEngineList();
    store_->ReloadEngines();
    CB_Engines->setEditText(text);
}

void TMainForm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && context_.group.Activated(this))
        Run([this] { FormActivate(); });
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    if (AnimaForm)
        AnimaForm->Stop();
    QMainWindow::closeEvent(e);
    // Closing the data-entry form ends the program, whatever else is open.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TMainForm::FormActivate()
{
    if (AnimaForm)
        AnimaForm->Stop();
    if (ResultForm)
        ResultForm->close();
    if (AnimaForm)
        AnimaForm->close();
}

void TMainForm::CB_EnginesClick()
{
    const QString name = CB_Engines->currentText().left(29);
    if (name.isEmpty())
        return;
    EdNewEng->setText(QString());
    store_->FindEngine(Bytes(name), current_);
    DataForm->hide();
    ChBDims->setChecked(false);
    if (ResultForm)
        ResultForm->EnginePicked();
    if (AnimaForm)
        AnimaForm->close();
    ClearDimensions();

    // A damaged record is shown all the same, the box of a value that is not
    // a number left empty; the box names the first such field.
    if (const std::string problem = shed::NonFiniteProblem(current_); !problem.empty())
        context_.ui.MessageBox(problem, "Message");
    const char sep = plat::LocaleDecimalSeparator();
    const DimensionForm shown = ShowDimensions(current_, sep);
    EdName->setText(Latin1(shown.name));
    for (int i = 0; i < CheckedBoxCount; ++i)
        dims_[static_cast<std::size_t>(i)]->setText(Latin1(shown.boxes[static_cast<std::size_t>(i)]));

    RadioGroup1->SetItemIndex(shown.valveType);
    if (shown.valveType == InsideAdmission)
        diagram_->DrawCombInside(false);
    else
        diagram_->DrawCombOutside(false);

    RadioGroup2->SetItemIndex(shown.radiusRod);
    if (shown.radiusRod == SlotAndDie) {
        diagram_->DrawLarmSlot(false);
    } else {
        Dim(B::EdSusp)->setText(Latin1(shown.Box(B::EdSusp)));
        Dim(B::EdSusploc)->setText(Latin1(shown.Box(B::EdSusploc)));
        diagram_->DrawLarmSusp(false);
        diagram_->DrawSusp(false);
    }
    for (QPushButton* b : {BtSave, BtDelete, BtResults, BtPrint})
        b->setEnabled(true);
}

void TMainForm::EdNewEngChange()
{
    CB_Engines->setEditText(QString());
    ClearDimensions();
    EdName->setText(EdNewEng->text().left(29));
    EnableDimensions(false);
    DataForm->hide();
    ChBDims->setChecked(false);
    diagram_->Clear();
}

void TMainForm::ClearDimensions()
{
    for (QLineEdit* e : dims_)
        e->setText(QString());
    RadioGroup1->SetItemIndex(-1);
    RadioGroup2->SetItemIndex(-1);
}

void TMainForm::EnableDimensions(bool on)
{
    for (QLineEdit* e : dims_)
        e->setEnabled(on);
}

void TMainForm::RadioGroup1Click()
{
    EnableDimensions(true);
    diagram_->ValveTypeRedraw(RadioGroup1->ItemIndex() == InsideAdmission);
}

void TMainForm::RadioGroup2Click()
{
    EnableDimensions(true);
    const bool slot = RadioGroup2->ItemIndex() == SlotAndDie;
    if (slot) {
        Dim(B::EdSusp)->setEnabled(false);
        Dim(B::EdSusploc)->setEnabled(false);
    }
    diagram_->RadiusRodRedraw(slot);
}

int TMainForm::ReadDimensions()
{
    DimensionForm form;
    form.name = Bytes(EdName->text().left(29));
    for (std::size_t i = 0; i < dims_.size(); ++i)
        form.boxes[i] = Bytes(dims_[i]->text());
    form.valveType = RadioGroup1->ItemIndex();
    form.radiusRod = RadioGroup2->ItemIndex();
    DimensionMarks marks;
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
        const int result = kestrow::ReadDimensions(form, current_, marks, plat::LocaleDecimalSeparator());
        mark();
        return result;
    } catch (...) {
        mark(); // the boxes found missing before the bad one stay marked
        throw;
    }
}

void TMainForm::BtSaveClick()
{
    const int r = ReadDimensions();
    if (r == NameMissing) {
        context_.ui.MessageBox("Engine name required", "Message");
        return;
    }
    if (r == DataMissing) {
        context_.ui.MessageBox("Data missing at ???", "Message");
        return;
    }
    if (context_.ui.MessageBox("Are you sure?", "Message", plat::Buttons::OkCancel) != plat::Answer::Ok)
        return;
    EmptyEngineList();
    store_->SaveEngine(current_);
    store_->LoadEngines();
    CB_Engines->setEditText(QString());
    EdNewEng->setText(QString());
}

void TMainForm::BtDeleteClick()
{
    if (context_.ui.MessageBox("Are you sure?", "Message", plat::Buttons::OkCancel) != plat::Answer::Ok)
        return;
    EdNewEng->setText(QString());
    CB_Engines->setEditText(QString());
    ClearDimensions();
    shed::SetNameText(current_.Name, Bytes(EdName->text().left(29)));
    EmptyEngineList();
    store_->DeleteEngine(current_);
    store_->LoadEngines();
    CB_Engines->setEditText(QString());
    EdName->setText(QString());
}

void TMainForm::ChBDimsClick()
{
    diagram_->DrawDiagram();
    if (ChBDims->isChecked())
        DataForm->show();
    else
        DataForm->hide();
}

void TMainForm::BtResultsClick()
{
    const int r = ReadDimensions();
    if (r == NameMissing) {
        context_.ui.MessageBox("Engine name required", "Message");
        return;
    }
    if (r == DataMissing) {
        context_.ui.MessageBox("Data missing at ???", "Message");
        return;
    }
    if (ResultForm)
        ResultForm->ShowEngine(current_);
}

void TMainForm::BtPrintClick() { plat::PrintFormOrOfferPdf(*this, context_.ui, context_.choosePdf); }

void TMainForm::Button1Click()
{
    store_.reset();
    close();
}

// "Even the cut-offs…": the design aid for the engine as "GET    RESULTS"
// would take it from the boxes.
void TMainForm::EvenCutoffs1Click()
{
    const int r = ReadDimensions();
    if (r == NameMissing) {
        context_.ui.MessageBox("Engine name required", "Message");
        return;
    }
    if (r == DataMissing) {
        context_.ui.MessageBox("Data missing at ???", "Message");
        return;
    }
    if (const std::string range = kestrow::study::SweepRangeProblem(current_); !range.empty()) {
        context_.ui.MessageBox(range, "Design");
        return;
    }
    auto* window = new DesignWindow(current_, dataFile_, context_.ui, this);
    connect(window, &DesignWindow::EngineSaved, this, [this] { RefreshEngineList(); });
    window->show();
}

void TMainForm::KestrowHelp1Click()
{
    if (!HelpWindow)
        return;
    ShowHelp(*HelpWindow, HelpFile.isEmpty() ? DefaultHelpFile() : HelpFile, "main", context_.ui);
}

void TMainForm::AboutKestrow1Click()
{
    if (AboutForm)
        AboutForm->exec();
}

void TMainForm::DrawDimension(B box, bool hl)
{
    TDimensionDiagram& d = *diagram_;
    const bool suspension = RadioGroup2->ItemIndex() != SlotAndDie;
    const bool outside = RadioGroup1->ItemIndex() == OutsideAdmission;
    switch (box) {
    case B::EdConrod: d.DrawConrod(hl); break;
    case B::EdMcrank: d.DrawMcrank(hl); break;
    case B::EdRcrank: d.DrawRcrank(hl); break;
    case B::EdCrtoLt: d.DrawCrtoLt(hl); break;
    case B::EdCrtoLtv: d.DrawCrtoLtv(hl); break;
    case B::EdCrtoLa: suspension ? d.DrawCrtoLaSusp(hl) : d.DrawCrtoLaSlot(hl); break;
    case B::EdCrtoLav: d.DrawCrtoLav(hl); break;
    case B::EdTtoT: d.DrawTtoT(hl); break;
    case B::EdBset: d.DrawBset(hl); break;
    case B::EdRadrod: d.DrawRadrod(hl); break;
    case B::EdLarm: suspension ? d.DrawLarmSusp(hl) : d.DrawLarmSlot(hl); break;
    case B::EdAlink: d.DrawAlink(hl); break;
    case B::EdDlink: d.DrawDlink(hl); break;
    case B::EdLetoDa: d.DrawLetoDa(hl); break;
    case B::EdPrVs: d.DrawPrVs(hl); break;
    case B::EdComb: outside ? d.DrawCombOutside(hl) : d.DrawCombInside(hl); break;
    case B::EdCombTop: outside ? d.DrawCombTopOutside(hl) : d.DrawCombTopInside(hl); break;
    case B::EdSusp: d.DrawSusp(hl); break;
    case B::EdSusploc: d.DrawSusploc(hl); break;
    case B::EdSlap:
    case B::EdElap:
    case B::EdPort: break; // no line on the diagram
    }
}

namespace {
bool HasLine(B box) { return box != B::EdSlap && box != B::EdElap && box != B::EdPort; }
} // namespace

void TMainForm::DimensionEnter(B box)
{
    if (!HasLine(box))
        return;
    plat::SetTextColor(Dim(box), clBlack);
    DrawDimension(box, true);
}

void TMainForm::DimensionExit(B box)
{
    if (HasLine(box))
        DrawDimension(box, false);
}

void TMainForm::FocusNextField() { plat::FocusNextInOrder(tabOrder_); }

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    for (std::size_t i = 0; i < dims_.size(); ++i) {
        if (watched != dims_[i])
            continue;
        const auto box = static_cast<B>(i);
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Posted: the focus moves once this key event is done.
                QMetaObject::invokeMethod(this, [this] { Run([this] { FocusNextField(); }); }, Qt::QueuedConnection);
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
        default: break;
        }
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kestrow::gui
