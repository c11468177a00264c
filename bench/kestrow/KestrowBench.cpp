// Speed of the "Go" of the results form: one sweep of a sample engine (180
// solutions of the gear, results.txt, the events and labels, valve.bin),
// and its parts.
#include "KestrowSampleEngines.h"
#include "RecordingUi.h"
#include "ResultsSession.h"
#include "ValveGear.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A scratch working folder for results.txt and valve.bin, in memory when
// the machine has /dev/shm.
class ScratchDir {
public:
    ScratchDir()
    {
        const std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path_ = base + "/kestrow_bench.XXXXXX";
        if (!::mkdtemp(path_.data()))
            std::abort();
    }
    ~ScratchDir()
    {
        std::remove(plat::FileLock::LockFileName(path_ + "/" + kestrow::ResultsPairName).c_str());
        for (const char* name : {"results.txt", "valve.bin"})
            std::remove((path_ + "/" + name).c_str());
        ::rmdir(path_.c_str());
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

const kestrow::SampleEngine& Sample(int i)
{
    static const auto list = kestrow::SampleEngines();
    return list.at(static_cast<std::size_t>(i));
}

std::string AngleText(const kestrow::SampleEngine& s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", s.fullGearAngle);
    return text;
}

// One "Go" in full gear, as the results form's button runs it: the sweep
// with results.txt, the events, labels and valve.bin, and the return-crank
// and link labels.
void BM_GoSweep(benchmark::State& state)
{
    const auto& sample = Sample(static_cast<int>(state.range(0)));
    ScratchDir dir;
    plat::RecordingUi ui;
    auto session = std::make_unique<kestrow::ResultsSession>(ui);
    session->SetWorkDir(dir.Path());
    session->ShowEngine(sample.record);
    session->AngleChanged(AngleText(sample));
    for (auto _ : state) {
        session->Go();
        benchmark::DoNotOptimize(session->Figures().revolution.events.percent[2]);
    }
    if (!ui.shown.empty())
        state.SkipWithError("the sweep showed a message box");
    state.SetLabel(shed::NameText(sample.record.Name));
}
BENCHMARK(BM_GoSweep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same sweep without writing the two files (the labels aside): what
// the calculation costs without the safe replacement of the files.
void BM_SweepNoFiles(benchmark::State& state)
{
    const auto& sample = Sample(static_cast<int>(state.range(0)));
    plat::RecordingUi ui;
    auto gear = std::make_unique<kestrow::TValveGear>(ui);
    gear->LoadEngine(sample.record);
    for (auto _ : state)
        benchmark::DoNotOptimize(gear->Sweep(sample.fullGearAngle).valveTable[184]);
    state.SetLabel(shed::NameText(sample.record.Name));
}
BENCHMARK(BM_SweepNoFiles)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The 181 solutions of the gear alone (step 0 twice, then the revolution).
void BM_SolveRevolution(benchmark::State& state)
{
    const auto& sample = Sample(static_cast<int>(state.range(0)));
    plat::RecordingUi ui;
    auto gear = std::make_unique<kestrow::TValveGear>(ui);
    gear->LoadEngine(sample.record);
    const double arm = sample.fullGearAngle * kestrow::Pi * (1.0 / 180);
    const int direction = arm > 0 ? 1 : -1;
    gear->SetArmAngle(arm);
    for (auto _ : state) {
        gear->SolveStep(0, direction);
        for (int s = 0; s < kestrow::StepsPerRevolution; ++s)
            gear->SolveStep(s, direction);
        benchmark::DoNotOptimize(gear->Travel()[90]);
    }
    state.SetLabel(shed::NameText(sample.record.Name));
}
BENCHMARK(BM_SolveRevolution)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// "GET    RESULTS": the mid-gear construction.
void BM_LoadEngine(benchmark::State& state)
{
    const auto& sample = Sample(0);
    plat::RecordingUi ui;
    auto gear = std::make_unique<kestrow::TValveGear>(ui);
    for (auto _ : state)
        benchmark::DoNotOptimize(gear->LoadEngine(sample.record));
}
BENCHMARK(BM_LoadEngine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
