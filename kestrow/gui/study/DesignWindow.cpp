/*
 * Lets the user set up a design, runs it on a worker thread and shows and stores the proposal.
 * StartDesign checks the entries, resets the shared state and starts the worker, which touches no
 * widgets: it leaves its result or failure text in members and sets `done_` last. A timer on the
 * GUI thread calls Poll, which moves the progress bar and, once `done_` is set, joins the worker
 * before it reads those members. Saving is enabled only after an improved design.
 */
#include "DesignWindow.h"

#include "EngineFields.h"
#include "LineChart.h"
#include "NumFmt.h"
#include "ProposalStore.h"
#include "WindowPlace.h"
#include "ui_DesignWindow.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace kestrow::gui {

namespace kd = kestrow::design;
namespace ks = kestrow::study;

struct DesignWindow::Finished {};

namespace {

QString Number(double v) { return QString::fromStdString(plat::FormatGeneral(v, 4)); }


// Reads a box as a number with a full stop or the user's decimal separator.
bool BoxNumber(const QLineEdit* box, double& v)
{
    // A decimal comma becomes a full stop, so "12,5" reads as 12.5, while "1,234.5" ends up with
    // two full stops and is refused.
    QString text = box->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    v = text.toDouble(&ok);
    return ok && std::isfinite(v);
}

// Cut-offs against the angle: front and back, before and after.
std::vector<::study::gui::Curve> Curves(const std::vector<ks::GearPosition>& before,
                                      const std::vector<ks::GearPosition>& after)
{
    const auto curve = [](const std::vector<ks::GearPosition>& s, int event, const QString& name, QColor color) {
        ::study::gui::Curve c{name, {}, color, false};
        // A position that is unusable, or where the event was not found, gives no point.
        for (const ks::GearPosition& p : s)
            if (p.Usable() && p.Events().found[event])
                c.points.emplace_back(p.angleDeg, p.Events().percent[event]);
        return c;
    };
    std::vector<::study::gui::Curve> curves = {
        curve(before, CutOffFront, "Front before", QColor(120, 160, 220)),
        curve(before, CutOffBack, "Back before", QColor(150, 200, 120)),
    };
    // `after` is empty until a design has improved the gear; then only the two "before" curves are
    // drawn.
    if (!after.empty()) {
        curves.push_back(curve(after, CutOffFront, "Front after", QColor(20, 60, 170)));
        curves.push_back(curve(after, CutOffBack, "Back after", QColor(30, 120, 30)));
    }
    return curves;
}

} // namespace

