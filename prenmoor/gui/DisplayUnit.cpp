#include "DisplayUnit.h"

#include "FormStyle.h"
#include "WindowPlace.h"
#include "PlotExport.h"
#include "Plots.h"

#include <QApplication>

namespace prenmoor::gui {

namespace {
constexpr int CardWidth = CardPictureWidth, CardHeight = CardPictureHeight;
constexpr int CardLeft = 46, CardTop = 346;
} // namespace

QLabel* TDisplayForm::Result(const char* name, int top, int left)
{
    auto* l = AddLabel(this, QString(), left, top, 60);
    l->setObjectName(QString::fromLatin1(name));
    controls_[name] = l;
    return l;
}

QLineEdit* TDisplayForm::Borderless(const char* name, int left, int top, int width)
{
    auto* e = AddEdit(this, name, left, top, width, 16);
    e->setFrame(false);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    e->setPalette(p);
    controls_[name] = e;
    return e;
}

TDisplayForm::TDisplayForm(plat::IUserInterface& ui, IFormPrinter& printer, IKestrowStarter& kestrow,
                           QWidget* parent)
    : QWidget(parent), ui_(ui), printer_(printer), kestrow_(kestrow)
{
    SetUpForm(*this, QStringLiteral("PERFORMANCE"), 635, 132, 293, 574);

    AddLabel(this, QStringLiteral("ENGINE:"), 6, 6);
    LbEngName = Result("LbEngName", 6, 62);
    LbEngName->setFont(FormFont(true));
    LbEngName->resize(225, 14);

    AddLabel(this, QStringLiteral("Speed"), 6, 28);
    EdSpeed = Borderless("EdSpeed", 112, 27, 50);
    LblSpeed = Result("LblSpeed", 28, 166);
    AddLabel(this, QStringLiteral("Cut-off %  Front"), 6, 46);
    EdCutoff = Borderless("EdCutoff", 112, 45, 40);
    AddLabel(this, QStringLiteral(" Back"), 160, 46);
    LbBackCo = Result("LbBackCo", 46, 200);
    AddLabel(this, QStringLiteral("Cover temp"), 6, 64);
    Ed_Tcover = Borderless("Ed_Tcover", 112, 63, 50);

    int y = 88;
    AddLabel(this, QStringLiteral("Steam Consumption  (lb/hr)"), 6, y);
    R_Stcons = Result("R_Stcons", y);
    LbStmV = Result("LbStmV", y, 240);
    LbStmV->resize(50, 14);
    const struct {
        const char* text;
        QLabel** label;
        const char* name;
    } figures[] = {
        {"Indicated Horsepower  ", &R_Ihp, "R_Ihp"},
        {"Indicated Efficiency   (%)", &R_Effy, "R_Effy"},
        {"Blastpipe  Pressure (psig)", &R_Bpress, "R_Bpress"},
        {"Average MEP              (psi)  ", &R_Mep, "R_Mep"},
        {"Indicated Tractive Effort (lb)", &R_Teff, "R_Teff"},
    };
    for (const auto& fig : figures) {
        y += 18;
        AddLabel(this, QString::fromLatin1(fig.text), 6, y, 180);
        *fig.label = Result(fig.name, y);
    }

    y += 26;
    AddLabel(this, QStringLiteral("MEP/Steam chest pressure"), 6, y);
    y += 15;
    AddLabel(this, QStringLiteral("Front"), 30, y);
    R_MepF = Result("R_MepF", y, 70);
    AddLabel(this, QStringLiteral("Back"), 150, y);
    R_MepB = Result("R_MepB", y, 190);
    y += 20;
    AddLabel(this, QStringLiteral("Relative steam consumption"), 6, y);
    y += 15;
    AddLabel(this, QStringLiteral("Front"), 30, y);
    R_StmF = Result("R_StmF", y, 70);
    AddLabel(this, QStringLiteral("Back"), 150, y);
    R_StmB = Result("R_StmB", y, 190);

    y += 24;
    AddLabel(this, QStringLiteral("FLOW"), 6, y);
    AddLabel(this, QStringLiteral("CHARACTERISTICS :"), 6, y + 15);
    EdSonic = Borderless("EdSonic", 130, y, 150);
    EdCrit = Borderless("EdCrit", 130, y + 16, 150);
    EdCret = Borderless("EdCret", 130, y + 32, 150);

    AddLabel(this, QStringLiteral("Pressure"), CardLeft, CardTop - 16);
    IndCard = new plat::ImageBox(CardWidth, CardHeight, plat::colors::clWhite, this);
    IndCard->setObjectName(QStringLiteral("IndCard"));
    IndCard->move(CardLeft, CardTop);
    const TPlotFrame f = CardFrame(CardWidth, CardHeight);
    plat::SetTextColor(AddLabel(this, QStringLiteral("S/chest"), 2, CardTop + f.Row(1.0) - 7, 43), plat::colors::clLime);
    plat::SetTextColor(AddLabel(this, QStringLiteral("Atmos."), 2, CardTop + f.Row(0.1) - 7, 43), plat::colors::clLime);
    AddLabel(this, QStringLiteral("Front"), CardLeft, CardTop + CardHeight + 2);
    auto* back = AddLabel(this, QStringLiteral("Back"), 0, CardTop + CardHeight + 2);
    back->move(CardLeft + CardWidth - back->width(), back->y());

    const int b1 = 530, b2 = 550;
    BtnClose = AddButton(this, "BtnClose", QStringLiteral("Clear"), 6, b1, 90, 20);
    BtPrint = AddButton(this, "BtPrint", QStringLiteral("Print Form"), 101, b1, 90, 20);
    BtValve = AddButton(this, "BtValve", QStringLiteral("More Detail"), 196, b1, 90, 20);
    BtFilm = AddButton(this, "BtFilm", QStringLiteral("Liquid film"), 6, b2, 90, 20);
    BtKestrow = AddButton(this, "BtKestrow", QStringLiteral("Reset valvegear"), 101, b2, 185, 20);
    connect(BtnClose, &QPushButton::clicked, this, [this] { plat::RunHandler(ui_, [this] { BtnCloseClick(); }); });
    connect(BtPrint, &QPushButton::clicked, this, [this] { plat::RunHandler(ui_, [this] { BtPrintClick(); }); });
    connect(BtValve, &QPushButton::clicked, this, [this] { plat::RunHandler(ui_, [this] { BtValveClick(); }); });
    connect(BtFilm, &QPushButton::clicked, this, [this] { plat::RunHandler(ui_, [this] { BtFilmClick(); }); });
    connect(BtKestrow, &QPushButton::clicked, this,
            [this] { plat::RunHandler(ui_, [this] { BtKestrowClick(); }); });
    AddPlotExportMenu(
        IndCard, [this](const QString& path, QString& problem) { return SaveCardPicture(path, problem); },
        [this](const QString& path, QString& problem) { return SaveCardData(path, problem); });
}

void TDisplayForm::Show()
{
    show();
    raise();
}

void TDisplayForm::SetText(const std::string& control, const std::string& text)
{
    const auto it = controls_.find(control);
    if (it == controls_.end())
        return;
    const QString t = QString::fromStdString(text);
    if (it->second == LbEngName) {
        engineName_ = t; // narrowed to the label's width, whole in its tooltip
        plat::FitLabel(LbEngName, t, FormFont(true), LbEngName->width());
    } else if (auto* l = qobject_cast<QLabel*>(it->second))
        l->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(it->second)) {
        e->setText(t);
        e->setCursorPosition(0);
    }
}

