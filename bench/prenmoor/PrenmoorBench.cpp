// Speed of one performance run: the sample locomotive "Pacific 20x28" at
// 40 mph with the cylinder covers at 150 C, on a valve travel that cuts the
// front end off at 30 % of the stroke. Reports the outer iterations and the
// derivative evaluations of a run as counters.
#include "HarmonicValve.h"
#include "PCalcUnit.h"
#include "RecordingUi.h"
#include "SampleEngines.h"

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
        const shed::PrenmoorEngine& loco = prenmoor::SampleEngines().front();
        prenmoor::WriteValveFile((path / "valve.bin").string(),
                                 prenmoor::HarmonicValveTravel(loco.Lap, loco.Lead, loco.Lex, 0.30, loco.CS));
    }
    ~Folder() { fs::remove_all(path); }
};

void BM_PerformanceRun40Mph(benchmark::State& state)
{
    Folder folder;
    plat::RecordingUi ui;
    prenmoor::TFormValues form{150, 0.9};
    auto calc = std::make_unique<prenmoor::TPCalcUnit>(ui);
    calc->SetFolder(folder.path.string());
    calc->SetFormValues(&form);
    shed::PrenmoorEngine loco = prenmoor::SampleEngines().front();
    for (auto _ : state) {
        calc->RunPerformance(loco, 40);
        benchmark::DoNotOptimize(calc->Ihp);
    }
    state.counters["iterations"] = calc->Iterations;
    state.counters["evaluations"] = static_cast<double>(calc->Evaluations);
    state.counters["IHP"] = calc->Ihp;
    if (!ui.shown.empty())
        state.SkipWithError(ui.shown.front().text.c_str());
}
BENCHMARK(BM_PerformanceRun40Mph)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