// The engine is copied, but `ui` is kept as a reference and must outlive the window.
DesignWindow::DesignWindow(const shed::KestrowEngine& engine, std::string dataFile, plat::IUserInterface& ui,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), engine_(engine), dataFile_(std::move(dataFile)), ui_(ui),
      form_(std::make_unique<Ui::DesignWindow>())
{
    form_->setupUi(this);
    // Closing the window deletes it, so it must be created with new, and pointers from Result()
    // end with it.
    setAttribute(Qt::WA_DeleteOnClose);
    form_->LbEngine->setText("ENGINE: " + QString::fromLatin1(shed::NameText(engine.Name).c_str()) +
                             "    the front and back cut-offs evened over the reverser");

    // A row for each designable field: ticked when it is of the default set,
    // its bounds +-15 % of its value.
    const std::vector<std::string> defaults = kd::DefaultDesignFields(engine);
    int row = 1;
    // A value of 40, for example, is offered with the bounds 34 and 46.
    for (const kd::DesignVariable& b : kd::VariablesWithin(engine, kd::DesignableFields(), 15)) {
        QWidget* box = form_->GbVariables;
        VariableRow r{b.field, new QCheckBox(QString::fromStdString(b.field), box),
                      new QLineEdit(Number(b.lower), box), new QLineEdit(Number(b.upper), box)};
        r.vary->setObjectName(QString::fromStdString("Vary" + b.field));
        r.vary->setToolTip(QString::fromStdString(b.field + " now " +
                                                  plat::FormatGeneral(kd::FieldValue(engine, b.field), 4) + " " +
                                                  kd::FieldUnit(b.field)));
        r.vary->setChecked(std::find(defaults.begin(), defaults.end(), b.field) != defaults.end());
        r.lower->setObjectName(QString::fromStdString("Lower" + b.field));
        r.upper->setObjectName(QString::fromStdString("Upper" + b.field));
        for (QLineEdit* e : {r.lower, r.upper})
            e->setMaximumWidth(70);
        form_->VariableGrid->addWidget(r.vary, row, 0);
        form_->VariableGrid->addWidget(r.lower, row, 1);
        form_->VariableGrid->addWidget(r.upper, row, 2);
        // The row keeps plain pointers; the widgets are owned by their parent, GbVariables.
        rows_.push_back(r);
        ++row;
    }
    form_->Status->setMinimumHeight(2 * form_->Status->fontMetrics().height());
    form_->NewName->setMaxLength(shed::BoxChars);
    form_->Table->verticalHeader()->setDefaultSectionSize(form_->Table->fontMetrics().height() + 4);
    form_->Table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    form_->Chart->setRenderHint(QPainter::Antialiasing);
    form_->Chart->chart()->setTitle("Cut-off against lifting-arm angle, before and after");

    // Created here but not running: StartDesign starts it and Poll stops it. While it runs, the
    // worker is looked at ten times a second.
    poll_ = new QTimer(this);
    poll_->setInterval(100);
    connect(poll_, &QTimer::timeout, this, &DesignWindow::Poll);
    connect(form_->BtDesign, &QPushButton::clicked, this, [this] { StartDesign(); });
    connect(form_->BtStop, &QPushButton::clicked, this, &DesignWindow::StopClick);
    connect(form_->BtSaveAs, &QPushButton::clicked, this, &DesignWindow::SaveClick);

    // An engine whose range cannot be swept is not swept; its "before" schedule stays empty and
    // the chart opens without points.
    if (ks::SweepRangeProblem(engine_).empty())
        scheduleBefore_ = ks::DefaultSchedule(ks::GearSweeper(engine_));
    ShowCurves();
    // Fits a screen of 1024 x 768 with a task bar.
    plat::KeepOnScreen(*this);
}

// The flag comes first so that join need not wait for a full design. The join itself is required:
// the worker uses this object's members, and destroying a joinable std::thread ends the program.
DesignWindow::~DesignWindow()
{
    stopFlag_ = true;
    if (worker_.joinable())
        worker_.join();
}

// Stops at the first entry that cannot be used, shows a box and returns false; `request` may then
// be partly filled.
bool DesignWindow::ReadRequest(kd::DesignRequest& request)
{
    request = kd::DesignRequest{};
    for (const VariableRow& r : rows_) {
        // Boxes of an unticked row are not read, so bad text there does no harm.
        if (!r.vary->isChecked())
            continue;
        kd::DesignVariable v{r.field, 0, 0};
        if (!BoxNumber(r.lower, v.lower) || !BoxNumber(r.upper, v.upper)) {
            ui_.MessageBox("The bounds of " + r.field + " are not numbers", "Design");
            return false;
        }
        const double now = kd::FieldValue(engine_, r.field);
        // The present value may lie on a bound: 40 passes with 40 to 46 but not with 41 to 46.
        // Swapped bounds fail here too, as no value lies between them.
        if (!(v.lower <= now && now <= v.upper)) {
            ui_.MessageBox("The bounds of " + r.field + " must hold its present value, " +
                               plat::FormatGeneral(now, 4),
                           "Design");
            return false;
        }
        request.vary.push_back(v);
    }
    if (request.vary.empty()) {
        ui_.MessageBox("Tick at least one dimension to vary", "Design");
        return false;
    }
    request.cutoffs.clear();
    // The comma separates entries here, so unlike in the bounds it cannot be a decimal sign:
    // "12,5" means 12 and 5. Empty parts are dropped, as in "25,,50", but a part holding only
    // blanks is refused below.
    for (const QString& part : form_->Cutoffs->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double c = part.trimmed().toDouble(&ok);
        // Both ends are excluded: 0 and 100 are refused.
        if (!ok || !(c > 0 && c < 100)) {
            ui_.MessageBox("The cut-offs are percentages between 0 and 100, separated by commas", "Design");
            return false;
        }
        request.cutoffs.push_back(c);
    }
    if (request.cutoffs.empty()) {
        ui_.MessageBox("List at least one cut-off", "Design");
        return false;
    }
    const QString g = form_->Gears->currentText();
    // Any text other than "fore" or "back" selects both gears.
    request.gears = g == "fore" ? kd::DesignGears::Fore : g == "back" ? kd::DesignGears::Back : kd::DesignGears::Both;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one thread.
    request.threads = std::max(1u, std::thread::hardware_concurrency());
    return true;
}

