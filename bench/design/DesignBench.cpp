// Speed of the design aid: the default design of the sample "Pacific 20x28"
// (the link trunnion and weighshaft positions, radius rod and lifting arm
// within +-15 %, both gears, mean cut-offs 15, 25, 40, 55 and 70 %). The
// argument is the number of threads; the goal is under 5 s of wall time on
// 2 cores. The counter "same" is 1 when the proposal equals the one made on
// one thread, byte for byte (the design must not depend on the threads).
#include "GearDesign.h"
#include "KestrowSampleEngines.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

namespace kd = kestrow::design;

std::vector<std::uint8_t> Record(const shed::KestrowEngine& e)
{
    std::vector<std::uint8_t> bytes(shed::KestrowEngine::RecordSize);
    e.Encode(bytes.data());
    return bytes;
}

void BM_DesignPacific(benchmark::State& state)
{
    const shed::KestrowEngine pacific = kestrow::SampleEngines().at(0).record;
    kd::DesignRequest request;
    request.vary = kd::VariablesWithin(pacific, kd::DefaultDesignFields(pacific), 15);
    request.threads = 1;
    const std::vector<std::uint8_t> oneThread = Record(kd::DesignGear(pacific, request).proposal);
    request.threads = static_cast<int>(state.range(0));
    kd::DesignResult r;
    for (auto _ : state)
        r = kd::DesignGear(pacific, request); // its figures are read below
    state.counters["worst_before"] = r.before.worst;
    state.counters["worst_after"] = r.after.worst;
    state.counters["evaluations"] = r.evaluations;
    state.counters["same"] = Record(r.proposal) == oneThread ? 1 : 0;
}

} // namespace

BENCHMARK(BM_DesignPacific)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
