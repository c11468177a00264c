/*
 * Lets the user vary a gear's dimensions to even its front and back cut-offs, and shows the gear
 * before and after. JudgeOriginal sweeps the gear as it stands for the "before" curves.
 * StartDesign checks the entries, judges the original again and starts a worker thread, which
 * leaves a result or a failure text and then sets done_. A timer calls Poll on the window's
 * thread; once done_ is set it joins the worker and hands over to ShowResult, so widgets are
 * touched on that thread only. ShowCurves draws from the stored judgements, and SaveClick stores
 * an improved proposal under a new name.
 */
#include "DesignWindow.h"

#include "EngineFields.h"
#include "LineChart.h"
#include "NumFmt.h"
#include "ProposalStore.h"
#include "WindowPlace.h"
#include "ui_DesignWindow.h"

#include <QChart>
#include <QLegend>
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

// The bounds boxes are filled with this text and ReadRequest compares them with it again, so both
// uses must keep the same number of digits.
QString Number(double v) { return QString::fromStdString(plat::FormatGeneral(v, 5)); }
QString Fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

// Reads a box as a number with a full stop or the user's decimal separator.
bool BoxNumber(const QString& box, double& v)
{
    QString text = box.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    v = text.toDouble(&ok);
    return ok && std::isfinite(v);
}

// The key under the charts takes its colours from these same constants; the light pair is for the
// "before" curves of the angle chart.
const QColor Grey(110, 110, 110), LightBlue(120, 150, 220), LightRed(225, 130, 130), Blue(0, 70, 200), Red(190, 30, 30);

// The difference front - back against the mean cut-off, one curve a gear.
plat::charts::Curve DifferenceCurve(const kd::GearSide& g, const QString& when, QColor color, Qt::PenStyle style)
{
    plat::charts::Curve c{QString(g.reverse ? "Back gear " : "Fore gear ") + when, {}, color, false, style};
    for (const kd::RangeSample& s : g.samples)
        if (s.hasCutoffs)
            c.points.emplace_back(s.Mean(), s.Difference());
    return c;
}

// A cut-off against the angle over the working range, back gear to fore gear.
plat::charts::Curve AngleCurve(const kd::GearJudgement& j, bool front, const QString& name, QColor color,
                               Qt::PenStyle style)
{
    plat::charts::Curve c{name, {}, color, false, style};
    // Back gear is added first with its samples turned round. With both gears sampled outwards
    // from mid gear, the single curve then runs from one end of the range to the other without
    // doubling back.
    for (const bool reverse : {true, false})
        for (const kd::GearSide& g : j.gears) {
            if (g.reverse != reverse)
                continue;
            std::vector<kd::RangeSample> s = g.samples;
            if (reverse)
                std::reverse(s.begin(), s.end());
            for (const kd::RangeSample& p : s)
                if (p.hasCutoffs)
                    c.points.emplace_back(p.angleDeg, front ? p.front : p.back);
        }
    return c;
}

// The caller passes the item to setItem, and the table owns it from then on.
QTableWidgetItem* Cell(const QString& text, bool number = true)
{
    auto* item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString UnitOf(shed::KestrowField field) { return QString::fromLatin1(kd::FieldUnit(field)); }

} // namespace

