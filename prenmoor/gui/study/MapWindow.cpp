/*
 * Collects the settings of a performance map, runs it on a worker thread and shows the cells as a
 * table and three charts. RunClick checks the settings and starts the worker, which has its own
 * copy of the request and reaches the widgets only through calls queued to the window's thread.
 * The last of these calls is Done, which joins the worker, takes over the cells and emits
 * Finished. A joinable worker_ counts as a run in progress, so the next map can start only after
 * that join.
 */
#include "MapWindow.h"

#include "ProgramHelp.h"
#include "ChartExport.h"
#include "Controls.h"
#include "MapCharts.h"
#include "FigureText.h"
#include "NumFmt.h"
#include "Shed.h"
#include "WindowPlace.h"
#include "TableFill.h"
#include "ui_MapWindow.h"

#include <QChart>
#include <QChartView>
#include <QColor>
#include <QLegend>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>

namespace prenmoor::gui {

namespace {

namespace ks = kestrow::study;
using study::MapFigure;

} // namespace

MapWindow::MapWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder), form_(std::make_unique<Ui::MapWindow>())
{
    // In MapWindow.ui the engine's line wraps, so that a long name never
    // widens the window, and the gear list is as wide as the window allows,
    // down to 12 characters of a gear's name.
    form_->setupUi(this);
    plat::CloseOnEscape(*this);
    plat::ShowNameStart(form_->CbGear); // a long gear name: its start, the whole in the tooltip
    // hardware_concurrency gives 0 when the number is not known, which is taken as 1 here. With 8
    // cores the box starts at 8 and accepts 1 to 32.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    form_->SpThreads->setRange(1, cores * 4);
    form_->SpThreads->setValue(cores);
    form_->Table->verticalHeader()->setDefaultSectionSize(form_->Table->fontMetrics().height() + 6);
    // These must stand in the order of MapChartKinds, because titles, curves and ChartOf pair the
    // two arrays by index.
    QChartView* const views[] = {form_->ChIhp, form_->ChTractiveEffort, form_->ChSteamPerIhpHour};
    for (int k = 0; k < 3; ++k) {
        views_[k] = views[k];
        views_[k]->chart()->setTitle(MapChartKinds[k].title);
        views_[k]->chart()->legend()->setAlignment(Qt::AlignRight);
        views_[k]->setRenderHint(QPainter::Antialiasing);
    }

    connect(form_->BtRun, &QPushButton::clicked, this, &MapWindow::RunClick);
    connect(form_->BtStop, &QPushButton::clicked, this, &MapWindow::StopClick);
    connect(form_->BtSaveData, &QPushButton::clicked, this, &MapWindow::SaveDataClick);
    connect(form_->BtSavePicture, &QPushButton::clicked, this, &MapWindow::SavePictureClick);
    // The window opens at a size that fits a screen of 1024 x 768 with a task
    // bar; smaller screens shrink it further.
    plat::KeepOnScreen(*this);
}

MapWindow::~MapWindow()
{
    // The flag goes up before the join so that the run can end early. The join itself is needed
    // because destroying a joinable std::thread ends the program, and because the worker uses this
    // window's members.
    stop_ = true;
    Join();
}

// Does nothing when no thread was started or it is already joined; afterwards Running() is false.
void MapWindow::Join()
{
    if (worker_.joinable())
        worker_.join();
}

QChartView* MapWindow::ChartOf(MapFigure figure) const
{
    for (int k = 0; k < 3; ++k)
        if (MapChartKinds[k].figure == figure)
            return views_[k];
    // Reached only for a figure that has no entry in MapChartKinds.
    return nullptr;
}

