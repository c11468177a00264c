/*
 * Shows the results of a run in a Qt window, with figures reached by control name and an indicator
 * card that gathers one curve set per run until it is cleared. A run pushes its texts, card and
 * plot data in through the display interface, while button clicks go through a common handler
 * wrapper. The list of drawn cards feeds the tooltip, the saved picture and the print, so it has
 * to change together with the canvas. Plot data is passed straight to two separate windows, which
 * may be absent and are drawn when their buttons are pressed.
 */
#include "DisplayUnit.h"

#include "FormStyle.h"
#include "PlotExport.h"
#include "Plots.h"
#include "WindowPlace.h"
#include "ui_DisplayUnit.h"

#include <QApplication>
#include <QPointer>

namespace prenmoor::gui {

namespace {
// The controls a run writes its figures to, by name.
const char* const ShownControls[] = {
    "LbEngName", "EdSpeed", "LblSpeed", "EdCutoff", "LbBackCo", "Ed_Tcover", "R_Stcons", "LbStmV",  "R_Ihp",  "R_Effy",
    "R_Bpress",  "R_Mep",   "R_Teff",   "R_MepF",   "R_MepB",   "R_StmF",    "R_StmB",   "EdSonic", "EdCrit", "EdCret"};
} // namespace

TDisplayForm::TDisplayForm(plat::IUserInterface& ui, IFormPrinter& printer, IKestrowStarter& kestrow, QWidget* parent)
    : QWidget(parent), ui_(ui), form_(std::make_unique<Ui::TDisplayForm>()), printer_(printer), kestrow_(kestrow)
{
    form_->setupUi(this);
    PlaceForm(*this, 635, 132);
    // A name without a matching widget is stored as a null pointer; both casts in SetText and Text
    // then yield null, so it behaves like an unknown name.
    for (const char* name : ShownControls)
        controls_[name] = findChild<QWidget*>(QString::fromLatin1(name));

    // Handlers run inside RunHandler, so an abort thrown by one ends there and does not pass into
    // Qt's event loop.
    const auto click = [this](QPushButton* button, void (TDisplayForm::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { plat::RunHandler(ui_, [this, handler] { (this->*handler)(); }); });
    };
    click(form_->BtnClose, &TDisplayForm::BtnCloseClick);
    click(form_->BtPrint, &TDisplayForm::BtPrintClick);
    click(form_->BtValve, &TDisplayForm::BtValveClick);
    click(form_->BtFilm, &TDisplayForm::BtFilmClick);
    click(form_->BtKestrow, &TDisplayForm::BtKestrowClick);
    AddPlotExportMenu(
        form_->IndCard, [this](const QString& path, QString& problem) { return SaveCardPicture(path, problem); },
        [this](const QString& path, QString& problem) { return SaveCardData(path, problem); },
        [this] { return SuggestedCardName(); });
    NameCardRuns();
}

// Defined here, where Ui::TDisplayForm is a complete type; the unique_ptr could not delete it from
// the header, which only declares it.
TDisplayForm::~TDisplayForm() = default;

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
    // Tested before the general label branch, which would set the text without fitting it or
    // keeping the full name.
    if (it->second == form_->LbEngName) {
        engineName_ = t; // narrowed to the label's width, whole in its tooltip
        plat::FitLabel(form_->LbEngName, t, FormFont(true), form_->LbEngName->width());
    } else if (auto* l = qobject_cast<QLabel*>(it->second))
        l->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(it->second)) {
        e->setText(t);
        // Keeps the beginning of a text longer than the box in view.
        e->setCursorPosition(0);
    }
}

std::string TDisplayForm::Text(const std::string& control) const
{
    const auto it = controls_.find(control);
    if (it == controls_.end())
        return {};
    // The label itself may hold a shortened name, so the stored one is returned.
    if (it->second == form_->LbEngName)
        return engineName_.toStdString();
    if (auto* l = qobject_cast<QLabel*>(it->second))
        return l->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(it->second))
        return e->text().toStdString();
    return {};
}

// Qt stacks override cursors, so each true needs its own false: after two true calls and one
// false, busy_ is 1 and the wait cursor stays. A false with nothing outstanding is ignored.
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

// The canvas is not wiped first, so curves pile up over earlier runs. The card joins cards_ before
// NameCardRuns reads that list.
void TDisplayForm::DrawIndicatorCard(const TCardData& card)
{
    card_ = card;
    haveCard_ = true;
    cards_.push_back(card);
    DrawCard(form_->IndCard->GetCanvas(), card);
    NameCardRuns();
    form_->IndCard->Changed();
}

// The card's tooltip names the runs drawn on it, which it shows alike.
void TDisplayForm::NameCardRuns()
{
    QString tip = "Right-click to save the card as a picture or as data.";
    if (!cards_.empty())
        tip = "Runs drawn on this card since Clear: " + RunNames(cards_) + ".\n" + tip;
    form_->IndCard->setToolTip(tip);
}

// Empties the canvas and cards_ together, so the tooltip and picture name no run that is gone.
// card_ and haveCard_ stay, which leaves the last run's data available to SaveCardData.
void TDisplayForm::BtnCloseClick()
{
    FloodFromCentre(form_->IndCard->GetCanvas(), plat::colors::clMaroon);
    for (const char* name : {"R_Bpress", "R_Effy", "R_Ihp", "R_Mep", "R_MepF", "R_MepB", "R_StmF", "R_StmB", "R_Teff",
                             "R_Stcons", "LbStmV", "EdSpeed", "EdCutoff", "LbEngName"})
        SetText(name, std::string());
    FrameCard(form_->IndCard->GetCanvas());
    cards_.clear();
    NameCardRuns();
    form_->IndCard->Changed();
}

void TDisplayForm::BtPrintClick()
{
    if (ui_.MessageBox("Are you sure?", "Message", plat::Buttons::OkCancel) != plat::Answer::Ok)
        return;
    // The form, then the card with its scales and key on a page of its own.
    if (cards_.empty())
        printer_.Print(*this);
    else
        printer_.PrintWith(*this, {CardPicture()});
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

// Called by both setters with the complete list rebuilt, so they may come in either order; a plot
// window not yet set is skipped.
void TDisplayForm::PlacePlotForms()
{
    std::vector<QPointer<QWidget>> clear(keepClear_.begin(), keepClear_.end());
    for (QWidget* b : {form_->BtnClose, form_->BtPrint, form_->BtValve, form_->BtFilm, form_->BtKestrow})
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

plat::Figure TDisplayForm::CardPicture() const { return CardFigure(cards_, form_->IndCard->GetCanvas()); }

QString TDisplayForm::SuggestedCardName() const { return SuggestedName("Indicator card", RunNames(cards_)); }

bool TDisplayForm::SaveCardPicture(const QString& path, QString& problem) const
{
    return plat::SaveFigure(CardPicture(), path, problem);
}

// Writes only card_, the latest run, whereas the picture covers all of cards_: after runs at 20
// and 40, the picture has both and the CSV just the 40.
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
