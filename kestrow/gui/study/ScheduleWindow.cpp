/*
 * Puts the results of a study session on screen as a table and a chart, and runs the search for a
 * cut-off. SetEngine replaces the session, and with it any angle found earlier, then computes at
 * once; until its first call there is no session, and the compute, find and use handlers do
 * nothing. ComputeClick has the session work out its rows, and ShowRows draws both views from
 * them. FindClick leaves its answer in the session, where UseClick picks it up as text and passes
 * it on by signal.
 */
#include "ScheduleWindow.h"

#include "ProgramHelp.h"
#include "QtUserInterface.h"
#include "ChartExport.h"
#include "LineChart.h"
#include "ScheduleTable.h"
#include "FigureText.h"
#include "NumFmt.h"
#include "ResultsSession.h"
#include "TableFill.h"
#include "WindowPlace.h"
#include "ui_ScheduleWindow.h"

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

// Table columns after the angle: caption and value of a usable row.
struct TableColumn {
    const char* caption;
    // Zero or above, it indexes the found and percent arrays of a row's events.
    int event; // -1: not an event
    // Called only where event is negative, so the event columns can leave it null. The lambdas
    // capture nothing, which lets them convert to plain function pointers.
    double (*value)(const study::GearPosition&);
};
// The order here is the order on screen: entry c fills table column c + 1. Headings, column count,
// row filling and the span of a problem text all follow the array's size, so a new entry needs no
// other change.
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

// Sets up the widgets and connections only; session_ stays null until SetEngine.
ScheduleWindow::ScheduleWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::ScheduleWindow>())
{
    // Has to come first: it creates the widgets that every ui_ pointer below refers to.
    ui_->setupUi(this);
    plat::CloseOnEscape(*this);
    // The range boxes: any lifting-arm angle the studies take.
    for (QDoubleSpinBox* box : {ui_->EdFrom, ui_->EdTo, ui_->EdStep}) {
        box->setMaximum(study::DefaultRangeLimitDeg);
        box->setDecimals(2);
    }
    ui_->EdFrom->setMinimum(-study::DefaultRangeLimitDeg);
    ui_->EdTo->setMinimum(-study::DefaultRangeLimitDeg);
    // The smallest step two decimals can show, which keeps a zero step out of the box.
    ui_->EdStep->setMinimum(0.01);
    // A spin box clamps what it is given, so the limits are widened before the values are set;
    // with a minimum of 0, -30 would turn into 0.
    ui_->EdFrom->setValue(-30);
    ui_->EdTo->setValue(30);
    ui_->EdStep->setValue(1);
    // With the whole range chosen, ComputeClick does not read these boxes, so they are greyed out.
    connect(ui_->ChWholeRange, &QCheckBox::toggled, this, [this](bool whole) {
        ui_->EdFrom->setEnabled(!whole);
        ui_->EdTo->setEnabled(!whole);
        ui_->EdStep->setEnabled(!whole);
    });

    QTableWidget* table = ui_->Table;
    table->setColumnCount(1 + static_cast<int>(std::size(Columns)));
    QStringList heads{"Angle\ndeg"};
    for (const auto& c : Columns)
        heads << c.caption;
    // Labels only columns that exist, so the column count is set before it.
    table->setHorizontalHeaderLabels(heads);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);

    // The view's own chart: a chart set in its place would leave the first
    // one to nobody.
    QChart* chart = ui_->Chart->chart();
    chart->setTitle("Cut-off against lifting-arm angle");
    ui_->Chart->setRenderHint(QPainter::Antialiasing);

    // What the finder found, on a line of its own under it (wrapped to the
    // window's width), kept free while empty so that nothing moves when an
    // answer comes.
    ui_->LbFound->setText("0");
    ui_->LbFound->setMinimumHeight(ui_->LbFound->sizeHint().height()); // a line of its text
    ui_->LbFound->clear();

    connect(ui_->BtCompute, &QPushButton::clicked, this, &ScheduleWindow::ComputeClick);
    connect(ui_->BtFind, &QPushButton::clicked, this, &ScheduleWindow::FindClick);
    connect(ui_->EdCutoff, &QLineEdit::returnPressed, this, &ScheduleWindow::FindClick);
    connect(ui_->BtUse, &QPushButton::clicked, this, &ScheduleWindow::UseClick);
    connect(ui_->BtSaveData, &QPushButton::clicked, this, &ScheduleWindow::SaveDataClick);
    connect(ui_->BtSavePicture, &QPushButton::clicked, this, &ScheduleWindow::SavePictureClick);
    // Opens at a size that fits a screen of 1024 x 768 with a task bar
    // (ScheduleWindow.ui); smaller screens shrink it further.
    plat::KeepOnScreen(*this);
}