void MapWindow::SetEngine(const shed::PrenmoorEngine& engine)
{
    engine_ = engine;
    haveEngine_ = true;
    loco_ = engine.Loco != 0;
    form_->LbEngine->setText("ENGINE: " + QString::fromLatin1(shed::NameText(engine.Name).c_str()) + "    speeds in " +
                             (loco_ ? "mph" : "rpm"));
    // Clearing the list loses the choice, so its text is noted first. That gear is chosen again if
    // it is still listed, otherwise the gear that bears the engine's own name; with neither, the
    // list's own default stands.
    const QString current = form_->CbGear->currentText();
    form_->CbGear->clear();
    for (const auto& n : shed::StoredEngineNames<shed::KestrowEngine>(folder_.toStdString()))
        plat::AddNameItem(form_->CbGear, form_->CbGear->count(), QString::fromLatin1(n.c_str()));
    const int keep = form_->CbGear->findText(current);
    if (keep >= 0)
        form_->CbGear->setCurrentIndex(keep);
    else if (const int same = form_->CbGear->findText(QString::fromLatin1(shed::NameText(engine.Name).c_str()));
             same >= 0)
        form_->CbGear->setCurrentIndex(same);
}

void MapWindow::RunClick()
{
    // Assigning a new thread to worker_ while it is joinable would end the program.
    if (Running())
        return;
    if (!haveEngine_) {
        form_->LbMessage->setText("Pick an engine first.");
        return;
    }
    study::MapRequest r;
    r.engine = engine_;
    r.folder = folder_.toStdString();
    r.cover = form_->EdCover->text().toStdString();
    r.cb = form_->EdCb->text().toStdString();
    // The list's index picks the value, so this order has to match the entries of CbEnd.
    const ks::CutoffEnd ends[] = {ks::CutoffEnd::Mean, ks::CutoffEnd::Front, ks::CutoffEnd::Back};
    r.end = ends[form_->CbEnd->currentIndex()];
    r.reverse = form_->CkBackGear->isChecked();
    // An exception from reading the lists and a problem found in the request end the same way: the
    // reason is shown and no thread is started. Cut-offs are converted to numbers here, while
    // speeds stay as texts.
    try {
        for (const auto& t : study::ListTexts(form_->EdCutoffs->text().toStdString()))
            r.cutoffs.push_back(plat::StrToFloat(t));
        r.speeds = study::ListTexts(form_->EdSpeeds->text().toStdString());
        if (const std::string p = study::MapRequestProblem(r); !p.empty())
            throw std::invalid_argument(p);
    } catch (const std::exception& e) {
        form_->LbMessage->setText(e.what());
        return;
    }
    std::string problem;
    if (!shed::LoadStoredEngine(r.folder, form_->CbGear->currentText().toLatin1().toStdString(), r.gear, problem)) {
        form_->LbMessage->setText(QString::fromStdString(problem));
        return;
    }
    // This check has to follow the loading of the gear, since r.gear is filled only by the call
    // above.
    if (const std::string range = study::MapEnginesProblem(r); !range.empty()) {
        form_->LbMessage->setText(QString::fromLatin1(range.c_str()));
        return;
    }
    // One run for each pair of cut-off and speed: 5 cut-offs and 8 speeds make 40, the full length
    // of the bar.
    const int total = static_cast<int>(r.cutoffs.size() * r.speeds.size());
    form_->Progress->setRange(0, total);
    form_->Progress->setValue(0);
    form_->LbMessage->setText(QString("Running %1 performance runs…").arg(total));
    form_->BtRun->setEnabled(false);
    form_->BtStop->setEnabled(true);
    // Lowered before the thread starts, because a stop asked for during the last run would
    // otherwise still be standing.
    stop_ = false;
    const int threads = form_->SpThreads->value();
    // The request is moved in and the thread count copied, so the worker never reads the boxes,
    // which the user may change during the run.
    worker_ = std::thread([this, r = std::move(r), threads] {
        std::vector<study::MapCell> cells;
        QString failure;
        // An exception that left the thread's function would end the program, so it is kept as
        // text and handed over with the cells, which are then empty.
        try {
            cells = study::RunMap(
                r, threads,
                [this](int done, int) {
                    // Widgets may be touched only on the window's thread, so the step is queued to
                    // its event loop. The count is captured by value because this callback may
                    // have returned by the time the bar is set.
                    QMetaObject::invokeMethod(
                        this, [this, done] { form_->Progress->setValue(done); }, Qt::QueuedConnection);
                },
                &stop_);
        } catch (const std::exception& e) {
            failure = QString("The map could not be made: ") + e.what();
        }
        QMetaObject::invokeMethod(
            this,
            [this, cells = std::move(cells), failure]() mutable {
                // Done writes a message of its own, "0 runs done." when there are no cells, so the
                // reason for a failure has to be set after it.
                Done(std::move(cells));
                if (!failure.isEmpty())
                    form_->LbMessage->setText(failure);
            },
            Qt::QueuedConnection);
    });
}

