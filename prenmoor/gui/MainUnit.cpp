#include "MainUnit.h"

#include "MapWindow.h"

#include "DisplayUnit.h"
#include "FormStyle.h"
#include "NumFmt.h"
#include "PickListBox.h"
#include "QtUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QCloseEvent>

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
    explicit TPickList(QComboBox*& box) : box_(box) {}
    void AddItem(const std::string& name) override
    {
        const QString n = NameToBox(name);
        int at = 0;
        while (at < box_->count() && shed::NameOrder(NameFromBox(box_->itemText(at)), name) <= 0)
            ++at;
        plat::AddNameItem(box_, at, n);
        box_->setCurrentIndex(-1);
    }

private:
    QComboBox*& box_;
};

namespace {
std::string Left29(const QLineEdit* e) { return e->text().left(shed::BoxChars).toStdString(); }
} // namespace

TMainForm::TMainForm(plat::IUserInterface& ui, IFormPrinter& printer, IKestrowStarter& kestrow,
                     QWidget* parent)
    : QWidget(parent), ui_(ui), printer_(printer), kestrow_(kestrow), pickList_(std::make_unique<TPickList>(CbEngine))
{
    sep_ = plat::LocaleDecimalSeparator();
    BuildControls();
    FormCreate();
    AskForKestrow();
}

TMainForm::~TMainForm() = default;

void TMainForm::SetDisplay(TDisplayForm* display)
{
    display_ = display;
    session_->SetDisplay(display);
    // The plot windows open clear of what a run is set and started with.
    if (display != nullptr)
        display->KeepPlotsClearOf({Ed_Tcover, EdSpeed, CbOutside, BtnPerform, Button1, BtnExit});
}

template <class F>
void TMainForm::Handler(F&& f)
{
    plat::RunHandler(ui_, std::forward<F>(f));
}