// Defined here because deleting ui_ needs the complete Ui::ScheduleWindow, which the header only
// declares.
ScheduleWindow::~ScheduleWindow() = default;

// The range controls keep their state from one engine to the next, so the first schedule of a new
// engine covers whatever range is set at that moment.
void ScheduleWindow::SetEngine(const shed::KestrowEngine& stored)
{
    // The session before this one is destroyed here, so a pointer taken earlier from Session()
    // must not be used afterwards.
    session_ = std::make_unique<study::ScheduleSession>(stored);
    ui_->LbEngine->setText("ENGINE: " + QString::fromLatin1(shed::NameText(stored.Name).c_str()) +
                           "    lifting-arm angle from mid gear, positive downwards (fore gear)");
    ui_->LbFound->clear();
    ui_->BtUse->setEnabled(false);
    ComputeClick();
}

void ScheduleWindow::ComputeClick()
{
    if (!session_)
        return;
    try {
        if (ui_->ChWholeRange->isChecked())
            session_->Compute();
        else
            session_->Compute({ui_->EdFrom->value(), ui_->EdTo->value(), ui_->EdStep->value()});
    } catch (const std::invalid_argument& e) {
        // A rejected range ends here without a call to ShowRows, so the table and chart keep what
        // they showed.
        QMessageBox::warning(this, "Schedule", e.what());
        return;
    }
    ShowRows();
}

void ScheduleWindow::ShowRows()
{
    const auto& rows = session_->Rows();
    {
        // Lives only for this block, so it is destroyed before the chart is drawn.
        const plat::TableFill fill(*ui_->Table, static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const auto& p = rows[r];
            // The table takes ownership of each item. The angle is filled in for unusable rows
            // too, so the reader sees where the gear fails.
            ui_->Table->setItem(r, 0, new QTableWidgetItem(plat::FigureText(p.angleDeg)));
            // A row without a usable position has no figures to show; its problem text takes their
            // place across all 13 columns after the angle. The assembles flag decides the wording
            // in front of it.
            if (!p.Usable()) {
                auto* item = new QTableWidgetItem(QString(p.assembles ? "does not settle: " : "not assembled: ") +
                                                  QString::fromStdString(p.problem));
                item->setForeground(Qt::red);
                // Repeats the text in full for when the cell is too narrow for it.
                item->setToolTip(item->text());
                ui_->Table->setItem(r, 1, item);
                ui_->Table->setSpan(r, 1, 1, static_cast<int>(std::size(Columns)));
                continue;
            }
            for (int c = 0; c < static_cast<int>(std::size(Columns)); ++c) {
                const auto& col = Columns[c];
                QString text;
                // An event may be missing even in a usable row, so found is checked before percent
                // is read.
                if (col.event >= 0)
                    text = p.Events().found[col.event] ? plat::FigureText(p.Events().percent[col.event])
                                                       : QString(EventNotFoundText);
                else
                    text = plat::FigureText(col.value(p));
                auto* item = new QTableWidgetItem(text);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // Shifted by one for the angle: Columns[0] lands in table column 1 and Columns[12]
                // in column 13.
                ui_->Table->setItem(r, c + 1, item);
            }
        }
    }

    std::vector<plat::charts::Curve> curves;
    for (auto [name, end] : {std::pair{"Front", CutoffEnd::Front}, {"Back", CutoffEnd::Back}})
        curves.push_back({name, session_->CutoffCurve(end), QColor(), false});
    const auto axes =
        plat::charts::ShowCurves(ui_->Chart->chart(), "Lifting-arm angle (deg)", "Cut-off (% of stroke)", curves);
    if (axes.hasPoints) {
        // A schedule of a single angle has no width, so the axis is opened by one degree: -30 to
        // -30 becomes -30 to -29.
        axes.x->setRange(axes.xlo, axes.xhi > axes.xlo ? axes.xhi : axes.xlo + 1);
        // Leaves 5 % of air above and below but stays within 0 to 100: curves from 20 to 97 give
        // an axis from 15 to 100.
        axes.y->setRange(std::max(0.0, axes.ylo - 5), std::min(100.0, axes.yhi + 5));
        // Works on the range already set and may widen it to round tick values, so it comes last.
        axes.y->applyNiceNumbers();
    }
}

