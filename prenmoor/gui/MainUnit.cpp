#include "MainUnit.h"

#include "DisplayUnit.h"
#include "FormStyle.h"
#include "MapWindow.h"
#include "NumFmt.h"
#include "ProgramHelp.h"
#include "QtUserInterface.h"
#include "WindowPlace.h"
#include "ui_MainUnit.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QMenuBar>

namespace prenmoor::gui {

namespace {
// Engine names are single-byte text (Latin-1), as the record holds them: every
// stored name shows and reads back byte for byte, and 29 characters are 29
// bytes.
QString NameToBox(const std::string& name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
std::string NameFromBox(const QString& text) { return text.left(shed::BoxChars).toLatin1().toStdString(); }
} // namespace

// CbEngine as the store's pick list: sorted as the user reads it, letter case
// aside; adding names leaves the box's text empty.
class TMainForm::TPickList : public shed::IPickList {
public:
    explicit TPickList(QComboBox& box) : box_(box) {}
    void AddItem(const std::string& name) override
    {
        const QString n = NameToBox(name);
        int at = 0;
        while (at < box_.count() && shed::NameOrder(NameFromBox(box_.itemText(at)), name) <= 0)
            ++at;
        plat::AddNameItem(&box_, at, n);
        box_.setCurrentIndex(-1);
    }

private:
    QComboBox& box_;
};

namespace {
std::string Left29(const QLineEdit* e) { return e->text().left(shed::BoxChars).toStdString(); }

} // namespace

TMainForm::TMainForm(plat::IUserInterface& ui, IFormPrinter& printer, IKestrowStarter& kestrow, QWidget* parent)
    : QWidget(parent), ui_(ui), form_(std::make_unique<Ui::TMainForm>()), printer_(printer), kestrow_(kestrow)
{
    form_->setupUi(this);
    PlaceForm(*this, 329, 98);
    AddMenuBar(); // in the form's font; the window grows by the bar
    plat::KeepOnScreen(*this);
    pickList_ = std::make_unique<TPickList>(*form_->CbEngine);
    sep_ = plat::LocaleDecimalSeparator();
    for (const TEngineFields::Box& b : TEngineFields::Boxes())
        boxes_.push_back({findChild<QLineEdit*>(b.control), b.text});
    for (const auto& field : shed::PrenmoorFields())
        recordBoxes_.push_back(findChild<QLineEdit*>(field.box));
    ConnectControls();
    FormCreate();
    AskForKestrow();
}

TMainForm::~TMainForm() = default;

void TMainForm::SetDisplay(TDisplayForm* display)
{
    display_ = display;
    session_->SetDisplay(display);
    // The plot windows open clear of what a run is set and started with.
    const Ui::TMainForm& c = *form_;
    if (display != nullptr)
        display->KeepPlotsClearOf({c.Ed_Tcover, c.EdSpeed, c.CbOutside, c.BtnPerform, c.Button1, c.BtnExit});
}

template <class F>
void TMainForm::Handler(F&& f)
{
    plat::RunHandler(ui_, [&] {
        try {
            std::forward<F>(f)();
        } catch (const EFieldConvertError& e) {
            // The box whose text is not a number takes the focus, for the
            // user to correct it once the box has been read.
            if (auto* box = findChild<QLineEdit*>(QString::fromStdString(e.Control()))) {
                box->setFocus();
                box->selectAll();
            }
            throw;
        }
    });
}

void TMainForm::ConnectControls()
{
    Ui::TMainForm& c = *form_;
    c.CbEngine->view()->setMinimumWidth(220); // the list shows whole names
    plat::ShowNameStart(c.CbEngine, QStringLiteral("Select engine and then use 'Tab' to move through data slots"));
    plat::ShowNameStart(c.Ed_EnterNew);
    plat::ShowNameStart(c.EdName);

    connect(c.CbEngine, &plat::PickListBox::Opening, this, [this] { Handler([this] { RefreshEngineList(); }); });
    connect(c.CbEngine, &QComboBox::activated, this, [this](int) { Handler([this] { CbEngineClick(); }); });
    connect(c.Ed_EnterNew, &QLineEdit::textChanged, this, [this] { Handler([this] { Ed_EnterNewChange(); }); });
    connect(c.BtnSave, &QPushButton::clicked, this, [this] { Handler([this] { BtnSaveClick(); }); });
    connect(c.BtnDelete, &QPushButton::clicked, this, [this] { Handler([this] { BtnDeleteClick(); }); });
    connect(c.BtnPerform, &QPushButton::clicked, this, [this] { Handler([this] { BtnPerformClick(); }); });
    connect(c.Button1, &QPushButton::clicked, this, [this] { Handler([this] { Button1Click(); }); });
    // Enter in the speed or cover-temperature box asks for the performance,
    // as "Get  Performance" does once an engine is picked.
    for (QLineEdit* box : {c.EdSpeed, c.Ed_Tcover})
        connect(box, &QLineEdit::returnPressed, this, [this] {
            if (form_->BtnPerform->isEnabled())
                form_->BtnPerform->click();
        });
    connect(c.BtnExit, &QPushButton::clicked, this, [this] { Handler([this] { BtnExitClick(); }); });
    // The form has no free room for another button: the study of this
    // engine over cut-offs and speeds is on the form's context menu.
    connect(c.ActMap, &QAction::triggered, this, [this] { Handler([this] { ActMapClick(); }); });
}

// The menu bar stands above the form's client area, as a form's main menu
// does: the controls keep their places in the client area, which the window
// keeps at its size below the bar. The Study menu holds the performance map
// (on the right-click menu of the form too), Help the help and the about box.
void TMainForm::AddMenuBar()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MenuBar");
    QMenu* study = bar->addMenu(QStringLiteral("Study"));
    study->setObjectName("MenuStudy");
    study->addAction(form_->ActMap);
    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName("MenuHelp");
    QAction* helpItem = help->addAction(QStringLiteral("Prenmoor Help"));
    helpItem->setObjectName("ActHelp");
    helpItem->setShortcut(QKeySequence::HelpContents);
    QAction* about = help->addAction(QStringLiteral("About Prenmoor"));
    about->setObjectName("ActAbout");
    connect(helpItem, &QAction::triggered, this, [this] { Handler([this] { ActHelpClick(); }); });
    connect(about, &QAction::triggered, this, [this] { Handler([this] { ActAboutClick(); }); });

