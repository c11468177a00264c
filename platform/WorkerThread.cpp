/*
 * Two counters carry the state between owner and thread: a job is pending or running while
 * started_ and finished_ differ. Start stores the job and counts it, Run takes and calls it, and
 * Wait returns once the counters agree. Both sides spin briefly, then sleep on the shared
 * changed_.
 */
#include "WorkerThread.h"

#include <chrono>

namespace plat {

namespace {

// How long a thread stays awake for a change it expects soon.
constexpr std::chrono::microseconds AwakeFor{200};

// Spins until `done` holds or AwakeFor has passed; true when it holds.
template <class Done>
bool SpinUntil(Done done)
{
    const auto until = std::chrono::steady_clock::now() + AwakeFor;
    for (unsigned n = 1;; ++n) {
        if (done())
            return true;
        // The clock is read once in 256 rounds, which keeps the other rounds cheap.
        if ((n & 255) == 0 && std::chrono::steady_clock::now() >= until)
            return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

} // namespace

// thread_ is declared last, so the members Run uses exist before it starts.
WorkerThread::WorkerThread() : thread_([this] { Run(); }) {}

WorkerThread::~WorkerThread()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void WorkerThread::Start(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = std::move(job);
        // Counted under the mutex: otherwise the thread could test the count, miss this change and
        // sleep through the notification.
        started_.fetch_add(1, std::memory_order_release);
    }
    changed_.notify_all();
}

void WorkerThread::Wait()
{
    const auto done = [this] {
        return finished_.load(std::memory_order_acquire) == started_.load(std::memory_order_relaxed);
    };
    if (SpinUntil(done))
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, done);
}

void WorkerThread::Run()
{
    unsigned seen = 0;
    for (;;) {
        if (!SpinUntil([&] { return started_.load(std::memory_order_acquire) != seen; })) {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || started_.load(std::memory_order_relaxed) != seen; });
            // A job handed over just before the destructor still runs, since stop_ counts only
            // when nothing new has started.
            if (started_.load(std::memory_order_relaxed) == seen)
                return; // stopped with nothing left to do
        }
        std::function<void()> job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            seen = started_.load(std::memory_order_relaxed);
            job.swap(job_);
        }
        job();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_.store(seen, std::memory_order_release);
        }
        changed_.notify_all();
    }
}

} // namespace plat
