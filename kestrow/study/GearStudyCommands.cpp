/*
 * Carries out two commands: one lists a gear's figures over a range of lifting-arm angles, the
 * other finds the angle for a wanted cut-off. Both load the stored engine, refuse it if a field is
 * out of range, and only then make a GearSweeper and sweep. Names, headings and values are held in
 * separate lists matched by position, so a change to one figure list must be made in the others
 * too. The commands return 0 on success, 1 when the engine or an output file fails, and 2 when the
 * request cannot be accepted or met.
 */
#include "GearStudyCommands.h"

#include "CommandLine.h"
#include "NumFmt.h"
#include "ResultCaptions.h"
#include "ResultsSession.h"
#include "RecordingUi.h"
#include "Shed.h"
#include "TextTools.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace kestrow::study {

namespace {

using nlohmann::json;

// Event columns: name, event index.
struct EventColumn {
    const char* name;
    // Index into the found and percent arrays of a sweep's events. The order of the table below,
    // not that of the indices, sets the order of the columns.
    int event;
};
constexpr EventColumn EventColumns[] = {
    {"cutoff_front_pct", CutOffFront},          {"cutoff_back_pct", CutOffBack},
    {"admission_front_pct", AdmissionFront},    {"admission_back_pct", AdmissionBack},
    {"release_front_pct", ReleaseFront},        {"release_back_pct", ReleaseBack},
    {"compression_front_pct", CompressionFront}, {"compression_back_pct", CompressionBack},
};

// The figure columns after angle_deg, assembles, settles.
std::vector<::study::Column> FigureColumns()
{
    std::vector<::study::Column> c;
    for (const auto& e : EventColumns)
        c.push_back({e.name, "% of stroke"});
    // These five must stay in the order of OtherFigures, which supplies their values without
    // names.
    c.push_back({"lead_front_in", "in"});
    c.push_back({"lead_back_in", "in"});
    c.push_back({"port_opening_front_in", "in"});
    c.push_back({"port_opening_back_in", "in"});
    c.push_back({"die_deflection", "in"});
    return c;
}

// The figures after the events: leads, port openings, die deflection.
std::array<double, 5> OtherFigures(const GearPosition& p)
{
    const RevolutionFigures& r = p.Revolution();
    return {r.leadFront, r.leadBack, r.portOpeningFront, r.portOpeningBack, p.DieDeflection()};
}

std::vector<json> FigureValues(const GearPosition& p)
{
    // Always thirteen values, eight events and five others, so that they line up with
    // FigureColumns. An unusable position gives null throughout; in a usable one only an event
    // that did not happen is null.
    std::vector<json> v;
    for (const auto& e : EventColumns)
        v.push_back(p.Usable() && p.Events().found[e.event] ? json(p.Events().percent[e.event]) : json(nullptr));
    for (double x : OtherFigures(p))
        v.push_back(p.Usable() ? json(x) : json(nullptr));
    return v;
}

std::string Fmt(double v) { return plat::FormatGeneral(v, 4); }

// Fills on the left, so figures line up at their right edge. A text longer than the width is kept
// whole, and the added space still parts it from the next: width 7 makes a column of 8 characters.
std::string Pad(std::string s, std::size_t width)
{
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s + ' ';
}

// The schedule as a table for reading: the figures in the form's format.
void PrintSchedule(std::ostream& out, const std::string& engineName, const std::vector<GearPosition>& rows)
{
    out << "ENGINE: " << plat::PrintableText(engineName) << '\n';
    out << "Lifting arm angle in degrees from mid gear (positive downwards); events in % of stroke, "
           "leads, port openings and die deflection in inches\n";
    // Fourteen headings: the angle, then the eight events in the order of EventColumns, then the
    // five of OtherFigures.
    const char* heads[] = {"angle", "CoF", "CoB", "AdmF", "AdmB", "ExF", "ExB", "CpF", "CpB",
                           "LeadF", "LeadB", "PopF", "PopB", "DieDef"};
    for (const char* h : heads)
        out << Pad(h, 7);
    out << '\n';
    for (const auto& p : rows) {
        out << Pad(Fmt(p.angleDeg), 7);
        // A failed position gets its reason in place of figures. One that neither assembles nor
        // settles is reported as not assembled.
        if (!p.Usable()) {
            out << (p.assembles ? "does not settle: " : "not assembled: ") << p.problem << '\n';
            continue;
        }
        for (const auto& e : EventColumns)
            out << Pad(p.Events().found[e.event] ? Fmt(p.Events().percent[e.event]) : std::string(EventNotFoundText), 7);
        for (double x : OtherFigures(p))
            out << Pad(Fmt(x), 7);
        out << '\n';
    }
}

} // namespace