DesignWindow::DesignWindow(const shed::KestrowEngine& engine, std::string dataFile, plat::IUserInterface& ui,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), engine_(engine), dataFile_(std::move(dataFile)), ui_(ui),
      form_(std::make_unique<Ui::DesignWindow>())
{
    form_->setupUi(this);
    // Closing deletes the window, so it has to be created with new; the destructor then ends a
    // design that is still running.
    setAttribute(Qt::WA_DeleteOnClose);
    form_->LbEngine->setText("ENGINE: " + QString::fromLatin1(shed::NameText(engine.Name).c_str()) +
                             "    the front and back cut-offs evened over the working range of the reverser");

    // A row for each dimension this gear has that a design may vary, by the
    // form's label: ticked when it is of the default set, its bounds +-15 %
    // of its value.
    const std::vector<shed::KestrowField> defaults = kd::DefaultDesignFields(engine);
    std::vector<shed::KestrowField> fields;
    for (const shed::KestrowField f : kd::DesignableFields())
        if (kd::FieldApplies(engine, f))
            fields.push_back(f);
    int row = 1;
    for (const kd::DesignVariable& b : kd::VariablesWithin(engine, fields, 15)) {
        QWidget* box = form_->GbVariables;
        const QString label = QString::fromStdString(kd::FieldLabel(b.field));
        // The row keeps the variable `b` with its unrounded bounds beside the boxes that show them
        // as text; ReadRequest needs both. The unit is added only when the label does not already
        // carry "(deg)".
        VariableRow r{b, new QCheckBox(label.contains("(deg)") ? label : label + " (" + UnitOf(b.field) + ")", box),
                      new QLineEdit(Number(b.lower), box), new QLineEdit(Number(b.upper), box)};
        const std::string name = kd::FieldName(b.field);
        r.vary->setObjectName(QString::fromStdString("Vary" + name));
        r.vary->setToolTip(QString::fromStdString(
            name + " = " + plat::FormatGeneral(kd::FieldValue(engine, b.field), 6) + " " + kd::FieldUnit(b.field)));
        r.vary->setChecked(std::find(defaults.begin(), defaults.end(), b.field) != defaults.end());
        r.lower->setObjectName(QString::fromStdString("Lower" + name));
        r.upper->setObjectName(QString::fromStdString("Upper" + name));
        for (QLineEdit* e : {r.lower, r.upper})
            e->setMaximumWidth(70);
        form_->VariableGrid->addWidget(r.vary, row, 0);
        form_->VariableGrid->addWidget(r.lower, row, 1);
        form_->VariableGrid->addWidget(r.upper, row, 2);
        rows_.push_back(r);
        ++row;
    }
    form_->Status->setMinimumHeight(4 * form_->Status->fontMetrics().height());
    form_->NewName->setMaxLength(shed::BoxChars);
    for (QTableWidget* t : {form_->Table, form_->Variables}) {
        t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 4);
        t->setSelectionMode(QAbstractItemView::NoSelection);
    }
    form_->Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    form_->Variables->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    form_->Variables->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // One key for both charts, under them: a legend in each would not fit.
    for (QChartView* v : {form_->Chart, form_->AngleChart}) {
        v->setRenderHint(QPainter::Antialiasing);
        v->chart()->legend()->hide();
        v->chart()->setMargins(QMargins(2, 2, 2, 2));
    }
    // The words describe the pens that ShowCurves chooses, so a change of colour or line style
    // there needs one here. A place marker used twice, such as %2, is filled in both places by the
    // one argument.
    form_->LbKey->setText(
        QString("Left: before <span style='color:%1'>grey, dashed fore, dotted back</span>; after "
                "<span style='color:%2'><b>solid blue fore</b></span>, <span style='color:%3'><b>solid red "
                "back</b></span>; dotted lines: the listed cut-offs. Right: <span style='color:%2'>front "
                "blue</span>, <span style='color:%3'>back red</span>, dashed before, solid after.")
            .arg(Grey.name(), Blue.name(), Red.name()));
    form_->Chart->chart()->setTitle("Front − back cut-off, evened by the design");
    form_->AngleChart->chart()->setTitle("Cut-off over the working range");

    // Runs only during a design: StartDesign starts it and Poll stops it.
    poll_ = new QTimer(this);
    poll_->setInterval(100);
    connect(poll_, &QTimer::timeout, this, &DesignWindow::Poll);
    connect(form_->BtDesign, &QPushButton::clicked, this, [this] { StartDesign(); });
    connect(form_->BtStop, &QPushButton::clicked, this, &DesignWindow::StopClick);
    connect(form_->BtSaveAs, &QPushButton::clicked, this, &DesignWindow::SaveClick);
    // What is judged changes: the original's curves follow, the last
    // design's figures go.
    for (QLineEdit* e : {form_->Cutoffs, form_->FullGear})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // A running design keeps the entries it was started with. Judging now would clear the
            // table and curves under it, so a change made meanwhile is not followed here.
            if (!Running())
                JudgeOriginal();
        });
    connect(form_->Gears, &QComboBox::currentIndexChanged, this, [this] {
        if (!Running())
            JudgeOriginal();
    });

    // Needs the entries and charts set up above; the window thus opens with the curves of the gear
    // as it stands.
    JudgeOriginal();
    // Fits a screen of 1024 x 768 with a task bar.
    plat::KeepOnScreen(*this);
}

