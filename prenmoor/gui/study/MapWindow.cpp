#include "MapWindow.h"

#include "ChartExport.h"
#include "Controls.h"
#include "MapCharts.h"
#include "Shed.h"
#include "NumFmt.h"
#include "WindowPlace.h"

#include <QChart>
#include <QChartView>
#include <QColor>
#include <QLegend>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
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
#include <QVBoxLayout>

#include <algorithm>

namespace prenmoor::gui {

namespace {

namespace ks = kestrow::study;
using study::MapFigure;

QString Fmt(double v) { return QString::fromStdString(plat::FormatGeneral(v, 3)); }

} // namespace

MapWindow::MapWindow(const QString& folder, QWidget* parent) : QWidget(parent, Qt::Window), folder_(folder)
{
    setWindowTitle("Performance map");
    auto* top = new QVBoxLayout(this);
    engineLabel_ = new QLabel(this);
    engineLabel_->setWordWrap(true); // a long engine name never widens the window
    top->addWidget(engineLabel_);

    auto* settings = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    gear_ = new QComboBox(this);
    // As wide as the window allows; the window can be narrowed until the box
    // holds 12 characters of a gear's name.
    gear_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    gear_->setMinimumContentsLength(12);
    plat::ShowNameStart(gear_); // a long gear name: its start, the whole in the tooltip
    cutoffs_ = new QLineEdit("15,20,25,30,35,40,45,50,55,60", this);
    cutoffs_->setToolTip("Cut-offs in % of stroke: a list 15,20,30 or a range 15:60:5");
    speeds_ = new QLineEdit("10:80:5", this);
    speeds_->setToolTip("Speeds (mph or rpm): a list 10,20,40 or a range from:to:step");
    cover_ = new QLineEdit("150", this);
    cb_ = new QLineEdit("0.9", this);
    end_ = new QComboBox(this);
    end_->addItems({"mean", "front", "back"});
    backGear_ = new QCheckBox("Back gear", this);
    threads_ = new QSpinBox(this);
    threads_->setRange(1, std::max(1u, std::thread::hardware_concurrency()) * 4);
    threads_->setValue(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    left->addRow("Valve gear (Kestrow)", gear_);
    left->addRow("Cut-offs (%)", cutoffs_);
    left->addRow("Speeds", speeds_);
    right->addRow("Cover temperature (deg C)", cover_);
    right->addRow("Blast coefficient", cb_);
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(end_);
    endRow->addWidget(backGear_);
    right->addRow("Cut-off of", endRow);
    right->addRow("Threads", threads_);
    settings->addLayout(left, 1);
    settings->addLayout(right, 1);
    top->addLayout(settings);

    auto* runRow = new QHBoxLayout;
    run_ = new QPushButton("Run map", this);
    stop_button_ = new QPushButton("Stop", this);
    stop_button_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setValue(0);
    runRow->addWidget(run_);
    runRow->addWidget(stop_button_);
    runRow->addWidget(progress_, 1);
    top->addLayout(runRow);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    top->addWidget(message_);

    auto* body = new QHBoxLayout;
    table_ = new QTableWidget(this);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(table_, 3);
    charts_ = new QTabWidget(this);
    for (int k = 0; k < 3; ++k) {
        auto* chart = new QChart;
        chart->setTitle(MapChartKinds[k].title);
        chart->legend()->setAlignment(Qt::AlignRight);
        views_[k] = new QChartView(chart, this);
        views_[k]->setRenderHint(QPainter::Antialiasing);
        views_[k]->setMinimumSize(320, 240);
        charts_->addTab(views_[k], MapChartKinds[k].tab);
    }
    body->addWidget(charts_, 2);
    top->addLayout(body, 1);

    auto* files = new QHBoxLayout;
    auto* saveData = new QPushButton("Save data…", this);
    auto* savePicture = new QPushButton("Save picture…", this);
    files->addStretch();
    files->addWidget(saveData);
    files->addWidget(savePicture);
    top->addLayout(files);

    connect(run_, &QPushButton::clicked, this, &MapWindow::RunClick);
    connect(stop_button_, &QPushButton::clicked, this, &MapWindow::StopClick);
    connect(saveData, &QPushButton::clicked, this, &MapWindow::SaveDataClick);
    connect(savePicture, &QPushButton::clicked, this, &MapWindow::SavePictureClick);
    // Opens at a size that fits a screen of 1024 x 768 with a task bar;
    // smaller screens shrink it further.
    resize(980, 660);
    plat::KeepOnScreen(*this);
}

MapWindow::~MapWindow()
{
    stop_ = true;
    Join();
}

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
    return nullptr;
}

void MapWindow::SetEngine(const shed::PrenmoorEngine& engine)
{
    engine_ = engine;
    haveEngine_ = true;
    loco_ = engine.Loco != 0;
    engineLabel_->setText("ENGINE: " + QString::fromLatin1(shed::NameText(engine.Name).c_str()) + "    speeds in " +
                          (loco_ ? "mph" : "rpm"));
    const QString current = gear_->currentText();
    gear_->clear();
    for (const auto& n : shed::StoredEngineNames<shed::KestrowEngine>(folder_.toStdString()))
        plat::AddNameItem(gear_, gear_->count(), QString::fromLatin1(n.c_str()));
    const int keep = gear_->findText(current);
    if (keep >= 0)
        gear_->setCurrentIndex(keep);
    else if (const int same = gear_->findText(QString::fromLatin1(shed::NameText(engine.Name).c_str())); same >= 0)
        gear_->setCurrentIndex(same);
}

void MapWindow::RunClick()
{
    if (Running())
        return;
    if (!haveEngine_) {
        message_->setText("Pick an engine first.");
        return;
    }
    study::MapRequest r;
    r.engine = engine_;
    r.folder = folder_.toStdString();
    r.cover = cover_->text().toStdString();
    r.cb = cb_->text().toStdString();
    const ks::CutoffEnd ends[] = {ks::CutoffEnd::Mean, ks::CutoffEnd::Front, ks::CutoffEnd::Back};
    r.end = ends[end_->currentIndex()];
    r.reverse = backGear_->isChecked();
    try {
        for (const auto& t : study::ListTexts(cutoffs_->text().toStdString()))
            r.cutoffs.push_back(plat::StrToFloat(t));
        r.speeds = study::ListTexts(speeds_->text().toStdString());
        if (const std::string p = study::MapRequestProblem(r); !p.empty())
            throw std::invalid_argument(p);
    } catch (const std::exception& e) {
        message_->setText(e.what());
        return;
    }
    std::string problem;
    if (!shed::LoadStoredEngine(r.folder, gear_->currentText().toLatin1().toStdString(), r.gear, problem)) {
        message_->setText(QString::fromStdString(problem));
        return;
    }
    if (const std::string range = study::MapEnginesProblem(r); !range.empty()) {
        message_->setText(QString::fromLatin1(range.c_str()));
        return;
    }
    const int total = static_cast<int>(r.cutoffs.size() * r.speeds.size());
    progress_->setRange(0, total);
    progress_->setValue(0);
    message_->setText(QString("Running %1 performance runs…").arg(total));
    run_->setEnabled(false);
    stop_button_->setEnabled(true);
    stop_ = false;
    const int threads = threads_->value();
    worker_ = std::thread([this, r = std::move(r), threads] {
        std::vector<study::MapCell> cells;
        QString failure;
        try {
            cells = study::RunMap(
                r, threads,
                [this](int done, int) {
                    QMetaObject::invokeMethod(this, [this, done] { progress_->setValue(done); },
                                              Qt::QueuedConnection);
                },
                &stop_);
        } catch (const std::exception& e) {
            failure = QString("The map could not be made: ") + e.what();
        }
        QMetaObject::invokeMethod(
            this,
            [this, cells = std::move(cells), failure]() mutable {
                Done(std::move(cells));
                if (!failure.isEmpty())
                    message_->setText(failure);
            },
            Qt::QueuedConnection);
    });
}

void MapWindow::StopClick()
{
    stop_ = true;
}

void MapWindow::Done(std::vector<study::MapCell> cells)
{
    Join();
    cells_ = std::move(cells);
    int failed = 0;
    for (const auto& c : cells_)
        failed += c.ok ? 0 : 1;
    message_->setText(failed == 0 ? QString("%1 runs done.").arg(cells_.size())
                                  : QString("%1 runs done, %2 failed (the reason is in the table).")
                                        .arg(cells_.size() - failed)
                                        .arg(failed));
    run_->setEnabled(true);
    stop_button_->setEnabled(false);
    ShowCells();
    emit Finished();
}

void MapWindow::ShowCells()
{
    const auto columns = study::MapColumns(loco_);
    const ::study::StudyTable table = study::MapTable(cells_, loco_);
    const nlohmann::json rows = table.Json();
    // The table as the CSV has it, numbers with 3 significant digits.
    table_->clear();
    table_->setColumnCount(static_cast<int>(columns.size()) - 1); // no "warnings" column
    QStringList heads;
    for (std::size_t c = 0; c + 1 < columns.size(); ++c)
        heads << QString::fromStdString(columns[c].name + "\n" + columns[c].unit);
    table_->setHorizontalHeaderLabels(heads);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c + 1 < static_cast<int>(columns.size()); ++c) {
            const nlohmann::json& v = rows[r][columns[c].name];
            QString text;
            if (v.is_number_integer())
                text = QString::number(v.get<int>());
            else if (v.is_number())
                text = Fmt(v.get<double>());
            else if (v.is_boolean())
                text = v.get<bool>() ? "yes" : "no";
            else if (v.is_string())
                text = QString::fromStdString(v.get<std::string>());
            auto* item = new QTableWidgetItem(text);
            if (v.is_number())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (v.is_string())
                item->setForeground(Qt::red);
            table_->setItem(r, c, item);
        }
    }
    table_->resizeColumnsToContents();

    for (int k = 0; k < 3; ++k)
        FillMapChart(views_[k]->chart(), cells_, MapChartKinds[k], loco_);
}

bool MapWindow::SaveData(const QString& path, QString& problem) const
{
    return ::study::gui::SaveText(path, study::MapTable(cells_, loco_).Csv(), problem);
}

bool MapWindow::SavePicture(const QString& path, QString& problem) const
{
    return ::study::gui::SaveChartPicture(views_[charts_->currentIndex()], path, problem);
}

void MapWindow::SaveDataClick()
{
    ::study::gui::SaveDataAs(
        this, [this](const QString& path, QString& problem) { return SaveData(path, problem); }, "map.csv");
}

void MapWindow::SavePictureClick()
{
    ::study::gui::SavePictureAs(
        this, [this](const QString& path, QString& problem) { return SavePicture(path, problem); }, "map.png");
}

} // namespace prenmoor::gui