std::vector<::study::Column> ScheduleColumns()
{
    std::vector<::study::Column> c = {{"angle_deg", "deg"}, {"assembles", "true/false"}, {"settles", "true/false"}};
    for (auto& f : FigureColumns())
        c.push_back(f);
    c.push_back({"problem", "text"});
    return c;
}

::study::StudyTable ScheduleTable(const std::vector<GearPosition>& rows)
{
    ::study::StudyTable t(ScheduleColumns());
    for (const auto& p : rows) {
        // The row must match ScheduleColumns: three values here, thirteen figures and the problem
        // make seventeen.
        std::vector<json> v = {p.angleDeg, p.assembles, p.settles};
        for (auto& f : FigureValues(p))
            v.push_back(std::move(f));
        v.push_back(p.problem.empty() ? json(nullptr) : json(p.problem));
        t.AddRow(std::move(v));
    }
    return t;
}

nlohmann::ordered_json CutoffJson(const CutoffFound& found)
{
    // The ordered object keeps the keys in the order they are set. The wanted cut-off and the one
    // reached are separate keys, as they may differ by up to CutoffTolerancePct.
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    o["angle_deg"] = found.position.angleDeg;
    o["cutoff_pct"] = found.request.percent;
    o["end"] = EndName(found.request.end);
    o["gear"] = found.request.reverse ? "back" : "fore";
    o["cutoff_reached_pct"] = found.cutoffPct;
    const auto columns = FigureColumns();
    const auto values = FigureValues(found.position);
    for (std::size_t i = 0; i < columns.size(); ++i)
        o[columns[i].name] = values[i];
    return o;
}

CutoffFound FindCutoffAngle(const GearSweeper& sweeper, const CutoffRequest& request)
{
    // The side must be that of the requested gear, as FindCutoff looks only among the positions it
    // is given and does not check their sign.
    return FindCutoff(sweeper, DefaultSide(sweeper, request.reverse), request);
}

bool WriteGoFiles(const GearSweeper& sweeper, double angleDeg, const std::string& dir, std::ostream& err)
{
    plat::cli::ConsoleUi ui("kestrow", err);
    ResultsSession session(ui);
    session.SetWorkDir(dir);
    try {
        session.ShowEngine(sweeper.Engine());
        // The angle goes in as text with enough digits to give back the same double, so that Go
        // works on the angle found and not on a rounded one. Engine and angle must both be set
        // before Go.
        session.AngleChanged(AngleText(angleDeg));
        session.Go();
    } catch (const plat::EAbort& e) {
        err << "kestrow: the sweep was abandoned: " << e.what() << '\n';
        return false;
    } catch (const plat::Exception& e) {
        ui.ErrorBox(e.what(), e.Cause());
        return false;
    }
    return true;
}

int RunSchedule(const ScheduleOptions& o, std::ostream& out, std::ostream& err)
{
    // Refuses one end without the other, so that testing from alone is enough further down.
    if (o.from.has_value() != o.to.has_value()) {
        err << "kestrow: --from and --to go together\n";
        return 2;
    }
    for (const auto& end : {o.from, o.to})
        if (end && !(std::fabs(*end) <= DefaultRangeLimitDeg)) {
            err << "kestrow: the range must lie within -" << DefaultRangeLimitDeg << " .. " << DefaultRangeLimitDeg
                << " degrees from mid gear\n";
            return 2;
        }
    shed::KestrowEngine stored{};
    std::string problem;
    if (!shed::LoadStoredEngine(o.dir, o.engine, stored, problem)) {
        err << "kestrow: " << problem << '\n';
        return 1;
    }
    // An engine outside the ranges of its fields is not swept.
    if (const std::string range = SweepRangeProblem(stored); !range.empty()) {
        err << "kestrow: " << range << '\n';
        return 1;
    }
    // The range was tested first because the constructor would throw for such an engine, and
    // nothing in this function catches that exception.
    const GearSweeper sweeper(stored);

    std::vector<GearPosition> rows;
    try {
        if (o.from) {
            rows = Schedule(sweeper, AngleRange{*o.from, *o.to, o.step});
        } else {
            // Tested here as well as in RangeAngles, since otherwise DefaultRange would make all
            // its sweeps before a bad step was refused.
            if (!(o.step > 0) || !std::isfinite(o.step))
                throw std::invalid_argument("the step must be a positive number of degrees");
            // At a step of 1 the sweeps that find the range are themselves the rows. For another
            // step the range is found at whole degrees and then swept anew from its back-gear end,
            // so mid gear or the far end may not be listed: -40 to 45 by 3 runs through -1 and 2
            // and ends at 44.
            if (o.step == 1) {
                rows = DefaultSchedule(sweeper);
            } else {
                const AngleRange r = DefaultRange(sweeper);
                rows = Schedule(sweeper, AngleRange{r.from, r.to, o.step});
            }
        }
    } catch (const std::invalid_argument& e) {
        err << "kestrow: " << e.what() << '\n';
        return 2;
    }

    const ::study::StudyTable table = ScheduleTable(rows);
    // Written before anything goes to the output stream, so a failed write ends the command
    // without printing a schedule.
    if (!o.csv.empty()) {
        std::string problem;
        if (!::study::WriteCsvFile(table, o.csv, problem)) {
            err << "kestrow: cannot write " << problem << '\n'; // the file and the reason
            return 1;
        }
    }
    if (o.json)
        out << table.JsonText();
    else
        PrintSchedule(out, shed::NameText(sweeper.Engine().Name), rows);
    // A gear that cannot be built even in mid gear has a schedule of that
    // alone: why, as a failed run says it.
    if (!o.from && rows.size() == 1 && !rows[0].cause.empty())
        err << "kestrow: cause: " << rows[0].cause << '\n';
    // Positions that fail are part of the schedule, so they do not change the exit code.
    return 0;
}