// The worker uses members of this window, so it must have ended before they go. The flag is set
// first to shorten the wait, and the join is needed because destroying a thread that is still
// joinable ends the program.
DesignWindow::~DesignWindow()
{
    stopFlag_ = true;
    if (worker_.joinable())
        worker_.join();
}

namespace {

// The cut-offs, gears and full gear of the window's entries; false with the
// problem in words.
bool ReadJudged(const QString& cutoffs, const QString& gears, const QString& fullGear, kd::DesignRequest& request,
                std::string& problem)
{
    request.cutoffs.clear();
    // Splitting comes before the numbers are read, so here a comma always separates: "62,5" is the
    // two cut-offs 62 and 5, and a fraction needs a full stop. Nothing between two commas is
    // skipped, while 0 and 100 themselves are refused.
    for (const QString& part : cutoffs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        double c = 0;
        if (!BoxNumber(part, c) || !(c > 0 && c < 100)) {
            problem = "The cut-offs are percentages between 0 and 100, separated by commas";
            return false;
        }
        request.cutoffs.push_back(c);
    }
    if (request.cutoffs.empty()) {
        problem = "List at least one cut-off";
        return false;
    }
    request.gears = kd::DesignGears::Both;
    kd::GearsFromName(gears.toStdString(), request.gears);
    request.fullGearDeg.clear();
    const std::size_t judged = kd::JudgedGears(request.gears).size();
    const QStringList parts = fullGear.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!parts.isEmpty()) {
        // With both gears judged, "30" and "30, 28" are accepted; with one gear only a single
        // angle is. An empty box is no error and leaves the list empty.
        if (parts.size() != 1 && static_cast<std::size_t>(parts.size()) != judged) {
            problem = "Full gear is one angle, or two (fore, back) separated by a comma";
            return false;
        }
        for (const QString& part : parts) {
            double a = 0;
            // The sign is dropped, so -28 is taken as 28. Exactly 90 is allowed and 0 is not.
            if (!BoxNumber(part, a) || !(std::fabs(a) > 0 && std::fabs(a) <= 90)) {
                problem = "Full gear is a lifting-arm angle from mid gear, above 0 and at most 90 degrees";
                return false;
            }
            request.fullGearDeg.push_back(std::fabs(a));
        }
    }
    return true;
}

} // namespace

