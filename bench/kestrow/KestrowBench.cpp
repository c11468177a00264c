// Speed of the "Go" of the results form: one sweep of a sample engine (180
// solutions of the gear, results.txt, the events and labels, valve.bin),
// and its parts.
#include "RecordingUi.h"
#include "SampleEngines.h"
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
        std::remove((path_ + "/results.txt").c_str());
        std::remove((path_ + "/valve.bin").c_str());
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

// Times the "Go" of `sample` in full gear on a gear made ready for it: the
// sweep and the return-crank and link labels that the button writes after it.
void TimeGo(benchmark::State& state, kestrow::TValveGear& gear, const plat::RecordingUi& ui,
            const kestrow::SampleEngine& sample)
{
    gear.LoadEngine(sample.record);
    const std::string angle = AngleText(sample);
    for (auto _ : state) {
        gear.RunSweep(angle);
        gear.ShowReturnCrankAndLink();
        benchmark::DoNotOptimize(gear.EventPercent[2]);
    }
    if (!ui.shown.empty())
        state.SkipWithError("the sweep showed a message box");
    state.SetLabel(shed::NameText(sample.record.Name));
}

// One "Go" in full gear: the sweep with its files and labels, and the
// return-crank and link labels that the button writes after it.
void BM_GoSweep(benchmark::State& state)
{
    const auto& sample = Sample(static_cast<int>(state.range(0)));
    ScratchDir dir;
    plat::RecordingUi ui;
    auto gear = std::make_unique<kestrow::TValveGear>(ui);
    gear->WorkDir = dir.Path();
    TimeGo(state, *gear, ui, sample);
}
BENCHMARK(BM_GoSweep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same "Go" with the two files discarded instead of written: what the
// sweep itself costs, without the file system.
class DiscardingWriter : public kestrow::IFileWriter {
public:
    bool Open(const std::string&) override { return true; }
    bool Write(const void* data, std::size_t size) override
    {
        benchmark::DoNotOptimize(data);
        bytes_ += size;
        return true;
    }
    bool Close() override { return true; }

private:
    std::size_t bytes_ = 0;
};

void BM_GoSweepNoFiles(benchmark::State& state)
{
    const auto& sample = Sample(static_cast<int>(state.range(0)));
    plat::RecordingUi ui;
    DiscardingWriter writer;
    auto gear = std::make_unique<kestrow::TValveGear>(ui);
    gear->FileWriter = &writer;
    TimeGo(state, *gear, ui, sample);
}
BENCHMARK(BM_GoSweepNoFiles)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The 181 solutions of the gear alone (step 0 twice, then the revolution).
void BM_SolveRevolution(benchmark::State& state)
{
    const auto& sample = Sample(static_cast<int>(state.range(0)));
    plat::RecordingUi ui;
    auto gear = std::make_unique<kestrow::TValveGear>(ui);
    gear->LoadEngine(sample.record);
    gear->ArmAngle = sample.fullGearAngle * kestrow::Pi * (1.0 / 180);
    gear->Direction = gear->ArmAngle > 0 ? 1 : -1;
    for (auto _ : state) {
        gear->Step = 0;
        gear->SolveStep(gear->Direction);
        gear->SolveRevolution(gear->Direction);
        benchmark::DoNotOptimize(gear->Travel[90]);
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