    const int height = bar->sizeHint().height();
    const QSize client = size();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != bar)
            child->move(child->x(), child->y() + height);
    bar->setGeometry(0, 0, client.width(), height);
    setFixedSize(client.width(), client.height() + height);
}

void TMainForm::ActHelpClick()
{
    if (help_ == nullptr)
        help_ = std::make_unique<plat::HelpWindow>(QStringLiteral("Prenmoor Help"));
    plat::ShowHelp(*help_, HelpFile.isEmpty() ? plat::FileBesideProgram(HelpFileName) : HelpFile, "main", "Prenmoor",
                   ui_);
}

void TMainForm::ActAboutClick()
{
    ui_.MessageBox(
        "Prenmoor  Cylinder Performance\n\nThe steam consumption, horsepower, efficiency and tractive "
        "effort of the cylinders of a steam locomotive or stationary engine, on the valve travel of "
        "Kestrow Valvegear.\n\n          Tarnholm Engine Works",
        "About Prenmoor", plat::Buttons::Ok);
}

void TMainForm::ActMapClick()
{
    if (form_->CbEngine->currentIndex() < 0) {
        ui_.MessageBox("Pick an engine first", "Performance map", plat::Buttons::Ok);
        return;
    }
    if (map_ == nullptr)
        map_ = new MapWindow(QString(), this);
    map_->SetEngine(session_->Engine());
    map_->show();
    map_->raise();
    map_->activateWindow();
}

void TMainForm::FormCreate()
{
    store_ = std::make_unique<shed::TShed<shed::PrenmoorEngine>>("eng_cyl.dat", ui_, *pickList_);
    form_->BtnPerform->setEnabled(false);
    form_->CbEngine->clear();
    form_->CbEngine->setCurrentIndex(-1);
    store_->LoadEngines();
    session_ = std::make_unique<TPerformanceSession>(ui_);
    session_->SetDecimalSeparator(sep_);
    Unchanged();
    ui_.MessageBox("Works best at screen resolution of 1024x768, or greater", "Message", plat::Buttons::Ok);
}

void TMainForm::AskForKestrow()
{
    if (ui_.MessageBox("Load Kestrow program?", "Query", plat::Buttons::OkCancel) == plat::Answer::Ok)
        kestrow_.RunKestrow();
}

TEngineFields TMainForm::Fields() const
{
    TEngineFields f;
    for (const auto& [box, text] : boxes_)
        f.*text = box == form_->EdName ? NameFromBox(box->text()) : box->text().toStdString();
    return f;
}

void TMainForm::ShowFields(const TEngineFields& f)
{
    // The record's boxes only: the speed, cover temperature and blast
    // coefficient keep what the user typed.
    for (const auto& [box, text] : boxes_) {
        if (box == form_->EdSpeed || box == form_->Ed_Tcover || box == form_->Ed_Cb)
            continue;
        box->setText(box == form_->EdName ? NameToBox(f.EdName) : QString::fromStdString(f.*text));
    }
}