// Drops the last design and judges the stored gear with the present entries. Entries that cannot
// be read leave the charts without curves and raise no message here; ReadRequest words the problem
// when a design is asked for.
void DesignWindow::JudgeOriginal()
{
    ClearAfter();
    form_->Table->setRowCount(0); // its "before" columns are of the entries as they were
    before_ = {};
    ranges_.clear();
    kd::DesignRequest request;
    std::string problem;
    if (ReadJudged(form_->Cutoffs->text(), form_->Gears->currentText(), form_->FullGear->text(), request, problem) &&
        ks::SweepRangeProblem(engine_).empty()) {
        try {
            const ks::GearSweeper sweeper(engine_);
            // The same ranges serve the sweep below and the full-gear angles shown in the box, so
            // the curves and the angles agree.
            ranges_ = kd::FindWorkingRanges(sweeper, request.cutoffs, request.gears, request.fullGearDeg);
            before_ = kd::SweepRanges(sweeper, ranges_, request.cutoffs);
            cutoffs_ = request.cutoffs;
            QStringList full;
            for (const kd::WorkingRange& r : ranges_)
                full << Fixed(r.fullGearDeg, 2);
            // Shows the angles in use while the box is empty. Being a placeholder they are not
            // read back as an entry, so the next judgement finds them afresh.
            form_->FullGear->setPlaceholderText(full.join(", "));
            form_->Status->clear();
        } catch (const std::exception& e) {
            // before_ is still empty here, as it is assigned only when the sweep succeeds; the
            // charts are then drawn without the gear.
            ranges_.clear();
            form_->Status->setText(
                QString::fromStdString(std::string("The gear cannot be judged as it is: ") + e.what()));
        }
    }
    ShowCurves();
}

// Fills the request from the ticked rows and the entries, and stops at the first problem with a
// message. After false the request may be half filled and must not be used.
bool DesignWindow::ReadRequest(kd::DesignRequest& request)
{
    request = kd::DesignRequest{};
    for (const VariableRow& r : rows_) {
        if (!r.vary->isChecked())
            continue;
        // Starts from the unrounded bounds; a box is read only when its text differs from the text
        // it was filled with. Otherwise the rounding of the display alone would shift the bounds.
        kd::DesignVariable v = r.shown;
        // Bounds as shown are taken unrounded, as the command line takes them.
        if ((r.lower->text() != Number(r.shown.lower) && !BoxNumber(r.lower->text(), v.lower)) ||
            (r.upper->text() != Number(r.shown.upper) && !BoxNumber(r.upper->text(), v.upper))) {
            ui_.MessageBox("The bounds of " + kd::FieldLabel(v.field) + " are not numbers", "Design");
            return false;
        }
        const double now = kd::FieldValue(engine_, v.field);
        // The ends count as within. Bounds entered the wrong way round fail here too, since no
        // value lies above the larger and below the smaller.
        if (!(v.lower <= now && now <= v.upper)) {
            ui_.MessageBox("The bounds of " + kd::FieldLabel(v.field) + " (" + kd::FieldName(v.field) +
                               ") must hold its present value, " + plat::FormatGeneral(now, 6),
                           "Design");
            return false;
        }
        request.vary.push_back(v);
    }
    if (request.vary.empty()) {
        ui_.MessageBox("Tick at least one dimension to vary", "Design");
        return false;
    }
    std::string problem;
    if (!ReadJudged(form_->Cutoffs->text(), form_->Gears->currentText(), form_->FullGear->text(), request, problem)) {
        ui_.MessageBox(problem, "Design");
        return false;
    }
    try {
        // Comes after the entries are read, because it is given the whole request: variables,
        // cut-offs, gears and full gear.
        kd::CheckRequest(engine_, request);
    } catch (const kd::DesignRefused& e) {
        ui_.MessageBox(e.what(), "Design");
        return false;
    }
    // hardware_concurrency may return 0 when the number is not known, so at least one thread is
    // asked for.
    request.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return true;
}