int RunCutoff(const CutoffOptions& o, std::ostream& out, std::ostream& err)
{
    shed::KestrowEngine stored{};
    std::string problem;
    if (!shed::LoadStoredEngine(o.dir, o.engine, stored, problem)) {
        err << "kestrow: " << problem << '\n';
        return 1;
    }
    // An engine outside the ranges of its fields is not swept.
    if (const std::string range = SweepRangeProblem(stored); !range.empty()) {
        err << "kestrow: " << range << '\n';
        return 1;
    }
    const GearSweeper sweeper(stored);
    CutoffFound found;
    try {
        found = FindCutoffAngle(sweeper, CutoffRequest{o.percent, o.end, o.reverse});
    } catch (const UnreachableCutoff& e) {
        // The exception carries only a text, so mid gear is swept once more to get at its cause.
        // That is empty when the gear raises no fault there, and then no second line is printed.
        err << "kestrow: " << e.what() << '\n';
        // A gear that cannot be built even in mid gear: why.
        if (const GearPosition mid = sweeper.Sweep(0); !mid.cause.empty())
            err << "kestrow: cause: " << mid.cause << '\n';
        return 2;
    }
    // Done before the result is printed, so that a failure here gives exit code 1 and no report,
    // and the closing line about the files is reached only after Go has returned.
    if (o.write && !WriteGoFiles(sweeper, found.position.angleDeg, o.dir, err))
        return 1;
    if (o.json) {
        out << ::study::JsonText(CutoffJson(found)) << '\n';
        return 0;
    }
    const GearPosition& p = found.position;
    out << captions::Engine << plat::PrintableText(shed::NameText(sweeper.Engine().Name)) << '\n';
    // The cut-off shown is the one asked for, in short form; the angle has all its digits so that
    // it can be typed in again for the same sweep.
    out << "Cut-off " << Fmt(o.percent) << " % (" << EndName(o.end) << ", " << (o.reverse ? "back" : "fore")
        << " gear): lifting arm at " << AngleText(p.angleDeg) << " deg. from mid gear (positive downwards)\n";
    out << "Cut-off reached " << Fmt(found.cutoffPct) << " %\n\n";
    // Only the event itself is tested, since FindCutoff returns usable positions only.
    const auto ev = [&](int j) {
        return p.Events().found[j] ? Fmt(p.Events().percent[j]) : std::string(EventNotFoundText);
    };
    const auto line = [&](const std::string& caption, const std::string& back, const std::string& front) {
        std::string c = caption;
        // resize cuts as well as fills, so a caption of more than 24 characters would lose its
        // end.
        c.resize(24, ' ');
        std::string b = back;
        b.resize(12, ' ');
        out << c << b << front << '\n';
    };
    line(captions::ValveEvents, captions::Back, captions::Front);
    // The rows of the results form, in its order.
    const int events[][2] = {{AdmissionBack, AdmissionFront},
                             {CutOffBack, CutOffFront},
                             {ReleaseBack, ReleaseFront},
                             {CompressionBack, CompressionFront}};
    for (std::size_t i = 0; i < std::size(events); ++i)
        line(captions::EventRows[i].caption, ev(events[i][0]), ev(events[i][1]));
    line(captions::EventRows[4].caption, Fmt(p.Revolution().leadBack), Fmt(p.Revolution().leadFront));
    line(std::string(captions::PortOpening[0]) + ' ' + captions::PortOpening[1], Fmt(p.Revolution().portOpeningBack),
         Fmt(p.Revolution().portOpeningFront));
    // The caption is filled to 24 characters by hand, so that the single figure stands under the
    // first column of the table.
    out << "Die deflection          " << Fmt(p.DieDeflection()) << '\n';
    if (o.write)
        out << "\nresults.txt and valve.bin written for this angle.\n";
    return 0;
}

} // namespace kestrow::study
