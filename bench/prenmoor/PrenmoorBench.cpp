// Speed of one performance run: the sample locomotive "Pacific 20x28" at
// 40 mph with the cylinder covers at 150 C and a blast coefficient of 0.9, on
// the valve travel of the sample valve gear at a lifting-arm angle of 8
// degrees (as Kestrow's headless sweep writes it; front cut-off 29.6 %).
// Reports the outer iterations and the derivative evaluations of a run.
#include "PCalcUnit.h"
#include "RecordingUi.h"
#include "PrenmoorSamples.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder()
    {
        std::string tmpl = (fs::temp_directory_path() / "prenmoor_bench_XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
        fs::copy_file(PRENMOOR_STEAM_TABLE, path / "BINPSTM.BIN");
        fs::copy_file(PRENMOOR_SAMPLE_VALVE, path / "valve.bin");
    }
    ~Folder() { fs::remove_all(path); }
};

// One run on one thread, as the program makes it.
void BM_PerformanceRun40Mph(benchmark::State& state)
{
    Folder folder;
    plat::RecordingUi ui;
    auto calc = std::make_unique<prenmoor::TPCalcUnit>(ui);
    calc->SetFolder(folder.path.string());
    shed::PrenmoorEngine loco = prenmoor::SampleEngines().front();
    const prenmoor::TRunRequest request{loco, 40, 150, 0.9};
    for (auto _ : state) {
        const prenmoor::TPerformance& p = calc->RunPerformance(request);
        benchmark::DoNotOptimize(p.Ihp);
    }
    const prenmoor::TPerformance& p = calc->Performance();
    state.counters["iterations"] = p.Iterations;
    state.counters["evaluations"] = static_cast<double>(p.Evaluations);
    state.counters["IHP"] = p.Ihp;
    if (!ui.shown.empty())
        state.SkipWithError(ui.shown.front().text.c_str());
}
BENCHMARK(BM_PerformanceRun40Mph)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
