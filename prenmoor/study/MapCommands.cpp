/*
 * Runs the performance map from its parsed options to its output. RunMapCommand turns the option
 * texts into a request, checks it, loads engine and gear, runs the cells and then writes the CSV
 * file, the pictures and finally the printed table or JSON. The printed map and the exported table
 * draw their figures from one shared list, which keeps their columns in step. Exit status 2 means
 * a request that was refused, 1 an engine that cannot be loaded or run or a file that cannot be
 * written, and a stopped map returns the status of its signal.
 */
#include "MapCommands.h"

#include "GearStudy.h"
#include "NumFmt.h"
#include "RecordingUi.h"
#include "Shed.h"
#include "TextTools.h"

#include "Interrupt.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <sys/stat.h>

namespace prenmoor::study {

namespace {

using nlohmann::json;
namespace ks = kestrow::study;

// Turns the library's conversion error into std::invalid_argument, the one type RunMapCommand
// catches while it reads the options.
double Number(const std::string& text)
{
    try {
        return plat::StrToFloat(text);
    } catch (const plat::Exception& e) {
        throw std::invalid_argument(e.what());
    }
}

std::string Fmt(double v) { return plat::FormatGeneral(v, 3); }

// How often a progress line is written when standard error is no terminal.
constexpr std::chrono::seconds ProgressEvery{5};

// "40 s", "12 min", "2 h 5 min".
std::string DurationText(double seconds)
{
    // Rounded to whole seconds first, then to the nearest minute from 90 s on: 89 gives "89 s", 90
    // gives "2 min", and 7500 gives 125 minutes, shown as "2 h 5 min".
    const long s = std::lround(seconds);
    if (s < 90)
        return std::to_string(s) + " s";
    const long minutes = (s + 30) / 60;
    if (minutes < 120)
        return std::to_string(minutes) + " min";
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

// Right-aligns the text. The space added at the end keeps columns apart even when a text is wider
// than its column; nothing is cut off.
std::string Pad(std::string s, std::size_t width)
{
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s + ' ';
}

std::string MapHeading(const MapOptions& o)
{
    return "ENGINE: " + o.engine + "   GEAR: " + o.gear + "   cover " + o.cover + " deg C, " + ks::EndName(o.end) +
           " cut-off, " + (o.reverse ? "back" : "fore") + " gear";
}

// The figures a cell of the map lists, in the order of the printed table and
// of the table's columns: the printed heading, the column and its unit, and
// the value. A figure of locomotives only is left empty for a stationary
// engine. The count of iterations follows them.
struct CellFigure {
    const char* head;
    const char* column;
    const char* unit;
    const char* title; // the window's heading
    bool locoOnly;
    // A plain function pointer, so the lambdas in the list below must not capture anything.
    double (*value)(const TPerformance&);
};
// PrintMap, MapColumns and MapTable all loop over this list, so an entry added or moved here
// changes the headings, the column definitions and the values together.
const CellFigure CellFigures[] = {
    {"steam lb/h", "steam_lb_per_h", "lb/h", "Steam", false, [](const TPerformance& p) { return p.SteamConsumption; }},
    {"lb/ihp-h", "steam_lb_per_ihp_h", "lb/(ihp h)", "Steam per IHP-hour", false,
     [](const TPerformance& p) { return p.SteamPerIhpHour(); }},
    {"IHP", "ihp", "hp", "IHP", false, [](const TPerformance& p) { return p.Ihp; }},
    {"eff.%", "efficiency_pct", "%", "Efficiency", false, [](const TPerformance& p) { return p.Efficiency; }},
    {"blast psig", "blastpipe_psig", "psig", "Blastpipe pressure", false,
     [](const TPerformance& p) { return p.BlastPsig; }},
    {"MEP psi", "mep_psi", "psi", "MEP", false, [](const TPerformance& p) { return p.Mep; }},
    {"TE lb", "tractive_effort_lb", "lb", "Tractive effort", true,
     [](const TPerformance& p) { return p.TractiveEffort; }},
};

void PrintMap(std::ostream& out, const MapOptions& o, const std::vector<MapCell>& cells, bool loco)
{
    out << plat::PrintableText(MapHeading(o)) << '\n';
    for (const char* h : {"cut-off%", "angle", loco ? "mph" : "rpm"})
        out << Pad(h, 10);
    for (const CellFigure& f : CellFigures)
        out << Pad(f.head, 10);
    out << Pad("iter.", 10) << '\n';
    for (const auto& c : cells) {
        out << Pad(Fmt(c.cutoffPct), 10) << Pad(c.angleFound ? plat::FormatGeneral(c.angleDeg, 4) : "-", 10)
            << Pad(Fmt(c.speed), 10);
        // A failed cell has no figures to show; its error takes the place of the remaining
        // columns.
        if (!c.ok) {
            out << "failed: " << c.error << '\n';
            continue;
        }
        // Locomotive figures print as blanks for a stationary engine, so the columns after them
        // stay under their headings.
        for (const CellFigure& f : CellFigures)
            out << Pad(loco || !f.locoOnly ? Fmt(f.value(c.figures)) : "", 10);
        out << Pad(std::to_string(c.figures.Iterations), 10) << '\n';
    }
}

} // namespace

// Accepts either a comma list or a single from:to:step range and returns the values as texts.
// Spaces are dropped anywhere in the list. Throws std::invalid_argument for an empty value, which
// includes an empty spec and a trailing comma: "15,20," ends in an empty third part.
std::vector<std::string> ListTexts(const std::string& spec)
{
    std::vector<std::string> parts;
    std::string cur;
    // The extra comma closes the last value, so it needs no handling after the loop; the colon
    // added to the range below does the same.
    for (char ch : spec + ',') {
        if (ch == ',') {
            parts.push_back(cur);
            cur.clear();
        } else if (ch != ' ')
            cur += ch;
    }
    // A range is recognised only when it is the whole spec, not as one item of a list.
    if (parts.size() == 1 && parts[0].find(':') != std::string::npos) {
        std::vector<double> v;
        std::string field;
        for (char ch : parts[0] + ':') {
            if (ch == ':') {
                v.push_back(Number(field));
                field.clear();
            } else
                field += ch;
        }
        // "10:80" yields two fields and is refused; "10:80:5" yields the three that are needed.
        if (v.size() != 3)
            throw std::invalid_argument("'" + spec + "' is not a range from:to:step");
        std::vector<std::string> texts;
        for (double x : ks::RangeAngles({v[0], v[1], v[2]}))
            texts.push_back(ks::AngleText(x));
        return texts;
    }
    for (const auto& p : parts) {
        if (p.empty())
            throw std::invalid_argument("'" + spec + "' holds an empty value");
        // Called only to reject text that is not a number; the value is discarded and the text is
        // returned as typed, without its spaces.
        Number(p);
    }
    return parts;
}

// The order here is the order in which MapTable fills its rows: five fixed columns, the shared
// figures, then iterations and warnings. Change both together.
std::vector<::study::Column> MapColumns(bool loco)
{
    std::vector<::study::Column> columns = {{"cutoff_pct", "% of stroke", "Cut-off"},
                                            {"angle_deg", "deg", "Lifting-arm angle"},
                                            {"speed", loco ? "mph" : "rpm", "Speed"},
                                            {"ok", "true/false", "Run"},
                                            {"error", "text", "Why it failed"}};
    for (const CellFigure& f : CellFigures)
        columns.push_back({f.column, f.unit, f.title});
    columns.push_back({"iterations", "count", "Iterations"});
    columns.push_back({"warnings", "text", "Warnings"});
    return columns;
}

::study::StudyTable MapTable(const std::vector<MapCell>& cells, bool loco)
{
    ::study::StudyTable t(MapColumns(loco));
    for (const auto& c : cells) {
        // Null marks a value that does not exist: an angle that was not found, the error of a good
        // run, or the figures of a failed one. It keeps each row at the full number of columns.
        std::vector<json> row = {c.cutoffPct, c.angleFound ? json(c.angleDeg) : json(nullptr), c.speed, c.ok,
                                 c.ok ? json(nullptr) : json(c.error)};
        for (const CellFigure& f : CellFigures)
            row.push_back(c.ok && (loco || !f.locoOnly) ? json(f.value(c.figures)) : json(nullptr));
        row.push_back(c.ok ? json(c.figures.Iterations) : json(nullptr));
        row.push_back(c.warnings.empty() ? json(nullptr) : json(c.warnings));
        t.AddRow(std::move(row));
    }
    return t;
}

int RunMapCommand(const MapOptions& o, std::ostream& out, std::ostream& err, bool progressOnTerminal,
                  const MapPictureWriter& writePicture)
{
    // SIGINT and SIGTERM stop the map from the start: the runs under way
    // finish, the rest are marked not run, and what was made is written as
    // asked.
    plat::cli::StopOnSignals stop;
    MapRequest r;
    r.cover = o.cover;
    r.cb = o.cb;
    r.end = o.end;
    r.reverse = o.reverse;
    r.outsideAdmission = o.outsideAdmission;
    r.folder = o.dir;
    // Everything that can be refused from the options alone is checked here, before any engine
    // file is read.
    try {
        for (const auto& t : ListTexts(o.cutoffs))
            r.cutoffs.push_back(Number(t));
        // Speeds stay texts in the request, while the cut-offs are converted to numbers.
        r.speeds = ListTexts(o.speeds);
        // The engine is not loaded yet, so this first check does without it; the request is
        // checked again after loading.
        if (const std::string p = MapRequestProblem(r, MapOptionSubjects, false); !p.empty())
            throw std::invalid_argument(p);
        if (o.threads < 0)
            throw std::invalid_argument("the number of threads cannot be negative");
        // Exactly 100000 cells are still accepted.
        if (r.cutoffs.size() * r.speeds.size() > 100000)
            throw std::invalid_argument("the map would hold too many cells");
        if ((!o.svg.empty() || !o.png.empty()) && !writePicture)
            throw std::invalid_argument(std::string(o.svg.empty() ? "--png" : "--svg") +
                                        " needs the program built with its windows");
    } catch (const std::invalid_argument& e) {
        err << "prenmoor: " << e.what() << '\n';
        return 2;
    }
    std::string problem;
    // The gear is not tried when the engine fails to load, so the message concerns the first of
    // the two that failed.
    if (!shed::LoadStoredEngine(o.dir, o.engine, r.engine, problem) ||
        !shed::LoadStoredEngine(o.dir, o.gear, r.gear, problem)) {
        err << "prenmoor: " << problem << '\n';
        return 1;
    }
    // The speeds by the engine's kind (mph or rpm).
    if (const std::string p = MapRequestProblem(r, MapOptionSubjects); !p.empty()) {
        err << "prenmoor: " << p << '\n';
        return 2;
    }
    // An engine or gear outside the ranges of its fields is not run.
    if (const std::string range = MapEnginesProblem(r); !range.empty()) {
        err << "prenmoor: " << range << '\n';
        return 1;
    }
    const bool loco = r.engine.Loco != 0;

    // Progress on standard error: on a terminal one line kept up to date,
    // otherwise (a log) a line every few seconds. A map that looks like
    // taking more than a minute says so before it runs.
    using Clock = std::chrono::steady_clock;
    // Three times are kept: lastLine spaces out the lines of a log, and phaseStart is the base of
    // the time-left estimate. The lambdas hold them by reference and so see each update.
    const Clock::time_point start = Clock::now();
    Clock::time_point lastLine = start;
    Clock::time_point phaseStart = start;
    const auto line = [&](const char* what, int done, int total) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - phaseStart).count();
        std::string text = "performance map: " + std::to_string(done) + " of " + std::to_string(total) + what;
        // The estimate is the mean time per finished item times the items left, given only after
        // 10 s. With 20 of 50 done in 40 s it is 2 s times 30, shown as "about 60 s left".
        if (done > 0 && done < total && elapsed >= 10)
            text += ", about " + DurationText(elapsed / done * (total - done)) + " left";
        return text;
    };
    const auto tell = [&](const char* what, int done, int total) {
        if (progressOnTerminal) {
            // The carriage return overwrites the previous line, and the trailing spaces cover
            // leftovers when the new text is slightly shorter. The newline comes only with the
            // last item.
            err << "\r" << line(what, done, total) << "   " << (done == total ? "\n" : "") << std::flush;
            return;
        }
        // In a log the first line waits for the full interval too, and the last count is not
        // written if it comes too soon after another line.
        if (Clock::now() - lastLine < ProgressEvery)
            return;
        lastLine = Clock::now();
        err << line(what, done, total) << std::endl;
    };
    // First the lifting-arm angle of each cut-off, then the runs.
    const MapProgress anglesProgress = [&](int done, int total) {
        tell(" cut-offs' lifting-arm angles found", done, total);
        // Restarts the clock for the runs; otherwise the time spent on the angles would inflate
        // the estimate for the runs.
        if (done == total)
            phaseStart = Clock::now();
    };
    const MapProgress progress = [&](int done, int total) { tell(" runs", done, total); };
    const MapEstimate estimate = [&](double seconds, int threads) {
        // With several threads the number announced is the one passed to this callback, which need
        // not be the number asked for.
        if (seconds > 60)
            err << "performance map: " << r.cutoffs.size() * r.speeds.size() << " runs on " << threads
                << (threads == 1 ? " thread" : " threads") << ", about " << DurationText(seconds) << std::endl;
    };
    const std::vector<MapCell> cells = RunMap(r, o.threads, progress, &stop.Flag(), estimate, anglesProgress);
    // A stop does not return here: the cells made so far still go through the outputs below.
    if (stop.Stopped()) {
        // Runs that failed by themselves count as finished; only those carrying the cancelled text
        // do not.
        const auto finished = std::count_if(cells.begin(), cells.end(),
                                            [](const MapCell& c) { return c.error != CancelledText; });
        err << (progressOnTerminal ? "\n" : "") << "prenmoor: the map was stopped by " << stop.SignalName() << " after " << finished << " of "
            << cells.size() << " runs; the others are marked not run" << std::endl;
    }

    const ::study::StudyTable table = MapTable(cells, loco);
    // The CSV file comes first, then SVG, then PNG. The first failure ends the command with status
    // 1, leaving files already written in place and printing no table.
    if (!o.csv.empty() && !::study::WriteCsvFile(table, o.csv, problem)) {
        err << "prenmoor: cannot write " << problem << '\n'; // the file and the reason
        return 1;
    }
    const std::string heading = MapHeading(o);
    for (const auto& [path, svg] : {std::pair{o.svg, true}, std::pair{o.png, false}})
        if (!path.empty() && !writePicture(cells, loco, heading, path, svg, problem)) {
            err << "prenmoor: " << problem << '\n';
            return 1;
        }
    if (o.json)
        out << table.JsonText();
    else
        PrintMap(out, o, cells, loco);
    out.flush();
    // Even when all outputs succeed, a stopped map does not report 0 by itself but passes on the
    // status for its signal.
    return stop.Stopped() ? stop.ExitStatus() : 0;
}

} // namespace prenmoor::study