void TMainForm::BuildControls()
{
    SetUpForm(*this, QStringLiteral("DEFINE THE ENGINE"), 329, 98, 251, 501);

    AddLabel(this, QStringLiteral("SELECT ENGINE"), 4, 1);
    QLabel* enterNew = AddLabel(this, QStringLiteral("ENTER NEW ENGINE"), 146, 1);
    enterNew->setFont(FormFont(false, 10));
    enterNew->adjustSize();
    auto* pickList = new plat::PickListBox(this);
    CbEngine = pickList;
    connect(pickList, &plat::PickListBox::Opening, this, [this] { Handler([this] { RefreshEngineList(); }); });
    CbEngine->setObjectName(QStringLiteral("CbEngine"));
    CbEngine->setGeometry(4, 15, 138, 20);
    CbEngine->view()->setMinimumWidth(220); // the list shows whole names
    plat::ShowNameStart(CbEngine, QStringLiteral("Select engine and then use 'Tab' to move through data slots"));
    CbEngine->setMaxVisibleItems(16);
    Ed_EnterNew = AddEdit(this, "Ed_EnterNew", 146, 15, 101, 20);
    plat::ShowNameStart(Ed_EnterNew);
    QLabel* current = AddLabel(this, QStringLiteral("CURRENT  ENGINE"), 4, 37);
    current->setFont(FormFont(true));
    current->adjustSize();

    constexpr int labelLeft = 4, boxLeft = 176, boxWidth = 71, step = 16, boxHeight = 16;
    AddLabel(this, QStringLiteral("Engine name"), labelLeft, 53);
    EdName = AddEdit(this, "EdName", 92, 52, 155, boxHeight);
    plat::ShowNameStart(EdName);

    int y = 70;
    const auto row = [&](QLineEdit*& box, const char* name, const char* label, std::string TEngineFields::*text) {
        AddLabel(this, QString::fromLatin1(label), labelLeft, y + 1, boxLeft - labelLeft - 2);
        box = AddEdit(this, name, boxLeft, y, boxWidth, boxHeight);
        if (text != nullptr)
            boxes_.push_back({box, text});
        y += step;
    };
    const auto heading = [&](const char* text) {
        AddLabel(this, QString::fromLatin1(text), boxLeft, y, boxWidth, 13);
        y += 13;
    };
    row(EdLoco, "EdLoco", "Loco (1) or stationary (0)", &TEngineFields::EdLoco);
    row(Ed_Lap, "Ed_Lap", "Steam lap  (in)", &TEngineFields::Ed_Lap);
    row(Ed_lead, "Ed_lead", "Lead  (in)", &TEngineFields::Ed_lead);
    row(Ed_Lex, "Ed_Lex", "Exhaust lap  (in)", &TEngineFields::Ed_Lex);
    row(Ed_pw, "Ed_pw", "Port width  (in)", &TEngineFields::Ed_pw);
    row(Ed_perim, "Ed_perim", "Effective. perim. of ports (in)", &TEngineFields::Ed_perim);
    row(Ed_Cd, "Ed_Cd", "Discharge coefficient", &TEngineFields::Ed_Cd);
    row(Ed_xicv, "Ed_xicv", "Clearance.vol. / swept vol", &TEngineFields::Ed_xicv);
    row(Ed_n, "Ed_n", "Expansion index", &TEngineFields::Ed_n);
    row(Ed_m, "Ed_m", "Compression index", &TEngineFields::Ed_m);
    row(Ed_c_s, "Ed_c_s", "Con.rod / stroke", &TEngineFields::Ed_c_s);
    row(Ed_po, "Ed_po", "Steam chest pressure (psig)", &TEngineFields::Ed_po);
    row(Ed_suptemp, "Ed_suptemp", "Steam temperature  (deg.C)", &TEngineFields::Ed_suptemp);
    row(Ed_Dp, "Ed_Dp", "Piston dia.  (in)", &TEngineFields::Ed_Dp);
    row(Ed_stroke, "Ed_stroke", "Stroke  (in)", &TEngineFields::Ed_stroke);
    row(Ed_Nc, "Ed_Nc", "No. of cylinders", &TEngineFields::Ed_Nc);
    heading("(loco)");
    row(Ed_Db, "Ed_Db", " Blast orifice dia.  (in)", &TEngineFields::Ed_Db);
    row(Ed_Cb, "Ed_Cb", "Blast Disch. coeff.", &TEngineFields::Ed_Cb);
    row(Ed_wdia, "Ed_wdia", " Wheel dia.  (in)", &TEngineFields::Ed_wdia);
    heading("(stationary)");
    row(Ed_pex, "Ed_pex", " Exhaust pressure (psig)", &TEngineFields::Ed_pex);
    row(Ed_Tcover, "Ed_Tcover", "Cover Temperature  (deg.C)", &TEngineFields::Ed_Tcover);
    Ed_Cb->setText(QStringLiteral("0.9"));

    y += 2;
    AddLabel(this, QStringLiteral("Speed"), labelLeft, y + 1);
    EdSpeed = AddEdit(this, "EdSpeed", 40, y, 38, boxHeight);
    boxes_.push_back({EdSpeed, &TEngineFields::EdSpeed});
    boxes_.push_back({EdName, &TEngineFields::EdName});
    LblSpeed = AddLabel(this, QString(), 81, y + 1, 22);
    LblSpeed->setObjectName(QStringLiteral("LblSpeed"));
    CbOutside = new QCheckBox(QStringLiteral("Outside admission gear"), this);
    CbOutside->setObjectName(QStringLiteral("CbOutside"));
    CbOutside->setGeometry(104, y, 147, boxHeight);
    CbOutside->setFont(FormFont(false, 10));
    CbOutside->setToolTip(QStringLiteral("Tick when valve.bin was written for an outside-admission gear"));
    y += step + 4;

    BtnSave = AddButton(this, "BtnSave", QStringLiteral("Save Current Engine"), 4, y, 120, 21);
    BtnDelete = AddButton(this, "BtnDelete", QStringLiteral("Delete Current Engine"), 127, y, 120, 21);
    y += 23;
    BtnPerform = AddButton(this, "BtnPerform", QStringLiteral("Get  Performance"), 4, y, 100, 21);
    Button1 = AddButton(this, "Button1", QStringLiteral("Print Form"), 107, y, 72, 21);
    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 182, y, 65, 21);

    // The form has no free room for another button: the study of this
    // engine over cut-offs and speeds is on the form's context menu.
    ActMap = new QAction(QStringLiteral("Performance map"), this);
    ActMap->setObjectName(QStringLiteral("ActMap"));
    addAction(ActMap);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    for (QPushButton* b : {BtnSave, BtnDelete, BtnPerform, Button1, BtnExit})
        b->setFont(FormFont(false, 10));

    QWidget* order[] = {CbEngine, EdName,    EdLoco,    Ed_Lap,     Ed_lead,  Ed_Lex,      Ed_pw,   Ed_perim,
                        Ed_Cd,    Ed_xicv,   Ed_n,      Ed_m,       Ed_c_s,   Ed_po,       Ed_suptemp, Ed_Dp,
                        Ed_stroke, Ed_Nc,    Ed_Db,     Ed_wdia,    Ed_pex,   BtnSave,     BtnDelete, Ed_EnterNew,
                        BtnExit,  BtnPerform, EdSpeed,  Ed_Cb,      Button1,  Ed_Tcover,   CbOutside};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(CbEngine, &QComboBox::activated, this, [this](int) { Handler([this] { CbEngineClick(); }); });
    connect(Ed_EnterNew, &QLineEdit::textChanged, this, [this] { Handler([this] { Ed_EnterNewChange(); }); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { Handler([this] { BtnSaveClick(); }); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { Handler([this] { BtnDeleteClick(); }); });
    connect(BtnPerform, &QPushButton::clicked, this, [this] { Handler([this] { BtnPerformClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Handler([this] { Button1Click(); }); });
    connect(BtnExit, &QPushButton::clicked, this, [this] { Handler([this] { BtnExitClick(); }); });
    connect(ActMap, &QAction::triggered, this, [this] { Handler([this] { ActMapClick(); }); });
}

void TMainForm::ActMapClick()
{
    if (CbEngine->currentIndex() < 0) {
        ui_.MessageBox("Pick an engine first", "Performance map", plat::Buttons::Ok);
        return;
    }
    if (map_ == nullptr)
        map_ = new MapWindow(QString(), this);
    map_->SetEngine(session_->Current());
    map_->show();
    map_->raise();
    map_->activateWindow();
}

void TMainForm::FormCreate()
{
    session_ = std::make_unique<TSessionLink>(ui_, *pickList_);
    BtnPerform->setEnabled(false);
    CbEngine->clear();
    CbEngine->setCurrentIndex(-1);
    session_->LoadEngines();
    session_->MakeCalculator(sep_);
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
    for (const TBox& b : boxes_)
        f.*(b.text) = b.edit == EdName ? NameFromBox(EdName->text()) : b.edit->text().toStdString();
    return f;
}

void TMainForm::ShowFields(const TEngineFields& f)
{
    // The record's boxes only: the speed, cover temperature and blast
    // coefficient keep what the user typed.
    for (const TBox& b : boxes_) {
        if (b.edit == EdSpeed || b.edit == Ed_Tcover || b.edit == Ed_Cb)
            continue;
        b.edit->setText(b.edit == EdName ? NameToBox(f.EdName) : QString::fromStdString(f.*(b.text)));
    }
}

std::vector<QLineEdit*> TMainForm::EngineBoxes() const
{
    return {EdLoco, Ed_Lap, Ed_lead, Ed_Lex, Ed_pw,     Ed_perim, Ed_Cd, Ed_xicv, Ed_n,  Ed_m,
            Ed_c_s, Ed_po,  Ed_suptemp, Ed_Dp, Ed_stroke, Ed_Nc,   Ed_Db, Ed_wdia, Ed_pex};
}

void TMainForm::CbEngineClick()
{
    const std::string name = NameFromBox(CbEngine->currentText());
    if (name.empty())
        return;
    TEngineFields f = Fields();
    const bool filesStarted = session_->PickEngine(name, f);
    ShowFields(f);
    if (session_->Loco() == 1) {
        Ed_pex->setEnabled(false);
        Ed_wdia->setEnabled(true);
        Ed_Db->setEnabled(true);
        LblSpeed->setText(QStringLiteral("mph"));
    } else if (session_->Loco() == 0) {
        Ed_pex->setEnabled(true);
        Ed_wdia->setEnabled(false);
        Ed_Db->setEnabled(false);
        LblSpeed->setText(QStringLiteral("rpm"));
    }
    BtnPerform->setEnabled(true);
    if (!filesStarted)
        ui_.MessageBox("Results.txt and detail.txt cannot be written in the working folder: " +
                           session_->ResultFilesProblem() + ". Runs will not be recorded.",
                       "Message");
}

void TMainForm::RefreshEngineList()
{
    const QString chosen = CbEngine->currentIndex() >= 0 ? CbEngine->currentText() : QString();
    CbEngine->clear();
    session_->ReloadEngines();
    CbEngine->setCurrentIndex(chosen.isEmpty() ? -1 : CbEngine->findText(chosen, Qt::MatchExactly));
}

void TMainForm::Ed_EnterNewChange()
{
    CbEngine->setCurrentIndex(-1);
    ZeroEngineFields();
    EdName->setText(Ed_EnterNew->text().left(shed::BoxChars));
}

void TMainForm::BtnSaveClick()
{
    if (ReadEngineFields() == 1) {
        ui_.MessageBox("Engine name required", "Message", plat::Buttons::Ok);
        return;
    }
    CbEngine->clear();
    session_->SaveEngine();
    session_->LoadEngines();
    CbEngine->setCurrentIndex(-1);
    Ed_EnterNew->clear();
}

void TMainForm::BtnDeleteClick()
{
    if (ui_.MessageBox("Are you sure?", "Message", plat::Buttons::OkCancel) != plat::Answer::Ok)
        return;
    Ed_EnterNew->clear();
    CbEngine->setCurrentIndex(-1);
    ClearEngineFields();
    const std::string name = NameFromBox(EdName->text());
    CbEngine->clear();
    session_->DeleteEngine(name);
    session_->LoadEngines();
    CbEngine->setCurrentIndex(-1);
    EdName->clear();
}

void TMainForm::BtnPerformClick()
{
    // The speed and cover temperature are read with at most 29 characters.
    TEngineFields f = Fields();
    f.EdSpeed = Left29(EdSpeed);
    f.Ed_Tcover = Left29(Ed_Tcover);
    session_->GetPerformance(f, CbOutside->isChecked());
}

void TMainForm::Button1Click() { printer_.Print(*this); }

void TMainForm::BtnExitClick() { close(); }

void TMainForm::closeEvent(QCloseEvent* e)
{
    session_->CloseResultFiles();
    e->accept();
    // The main form ends the program.
    QCoreApplication::quit();
}

int TMainForm::ReadEngineFields() { return session_->ReadEngineFields(Fields()); }

void TMainForm::ClearEngineFields()
{
    for (QLineEdit* e : EngineBoxes())
        e->clear();
}

void TMainForm::ZeroEngineFields()
{
    for (QLineEdit* e : EngineBoxes())
        e->setText(QStringLiteral("0"));
}

} // namespace prenmoor::gui
