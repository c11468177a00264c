// "Pressure near  Front & Back DC": the pressure in the first tenth of the
// stroke at each dead centre, drawn from the last run's per-degree data.
// The controls are those of ValveUnit.ui.
#pragma once

#include "Controls.h"
#include "Figure.h"
#include "PerformanceDisplay.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace prenmoor::gui {

namespace Ui {
class TValveForm;
}

class TValveForm : public QWidget {
public:
    explicit TValveForm(QWidget* parent = nullptr);
    ~TValveForm() override;

    // The last run's data (drawn when asked).
    void SetData(const TValvePlotData& data) { data_ = data; }
    const TValvePlotData& Data() const { return data_; }
    // Draws the plot over what the picture holds.
    void DrawPlot();
    // "Clear": floods the picture from its centre up to blue pixels.
    void Button1Click();
    // "Save picture…": the picture as it stands, PNG or SVG by the
    // extension; "Save data…": the last run's curves as CSV.
    bool SavePicture(const QString& path, QString& problem) const;
    bool SaveData(const QString& path, QString& problem) const;
    // The picture saved and printed: the runs drawn since "Clear" with
    // scales, title and key; the runs, the same run once.
    plat::Figure Picture() const;
    const std::vector<TValvePlotData>& Runs() const { return runs_; }

private:
    std::unique_ptr<Ui::TValveForm> form_;
    TValvePlotData data_;
    std::vector<TValvePlotData> runs_;
};

} // namespace prenmoor::gui
