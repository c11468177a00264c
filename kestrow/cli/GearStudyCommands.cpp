/*
 * Carries out two studies of a stored engine: a schedule of valve events over a range of lifting
 * arm angles, and the search for the angle that gives a wanted cut-off. Both load the engine
 * through LoadGear, which turns away a record outside its field ranges, and only then build the
 * GearSweeper that does the sweeping. Results go to `out` as text or JSON and messages to `err`.
 * Files that were asked for are written before anything is printed, so a failure to write leaves
 * `out` empty. The commands return 0 when done, 1 when a record or file fails and 2 for a request
 * that cannot be met.
 */
#include "GearStudyCommands.h"

#include "CommandLine.h"
#include "JsonText.h"
#include "KestrowKeys.h"
#include "NumFmt.h"
#include "ResultCaptions.h"
#include "ResultsSession.h"
#include "ScheduleTable.h"
#include "Shed.h"

#include <cmath>

namespace kestrow::study {

namespace {

using plat::ShortFigure;

using nlohmann::json;

// Aligns to the right and always adds one blank, so neighbouring columns stay apart even if a text
// fills its width: "CoF" with width 7 takes 8 characters.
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
    // The headings after "angle" must stay in the order in which PositionValues returns its
    // figures, since the two are matched by position alone.
    const char* heads[] = {"angle", "CoF", "CoB",   "AdmF",  "AdmB", "ExF",  "ExB",
                           "CpF",   "CpB", "LeadF", "LeadB", "PopF", "PopB", "DieDef"};
    for (const char* h : heads)
        out << Pad(h, 7);
    out << '\n';
    for (const auto& p : rows) {
        out << Pad(ShortFigure(p.angleDeg), 7);
        // An unusable position has no figures to show. Its reason takes the place of the columns,
        // and the table goes on with the next angle.
        if (!p.Usable()) {
            out << (p.assembles ? "does not settle: " : "not assembled: ") << p.problem << '\n';
            continue;
        }
        // A null stands for an event that was not found and must be caught before get<double>(),
        // which throws on a value that is not a number.
        for (const nlohmann::json& v : PositionValues(p))
            out << Pad(v.is_null() ? std::string(EventNotFoundText) : ShortFigure(v.get<double>()), 7);
        out << '\n';
    }
}

// The stored engine to study; false with the reason on `err` when it cannot
// be read or lies outside the ranges of its fields (it is then not swept).
bool LoadGear(const std::string& dir, const std::string& name, shed::KestrowEngine& stored, std::ostream& err)
{
    std::string problem;
    if (!shed::LoadStoredEngine(dir, name, stored, problem)) {
        err << "kestrow: " << problem << '\n';
        return false;
    }
    if (const std::string range = SweepRangeProblem(stored); !range.empty()) {
        err << "kestrow: " << range << '\n';
        return false;
    }
    return true;
}

} // namespace

// The cut-off asked for and the one reached are both given, as the search may end slightly off the
// request. The remaining entries pair column names with values by index, so PositionValues must
// return at least as many items as PositionColumns.
nlohmann::ordered_json CutoffJson(const CutoffFound& found)
{
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    o[keys::Angle.key] = found.position.angleDeg;
    o[keys::Cutoff.key] = found.request.percent;
    o["end"] = EndName(found.request.end);
    o["gear"] = found.request.reverse ? "back" : "fore";
    o[keys::CutoffReached.key] = found.cutoffPct;
    const auto columns = PositionColumns();
    const auto values = PositionValues(found.position);
    for (std::size_t i = 0; i < columns.size(); ++i)
        o[columns[i].name] = values[i];
    return o;
}

