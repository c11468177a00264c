#include "ScheduleWindow.h"

#include "ChartExport.h"
#include "LineChart.h"
#include "GearStudyCommands.h"
#include "NumFmt.h"
#include "ResultsSession.h"
#include "WindowPlace.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrow::gui {

namespace {

using study::CutoffEnd;

QString Fmt(double v) { return QString::fromStdString(plat::FormatGeneral(v, 4)); }

// Table columns after the angle: caption and value of a usable row.
struct TableColumn {
    const char* caption;
    int event; // -1: not an event
    double (*value)(const study::GearPosition&);
};
const TableColumn Columns[] = {
    {"Cut-off\nfront %", CutOffFront, nullptr},
    {"Cut-off\nback %", CutOffBack, nullptr},
    {"Admission\nfront %", AdmissionFront, nullptr},
    {"Admission\nback %", AdmissionBack, nullptr},
    {"Release\nfront %", ReleaseFront, nullptr},
    {"Release\nback %", ReleaseBack, nullptr},
    {"Compression\nfront %", CompressionFront, nullptr},
    {"Compression\nback %", CompressionBack, nullptr},
    {"Lead\nfront in", -1, [](const study::GearPosition& p) { return p.Revolution().leadFront; }},
    {"Lead\nback in", -1, [](const study::GearPosition& p) { return p.Revolution().leadBack; }},
    {"Port opening\nfront in", -1, [](const study::GearPosition& p) { return p.Revolution().portOpeningFront; }},
    {"Port opening\nback in", -1, [](const study::GearPosition& p) { return p.Revolution().portOpeningBack; }},
    {"Die\ndeflection in", -1, [](const study::GearPosition& p) { return p.DieDeflection(); }},
};

} // namespace

ScheduleWindow::ScheduleWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle("Schedule");
    auto* top = new QVBoxLayout(this);

    engine_ = new QLabel(this);
    engine_->setWordWrap(true); // a long engine name never widens the window
    top->addWidget(engine_);

    auto* range = new QHBoxLayout;
    wholeRange_ = new QCheckBox("Whole range", this);
    wholeRange_->setToolTip("Every whole degree over which the gear assembles and its valve settles");
    wholeRange_->setChecked(true);
    const auto spin = [this](double value, double min) {
        auto* s = new QDoubleSpinBox(this);
        s->setRange(min, study::DefaultRangeLimitDeg);
        s->setDecimals(2);
        s->setValue(value);
        s->setEnabled(false);
        return s;
    };
    from_ = spin(-30, -study::DefaultRangeLimitDeg);
    to_ = spin(30, -study::DefaultRangeLimitDeg);
    step_ = spin(1, 0.01);
    compute_ = new QPushButton("Compute", this);
    range->addWidget(wholeRange_);
    for (auto [caption, box] : {std::pair{"From (deg)", from_}, {"To (deg)", to_}, {"Step (deg)", step_}}) {
        range->addWidget(new QLabel(caption, this));
        range->addWidget(box);
    }
    range->addWidget(compute_);
    range->addStretch();
    top->addLayout(range);
    connect(wholeRange_, &QCheckBox::toggled, this, [this](bool whole) {
        from_->setEnabled(!whole);
        to_->setEnabled(!whole);
        step_->setEnabled(!whole);
    });

    auto* body = new QHBoxLayout;
    table_ = new QTableWidget(this);
    table_->setColumnCount(1 + static_cast<int>(std::size(Columns)));
    QStringList heads{"Angle\ndeg"};
    for (const auto& c : Columns)
        heads << c.caption;
    table_->setHorizontalHeaderLabels(heads);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    body->addWidget(table_, 3);

    auto* chart = new QChart;
    chart->setTitle("Cut-off against lifting-arm angle");
    chart_ = new QChartView(chart, this);
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(300, 240);
    body->addWidget(chart_, 2);
    top->addLayout(body, 1);

    auto* finder = new QHBoxLayout;
    finder->addWidget(new QLabel("Cut-off %", this));
    cutoff_ = new QLineEdit(this);
    cutoff_->setMaximumWidth(80);
    finder->addWidget(cutoff_);
    end_ = new QComboBox(this);
    end_->addItems({"mean", "front", "back"});
    finder->addWidget(end_);
    backGear_ = new QCheckBox("Back gear", this);
    finder->addWidget(backGear_);
    find_ = new QPushButton("Find angle for cut-off", this);
    finder->addWidget(find_);
    use_ = new QPushButton("Use this angle", this);
    use_->setEnabled(false);
    finder->addWidget(use_);
    finder->addStretch();
    top->addLayout(finder);
    // What the finder found, on a line of its own under it (wrapped to the
    // window's width), kept free while empty so that nothing moves when an
    // answer comes.
    found_ = new QLabel(this);
    found_->setWordWrap(true);
    found_->setText("0");
    found_->setMinimumHeight(found_->sizeHint().height()); // a line of its text
    found_->clear();
    top->addWidget(found_);

    auto* files = new QHBoxLayout;
    saveData_ = new QPushButton("Save data…", this);
    savePicture_ = new QPushButton("Save picture…", this);
    files->addStretch();
    files->addWidget(saveData_);
    files->addWidget(savePicture_);
    top->addLayout(files);

    connect(compute_, &QPushButton::clicked, this, &ScheduleWindow::ComputeClick);
    connect(find_, &QPushButton::clicked, this, &ScheduleWindow::FindClick);
    connect(cutoff_, &QLineEdit::returnPressed, this, &ScheduleWindow::FindClick);
    connect(use_, &QPushButton::clicked, this, &ScheduleWindow::UseClick);
    connect(saveData_, &QPushButton::clicked, this, &ScheduleWindow::SaveDataClick);
    connect(savePicture_, &QPushButton::clicked, this, &ScheduleWindow::SavePictureClick);
    // Opens at a size that fits a screen of 1024 x 768 with a task bar;
    // smaller screens shrink it further.
    resize(980, 660);
    plat::KeepOnScreen(*this);
}

