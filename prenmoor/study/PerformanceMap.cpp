/*
 * Runs one engine at each pair of cut-off and speed and gathers the results, finished or failed,
 * into one flat list. The two problem functions check a request beforehand; RunMap does not call
 * them itself. RunMap first finds a gear position for each cut-off, and after that runs the cells
 * on worker threads, each with its row's valve table. Workers write only their own element of a
 * list sized beforehand, and report the count under a mutex. MapCurves regroups the list by
 * cut-off and depends on its row order.
 */
#include "PerformanceMap.h"

#include "EngineBoxes.h"
#include "EngineFields.h"
#include "RunNumbers.h"
#include "NumFmt.h"
#include "RunSession.h"
#include "RecordingUi.h"
#include "TextTools.h"

#include "ParallelFor.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

namespace prenmoor::study {

namespace ks = kestrow::study;

MapCell RunCell(const MapRequest& r, const shed::ValveTable& valve, const std::string& speedText)
{
    MapCell cell;
    cell.speedText = speedText;
    cell.loco = r.engine.Loco != 0;
    plat::RecordingUi ui;
    try {
        // The pick shows the engine in the boxes; "Get  Performance" reads
        // them back into the record with the speed, cover temperature and
        // blast coefficient typed. No result files are started.
        TEngineFields fields;
        ShowEngineFields(r.engine, fields);
        // These go in after the engine is shown and before the boxes are read, so that nothing
        // shown for the engine replaces the typed values.
        fields.Ed_Tcover = r.cover;
        fields.Ed_Cb = r.cb;
        fields.EdSpeed = speedText;
        TRunRequest run;
        run.Engine = r.engine;
        run.Speed = cell.speed = plat::StrToFloat(fields.EdSpeed);
        TFormValues values;
        ReadEngineFields(fields, run.Engine, values);
        run.Tcover = values.Tcover;
        run.Cb = values.Cb;
        run.Admission = r.outsideAdmission ? TAdmission::Outside : TAdmission::Inside;
        // Only the address is stored here, so the table must live until the run ends; RunMap
        // passes one held in its gear rows.
        run.Valve = &valve;

        TRunSession session(ui, r.folder); // the steam table is read from the folder
        cell.figures = session.Run(run).Figures;
        cell.loco = cell.figures.Loco;
        cell.warnings = plat::JoinTexts(ui.Texts());
        cell.ok = true;
    } catch (const plat::EAbort&) {
        cell.error = plat::JoinTexts(ui.Texts()); // its message box said why
    } catch (const plat::Exception& e) {
        std::vector<std::string> texts = ui.Texts();
        texts.push_back(e.what());
        if (!e.Cause().empty())
            texts.push_back(e.Cause());
        cell.error = plat::JoinTexts(texts);
    }
    return cell;
}

std::string MapRequestProblem(const MapRequest& r, const MapSubjects& subjects, bool engineKnown)
{
    if (r.cutoffs.empty())
        return "the map needs at least one cut-off";
    if (r.speeds.empty())
        return "the map needs at least one speed";
    for (double c : r.cutoffs)
        if (!std::isfinite(c))
            return "a cut-off must be a number";
    for (const auto& s : r.speeds)
        if (std::string why =
                RunNumberProblem(engineKnown ? SpeedNumberFor(r.engine.Loco != 0) : SpeedNumber, subjects.speeds, s);
            !why.empty())
            return why;
    // This check must come before the comparison below, which converts the same text and would
    // throw on one that is not a number.
    if (std::string why = RunNumberProblem(CoverNumber, subjects.cover, r.cover); !why.empty())
        return why;
    if (engineKnown && plat::StrToFloat(r.cover) > r.engine.Suptemp)
        return CoverAboveSteam(subjects.cover + " " + r.cover, r.engine);
    return RunNumberProblem(BlastCoefficientNumber, subjects.cb, r.cb);
}

std::string MapEnginesProblem(const MapRequest& r)
{
    if (std::string problem = shed::RangeProblem(r.engine); !problem.empty())
        return problem;
    return ks::SweepRangeProblem(r.gear);
}

std::vector<MapGearRow> MapGearRows(const MapRequest& r, int threads, const std::atomic<bool>* cancel,
                                    const MapProgress& progress)
{
    const ks::GearSweeper sweeper(r.gear);
    // The gear side from mid gear outwards, its angles swept side by side.
    const std::vector<ks::GearPosition> side = ks::DefaultSide(sweeper, r.reverse, plat::SideBySide(threads));

    std::vector<MapGearRow> rows(r.cutoffs.size());
    std::atomic<int> done{0};
    std::mutex progressMutex;
    plat::ParallelFor(static_cast<int>(rows.size()), threads, [&](int i) {
        MapGearRow& row = rows[i];
        row.cutoffPct = r.cutoffs[i];
        if (cancel != nullptr && cancel->load()) {
            row.error = CancelledText; // its cells are not run either
        } else {
            try {
                const ks::CutoffFound found = ks::FindCutoff(sweeper, side, {r.cutoffs[i], r.end, r.reverse});
                row.position = found.position;
                row.found = true;
            } catch (const ks::UnreachableCutoff& e) {
                row.error = e.what();
            }
        }
        if (progress) {
            std::lock_guard lock(progressMutex);
            // Counting inside the lock makes the numbers reach the callback in rising order. A
            // stopped row counts too, so the last call reports the total.
            progress(++done, static_cast<int>(rows.size()));
        }
    });
    return rows;
}

std::vector<MapCell> RunMap(const MapRequest& r, int threads, const MapProgress& progress,
                            const std::atomic<bool>* cancel, const MapEstimate& estimate,
                            const MapProgress& anglesProgress)
{
    const std::vector<MapGearRow> gearRows = MapGearRows(r, threads, cancel, anglesProgress);
    const int speeds = static_cast<int>(r.speeds.size());
    const int total = static_cast<int>(gearRows.size()) * speeds;
    std::vector<MapCell> cells(total);
    std::atomic<int> done{0};
    std::mutex progressMutex;
    const auto runCell = [&](int i) {
        // Cells lie row by row: with 4 speeds, cell 6 is row 1 and speed 2, both counted from 0.
        const MapGearRow& g = gearRows[i / speeds];
        const std::string& speedText = r.speeds[i % speeds];
        MapCell cell;
        if (cancel != nullptr && cancel->load()) {
            cell.speedText = speedText;
            cell.loco = r.engine.Loco != 0;
            cell.error = CancelledText;
        } else if (g.found) {
            cell = RunCell(r, g.position.valve, speedText);
        } else {
            cell.speedText = speedText;
            cell.loco = r.engine.Loco != 0;
            cell.error = g.error;
        }
        // A cell that was skipped or failed still gets its speed, for its place on the map; a text
        // that is not a number leaves it at 0.
        if (!cell.ok) {
            try {
                cell.speed = plat::StrToFloat(speedText);
            } catch (const plat::Exception&) {
            }
        }
        // Set last because the assignment from RunCell replaces the whole cell, and RunCell knows
        // neither the cut-off nor the angle.
        cell.cutoffPct = g.cutoffPct;
        cell.angleFound = g.found;
        cell.angleDeg = g.found ? g.position.angleDeg : 0.0;
        cells[i] = std::move(cell);
        if (progress) {
            std::lock_guard lock(progressMutex);
            progress(++done, total);
        }
    };

    // The first cell with a gear position runs alone, timed, for the
    // estimate; the rest are spread over the threads.
    int first = -1;
    if (estimate && !(cancel != nullptr && cancel->load())) {
        for (int i = 0; i < total && first < 0; ++i)
            if (gearRows[i / speeds].found)
                first = i;
    }
    if (first >= 0) {
        const auto start = std::chrono::steady_clock::now();
        runCell(first);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // No more workers than cells left, and at least 1 so that a map of one cell does not
        // divide by 0. With 21 cells, 4 workers and 0.5 s for the first, the estimate is 0.5 + 0.5
        // * 20 / 4 = 3 s.
        const int workers =
            std::max(1, std::min(threads > 0 ? threads : tbb::this_task_arena::max_concurrency(), total - 1));
        estimate(seconds + seconds * (total - 1) / workers, workers);
    }
    plat::ParallelFor(total, threads, [&](int i) {
        // The timed cell is already filled and counted; running it again would push the count past
        // the total.
        if (i != first)
            runCell(i);
    });
    return cells;
}

std::vector<MapCurve> MapCurves(const std::vector<MapCell>& cells, MapFigure figure)
{
    std::vector<MapCurve> curves;
    for (const MapCell& c : cells) {
        // Compares with the last curve only, so the cells must come row by row. The curve is
        // opened before the test below, which is how a cut-off without a finished cell keeps an
        // empty curve.
        if (curves.empty() || curves.back().cutoffPct != c.cutoffPct)
            curves.push_back({c.cutoffPct, {}});
        if (!c.ok || (figure == MapFigure::TractiveEffort && !c.loco))
            continue;
        const double v = figure == MapFigure::Ihp              ? c.figures.Ihp
                         : figure == MapFigure::TractiveEffort ? c.figures.TractiveEffort
                                                               : c.figures.SteamPerIhpHour();
        curves.back().points.emplace_back(c.speed, v);
    }
    for (auto& curve : curves)
        std::sort(curve.points.begin(), curve.points.end());
    return curves;
}

} // namespace prenmoor::study
