// "Pressure near  Front & Back DC": the pressure in the first tenth of the
// stroke at each dead centre, drawn from the last run's per-degree data.
#pragma once

#include "Controls.h"
#include "SessionLink.h"

#include <QPushButton>
#include <QWidget>

namespace prenmoor::gui {

class TValveForm : public QWidget {
public:
    explicit TValveForm(QWidget* parent = nullptr);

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

    plat::ImageBox* Card;
    QPushButton* Button1;
    QPushButton* BtSavePicture;
    QPushButton* BtSaveData;

private:
    TValvePlotData data_;
};

} // namespace prenmoor::gui
