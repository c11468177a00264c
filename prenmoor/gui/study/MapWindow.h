// The "Performance map" window: the grid settings (Kestrow gear, cut-offs,
// speeds, cover temperature, blast coefficient, which cut-off, fore or back
// gear, threads), a progress bar while the runs go on worker threads, the
// table of the cells, charts of IHP, tractive effort and steam per IHP-hour
// against speed with one curve per cut-off, "Save data…" (CSV) and "Save
// picture…" (the chart shown, PNG or SVG). The map itself is
// prenmoor::study::RunMap.
#pragma once

#include "MapCommands.h"
#include "PerformanceMap.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace prenmoor::gui {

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

    // Controls, for the tests.
    QComboBox* GearBox() const { return gear_; }
    QLineEdit* CutoffsBox() const { return cutoffs_; }
    QLineEdit* SpeedsBox() const { return speeds_; }
    QLineEdit* CoverBox() const { return cover_; }
    QLineEdit* CbBox() const { return cb_; }
    QSpinBox* ThreadsBox() const { return threads_; }
    QPushButton* RunButton() const { return run_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* Message() const { return message_; }
    QTableWidget* Table() const { return table_; }
    QTabWidget* Charts() const { return charts_; }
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

    QLabel* engineLabel_ = nullptr;
    QComboBox* gear_ = nullptr;
    QLineEdit* cutoffs_ = nullptr;
    QLineEdit* speeds_ = nullptr;
    QLineEdit* cover_ = nullptr;
    QLineEdit* cb_ = nullptr;
    QComboBox* end_ = nullptr;
    QCheckBox* backGear_ = nullptr;
    QSpinBox* threads_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* stop_button_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* message_ = nullptr;
    QTableWidget* table_ = nullptr;
    QTabWidget* charts_ = nullptr;
    QChartView* views_[3] = {};
};

} // namespace prenmoor::gui
