#include "ParallelFor.h"

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <atomic>
#include <memory>

namespace plat {

namespace {

// The order ParallelFor states between a loop and its bodies. A body reads
// it first thing and adds to it last; the loop's thread adds to it before
// the loop and reads it after. It is reached without the body's closure, so
// that the first thing a body reads is it.
std::atomic<unsigned> loopOrder{0};

} // namespace

void ParallelFor(int n, const std::function<void(int)>& body)
{
    const auto each = [&body](int i) {
        (void)loopOrder.load(std::memory_order_acquire);
        body(i);
        loopOrder.fetch_add(1, std::memory_order_release);
    };
    loopOrder.fetch_add(1, std::memory_order_release);
    tbb::parallel_for(0, n, each);
    (void)loopOrder.load(std::memory_order_acquire);
}

void ParallelFor(int n, int threads, const std::function<void(int)>& body)
{
    tbb::task_arena arena(threads > 0 ? threads : tbb::task_arena::automatic);
    arena.execute([&] { ParallelFor(n, body); });
}

void InOrder(int count, const std::function<void(int)>& body)
{
    for (int i = 0; i < count; ++i)
        body(i);
}

ForEachIndex SideBySide(int threads)
{
    if (threads == 1)
        return InOrder;
    const int concurrency = threads > 0 ? threads : static_cast<int>(tbb::task_arena::automatic);
    auto arena = std::make_shared<tbb::task_arena>(concurrency);
    return
        [arena](int count, const std::function<void(int)>& body) { arena->execute([&] { ParallelFor(count, body); }); };
}

} // namespace plat