void TMainForm::CbEngineClick()
{
    const std::string name = NameFromBox(form_->CbEngine->currentText());
    if (name.empty())
        return;
    // Changes to the engine on the form are saved, dropped, or the pick undone.
    if (Edited()) {
        form_->CbEngine->setCurrentIndex(
            unchangedPick_.isEmpty() ? -1 : form_->CbEngine->findText(unchangedPick_, Qt::MatchExactly));
        if (!LeaveEngine())
            return;
        form_->CbEngine->setCurrentIndex(form_->CbEngine->findText(NameToBox(name), Qt::MatchExactly));
    }
    TEngineFields f = Fields();
    // The engine of that name becomes the current engine record ("Engine
    // not found" and the record as it was when there is none); the result
    // files start afresh.
    shed::PrenmoorEngine engine = session_->Engine();
    store_->FindEngine(name, engine);
    const bool filesStarted = session_->Pick(engine, f);
    ShowFields(f);
    if (session_->Engine().Loco == 1) {
        form_->Ed_pex->setEnabled(false);
        form_->Ed_wdia->setEnabled(true);
        form_->Ed_Db->setEnabled(true);
        form_->LblSpeed->setText(QStringLiteral("mph"));
    } else if (session_->Engine().Loco == 0) {
        form_->Ed_pex->setEnabled(true);
        form_->Ed_wdia->setEnabled(false);
        form_->Ed_Db->setEnabled(false);
        form_->LblSpeed->setText(QStringLiteral("rpm"));
    }
    form_->BtnPerform->setEnabled(true);
    Unchanged();
    if (!filesStarted)
        ui_.MessageBox("Results.txt and detail.txt cannot be written in the working folder: " +
                           session_->Runs().ResultFilesProblem() + ". Runs will not be recorded.",
                       "Message");
}

void TMainForm::RefreshEngineList()
{
    const QString chosen = form_->CbEngine->currentIndex() >= 0 ? form_->CbEngine->currentText() : QString();
    form_->CbEngine->clear();
    store_->ReloadEngines();
    form_->CbEngine->setCurrentIndex(chosen.isEmpty() ? -1 : form_->CbEngine->findText(chosen, Qt::MatchExactly));
}

void TMainForm::Ed_EnterNewChange()
{
    form_->CbEngine->setCurrentIndex(-1);
    ZeroEngineFields();
    form_->EdName->setText(form_->Ed_EnterNew->text().left(shed::BoxChars));
    Unchanged();
}

void TMainForm::BtnSaveClick() { SaveCurrent(); }

bool TMainForm::SaveCurrent()
{
    if (ReadEngineFields() == 1) {
        ui_.MessageBox("Engine name required", "Message", plat::Buttons::Ok);
        return false;
    }
    form_->CbEngine->clear();
    store_->SaveEngine(session_->Engine());
    store_->LoadEngines();
    form_->CbEngine->setCurrentIndex(-1);
    form_->Ed_EnterNew->clear();
    Unchanged();
    return true;
}

TEngineFields TMainForm::EngineBoxes() const
{
    TEngineFields f = Fields();
    f.Ed_Cb.clear();
    f.Ed_Tcover.clear();
    f.EdSpeed.clear();
    return f;
}

void TMainForm::Unchanged()
{
    unchanged_ = EngineBoxes();
    unchangedPick_ = form_->CbEngine->currentIndex() >= 0 ? form_->CbEngine->currentText() : QString();
}

bool TMainForm::Edited() const { return !form_->EdName->text().isEmpty() && !(EngineBoxes() == unchanged_); }

bool TMainForm::LeaveEngine()
{
    if (!Edited())
        return true;
    switch (plat::AskToSaveChanges(ui_, NameFromBox(form_->EdName->text()))) {
    case plat::Answer::Save:
        return SaveCurrent();
    case plat::Answer::Discard:
        return true;
    default:
        return false;
    }
}

void TMainForm::BtnDeleteClick()
{
    if (ui_.MessageBox("Are you sure?", "Message", plat::Buttons::OkCancel) != plat::Answer::Ok)
        return;
    form_->Ed_EnterNew->clear();
    form_->CbEngine->setCurrentIndex(-1);
    ClearEngineFields();
    const std::string name = NameFromBox(form_->EdName->text());
    form_->CbEngine->clear();
    session_->SetEngineName(name);
    store_->DeleteEngine(session_->Engine());
    store_->LoadEngines();
    form_->CbEngine->setCurrentIndex(-1);
    form_->EdName->clear();
    Unchanged();
}

void TMainForm::BtnPerformClick()
{
    // The speed and cover temperature are read with at most 29 characters.
    TEngineFields f = Fields();
    f.EdSpeed = Left29(form_->EdSpeed);
    f.Ed_Tcover = Left29(form_->Ed_Tcover);
    session_->SetOutsideAdmission(form_->CbOutside->isChecked());
    session_->GetPerformance(f);
}

void TMainForm::Button1Click() { printer_.Print(*this); }

void TMainForm::BtnExitClick()
{
    if (!LeaveEngine())
        return;
    leaving_ = true;
    close();
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    // The window's close button leaves the engine as Exit does.
    if (!leaving_) {
        bool leave = false;
        Handler([&] { leave = LeaveEngine(); });
        if (!leave) {
            e->ignore();
            return;
        }
    }
    leaving_ = false;
    session_->Runs().CloseResultFiles();
    e->accept();
    // The main form ends the program.
    QCoreApplication::quit();
}

int TMainForm::ReadEngineFields() { return session_->ReadFields(Fields()); }

void TMainForm::ClearEngineFields()
{
    for (QLineEdit* box : recordBoxes_)
        box->clear();
}

void TMainForm::ZeroEngineFields()
{
    for (QLineEdit* box : recordBoxes_)
        box->setText(QStringLiteral("0"));
}

} // namespace prenmoor::gui
