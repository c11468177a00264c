// The "Schedule" window: the reverser schedule of the engine on the results
// form (events, leads, port openings and die deflection against the lifting-
// arm angle) as a table and a chart of front and back cut-off, the cut-off
// finder ("Find angle for cut-off") and "Use this angle", which hands the
// angle found to the results form's angle box. "Save data…" writes the table
// as CSV, "Save picture…" the chart as PNG or SVG. Everything it computes
// comes from kestrow::study::ScheduleSession.
#pragma once

#include "ScheduleSession.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ScheduleWindow;
}

namespace kestrow::gui {

class ScheduleWindow : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleWindow(QWidget* parent = nullptr);
    ~ScheduleWindow() override;

    // The engine as the results form has it; computes its default schedule.
    void SetEngine(const shed::KestrowEngine& stored);

    const study::ScheduleSession* Session() const { return session_.get(); }

    // Writes the table as CSV / the chart as PNG or SVG (by the extension);
    // false with `problem` set when the file cannot be written.
    bool SaveData(const QString& path, QString& problem) const;
    bool SavePicture(const QString& path, QString& problem) const;

signals:
    // "Use this angle": the text for the results form's angle box.
    void AngleChosen(const QString& angleText);

private:
    void ComputeClick();
    void FindClick();
    void UseClick();
    void SaveDataClick();
    void SavePictureClick();
    void ShowRows();

    std::unique_ptr<study::ScheduleSession> session_;
    std::unique_ptr<Ui::ScheduleWindow> ui_;
};

} // namespace kestrow::gui
