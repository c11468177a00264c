#include "FilmUnit.h"

#include "FormStyle.h"
#include "PlotExport.h"
#include "Plots.h"
#include "ui_FilmUnit.h"

namespace prenmoor::gui {

TFilmForm::TFilmForm(IFormPrinter& printer, QWidget* parent)
    : QWidget(parent), form_(std::make_unique<Ui::TFilmForm>()), printer_(printer)
{
    form_->setupUi(this);
    PlaceForm(*this, 120, 420);
    connect(form_->BtClear, &QPushButton::clicked, this, [this] { BtClearClick(); });
    connect(form_->BtPrint, &QPushButton::clicked, this, [this] { BtPrintClick(); });
    ConnectPlotExport(
        this, form_->BtSavePicture, form_->BtSaveData,
        [this](const QString& path, QString& problem) { return SavePicture(path, problem); },
        [this](const QString& path, QString& problem) { return SaveData(path, problem); });
}

TFilmForm::~TFilmForm() = default;

bool TFilmForm::SavePicture(const QString& path, QString& problem) const
{
    return SavePlotPicture(*form_->ImFilm, windowTitle(), path, problem);
}

bool TFilmForm::SaveData(const QString& path, QString& problem) const
{
    return SaveCurvesCsv(path, data_.FrontX, data_.FrontFilmMm, data_.BackX, data_.BackFilmMm, "film", "mm",
                         problem);
}

void TFilmForm::DrawPlot()
{
    DrawFilmPlot(form_->ImFilm->GetCanvas(), data_);
    form_->ImFilm->Changed();
}

void TFilmForm::BtClearClick()
{
    FloodFromCentre(form_->ImFilm->GetCanvas(), plat::colors::clBlue);
    form_->ImFilm->Changed();
}

void TFilmForm::BtPrintClick() { printer_.Print(*this); }

} // namespace prenmoor::gui