// Drives a ResultsSession through the steps of a run: folder, engine and angle must be set before
// Go uses them. The angle is passed as AngleText writes it, the same text RunCutoff prints, so the
// files and the printed angle agree.
bool WriteGoFiles(const GearSweeper& sweeper, double angleDeg, const std::string& dir, std::ostream& err)
{
    plat::cli::ConsoleUi ui("kestrow", err);
    ResultsSession session(ui);
    session.SetWorkDir(dir);
    try {
        session.ShowEngine(sweeper.Engine());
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
    if (o.from.has_value() != o.to.has_value()) {
        err << "kestrow: --from and --to go together\n";
        return 2;
    }
    // An end that was not given is skipped. The comparison is negated so that a value that is not
    // a number is refused too.
    for (const auto& end : {o.from, o.to})
        if (end && !(std::fabs(*end) <= DefaultRangeLimitDeg)) {
            err << "kestrow: the range must lie within -" << DefaultRangeLimitDeg << " .. " << DefaultRangeLimitDeg
                << " degrees from mid gear\n";
            return 2;
        }
    shed::KestrowEngine stored{};
    if (!LoadGear(o.dir, o.engine, stored, err))
        return 1;
    const GearSweeper sweeper(stored);

    std::vector<GearPosition> rows;
    try {
        if (o.from) {
            rows = Schedule(sweeper, AngleRange{*o.from, *o.to, o.step});
        } else {
            // The step is tested here because a step other than 1 leads to a range of its own
            // below. Throwing sends the message through the handler that also serves errors from
            // Schedule, with exit status 2.
            if (!(o.step > 0) || !std::isfinite(o.step))
                throw std::invalid_argument("the step must be a positive number of degrees");
            if (o.step == 1) {
                rows = DefaultSchedule(sweeper);
            } else {
                // Another step keeps the default ends of the range and changes only the spacing
                // between the angles.
                const AngleRange r = DefaultRange(sweeper);
                rows = Schedule(sweeper, AngleRange{r.from, r.to, o.step});
            }
        }
    } catch (const std::invalid_argument& e) {
        err << "kestrow: " << e.what() << '\n';
        return 2;
    }

    const plat::StudyTable table = ScheduleTable(rows);
    // The CSV file comes in addition to the printed schedule, not in place of it.
    if (!o.csv.empty()) {
        std::string problem;
        if (!plat::WriteCsvFile(table, o.csv, problem)) {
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
    return 0;
}

int RunCutoff(const CutoffOptions& o, std::ostream& out, std::ostream& err)
{
    shed::KestrowEngine stored{};
    if (!LoadGear(o.dir, o.engine, stored, err))
        return 1;
    const GearSweeper sweeper(stored);
    CutoffFound found;
    try {
        // An unreachable cut-off ends with 2. The handler then sweeps mid gear, angle 0, to tell a
        // gear that cannot be built at all from a cut-off that is merely out of reach.
        found = FindCutoffAngle(sweeper, CutoffRequest{o.percent, o.end, o.reverse});
    } catch (const UnreachableCutoff& e) {
        err << "kestrow: " << e.what() << '\n';
        // A gear that cannot be built even in mid gear: why.
        if (const GearPosition mid = sweeper.Sweep(0); !mid.cause.empty())
            err << "kestrow: cause: " << mid.cause << '\n';
        return 2;
    }
    if (o.write && !WriteGoFiles(sweeper, found.position.angleDeg, o.dir, err))
        return 1;
    if (o.json) {
        out << plat::JsonText(CutoffJson(found)) << '\n';
        return 0;
    }
    const GearPosition& p = found.position;
    out << captions::Engine << plat::PrintableText(shed::NameText(sweeper.Engine().Name)) << '\n';
    out << "Cut-off " << ShortFigure(o.percent) << " % (" << EndName(o.end) << ", " << (o.reverse ? "back" : "fore")
        << " gear): lifting arm at " << AngleText(p.angleDeg) << " deg. from mid gear (positive downwards)\n";
    out << "Cut-off reached " << ShortFigure(found.cutoffPct) << " %\n\n";
    const auto ev = [&](int j) {
        return p.Events().found[j] ? ShortFigure(p.Events().percent[j]) : std::string(EventNotFoundText);
    };
    // resize both fills and cuts, so the columns hold whatever the length: 24 characters for the
    // caption, 12 for the back figure, and the front figure from there on. Back stands before
    // front.
    const auto line = [&](const std::string& caption, const std::string& back, const std::string& front) {
        std::string c = caption;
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
    // The first four captions in EventRows belong to the four pairs above, by index. The fifth is
    // the lead, which is a length and not a percentage and so is printed separately.
    for (std::size_t i = 0; i < std::size(events); ++i)
        line(captions::EventRows[i].caption, ev(events[i][0]), ev(events[i][1]));
    line(captions::EventRows[4].caption, ShortFigure(p.Revolution().leadBack), ShortFigure(p.Revolution().leadFront));
    line(std::string(captions::PortOpening[0]) + ' ' + captions::PortOpening[1],
         ShortFigure(p.Revolution().portOpeningBack), ShortFigure(p.Revolution().portOpeningFront));
    // The caption is filled by hand to the 24 characters used by `line`; the figure is a single
    // one for both ends.
    out << "Die deflection          " << ShortFigure(p.DieDeflection()) << '\n';
    if (o.write)
        out << "\nresults.txt and valve.bin written for this angle.\n";
    return 0;
}

} // namespace kestrow::study