void ScheduleWindow::FindClick()
{
    if (!session_)
        return;
    // Switched off before anything can fail, so each early return below leaves it off; only a
    // successful search turns it on again.
    ui_->BtUse->setEnabled(false);
    double pct = 0;
    try {
        pct = plat::StrToFloat(ui_->EdCutoff->text().toStdString());
    } catch (const plat::Exception& e) {
        ui_->LbFound->setText(e.what());
        return;
    }
    // The order must match the entries of CbEnd, whose current index picks the end.
    const CutoffEnd ends[] = {CutoffEnd::Mean, CutoffEnd::Front, CutoffEnd::Back};
    std::string error;
    const auto f = session_->Find({pct, ends[ui_->CbEnd->currentIndex()], ui_->ChBackGear->isChecked()}, error);
    if (!f) {
        ui_->LbFound->setText(QString::fromStdString(error));
        return;
    }
    ui_->LbFound->setText("Lifting arm at " + plat::FigureText(f->position.angleDeg) + " deg: cut-off front " +
                          plat::FigureText(f->position.Events().percent[CutOffFront]) + " %, back " +
                          plat::FigureText(f->position.Events().percent[CutOffBack]) + " %");
    ui_->BtUse->setEnabled(true);
}

// Takes the angle from the session and not from the label's text. An empty string means there is
// no angle to hand over, and no signal is sent.
void ScheduleWindow::UseClick()
{
    // The angle is written with the locale's decimal separator, since it goes out as text for an
    // input box.
    const char sep = plat::LocaleDecimalSeparator();
    if (session_ && !session_->AngleForResultsForm(sep).empty())
        emit AngleChosen(QString::fromStdString(session_->AngleForResultsForm(sep)));
}

bool ScheduleWindow::SaveData(const QString& path, QString& problem) const
{
    if (!session_) {
        problem = "no schedule";
        return false;
    }
    // Writes the session's own table, not the cells on screen.
    return plat::charts::SaveText(path, session_->Table().Csv(), problem);
}

bool ScheduleWindow::SavePicture(const QString& path, QString& problem) const
{
    // Needs no session: it saves the chart view as it stands.
    return plat::charts::SaveChartPicture(ui_->Chart, path, problem);
}

void ScheduleWindow::SaveDataClick()
{
    // The callback does the writing for the path it is given; "schedule.csv" is passed along as
    // the file name.
    plat::charts::SaveDataAs(
        this, [this](const QString& path, QString& problem) { return SaveData(path, problem); }, "schedule.csv");
}

void ScheduleWindow::SavePictureClick()
{
    plat::charts::SavePictureAs(
        this, [this](const QString& path, QString& problem) { return SavePicture(path, problem); }, "schedule.png");
}

} // namespace kestrow::gui
