// Speed of the performance map: the sample locomotive "Pacific 20x28" on the
// sample valve gear of the same name, cut-offs 15, 20, ... 60 % (10, mean of
// both ends, fore gear) by speeds 10, 15, ... 105 mph (20), covers at 150 C:
// 200 whole performance runs and the cut-off finder's sweeps. The argument is
// the number of worker threads; compare the wall times of 1 and 2 for the
// speed-up (the CPU column is that of the whole process, all threads). Also
// the reverser schedule of the sample gear over its default range.
#include "Shed.h"
#include "GearStudy.h"
#include "ScheduleTable.h"
#include "MapTable.h"
#include "PerformanceMap.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

namespace ks = kestrow::study;

void BM_PerformanceMap10x20(benchmark::State& state)
{
    prenmoor::study::MapRequest r;
    r.folder = STUDY_SAMPLES_DIR;
    std::string problem;
    if (!shed::LoadStoredEngine(r.folder, "Pacific 20x28", r.gear, problem) ||
        !shed::LoadStoredEngine(r.folder, "Pacific 20x28", r.engine, problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (int c = 15; c <= 60; c += 5)
        r.cutoffs.push_back(c);
    for (int s = 10; s <= 105; s += 5)
        r.speeds.push_back(std::to_string(s));
    r.cover = "150";
    int failed = 0;
    for (auto _ : state) {
        const auto cells = prenmoor::study::RunMap(r, static_cast<int>(state.range(0)));
        failed = 0;
        for (const auto& c : cells)
            failed += c.ok ? 0 : 1;
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["cells"] = static_cast<double>(r.cutoffs.size() * r.speeds.size());
    state.counters["failed"] = failed;
}
BENCHMARK(BM_PerformanceMap10x20)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3);

void BM_DefaultSchedule(benchmark::State& state)
{
    shed::KestrowEngine gear{};
    std::string problem;
    shed::LoadStoredEngine(STUDY_SAMPLES_DIR, "Pacific 20x28", gear, problem);
    const ks::GearSweeper sweeper(gear);
    for (auto _ : state) {
        const auto back = ks::DefaultSide(sweeper, true), fore = ks::DefaultSide(sweeper, false);
        benchmark::DoNotOptimize(back.data());
        benchmark::DoNotOptimize(fore.data());
    }
}
BENCHMARK(BM_DefaultSchedule)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
