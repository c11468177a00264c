// "Live dimensions" (the data-entry form's Design > "Live…"): the engine of
// the data-entry form with a slider for each dimension a designer may vary
// (the design aid's table), within +-15 % of its value, by the form's labels
// and units with the value in a box beside it. While a slider moves, the
// window follows it: the oval diagram at the lifting-arm angle of its angle
// box, the valve events, leads and port openings of both ends, and the front
// and back cut-offs against the lifting-arm angle over the working range
// (the engine as it was opened in pale lines beneath). When a slider is
// released the design aid's fine-scan evenness figure is worked out again.
// "Copy to form" puts the values into the data-entry form's boxes (saved
// only by its "SAVE"); "Reset" puts every slider back to the engine's value.
// Nothing is written to the disk.
#pragma once

#include "Controls.h"
#include "LiveDimensions.h"
#include "UserInterface.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestrow::gui {

class LiveWindow : public QWidget {
public:
    // `engine`: as the data-entry form's boxes hold it; `angleDeg`: the
    // reverser angle to show (not a number: half way to fore full gear).
    LiveWindow(const shed::KestrowEngine& engine, double angleDeg, plat::IUserInterface& ui, QWidget* parent = nullptr);
    ~LiveWindow() override;

    // "Copy to form": handed the engine with the values as set and the
    // fields the window varies.
    std::function<void(const shed::KestrowEngine&, const std::vector<shed::KestrowField>&)> CopyToForm;
    // "Help": the window's help topic.
    std::function<void()> ShowHelp;

    // ---- handlers ----------------------------------------------------------
    void SliderMoved(std::size_t i, int position);
    void SliderReleased();
    void ValueTyped(std::size_t i);
    void AngleTyped();
    void BtCopyClick();
    void BtResetClick();

    // ---- state, for the program's tests ------------------------------------
    const live::LiveDimensions& Model() const { return model_; }
    const live::DimensionFrame& Frame() const { return frame_; }
    const live::FineScanFigure& Fine() const { return fine_; }
    QSlider* SliderOf(const std::string& field) const;
    QLineEdit* BoxOf(const std::string& field) const;
    double Angle() const { return angle_; }
    int Frames() const { return frames_; }
    const plat::ImageBox& OvalPicture() const { return *oval_; }
    const plat::ImageBox& ChartPicture() const { return *chart_; }
    QString EventText(const char* name) const; // "CoF", "LeadB", ...

private:
    void ShowFrame();    // a new frame for the values as set
    void ShowFineScan(); // the fine scan for the values as set
    void ShowValues();   // sliders and boxes from the model, quietly
    void DrawOval();
    void DrawChart();

    plat::IUserInterface& ui_;
    live::LiveDimensions model_;
    plat::ForEachIndex sideBySide_;
    live::DimensionFrame frame_;
    live::DimensionFrame storedFrame_; // of the engine as opened, beneath
    live::FineScanFigure fine_;
    double angle_ = 0;
    int frames_ = 0;

    struct Row {
        QLabel* label;
        QSlider* slider;
        QLineEdit* box;
    };
    std::vector<Row> rows_;
    QLineEdit* angleBox_;
    plat::ImageBox* oval_;
    QWidget* notCurrent_; // over the oval while it is of earlier values
    plat::ImageBox* chart_;
    QLabel* status_;
    QLabel* fineLabel_;
    QLabel* rangeLabel_;
    std::map<std::string, QLabel*> events_;
};

// The front and back cut-offs against the lifting-arm angle from `low` to
// `high` degrees on `image` (cleared first): the engine as opened (`before`,
// pale, when it has curves) beneath the engine as set (`now`), the reverser
// angle marked by a dotted line.
void DrawCutoffChart(QImage& image, const live::DimensionFrame& now, const live::DimensionFrame* before, double low,
                     double high, double markAngle);

} // namespace kestrow::gui