// Returns as soon as the worker is started, and false when one is running already or the entries
// are refused. The outcome arrives later through Poll.
bool DesignWindow::StartDesign()
{
    if (Running())
        return false;
    kd::DesignRequest request;
    if (!ReadRequest(request))
        return false;
    JudgeOriginal(); // the curves of what is about to be designed; the last design's go
    // The worker reads the request after this method has returned, so it must be the member and
    // not the local one. The stop flag and the progress function are attached to that copy.
    request_ = request;
    result_.reset();
    failure_.clear();
    // Reset before the thread starts: a flag left from an earlier Stop would ask the new design to
    // stop at once.
    stopFlag_ = false;
    done_ = false;
    progressPermille_ = 0;
    request_.stop = &stopFlag_;
    // Called while the design runs, so it only stores a number and leaves the widgets to Poll. A
    // fraction of 0.425 is stored as 425 on the bar's scale of 1000.
    request_.progress = [this](double f) { progressPermille_ = static_cast<int>(f * 1000); };
    form_->BtDesign->setEnabled(false);
    form_->BtSaveAs->setEnabled(false);
    form_->BtStop->setEnabled(true);
    form_->Status->setText("Designing…");
    form_->Progress->setValue(0);
    // An exception that left the thread's function would end the program, so its text is kept for
    // Poll to show. done_ is set last, after the result or the failure text has been written.
    worker_ = std::thread([this] {
        try {
            result_ = std::make_unique<kd::DesignResult>(kd::DesignGear(engine_, request_));
        } catch (const std::exception& e) {
            failure_ = e.what();
        }
        done_ = true;
    });
    poll_->start();
    return true;
}

// Blocks the calling thread until the worker has ended, then calls Poll directly, so the outcome
// is shown without waiting for the timer.
void DesignWindow::WaitForDesign()
{
    if (worker_.joinable())
        worker_.join();
    Poll();
}

void DesignWindow::StopClick()
{
    stopFlag_ = true;
    ClearAfter();
}

void DesignWindow::Poll()
{
    form_->Progress->setValue(progressPermille_.load());
    if (!done_.load())
        return;
    // Stopped before any message is shown: a box that runs its own event loop would otherwise let
    // the timer call Poll again while it is open.
    poll_->stop();
    if (worker_.joinable())
        worker_.join();
    // Cleared once the outcome is taken, so a later call of Poll does not handle the same design
    // twice.
    done_ = false;
    form_->BtDesign->setEnabled(true);
    form_->BtStop->setEnabled(false);
    if (!failure_.empty()) {
        form_->Status->setText("Not designed.");
        ui_.MessageBox(failure_, "Design");
        return;
    }
    ShowResult();
}

// Blanks columns 6 to 9, where ShowResult puts the "after" figures, and leaves the "before"
// columns. The result is dropped before the charts are redrawn, because ShowCurves looks at it to
// decide whether there are "after" curves.
void DesignWindow::ClearAfter()
{
    form_->Variables->setRowCount(0);
    form_->BtSaveAs->setEnabled(false);
    for (int row = 0; row < form_->Table->rowCount(); ++row)
        for (int c = 6; c < 10; ++c)
            form_->Table->setItem(row, c, Cell(QString()));
    const bool hadAfter = result_ != nullptr;
    result_.reset();
    if (hadAfter)
        ShowCurves();
}

