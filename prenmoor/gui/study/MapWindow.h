// The "Performance map" window: the grid settings (Kestrow gear, cut-offs,
// speeds, cover temperature, blast coefficient, which cut-off, fore or back
// gear, threads), a progress bar while the runs go on worker threads, the
// table of the cells, charts of IHP, tractive effort and steam per IHP-hour
// against speed with one curve per cut-off, "Save data…" (CSV) and "Save
// picture…" (the chart shown, PNG or SVG). The map itself is
// prenmoor::study::RunMap. The controls are those of MapWindow.ui.
#pragma once

#include "MapTable.h"
#include "PerformanceMap.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <memory>
#include <thread>
#include <vector>

class QChartView;

namespace prenmoor::gui {

namespace Ui {
class MapWindow;
}

class MapWindow : public QWidget {
    Q_OBJECT
public:
    // `folder`: the working folder (eng_cyl.dat, wal_data.dat, BINPSTM.BIN).
    explicit MapWindow(const QString& folder = {}, QWidget* parent = nullptr);
    ~MapWindow() override;

    // The engine of the engine-definition form; the gears of wal_data.dat
    // are listed.
    void SetEngine(const shed::PrenmoorEngine& engine);

    // Starts the map with the settings shown (nothing when one cannot be
    // used: the reason is shown); Finished is emitted when it is done.
    void RunClick();
    void StopClick();
    bool Running() const { return worker_.joinable(); }

    const std::vector<study::MapCell>& Cells() const { return cells_; }
    bool SaveData(const QString& path, QString& problem) const;
    bool SavePicture(const QString& path, QString& problem) const;

    // The chart of a figure (the tab of MapChartKinds' order).
    QChartView* ChartOf(study::MapFigure figure) const;

signals:
    void Finished();

private:
    void Done(std::vector<study::MapCell> cells);
    void ShowCells();
    void SaveDataClick();
    void SavePictureClick();
    void Join();

    QString folder_;
    shed::PrenmoorEngine engine_{};
    bool haveEngine_ = false;
    std::vector<study::MapCell> cells_;
    bool loco_ = true;
    std::thread worker_;
    std::atomic<bool> stop_{false};

    std::unique_ptr<Ui::MapWindow> form_;
    QChartView* views_[3] = {}; // in the order of MapChartKinds
};

} // namespace prenmoor::gui
