// "Water Film thickness (mm)": the film along the stroke of both ends, the
// front end over 0 ... 1 and the back end over 1 ... 2.
// The controls are those of FilmUnit.ui.
#pragma once

#include "FormPrinter.h"
#include "Controls.h"
#include "Figure.h"
#include "PerformanceDisplay.h"

#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

namespace prenmoor::gui {

namespace Ui {
class TFilmForm;
}

class TFilmForm : public QWidget {
public:
    explicit TFilmForm(IFormPrinter& printer, QWidget* parent = nullptr);
    ~TFilmForm() override;

    void SetData(const TFilmPlotData& data) { data_ = data; }
    const TFilmPlotData& Data() const { return data_; }
    // Draws the last run's film over what the picture holds. The axis ends
    // at 0.1 mm while every film drawn since "Clear" fits under it; a
    // thicker film extends it to a round number of millimetres, the
    // picture's curves are drawn again on that scale and the window says so.
    void DrawPlot();
    // The end of the film axis now (mm) and the runs drawn on the picture
    // since "Clear", the same run once.
    double AxisTopMm() const { return topMm_; }
    const std::vector<TFilmPlotData>& Runs() const { return runs_; }
    // The picture saved and printed: the runs with scales, title and key.
    plat::Figure Picture() const;
    // "Clear": floods the picture from its centre up to blue pixels.
    void BtClearClick();
    // "Print": the window's image on the default printer.
    void BtPrintClick();
    // "Save picture…": the picture as it stands, PNG or SVG by the
    // extension; "Save data…": the last run's film as CSV.
    bool SavePicture(const QString& path, QString& problem) const;
    bool SaveData(const QString& path, QString& problem) const;

private:
    std::unique_ptr<Ui::TFilmForm> form_;
    IFormPrinter& printer_;
    void ShowScale();

    TFilmPlotData data_;
    std::vector<TFilmPlotData> runs_;
    double topMm_;
    QRect designedTop_; // where the form places "0.1mm"
};

} // namespace prenmoor::gui