void DesignWindow::ShowResult()
{
    const kd::DesignResult& r = *result_;
    // ClearAfter destroys the result that `r` refers to, so nothing may be read from `r` after it
    // in this branch.
    if (r.stopped) {
        ClearAfter();
        form_->Progress->setValue(0);
        form_->Status->setText("Stopped: nothing is proposed.");
        return;
    }
    form_->Progress->setValue(1000);
    // The design's own judgement replaces the one made before it started, so the "before" curves
    // and the "before" columns come from the same figures.
    before_ = r.before;
    ranges_ = r.ranges;
    std::ostringstream s;
    s.precision(2);
    s << std::fixed << "Worst difference, fine scan (every 1 % of mean cut-off): " << r.before.fineWorst
      << " % before, " << r.after.fineWorst << " % after. "
      << (r.improved ? std::string("Improved.") : "Not improved: " + r.note + "; the original stands.");
    // Gathers the limits that hold the proposal back, by gear and name. They are mentioned only
    // for an improved design.
    std::string binding;
    for (const kd::LimitCheck& c : r.limits)
        if (c.Binds())
            binding +=
                std::string(binding.empty() ? "" : ", ") + kd::GearWord(c.reverse) + " " + kd::LimitName(c.limit);
    if (r.improved)
        s << " Limits at their edge: " << (binding.empty() ? std::string("none") : binding) << ".";
    // One decimal for the time; the fixed notation set above still holds, so 12.34 is written as
    // 12.3.
    s.precision(1);
    s << " " << r.seconds << " s.";
    form_->Status->setText(QString::fromStdString(s.str()));
    form_->BtSaveAs->setEnabled(r.improved);

    // The listed cut-offs, before and after side by side.
    QTableWidget* t = form_->Table;
    t->setRowCount(0);
    // Gears and points are paired by position, so both judgements must list them in the same
    // order, and "after" must have a gear for each one of "before".
    for (std::size_t k = 0; k < r.before.gears.size(); ++k) {
        const kd::GearSide &gb = r.before.gears[k], &ga = r.after.gears[k];
        for (std::size_t i = 0; i < gb.points.size() && i < ga.points.size(); ++i) {
            const int row = t->rowCount();
            t->insertRow(row);
            const kd::CutoffPoint &b = gb.points[i], &a = ga.points[i];
            t->setItem(row, 0, Cell(kd::GearWord(b.reverse), false));
            t->setItem(row, 1, Cell(Number(b.cutoffPct)));
            // The first four values go to columns 2 to 5 and the last four to 6 to 9. ClearAfter
            // relies on this split.
            const double values[] = {b.angleDeg, b.front, b.back, b.Difference(),
                                     a.angleDeg, a.front, a.back, a.Difference()};
            for (int c = 0; c < 8; ++c)
                t->setItem(row, 2 + c, Cell(Fixed(values[c], 2)));
        }
    }

    // The variables: label and unit, old, new, change.
    QTableWidget* v = form_->Variables;
    v->setRowCount(0);
    for (const kd::DesignVariable& var : r.vary) {
        const int row = v->rowCount();
        v->insertRow(row);
        const bool degrees = UnitOf(var.field) == "deg";
        const int decimals = degrees ? 2 : 3;
        const QString label = QString::fromStdString(kd::FieldLabel(var.field));
        QTableWidgetItem* name = Cell(label.contains("(deg)") ? label : label + " (" + UnitOf(var.field) + ")", false);
        name->setToolTip(QString::fromLatin1(kd::FieldName(var.field)));
        v->setItem(row, 0, name);
        const double was = kd::FieldValue(r.original, var.field), now = kd::FieldValue(r.proposal, var.field);
        v->setItem(row, 1, Cell(Fixed(was, decimals)));
        v->setItem(row, 2, Cell(Fixed(now, decimals)));
        // A fall brings its own minus sign, and no change is written with a plus. The change is
        // taken before rounding, so 1.0004 to 1.0006 shows 1.000, 1.001 and +0.000.
        v->setItem(row, 3, Cell((now >= was ? "+" : "") + Fixed(now - was, decimals)));
    }
    ShowCurves();
}

