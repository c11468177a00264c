#include "ValveUnit.h"

#include "FormStyle.h"
#include "PlotExport.h"
#include "Plots.h"

namespace prenmoor::gui {

namespace {
constexpr int CardLeft = 44, CardTop = 24, CardWidth = 400, CardHeight = 300;
}

TValveForm::TValveForm(QWidget* parent) : QWidget(parent)
{
    SetUpForm(*this, QStringLiteral("Pressure near  Front & Back DC"), 150, 160, 470, 370);
    Card = new plat::ImageBox(CardWidth, CardHeight, plat::colors::clWhite, this);
    Card->setObjectName(QStringLiteral("Card"));
    Card->move(CardLeft, CardTop);

    // Lime labels at the chest line (ratio 1), near the atmospheric line and
    // over the two admission marks (front at the left, back at the right).
    const TPlotFrame f = PressureFrame(CardWidth, CardHeight);
    const int chest = CardTop + f.Row(1.0);
    for (QLabel* l : {AddLabel(this, QStringLiteral("s/"), 4, chest - 14, 38),
                      AddLabel(this, QStringLiteral("chest"), 4, chest, 38),
                      AddLabel(this, QStringLiteral("Atmos"), 4, CardTop + f.Row(0.1) - 7, 38),
                      AddLabel(this, QStringLiteral("Adm"), CardLeft, CardTop - 16, 30),
                      AddLabel(this, QStringLiteral("Adm"), CardLeft + CardWidth - 26, CardTop - 16, 30)})
        plat::SetTextColor(l, plat::colors::clLime);

    Button1 = AddButton(this, "Button1", QStringLiteral("Clear"), CardLeft + CardWidth / 2 - 40,
                        CardTop + CardHeight + 12, 80);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // Export, beside "Clear" under the two ends of the picture.
    AddPlotExportButtons(
        this, CardLeft, CardLeft + CardWidth - 100, CardTop + CardHeight + 12, BtSavePicture, BtSaveData,
        [this](const QString& path, QString& problem) { return SavePicture(path, problem); },
        [this](const QString& path, QString& problem) { return SaveData(path, problem); });
}

bool TValveForm::SavePicture(const QString& path, QString& problem) const
{
    return SavePlotPicture(*Card, windowTitle(), path, problem);
}

bool TValveForm::SaveData(const QString& path, QString& problem) const
{
    return SaveCurvesCsv(path, data_.FrontX, data_.FrontP, data_.BackX, data_.BackP, "p_ratio",
                         "cylinder / chest pressure", problem);
}

void TValveForm::DrawPlot()
{
    DrawPressurePlot(Card->GetCanvas(), data_);
    Card->Changed();
}

void TValveForm::Button1Click()
{
    FloodFromCentre(Card->GetCanvas(), plat::colors::clBlue);
    Card->Changed();
}

} // namespace prenmoor::gui
