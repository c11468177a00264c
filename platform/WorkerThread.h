// A second thread that runs one job at a time for its owner: the owner hands
// a job over with Start, does its own share meanwhile and collects the end of
// the job with Wait. The thread is made once and kept, so handing over costs
// microseconds instead of a thread start; between jobs it waits a moment
// awake (the next job of a calculation usually follows at once) and then
// sleeps until the next Start or its end.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace plat {

class WorkerThread {
public:
    // Starts the thread; throws std::system_error when none can be had.
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Hands `job` to the thread. The previous job must have been waited for.
    // The job must not throw (catch inside and report through its captures).
    void Start(std::function<void()> job);
    // Returns when the job handed over last has finished.
    void Wait();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    std::atomic<unsigned> started_{0};  // jobs handed over
    std::atomic<unsigned> finished_{0}; // jobs finished
    bool stop_ = false;
    std::thread thread_;
};

} // namespace plat
