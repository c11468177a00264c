// Speed of the design aid: the default design of each sample gear (the link
// trunnion and weighshaft positions, radius rod and lifting arm, and the
// suspension link where there is one, within +-15 %, both gears, mean
// cut-offs 15, 25, 40, 55 and 70 %). The arguments are the sample (0 the
// Pacific, 1 the Mogul, 2 the 4-6-0) and the number of threads; the goals on
// 2 cores: the Pacific under 2 s of wall time, the slowest sample under 4 s.
// The counter "same" is 1 when the proposal equals the one made on one
// thread, byte for byte (the design must not depend on the threads).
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

void BM_DesignSample(benchmark::State& state)
{
    const shed::KestrowEngine sample = kestrow::SampleEngines().at(static_cast<std::size_t>(state.range(0))).record;
    kd::DesignRequest request;
    request.vary = kd::VariablesWithin(sample, kd::DefaultDesignFields(sample), 15);
    request.threads = 1;
    const std::vector<std::uint8_t> oneThread = Record(kd::DesignGear(sample, request).proposal);
    request.threads = static_cast<int>(state.range(1));
    kd::DesignResult r;
    for (auto _ : state)
        r = kd::DesignGear(sample, request); // its figures are read below
    state.counters["worst_before"] = r.before.fineWorst;
    state.counters["worst_after"] = r.after.fineWorst;
    state.counters["evaluations"] = r.evaluations;
    state.counters["same"] = Record(r.proposal) == oneThread ? 1 : 0;
}

} // namespace

BENCHMARK(BM_DesignSample)
    ->ArgsProduct({{0, 1, 2}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_MAIN();
