// The performance map: for a Prenmoor engine and a Kestrow gear, both stored
// in their record files, a grid of cut-offs (each turned into a lifting-arm
// angle by the cut-off finder, its valve travel made in memory) by speeds,
// each cell a whole performance run as "Get  Performance" makes it after
// Kestrow's "Go" at that angle. A cell whose run fails says why; the others
// are filled all the same.
//
// The runs are independent: each has a calculator of its own and nothing
// they change is shared, so they are spread over worker threads and the map
// is the same whatever their number.
#pragma once

#include "EngineRecords.h"
#include "GearStudy.h"
#include "PCalcUnit.h"
#include "ValveTravelFile.h"

#include <atomic>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace prenmoor::study {

struct MapRequest {
    shed::PrenmoorEngine engine{};   // as stored in eng_cyl.dat
    shed::KestrowEngine gear{};      // as stored in wal_data.dat
    std::vector<double> cutoffs;     // percent of stroke
    std::vector<std::string> speeds; // as typed into the speed box (mph or rpm)
    std::string cover;               // cylinder cover temperature as typed, deg C
    std::string cb = "0.9";          // blast discharge coefficient as typed
    kestrow::study::CutoffEnd end = kestrow::study::CutoffEnd::Mean;
    bool reverse = false;          // back gear
    bool outsideAdmission = false; // as prenmoor --outside-admission
    std::string folder;            // holds BINPSTM.BIN; empty: the working folder
};

// One cell: where it lies on the map and its run's figures, unrounded.
struct MapCell {
    double cutoffPct = 0; // the cut-off asked for
    bool angleFound = false;
    double angleDeg = 0; // the finder's lifting-arm angle
    std::string speedText;
    double speed = 0;
    bool loco = false; // speed in mph (else rpm); tractive effort only for a locomotive
    bool ok = false;
    std::string error;    // why the cell failed
    std::string warnings; // boxes a finished run showed
    TPerformance figures; // of a cell that is ok
};

// The cut-off of a map row turned into a gear position.
struct MapGearRow {
    double cutoffPct = 0;
    bool found = false;
    std::string error;                     // why no angle was found
    kestrow::study::GearPosition position; // the sweep at the angle found
};

// Called after each finished cell with the count done and the total; from
// the worker threads, one call at a time.
using MapProgress = std::function<void(int done, int total)>;

// How a problem names the speeds, the cover temperature and the blast
// coefficient: the window by what its boxes hold, the command line by its
// options.
struct MapSubjects {
    std::string speeds = "speed", cover = "cover temperature", cb = "blast coefficient";
};

// What makes a request unusable, as the command line and the window say it
// before anything runs: a speed, cover temperature or blast coefficient that
// is not a number or is outside the range every run of the request's engine
// takes (the speeds by its kind), a cut-off that is not a number, no cut-off
// or no speed. Empty when it can be run. Before the engine is read
// (`engineKnown` false) a speed is only checked to be above 0.
std::string MapRequestProblem(const MapRequest& request, const MapSubjects& subjects = {}, bool engineKnown = true);

// The first field of the request's engine or gear outside its range
// (shed::RangeProblem, kestrow::study::SweepRangeProblem); empty when both
// can be run. Checked, like MapRequestProblem, before anything runs.
std::string MapEnginesProblem(const MapRequest& request);

// Told once, before most of the map runs, how long the whole map is likely
// to take in seconds (from the time its first cell took on its own) and on
// how many threads.
using MapEstimate = std::function<void(double seconds, int threads)>;

// The whole map, row by row of cut-offs and, in each, the speeds in order.
// `threads`: worker threads (0: all cores). Once `cancel` (when given) is
// set, the cells not yet begun are not run: they fail with CancelledText.
// With `estimate`, the first cell that can run is run alone and timed
// first.
// `anglesProgress`, when given, is told how many of the cut-offs have had
// their lifting-arm angle looked for, before any cell runs.
std::vector<MapCell> RunMap(const MapRequest& request, int threads, const MapProgress& progress = {},
                            const std::atomic<bool>* cancel = nullptr, const MapEstimate& estimate = {},
                            const MapProgress& anglesProgress = {});

inline constexpr const char* CancelledText = "not run: the map was stopped";

// The figures a chart of the map draws against speed.
enum class MapFigure { Ihp, TractiveEffort, SteamPerIhpHour };

// One curve of a map chart: a cut-off's finished cells, (speed, figure) in
// speed order.
struct MapCurve {
    double cutoffPct = 0;
    std::vector<std::pair<double, double>> points;
};
// One curve per cut-off of the map (in the map's order), empty curves kept.
std::vector<MapCurve> MapCurves(const std::vector<MapCell>& cells, MapFigure figure);

// The finder's part alone: one gear row per cut-off.
// Once `cancel` (when given) is set, the rows not yet begun are not looked
// for: they fail with CancelledText. `progress`, when given, is told after
// each row (rows done, rows in all).
std::vector<MapGearRow> MapGearRows(const MapRequest& request, int threads, const std::atomic<bool>* cancel = nullptr,
                                    const MapProgress& progress = {});

// One performance run of the request's engine at `speedText` on a valve table
// held in memory: what "prenmoor --batch --engine NAME --speed S --cover T"
// gives after Kestrow wrote that table to valve.bin.
MapCell RunCell(const MapRequest& request, const shed::ValveTable& valve, const std::string& speedText);

} // namespace prenmoor::study
