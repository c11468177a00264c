/*
 * Draws the last run's pressure curves on a canvas and remembers which runs were drawn since the
 * last clear. SetData only stores a run; DrawPlot records it in runs_ and paints it over the
 * earlier ones. A saved picture is made afresh from runs_, while saved data comes from data_, the
 * latest run, whether drawn or not.
 */
#include "ValveUnit.h"

#include "FormStyle.h"
#include "PlotExport.h"
#include "Plots.h"
#include "ui_ValveUnit.h"

namespace prenmoor::gui {

TValveForm::TValveForm(QWidget* parent) : QWidget(parent), form_(std::make_unique<Ui::TValveForm>())
{
    form_->setupUi(this);
    PlaceForm(*this, 150, 160);
    connect(form_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectPlotExport(
        this, form_->BtSavePicture, form_->BtSaveData,
        [this](const QString& path, QString& problem) { return SavePicture(path, problem); },
        [this](const QString& path, QString& problem) { return SaveData(path, problem); },
        [this] { return SuggestedName("Pressure near the dead centres", RunNames(runs_)); });
}

TValveForm::~TValveForm() = default;

plat::Figure TValveForm::Picture() const { return PressureFigure(runs_, form_->Card->GetCanvas()); }

bool TValveForm::SavePicture(const QString& path, QString& problem) const
{
    return plat::SaveFigure(Picture(), path, problem);
}

bool TValveForm::SaveData(const QString& path, QString& problem) const
{
    return SaveCurvesCsv(path, data_.FrontX, data_.FrontP, data_.BackX, data_.BackP, "p_ratio",
                         "cylinder / chest pressure", problem);
}

void TValveForm::DrawPlot()
{
    // Only the last entry is compared: drawing run A twice in a row adds it once, while A, B, A
    // makes three entries.
    if (runs_.empty() || !(runs_.back() == data_))
        runs_.push_back(data_);
    DrawPressurePlot(form_->Card->GetCanvas(), data_);
    form_->Card->Changed();
}

void TValveForm::Button1Click()
{
    FloodFromCentre(form_->Card->GetCanvas(), plat::colors::clBlue);
    // Emptied along with the canvas, or a saved picture would still show the curves cleared from
    // the window.
    runs_.clear();
    form_->Card->Changed();
}

} // namespace prenmoor::gui
