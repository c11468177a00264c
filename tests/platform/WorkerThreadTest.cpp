#include "WorkerThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// Jobs run one at a time on the other thread, and Wait returns only after
// the job handed over last has finished, whether the thread was awake or had
// gone to sleep in between.
TEST(WorkerThread, RunsEachJobOnItsThreadAndWaitSeesItsEffects)
{
    plat::WorkerThread worker;
    std::vector<int> done;
    std::thread::id ran;
    for (int i = 0; i < 500; ++i) {
        worker.Start([&, i] {
            ran = std::this_thread::get_id();
            done.push_back(i);
        });
        worker.Wait();
        ASSERT_EQ(done.size(), static_cast<size_t>(i + 1));
        ASSERT_NE(ran, std::this_thread::get_id());
        if (i % 100 == 0) // long enough for the thread to sleep
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    worker.Wait(); // nothing outstanding: returns at once
}

TEST(WorkerThread, WaitOutlastsASlowJobAndTheThreadEndsWithItsOwner)
{
    bool finished = false;
    {
        plat::WorkerThread worker;
        worker.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        });
        worker.Wait();
        EXPECT_TRUE(finished);
    }
    plat::WorkerThread idle; // made and ended without a job
}

} // namespace
