// The "Design" window: the design aid for the engine of the data-entry form.
// The designer ticks the dimensions to vary (by the form's labels) and sets
// their bounds, lists the mean cut-offs, picks the gear and may set full
// gear; "Design" runs kestrow::design::DesignGear on a worker thread with a
// progress bar and "Stop". It shows what the design evens: the difference
// front - back against the mean cut-off over the working range, before and
// after, the listed cut-offs marked; the cut-offs against the lifting-arm
// angle over the working range; a table of the listed cut-offs before and
// after, and one of the variables. "Save as new engine…" stores an improved
// proposal under the name in the box beside it; the original record is never
// changed. A new design or a stop clears the figures of the last one.
#pragma once

#include "GearDesign.h"
#include "UserInterface.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QLineEdit;
class QTimer;

namespace Ui {
class DesignWindow;
}

namespace kestrow::gui {

class DesignWindow : public QWidget {
    Q_OBJECT
public:
    // `dataFile`: the record file proposals are saved to.
    DesignWindow(const shed::KestrowEngine& engine, std::string dataFile, plat::IUserInterface& ui,
                 QWidget* parent = nullptr);
    ~DesignWindow() override;

    // Starts the design as the "Design" button does; false (with a box
    // saying why) when the window's entries cannot be used.
    bool StartDesign();
    bool Running() const { return worker_.joinable(); }
    // Waits for a design under way to end (tests).
    void WaitForDesign();
    const kestrow::design::DesignResult* Result() const { return result_.get(); }

signals:
    // A proposal was stored as a new engine.
    void EngineSaved(const QString& name);

private:
    struct Finished; // what the worker hands back

    void StopClick();
    void SaveClick();
    void Poll();
    void ShowResult();
    void ShowCurves(); // before and, after a design, after
    void ClearAfter(); // the figures of the last design
    bool ReadRequest(kestrow::design::DesignRequest& request);
    void JudgeOriginal(); // the "before" curves for the window's entries

    shed::KestrowEngine engine_;
    std::string dataFile_;
    plat::IUserInterface& ui_;

    struct VariableRow {
        kestrow::design::DesignVariable shown; // the bounds as first shown, unrounded
        QCheckBox* vary;
        QLineEdit* lower;
        QLineEdit* upper;
    };
    std::vector<VariableRow> rows_; // made from the table of designable fields
    std::unique_ptr<Ui::DesignWindow> form_;
    QTimer* poll_;

    std::thread worker_;
    std::atomic<bool> stopFlag_{false};
    std::atomic<int> progressPermille_{0};
    std::atomic<bool> done_{false};
    kestrow::design::DesignRequest request_;
    std::unique_ptr<kestrow::design::DesignResult> result_;
    std::string failure_;                   // why the design was refused, from the worker
    kestrow::design::GearJudgement before_; // the original over its working range, for the charts
    std::vector<kestrow::design::WorkingRange> ranges_;
    std::vector<double> cutoffs_;
};

} // namespace kestrow::gui