// Only raises the flag and does not wait; the buttons change back when the worker's queued call
// reaches Done.
void MapWindow::StopClick() { stop_ = true; }

void MapWindow::Done(std::vector<study::MapCell> cells)
{
    // Queuing this call is the worker's last step, so the wait is short. Without the join
    // Running() would stay true and RunClick would refuse the next map.
    Join();
    cells_ = std::move(cells);
    // Failed cells stay in cells_ and are only counted: 40 cells with 3 failed read "37 runs done,
    // 3 failed".
    int failed = 0;
    for (const auto& c : cells_)
        failed += c.ok ? 0 : 1;
    form_->LbMessage->setText(
        failed == 0
            ? QString("%1 runs done.").arg(cells_.size())
            : QString("%1 runs done, %2 failed (the reason is in the table).").arg(cells_.size() - failed).arg(failed));
    form_->BtRun->setEnabled(true);
    form_->BtStop->setEnabled(false);
    ShowCells();
    emit Finished();
}

void MapWindow::ShowCells()
{
    const auto columns = study::MapColumns(loco_);
    const plat::StudyTable table = study::MapTable(cells_, loco_);
    const nlohmann::json rows = table.Json();
    // The table as the CSV has it, numbers with 3 significant digits.
    form_->Table->clear();
    form_->Table->setColumnCount(static_cast<int>(columns.size()) - 1); // no "warnings" column
    // Headed in words with the unit under them (the CSV keeps its column names).
    QStringList heads;
    // The bound leaves out the last column. It is written as c + 1 because size() - 1 would wrap
    // round to a huge number for an empty list.
    for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
        const auto& col = columns[c];
        const bool unit = col.unit != "true/false" && col.unit != "text" && col.unit != "count";
        heads << QString::fromStdString(col.head + (unit ? "\n(" + col.unit + ")" : std::string()));
    }
    form_->Table->setHorizontalHeaderLabels(heads);
    {
        const plat::TableFill fill(*form_->Table, static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c + 1 < static_cast<int>(columns.size()); ++c) {
                const nlohmann::json& v = rows[r][columns[c].name];
                QString text;
                // Integers are tested first because is_number holds for them too, and they would
                // then be cut to 3 significant digits. A null matches none of the branches and
                // leaves the cell blank.
                if (v.is_number_integer())
                    text = QString::number(v.get<int>());
                else if (v.is_number())
                    text = plat::FigureText(v.get<double>(), 3);
                else if (v.is_boolean())
                    text = v.get<bool>() ? "yes" : "no";
                else if (v.is_string())
                    text = QString::fromStdString(v.get<std::string>());
                auto* item = new QTableWidgetItem(text);
                if (v.is_number())
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (v.is_string())
                    item->setForeground(Qt::red);
                form_->Table->setItem(r, c, item);
            }
        }
    }

    for (int k = 0; k < 3; ++k)
        FillMapChart(views_[k]->chart(), cells_, MapChartKinds[k], loco_);
}

bool MapWindow::SaveData(const QString& path, QString& problem) const
{
    // Written from the cells and not from the widget, whose texts are already shortened.
    return plat::charts::SaveText(path, study::MapTable(cells_, loco_).Csv(), problem);
}

bool MapWindow::SavePicture(const QString& path, QString& problem) const
{
    // The tab's index picks the chart, so the tabs have to stand in the order of views_.
    return plat::charts::SaveChartPicture(views_[form_->TabCharts->currentIndex()], path, problem);
}

void MapWindow::SaveDataClick()
{
    plat::charts::SaveDataAs(
        this, [this](const QString& path, QString& problem) { return SaveData(path, problem); }, "map.csv");
}

void MapWindow::SavePictureClick()
{
    plat::charts::SavePictureAs(
        this, [this](const QString& path, QString& problem) { return SavePicture(path, problem); }, "map.png");
}

} // namespace prenmoor::gui