bool DesignWindow::StartDesign()
{
    // The thread stays joinable after its work ends, until Poll or WaitForDesign joins it.
    // Assigning a new thread to `worker_` before that would end the program.
    if (Running())
        return false;
    // Read into a local first, so refused entries leave the last request and result as they were.
    kd::DesignRequest request;
    if (!ReadRequest(request))
        return false;
    request_ = request;
    // The shared members are reset before the thread starts, while nothing else can be using them.
    result_.reset();
    failure_.clear();
    scheduleAfter_.clear();
    stopFlag_ = false;
    done_ = false;
    progressPermille_ = 0;
    request_.stop = &stopFlag_;
    // Called during the design, off the GUI thread, so it only stores to an atomic: a fraction of
    // 0.5 becomes 500.
    request_.progress = [this](double f) { progressPermille_ = static_cast<int>(f * 1000); };
    form_->BtDesign->setEnabled(false);
    form_->BtSaveAs->setEnabled(false);
    form_->BtStop->setEnabled(true);
    form_->Status->setText("Designing…");
    form_->Progress->setValue(0);
    worker_ = std::thread([this] {
        // An exception leaving a thread's function would end the program; its text is kept for
        // Poll to show instead.
        try {
            auto r = std::make_unique<kd::DesignResult>(kd::DesignGear(engine_, request_));
            // The proposal is swept here as well, which keeps that work off the GUI thread.
            if (r->improved && !r->stopped)
                scheduleAfter_ = ks::DefaultSchedule(ks::GearSweeper(r->proposal));
            result_ = std::move(r);
        } catch (const std::exception& e) {
            failure_ = e.what();
        }
        // Set last, after the result or failure is in place, because Poll takes it as leave to
        // read them.
        done_ = true;
    });
    poll_->start();
    return true;
}

// Blocks the calling thread, so the timer cannot fire meanwhile; Poll is called directly to show
// the outcome. With no design started, it merely refreshes the progress bar.
void DesignWindow::WaitForDesign()
{
    if (worker_.joinable())
        worker_.join();
    Poll();
}

// Only asks for a stop: the buttons change once the worker has returned and Poll sees `done_`.
void DesignWindow::StopClick() { stopFlag_ = true; }

void DesignWindow::Poll()
{
    form_->Progress->setValue(progressPermille_.load());
    if (!done_.load())
        return;
    // Stopped before any message box opens, since a box that runs its own event loop would let the
    // timer fire again.
    poll_->stop();
    if (worker_.joinable())
        worker_.join();
    // Cleared so that a later Poll, as from WaitForDesign, does not report the same design twice.
    done_ = false;
    form_->BtDesign->setEnabled(true);
    form_->BtStop->setEnabled(false);
    // After a failure `result_` is null, so this must return before ShowResult, which dereferences
    // it.
    if (!failure_.empty()) {
        form_->Status->setText("Not designed.");
        ui_.MessageBox(failure_, "Design");
        return;
    }
    ShowResult();
}

