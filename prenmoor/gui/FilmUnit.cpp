/*
 * Keeps the runs drawn since the last clear and plots their film thickness on one shared scale.
 * SetData only stores a run; it joins the list when DrawPlot is called, which takes the axis end
 * for the whole list and then adds one curve or redraws them all. The labels and the saved or
 * printed figure use the same topMm_, so they agree on the scale. The CSV export reads data_
 * instead, which clearing leaves in place.
 */
#include "FilmUnit.h"

#include "FormStyle.h"
#include "PlotExport.h"
#include "Plots.h"
#include "NumFmt.h"
#include "QtUserInterface.h"
#include "ui_FilmUnit.h"

namespace prenmoor::gui {

TFilmForm::TFilmForm(IFormPrinter& printer, QWidget* parent)
    : QWidget(parent), form_(std::make_unique<Ui::TFilmForm>()), printer_(printer), topMm_(FilmDesignedTopMm)
{
    form_->setupUi(this);
    PlaceForm(*this, 120, 420);
    plat::SetTextColor(form_->LbFilmScale, plat::colors::clRed);
    // This first call records where the form put the top label, so it has to follow setupUi and
    // precede any thicker film that moves the label.
    ShowScale();
    connect(form_->BtClear, &QPushButton::clicked, this, [this] { BtClearClick(); });
    connect(form_->BtPrint, &QPushButton::clicked, this, [this] { BtPrintClick(); });
    ConnectPlotExport(
        this, form_->BtSavePicture, form_->BtSaveData,
        [this](const QString& path, QString& problem) { return SavePicture(path, problem); },
        [this](const QString& path, QString& problem) { return SaveData(path, problem); },
        [this] { return SuggestedName("Water film thickness", RunNames(runs_)); });
}

TFilmForm::~TFilmForm() = default;

plat::Figure TFilmForm::Picture() const { return FilmFigure(runs_, topMm_, form_->ImFilm->GetCanvas()); }

bool TFilmForm::SavePicture(const QString& path, QString& problem) const
{
    return plat::SaveFigure(Picture(), path, problem);
}

bool TFilmForm::SaveData(const QString& path, QString& problem) const
{
    return SaveCurvesCsv(path, data_.FrontX, data_.FrontFilmMm, data_.BackX, data_.BackFilmMm, "film", "mm", problem);
}

void TFilmForm::DrawPlot()
{
    // Only the newest entry is compared: drawing A twice stores it once, but A, B, A stores three
    // runs.
    if (runs_.empty() || !(runs_.back() == data_))
        runs_.push_back(data_);
    plat::Canvas& canvas = form_->ImFilm->GetCanvas();
    const double top = FilmAxisTop(runs_);
    if (top != topMm_) {
        // The curves already drawn go onto the new scale with this one.
        topMm_ = top;
        // Curves drawn at the old scale would read wrongly against the new one, so they are wiped
        // before the redraw.
        canvas.FillAll(plat::colors::clWhite);
        for (const TFilmPlotData& run : runs_)
            DrawFilmPlot(canvas, run, topMm_);
    } else {
        DrawFilmPlot(canvas, data_, topMm_);
    }
    ShowScale();
    form_->ImFilm->Changed();
}

void TFilmForm::ShowScale()
{
    const bool extended = topMm_ != FilmDesignedTopMm;
    const QString top =
        extended ? QString::fromStdString(plat::FormatGeneral(topMm_, 3, plat::LocaleDecimalSeparator())) : "0.1";
    form_->LbFilmTop->setText(top + "mm");
    // An end longer than "0.1" takes the room left of the picture, ending
    // where the designed label would.
    if (designedTop_.isNull())
        designedTop_ = form_->LbFilmTop->geometry();
    // Measured from the form's left edge: a label designed at left 20 with width 30 becomes 51
    // wide, starting at 0.
    const int right = designedTop_.left() + designedTop_.width() + 1;
    form_->LbFilmTop->setGeometry(extended ? QRect(0, designedTop_.top(), right, designedTop_.height()) : designedTop_);
    form_->LbFilmTop->setAlignment(extended ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    form_->LbFilmScale->setText("The film is thicker than 0.1 mm: the scale goes up to " + top + " mm.");
    form_->LbFilmScale->setVisible(extended);
}

void TFilmForm::BtClearClick()
{
    FloodFromCentre(form_->ImFilm->GetCanvas(), plat::colors::clBlue);
    runs_.clear();
    topMm_ = FilmDesignedTopMm;
    ShowScale();
    form_->ImFilm->Changed();
}

void TFilmForm::BtPrintClick()
{
    // With no runs there is no plot to add, so the form is printed alone.
    if (runs_.empty())
        printer_.Print(*this);
    else
        printer_.PrintWith(*this, {Picture()});
}

} // namespace prenmoor::gui