ScheduleWindow::~ScheduleWindow() = default;

void ScheduleWindow::SetEngine(const shed::KestrowEngine& stored)
{
    session_ = std::make_unique<study::ScheduleSession>(stored);
    engine_->setText("ENGINE: " + QString::fromLatin1(shed::NameText(stored.Name).c_str()) +
                     "    lifting-arm angle from mid gear, positive downwards (fore gear)");
    found_->clear();
    use_->setEnabled(false);
    ComputeClick();
}

void ScheduleWindow::ComputeClick()
{
    if (!session_)
        return;
    try {
        if (wholeRange_->isChecked())
            session_->Compute();
        else
            session_->Compute({from_->value(), to_->value(), step_->value()});
    } catch (const std::invalid_argument& e) {
        QMessageBox::warning(this, "Schedule", e.what());
        return;
    }
    ShowRows();
}

void ScheduleWindow::ShowRows()
{
    const auto& rows = session_->Rows();
    table_->clearSpans();
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& p = rows[r];
        table_->setItem(r, 0, new QTableWidgetItem(Fmt(p.angleDeg)));
        if (!p.Usable()) {
            auto* item = new QTableWidgetItem(QString(p.assembles ? "does not settle: " : "not assembled: ") +
                                              QString::fromStdString(p.problem));
            item->setForeground(Qt::red);
            item->setToolTip(item->text());
            table_->setItem(r, 1, item);
            table_->setSpan(r, 1, 1, static_cast<int>(std::size(Columns)));
            continue;
        }
        for (int c = 0; c < static_cast<int>(std::size(Columns)); ++c) {
            const auto& col = Columns[c];
            QString text;
            if (col.event >= 0)
                text = p.Events().found[col.event] ? Fmt(p.Events().percent[col.event]) : QString(EventNotFoundText);
            else
                text = Fmt(col.value(p));
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c + 1, item);
        }
    }

    std::vector<::study::gui::Curve> curves;
    for (auto [name, end] : {std::pair{"Front", CutoffEnd::Front}, {"Back", CutoffEnd::Back}})
        curves.push_back({name, session_->CutoffCurve(end), QColor(), false});
    const auto axes = ::study::gui::ShowCurves(chart_->chart(), "Lifting-arm angle (deg)", "Cut-off (% of stroke)", curves);
    if (axes.hasPoints) {
        axes.x->setRange(axes.xlo, axes.xhi > axes.xlo ? axes.xhi : axes.xlo + 1);
        axes.y->setRange(std::max(0.0, axes.ylo - 5), std::min(100.0, axes.yhi + 5));
        axes.y->applyNiceNumbers();
    }
}

void ScheduleWindow::FindClick()
{
    if (!session_)
        return;
    use_->setEnabled(false);
    double pct = 0;
    try {
        pct = plat::StrToFloat(cutoff_->text().toStdString());
    } catch (const plat::Exception& e) {
        found_->setText(e.what());
        return;
    }
    const CutoffEnd ends[] = {CutoffEnd::Mean, CutoffEnd::Front, CutoffEnd::Back};
    std::string error;
    const auto f = session_->Find({pct, ends[end_->currentIndex()], backGear_->isChecked()}, error);
    if (!f) {
        found_->setText(QString::fromStdString(error));
        return;
    }
    found_->setText("Lifting arm at " + Fmt(f->position.angleDeg) + " deg: cut-off front " +
                    Fmt(f->position.Events().percent[CutOffFront]) + " %, back " +
                    Fmt(f->position.Events().percent[CutOffBack]) + " %");
    use_->setEnabled(true);
}

void ScheduleWindow::UseClick()
{
    if (session_ && !session_->AngleForResultsForm().empty())
        emit AngleChosen(QString::fromStdString(session_->AngleForResultsForm()));
}

bool ScheduleWindow::SaveData(const QString& path, QString& problem) const
{
    if (!session_) {
        problem = "no schedule";
        return false;
    }
    return ::study::gui::SaveText(path, session_->Table().Csv(), problem);
}

bool ScheduleWindow::SavePicture(const QString& path, QString& problem) const
{
    return ::study::gui::SaveChartPicture(chart_, path, problem);
}

void ScheduleWindow::SaveDataClick()
{
    ::study::gui::SaveDataAs(
        this, [this](const QString& path, QString& problem) { return SaveData(path, problem); }, "schedule.csv");
}

void ScheduleWindow::SavePictureClick()
{
    ::study::gui::SavePictureAs(
        this, [this](const QString& path, QString& problem) { return SavePicture(path, problem); }, "schedule.png");
}

} // namespace kestrow::gui