void DesignWindow::ShowResult()
{
    const kd::DesignResult& r = *result_;
    if (r.stopped) {
        form_->Status->setText("Stopped: nothing is proposed.");
        return;
    }
    // Fills the bar even if the last progress reported was below 1000.
    form_->Progress->setValue(1000);
    std::ostringstream s;
    s.precision(3);
    s << std::fixed << "Worst difference " << r.before.worst << " % before, " << r.after.worst << " % after; "
      << r.seconds << " s. "
      << (r.improved ? std::string("Improved.") : "Not improved: " + r.note + "; the original stands.");
    form_->Status->setText(QString::fromStdString(s.str()));
    form_->BtSaveAs->setEnabled(r.improved);

    ShowCurves();

    form_->Table->setRowCount(0);
    const auto add = [this](const QString& what, double before, double after, bool change) {
        const int row = form_->Table->rowCount();
        form_->Table->insertRow(row);
        form_->Table->setItem(row, 0, new QTableWidgetItem(what));
        form_->Table->setItem(row, 1, new QTableWidgetItem(Number(before)));
        form_->Table->setItem(row, 2, new QTableWidgetItem(Number(after)));
        form_->Table->setItem(row, 3, new QTableWidgetItem(change ? Number(after - before) : QString()));
        for (int c = 1; c < 4; ++c)
            form_->Table->item(row, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    // Uses the request the design ran with, not the tick boxes, which the user may have changed
    // since.
    for (const kd::DesignVariable& v : request_.vary)
        add(QString::fromStdString(v.field + " (" + kd::FieldUnit(v.field) + ")"), kd::FieldValue(r.original, v.field),
            kd::FieldValue(r.proposal, v.field), true);
    form_->Table->resizeColumnsToContents();
    form_->Table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void DesignWindow::ShowCurves()
{
    ::study::gui::LineChartAxes axes = ::study::gui::ShowCurves(
        form_->Chart->chart(), "Lifting-arm angle (deg)", "Cut-off (% of stroke)", Curves(scheduleBefore_, scheduleAfter_));
    // With no points the axes are left alone. Otherwise the vertical range is fixed at 0 to 100,
    // so charts drawn before and after a design share one scale.
    if (axes.hasPoints) {
        axes.x->setRange(axes.xlo, axes.xhi);
        axes.y->setRange(0, 100);
    }
}

void DesignWindow::SaveClick()
{
    // StartDesign resets `result_`, so this also refuses a save while a design runs.
    if (result_ == nullptr || !result_->improved)
        return;
    // The name is stored as Latin-1 and turned back the same way for the signal; a name of blanks
    // alone trims to nothing and is refused.
    const std::string name = form_->NewName->text().trimmed().toLatin1().toStdString();
    if (name.empty()) {
        ui_.MessageBox("Type a name for the new engine", "Design");
        return;
    }
    std::string problem;
    switch (kd::SaveProposal(dataFile_, result_->proposal, name, problem)) {
    case kd::SaveOutcome::Saved:
        ui_.MessageBox("Saved as " + name, "Design");
        // Keeps the same proposal from being stored again under another name; the next improved
        // design enables the button. The other outcomes leave it enabled for another try.
        form_->BtSaveAs->setEnabled(false);
        emit EngineSaved(QString::fromLatin1(name.c_str()));
        return;
    case kd::SaveOutcome::NameTaken:
        ui_.MessageBox("An engine named " + name + " is stored already: nothing is saved", "Design");
        return;
    case kd::SaveOutcome::Failed: ui_.MessageBox("The proposal is not saved: " + problem, "Design"); return;
    }
}

} // namespace kestrow::gui
