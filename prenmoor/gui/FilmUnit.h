// "Water Film thickness (mm)": the film along the stroke of both ends, the
// front end over 0 ... 1 and the back end over 1 ... 2.
// The controls are those of FilmUnit.ui.
#pragma once

#include "FormPrinter.h"
#include "Controls.h"
#include "SessionLink.h"

#include <QWidget>

#include <memory>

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
    void DrawPlot();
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
    TFilmPlotData data_;
};

} // namespace prenmoor::gui
