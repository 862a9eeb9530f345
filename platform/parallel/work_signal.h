// What the tasks of one parallel run sleep on while they have nothing to do: a count that a
// task raises when it puts out new work, and a mark that the run is over, both in the one word
// the tasks sleep on. A task reads the word before it looks for work and, finding none, sleeps
// until the word moves past what it read, so that work put out in between is never slept
// through. Sleeping, not spinning: on a machine whose cores are all busy a task that waits
// gives its core to the ones that work.
//
// The end of the run is told through the same word, never through a flag of its own: a task
// that read the word before the run closed wakes when it closes, and one that read it after is
// told so by what it read. (With a flag beside the word, a task that found the flag down, then
// read the word after the last raise, slept through the end of the run.)
#pragma once

#include <atomic>
#include <cstdint>

namespace passes {

class WorkSignal {
public:
    // The word as it is now, to be read before a task looks for work.
    std::uint32_t seen() const { return word_.load(std::memory_order_seq_cst); }
    // Whether the run had closed when `seen` was read: the task then stops.
    static bool closed(std::uint32_t seen) { return (seen & kClosed) != 0; }

    // New work for every task: all sleepers wake.
    void raise() {
        word_.fetch_add(kStep, std::memory_order_seq_cst);
        wake(true);
    }
    // New work for one more task: one sleeper wakes, and may pass the word on in turn, so that
    // the task that put the work out does not wake them all itself.
    void raiseForOne() {
        word_.fetch_add(kStep, std::memory_order_seq_cst);
        wake(false);
    }
    // No more work in this run: all sleepers wake, and every task that reads the word from now
    // on finds it closed.
    void close() {
        word_.fetch_or(kClosed, std::memory_order_seq_cst);
        wake(true);
    }
    // Opens the word again for the next run of the tasks, once none of the last is left.
    void open() { word_.fetch_and(~kClosed, std::memory_order_seq_cst); }

    // Sleeps until the word has moved past `seen` (at once when it already has, or when the
    // run had closed).
    void waitPast(std::uint32_t seen) {
        if (closed(seen))
            return;
        // The sleeper is counted before the word is read again, and a change of the word comes
        // before it reads the sleepers: one of the two sees the other.
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        word_.wait(seen, std::memory_order_seq_cst);
        sleepers_.fetch_sub(1, std::memory_order_seq_cst);
    }
    bool sleepersWaiting() const { return sleepers_.load(std::memory_order_seq_cst) > 0; }

private:
    // The lowest bit marks a closed run; the count goes up in twos above it, and when it wraps
    // the carry leaves the word rather than reaching the mark.
    static constexpr std::uint32_t kClosed = 1, kStep = 2;
    // After a change of the word: wakes the sleepers, all or one, if there are any.
    void wake(bool all) {
        if (sleepers_.load(std::memory_order_seq_cst) > 0) {
            if (all)
                word_.notify_all();
            else
                word_.notify_one();
        }
    }

    std::atomic<std::uint32_t> word_{0};
    std::atomic<int> sleepers_{0};
};

} // namespace passes