std::string TDisplayForm::Text(const std::string& control) const
{
    const auto it = controls_.find(control);
    if (it == controls_.end())
        return {};
    if (it->second == LbEngName)
        return engineName_.toStdString();
    if (auto* l = qobject_cast<QLabel*>(it->second))
        return l->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(it->second))
        return e->text().toStdString();
    return {};
}

void TDisplayForm::SetBusy(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busy_;
    } else if (busy_ > 0) {
        QApplication::restoreOverrideCursor();
        --busy_;
    }
}

void TDisplayForm::DrawIndicatorCard(const TCardData& card)
{
    card_ = card;
    haveCard_ = true;
    DrawCard(IndCard->GetCanvas(), card);
    IndCard->Changed();
}

void TDisplayForm::BtnCloseClick()
{
    FloodFromCentre(IndCard->GetCanvas(), plat::colors::clMaroon);
    for (const char* name : {"R_Bpress", "R_Effy", "R_Ihp", "R_Mep", "R_MepF", "R_MepB", "R_StmF", "R_StmB",
                             "R_Teff", "R_Stcons", "LbStmV", "EdSpeed", "EdCutoff", "LbEngName"})
        SetText(name, std::string());
    FrameCard(IndCard->GetCanvas());
    IndCard->Changed();
}

void TDisplayForm::BtPrintClick()
{
    if (ui_.MessageBox("Are you sure?", "Message", plat::Buttons::OkCancel) != plat::Answer::Ok)
        return;
    printer_.Print(*this);
}

void TDisplayForm::SetPlotForms(TValveForm* valve, TFilmForm* film)
{
    valve_ = valve;
    film_ = film;
    PlacePlotForms();
}

void TDisplayForm::KeepPlotsClearOf(std::vector<QWidget*> controls)
{
    keepClear_ = std::move(controls);
    PlacePlotForms();
}

void TDisplayForm::PlacePlotForms()
{
    std::vector<QPointer<QWidget>> clear(keepClear_.begin(), keepClear_.end());
    for (QWidget* b : {BtnClose, BtPrint, BtValve, BtFilm, BtKestrow})
        clear.emplace_back(b);
    for (QWidget* plot : {static_cast<QWidget*>(valve_), static_cast<QWidget*>(film_)})
        if (plot != nullptr)
            plat::KeepClearOf(*plot, clear);
}

void TDisplayForm::SetValvePlot(const TValvePlotData& data)
{
    if (valve_ != nullptr)
        valve_->SetData(data);
}

void TDisplayForm::SetFilmPlot(const TFilmPlotData& data)
{
    if (film_ != nullptr)
        film_->SetData(data);
}

void TDisplayForm::BtValveClick()
{
    if (valve_ == nullptr)
        return;
    valve_->show();
    valve_->raise();
    valve_->DrawPlot();
}

void TDisplayForm::BtFilmClick()
{
    if (film_ == nullptr)
        return;
    film_->show();
    film_->raise();
    film_->DrawPlot();
}

bool TDisplayForm::SaveCardPicture(const QString& path, QString& problem) const
{
    return SavePlotPicture(*IndCard, QStringLiteral("Indicator card ") + engineName_, path, problem);
}

bool TDisplayForm::SaveCardData(const QString& path, QString& problem) const
{
    if (!haveCard_) {
        problem = QStringLiteral("There is no indicator card to save: get a performance first.");
        return false;
    }
    return SaveCurvesCsv(path, card_.FrontX, card_.FrontP, card_.BackX, card_.BackP, "p_ratio",
                         "cylinder / chest pressure", problem);
}

void TDisplayForm::BtKestrowClick() { kestrow_.RunKestrow(); }

} // namespace prenmoor::gui
