// The word the tasks of a parallel run sleep on: work put out or the run closed after a task
// read it always ends that task's sleep, and a task that reads it after the close is told so.
#include "platform/parallel/work_signal.h"
#include "platform/parallel/worker_pool.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(WorkSignal, AChangeAfterTheReadEndsTheSleepAndAClosedRunIsSeen) {
    passes::WorkSignal news;
    EXPECT_FALSE(passes::WorkSignal::closed(news.seen()));
    std::uint32_t seen = news.seen();
    news.raise();
    news.waitPast(seen); // returns at once: the word moved after the read
    seen = news.seen();
    news.close();
    news.waitPast(seen);
    EXPECT_FALSE(passes::WorkSignal::closed(seen)) << "read before the close";
    seen = news.seen();
    EXPECT_TRUE(passes::WorkSignal::closed(seen)) << "read after the close";
    news.waitPast(seen); // nothing more will come: returns at once
    news.raise();
    EXPECT_TRUE(passes::WorkSignal::closed(news.seen())) << "work put out late does not open the run";
    news.open();
    EXPECT_FALSE(passes::WorkSignal::closed(news.seen()));

    // Tasks already asleep when the run closes all wake.
    std::vector<std::thread> sleepers;
    for (int t = 0; t < 4; ++t)
        sleepers.emplace_back([&news, seen = news.seen()] { news.waitPast(seen); });
    while (!news.sleepersWaiting())
        std::this_thread::yield();
    news.close();
    for (std::thread& t : sleepers)
        t.join();
}

TEST(WorkSignal, RunsOfATakingTaskAndSleepingWorkersAllEnd) {
    // As in a deconvolution: one task goes along a line of items and puts each out for the
    // workers, takes the ones no worker took itself, and closes the run; the workers sleep
    // whenever nothing is out. Many short runs, so that the close often comes while a worker
    // is between reading the word and going to sleep.
    passes::WorkSignal news;
    constexpr int kItems = 40;
    for (int run = 0; run < 400; ++run) {
        news.open();
        std::unique_ptr<std::atomic<int>[]> taken(new std::atomic<int>[kItems]());
        std::atomic<int> out{0};
        passes::runOnWorkers(passes::workerThreadCount(), [&](int task) {
            auto take = [&](int k) {
                int free = 0;
                return taken[k].compare_exchange_strong(free, task + 1);
            };
            if (task == 0) {
                for (int k = 0; k < kItems; ++k) {
                    out.store(k + 1);
                    if (k % 3 == 0)
                        news.raiseForOne();
                    else if (k % 7 == 0)
                        news.raise();
                    take(k);
                }
                news.close();
                return;
            }
            for (std::uint32_t seen = news.seen(); !passes::WorkSignal::closed(seen); seen = news.seen()) {
                bool any = false;
                for (int k = 0, n = out.load(); k < n; ++k)
                    any = take(k) || any;
                if (!any)
                    news.waitPast(seen);
            }
        });
        for (int k = 0; k < kItems; ++k)
            ASSERT_NE(taken[k].load(), 0) << "run " << run << ", item " << k;
    }
}

} // namespace