void DesignWindow::ShowCurves()
{
    namespace sg = plat::charts;
    // Null unless the design improved the gear. A design that did not improve it still fills the
    // tables, but no "after" curves are drawn.
    const kd::GearJudgement* after = result_ != nullptr && result_->improved ? &result_->after : nullptr;

    // The difference against the mean cut-off: what the design evens.
    std::vector<sg::Curve> curves;
    for (const kd::GearSide& g : before_.gears)
        curves.push_back(DifferenceCurve(g, "before", Grey, g.reverse ? Qt::DotLine : Qt::DashLine));
    if (after != nullptr)
        for (const kd::GearSide& g : after->gears)
            curves.push_back(DifferenceCurve(g, "after", g.reverse ? Red : Blue, Qt::SolidLine));
    // Sets the height of the cut-off marks. Both start at 0, so the marks reach the zero line even
    // when all differences have one sign.
    double ylo = 0, yhi = 0;
    for (const sg::Curve& c : curves)
        for (const auto& p : c.points) {
            ylo = std::min(ylo, p.second);
            yhi = std::max(yhi, p.second);
        }
    // The listed cut-offs marked.
    for (const double c : cutoffs_)
        if (!before_.gears.empty())
            curves.push_back(
                sg::Curve{QString(), {{c, ylo}, {c, yhi}}, QColor(170, 170, 170), false, Qt::DotLine, false});
    sg::LineChartAxes axes =
        sg::ShowCurves(form_->Chart->chart(), "Mean cut-off (% of stroke)", "Front − back (%)", curves);
    // The axis spans at least -0.5 to 0.5, so the small differences of a well-evened gear are not
    // blown up to fill the chart: -0.12 to 0.2 is shown on -0.5 to 0.5, while -2.3 to 1.8 keeps
    // its own ends before rounding.
    if (axes.hasPoints) {
        sg::RoundRange(axes.x, axes.xlo, axes.xhi);
        sg::RoundRange(axes.y, std::min(axes.ylo, -0.5), std::max(axes.yhi, 0.5));
    }

    // The cut-offs against the lifting-arm angle, over the working range.
    std::vector<sg::Curve> angle;
    if (!before_.gears.empty()) {
        angle.push_back(AngleCurve(before_, true, "Front before", LightBlue, Qt::DashLine));
        angle.push_back(AngleCurve(before_, false, "Back before", LightRed, Qt::DashLine));
    }
    if (after != nullptr) {
        angle.push_back(AngleCurve(*after, true, "Front after", Blue, Qt::SolidLine));
        angle.push_back(AngleCurve(*after, false, "Back after", Red, Qt::SolidLine));
    }
    axes = sg::ShowCurves(form_->AngleChart->chart(), "Lifting-arm angle (deg)", "Cut-off (% of stroke)", angle);
    // The lower end is fixed at 0, so heights can be compared as shares of the stroke.
    if (axes.hasPoints) {
        sg::RoundRange(axes.x, axes.xlo, axes.xhi);
        sg::RoundRange(axes.y, 0, axes.yhi);
    }
}

void DesignWindow::SaveClick()
{
    // Also guards the use of result_ below, which is null when no design is held.
    if (result_ == nullptr || !result_->improved)
        return;
    const QString typed = form_->NewName->text().trimmed();
    if (typed.isEmpty()) {
        ui_.MessageBox("Type a name for the new engine", "Design");
        return;
    }
    // The name is stored in Latin-1, where a character above 0xFF has no place and would be
    // replaced by another. é (0xE9) is accepted and the euro sign (0x20AC) is refused.
    for (const QChar c : typed)
        if (c.unicode() > 0xFF || !c.isPrint()) {
            ui_.MessageBox("An engine name cannot hold the character '" + QString(c).toStdString() +
                               "': nothing is saved",
                           "Design");
            return;
        }
    const std::string name = typed.toLatin1().toStdString();
    std::string problem;
    // A taken name or a failure leaves the button enabled, so another name can be tried with the
    // same proposal.
    switch (kd::SaveProposal(dataFile_, result_->proposal, name, problem)) {
    case kd::SaveOutcome::Saved:
        ui_.MessageBox("Saved as " + name, "Design");
        // Off after saving, so a second click does not store the same proposal again; the next
        // improved design turns it on.
        form_->BtSaveAs->setEnabled(false);
        emit EngineSaved(QString::fromLatin1(name.c_str()));
        return;
    case kd::SaveOutcome::NameTaken:
        ui_.MessageBox("An engine named " + name + " is stored already: nothing is saved", "Design");
        return;
    case kd::SaveOutcome::Failed:
        ui_.MessageBox("The proposal is not saved: " + problem, "Design");
        return;
    }
}

} // namespace kestrow::gui
