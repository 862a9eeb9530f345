// What the tasks of one parallel run sleep on while they have nothing to do: a count that a
// task raises when it puts out new work. A task reads the count before it looks for work and,
// finding none, sleeps until the count moves past what it read, so that work put out in
// between is never slept through. Sleeping, not spinning: on a machine whose cores are all
// busy a task that waits gives its core to the ones that work.
#pragma once

#include <atomic>
#include <cstdint>

namespace passes {

class WorkSignal {
public:
    std::uint32_t seen() const { return count_.load(std::memory_order_seq_cst); }
    // New work for every task: all sleepers wake.
    void raise() {
        count_.fetch_add(1, std::memory_order_seq_cst);
        if (sleepers_.load(std::memory_order_seq_cst) > 0)
            count_.notify_all();
    }
    // New work for one more task: one sleeper wakes, and may pass the word on in turn, so that
    // the task that put the work out does not wake them all itself.
    void raiseForOne() {
        count_.fetch_add(1, std::memory_order_seq_cst);
        if (sleepers_.load(std::memory_order_seq_cst) > 0)
            count_.notify_one();
    }
    // Sleeps until the count has moved past `seen` (at once when it already has).
    void waitPast(std::uint32_t seen) {
        // The sleeper is counted before the count is read again, and a raise counts up before
        // it reads the sleepers: one of the two sees the other.
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        count_.wait(seen, std::memory_order_seq_cst);
        sleepers_.fetch_sub(1, std::memory_order_seq_cst);
    }
    bool sleepersWaiting() const { return sleepers_.load(std::memory_order_seq_cst) > 0; }

private:
    std::atomic<std::uint32_t> count_{0};
    std::atomic<int> sleepers_{0};
};

} // namespace passes
