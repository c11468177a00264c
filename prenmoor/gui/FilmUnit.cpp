#include "FilmUnit.h"

#include "FormStyle.h"
#include "PlotExport.h"
#include "Plots.h"

namespace prenmoor::gui {

namespace {
constexpr int ImLeft = 44, ImTop = 16, ImWidth = 500, ImHeight = 250;
}

TFilmForm::TFilmForm(IFormPrinter& printer, QWidget* parent) : QWidget(parent), printer_(printer)
{
    SetUpForm(*this, QStringLiteral("Water Film thickness (mm)"), 120, 420, 560, 350);
    ImFilm = new plat::ImageBox(ImWidth, ImHeight, plat::colors::clWhite, this);
    ImFilm->setObjectName(QStringLiteral("ImFilm"));
    ImFilm->move(ImLeft, ImTop);

    const int below = ImTop + ImHeight + 2;
    AddLabel(this, QStringLiteral("0.1mm"), 4, ImTop - 2, 38);
    AddLabel(this, QStringLiteral("0"), 30, ImTop + ImHeight - 12, 10);
    AddLabel(this, QStringLiteral("0"), ImLeft - 3, below, 10);
    AddLabel(this, QStringLiteral("1.0"), ImLeft + ImWidth / 2 - 8, below, 20);
    AddLabel(this, QStringLiteral("0"), ImLeft + ImWidth - 4, below, 10);
    AddLabel(this, QStringLiteral("Stroke (front)"), ImLeft + ImWidth / 4 - 35, below + 14);
    AddLabel(this, QStringLiteral("Stroke (back)"), ImLeft + 3 * ImWidth / 4 - 35, below + 14);

    BtClear = AddButton(this, "BtClear", QStringLiteral("Clear"), ImLeft + ImWidth / 2 - 90, below + 36, 80);
    BtPrint = AddButton(this, "BtPrint", QStringLiteral("Print"), ImLeft + ImWidth / 2 + 10, below + 36, 80);
    connect(BtClear, &QPushButton::clicked, this, [this] { BtClearClick(); });
    connect(BtPrint, &QPushButton::clicked, this, [this] { BtPrintClick(); });

    // Export, on the row of "Clear" and "Print", one each side.
    AddPlotExportButtons(
        this, ImLeft + ImWidth / 2 - 200, ImLeft + ImWidth / 2 + 100, below + 36, BtSavePicture, BtSaveData,
        [this](const QString& path, QString& problem) { return SavePicture(path, problem); },
        [this](const QString& path, QString& problem) { return SaveData(path, problem); });
}

bool TFilmForm::SavePicture(const QString& path, QString& problem) const
{
    return SavePlotPicture(*ImFilm, windowTitle(), path, problem);
}

bool TFilmForm::SaveData(const QString& path, QString& problem) const
{
    return SaveCurvesCsv(path, data_.FrontX, data_.FrontFilmMm, data_.BackX, data_.BackFilmMm, "film", "mm",
                         problem);
}

void TFilmForm::DrawPlot()
{
    DrawFilmPlot(ImFilm->GetCanvas(), data_);
    ImFilm->Changed();
}

void TFilmForm::BtClearClick()
{
    FloodFromCentre(ImFilm->GetCanvas(), plat::colors::clBlue);
    ImFilm->Changed();
}

void TFilmForm::BtPrintClick() { printer_.Print(*this); }

} // namespace prenmoor::gui
