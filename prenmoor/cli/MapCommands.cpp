#include "MapCommands.h"

#include "GearStudy.h"
#include "Interrupt.h"
#include "JsonText.h"
#include "MapTable.h"
#include "NumFmt.h"
#include "Shed.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace prenmoor::study {

namespace {

namespace ks = kestrow::study;

// A problem of the request names the options.
const MapSubjects MapOptionSubjects{"--speeds", "--cover", "--cb"};

// How often a progress line is written when standard error is no terminal.
constexpr std::chrono::seconds ProgressEvery{5};

// "40 s", "12 min", "2 h 5 min".
std::string DurationText(double seconds)
{
    const long s = std::lround(seconds);
    if (s < 90)
        return std::to_string(s) + " s";
    const long minutes = (s + 30) / 60;
    if (minutes < 120)
        return std::to_string(minutes) + " min";
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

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

void PrintMap(std::ostream& out, const MapOptions& o, const std::vector<MapCell>& cells, bool loco)
{
    out << plat::PrintableText(MapHeading(o)) << '\n';
    for (const char* h : {"cut-off%", "angle", loco ? "mph" : "rpm"})
        out << Pad(h, 10);
    for (const CellFigure& f : CellFigures())
        out << Pad(f.head, 10);
    out << Pad("iter.", 10) << '\n';
    for (const auto& c : cells) {
        out << Pad(plat::ShortFigure(c.cutoffPct, 3), 10) << Pad(c.angleFound ? plat::ShortFigure(c.angleDeg) : "-", 10)
            << Pad(plat::ShortFigure(c.speed, 3), 10);
        if (!c.ok) {
            out << "failed: " << c.error << '\n';
            continue;
        }
        for (const CellFigure& f : CellFigures())
            out << Pad(loco || !f.locoOnly ? plat::ShortFigure(f.value(c.figures), 3) : "", 10);
        out << Pad(std::to_string(c.figures.Iterations), 10) << '\n';
    }
}

constexpr int GoOn = -1; // the request is whole and the map is made

// The request of the options, with the engine and the gear read and every
// number checked; GoOn, or the status to end with (its message said).
int ReadMapRequest(const MapOptions& o, const MapPictureWriter& writePicture, MapRequest& r, std::ostream& err)
{
    r.cover = o.cover;
    r.cb = o.cb;
    r.end = o.end;
    r.reverse = o.reverse;
    r.outsideAdmission = o.outsideAdmission;
    r.folder = o.dir;
    try {
        for (const auto& t : ListTexts(o.cutoffs))
            r.cutoffs.push_back(plat::StrToFloat(t)); // ListTexts has read it
        r.speeds = ListTexts(o.speeds);
        if (const std::string p = MapRequestProblem(r, MapOptionSubjects, false); !p.empty())
            throw std::invalid_argument(p);
        if (o.threads < 0)
            throw std::invalid_argument("the number of threads cannot be negative");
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
    return GoOn;
}

// Progress on standard error: on a terminal one line kept up to date,
// otherwise (a log) a line every few seconds. `what` follows the count (" runs").
class ProgressLines {
public:
    ProgressLines(std::ostream& err, bool onTerminal, const char* what)
        : err_(err), onTerminal_(onTerminal), what_(what)
    {
    }
    // The time left is reckoned from now.
    void Restart() { start_ = Clock::now(); }

    void operator()(int done, int total)
    {
        if (onTerminal_) {
            err_ << "\r" << Line(done, total) << "   " << (done == total ? "\n" : "") << std::flush;
            return;
        }
        if (Clock::now() - lastLine_ < ProgressEvery)
            return;
        lastLine_ = Clock::now();
        err_ << Line(done, total) << std::endl;
    }

private:
    using Clock = std::chrono::steady_clock;

    std::string Line(int done, int total) const
    {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        std::string text = "performance map: " + std::to_string(done) + " of " + std::to_string(total) + what_;
        if (done > 0 && done < total && elapsed >= 10)
            text += ", about " + DurationText(elapsed / done * (total - done)) + " left";
        return text;
    }

    std::ostream& err_;
    bool onTerminal_;
    const char* what_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastLine_ = start_;
};

// The cells as asked: the CSV file, the pictures, and the table or JSON on
// standard output. 0, or 1 when a file cannot be written.
int WriteMap(const MapOptions& o, const std::vector<MapCell>& cells, bool loco, const MapPictureWriter& writePicture,
             std::ostream& out, std::ostream& err)
{
    std::string problem;
    const plat::StudyTable table = MapTable(cells, loco);
    if (!o.csv.empty() && !plat::WriteCsvFile(table, o.csv, problem)) {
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
    return 0;
}

} // namespace

int RunMapCommand(const MapOptions& o, std::ostream& out, std::ostream& err, bool progressOnTerminal,
                  const MapPictureWriter& writePicture)
{
    // SIGINT and SIGTERM stop the map from the start: the runs under way
    // finish, the rest are marked not run, and what was made is written as
    // asked.
    plat::cli::StopOnSignals stop;
    MapRequest r;
    if (const int status = ReadMapRequest(o, writePicture, r, err); status != GoOn)
        return status;
    // First the lifting-arm angle of each cut-off, then the runs.
    ProgressLines lines(err, progressOnTerminal, " runs");
    ProgressLines angleLines(err, progressOnTerminal, " cut-offs' lifting-arm angles found");
    const MapProgress anglesProgress = [&](int done, int total) {
        angleLines(done, total);
        if (done == total)
            lines.Restart();
    };
    // A map that looks like taking more than a minute says so before it runs.
    const MapEstimate estimate = [&](double seconds, int threads) {
        if (seconds > 60)
            err << "performance map: " << r.cutoffs.size() * r.speeds.size() << " runs on " << threads
                << (threads == 1 ? " thread" : " threads") << ", about " << DurationText(seconds) << std::endl;
    };
    const std::vector<MapCell> cells = RunMap(r, o.threads, std::ref(lines), &stop.Flag(), estimate, anglesProgress);
    if (stop.Stopped()) {
        const auto finished =
            std::count_if(cells.begin(), cells.end(), [](const MapCell& c) { return c.error != CancelledText; });
        err << (progressOnTerminal ? "\n" : "") << "prenmoor: the map was stopped by " << stop.SignalName() << " after "
            << finished << " of " << cells.size() << " runs; the others are marked not run" << std::endl;
    }
    if (const int status = WriteMap(o, cells, r.engine.Loco != 0, writePicture, out, err); status != 0)
        return status;
    return stop.Stopped() ? stop.ExitStatus() : 0;
}

} // namespace prenmoor::study
