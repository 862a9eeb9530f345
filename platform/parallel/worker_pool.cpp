#include "platform/parallel/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

namespace passes {
namespace {

class WorkerPool {
public:
    WorkerPool() {
        const int workers = std::clamp(usableCores() - 1, 0, 15);
        for (int w = 0; w < workers; ++w)
            threads_.emplace_back([this] { serve(); });
    }

    ~WorkerPool() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    int workers() const { return static_cast<int>(threads_.size()); }

    void run(int count, TaskRef task) {
        if (count <= 0)
            return;
        // The workers are taken with a flag, not a lock: a pass started from inside a task on the
        // thread that owns the workers (a nested pass) finds them taken, like any other thread,
        // and runs its tasks itself.
        bool free = false;
        if (threads_.empty() || count == 1 ||
            !busy_.compare_exchange_strong(free, true, std::memory_order_acquire)) {
            for (int i = 0; i < count; ++i)
                task(i);
            return;
        }
        struct Release {
            std::atomic<bool>& busy;
            ~Release() { busy.store(false, std::memory_order_release); }
        } release{busy_};
        std::unique_lock lock(m_);
        job_ = &task;
        count_ = count;
        next_ = 0;
        running_ = 0;
        failure_ = nullptr;
        ++generation_;
        lock.unlock();
        wake_.notify_all();
        lock.lock();
        claimTasks(lock);
        done_.wait(lock, [this] { return next_ >= count_ && running_ == 0; });
        job_ = nullptr;
        if (std::exception_ptr failure = std::exchange(failure_, nullptr))
            std::rethrow_exception(failure);
    }

private:
    // The cores this process may run on (its affinity mask, which a launcher may have narrowed),
    // else the machine's: more threads than cores only take turns on them, and a thread put
    // aside while it holds a task holds up the whole pass.
    static int usableCores() {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
            return CPU_COUNT(&set);
        return static_cast<int>(std::thread::hardware_concurrency());
    }

    // Runs unclaimed tasks of the current job; `lock` is held on entry and on return. A task
    // is claimed and its end counted under the lock, so no thread can claim a task of the
    // next job while still working for this one. After a failure the rest are skipped.
    void claimTasks(std::unique_lock<std::mutex>& lock) {
        while (next_ < count_) {
            if (failure_) {
                next_ = count_;
                break;
            }
            const int i = next_++;
            ++running_;
            const TaskRef& task = *job_;
            lock.unlock();
            std::exception_ptr failure;
            try {
                task(i);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure && !failure_)
                failure_ = failure;
            --running_;
        }
        if (running_ == 0)
            done_.notify_one();
    }

    void serve() {
        std::uint64_t seen = 0;
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_)
                return;
            seen = generation_;
            if (job_)
                claimTasks(lock);
        }
    }

    std::atomic<bool> busy_{false}; // raised by the one pass using the workers
    std::mutex m_;
    std::condition_variable wake_, done_;
    const TaskRef* job_ = nullptr;
    int count_ = 0, next_ = 0, running_ = 0;
    std::exception_ptr failure_;
    std::uint64_t generation_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

WorkerPool& pool() {
    static WorkerPool p;
    return p;
}

} // namespace

void runOnWorkers(int count, TaskRef task) {
    pool().run(count, task);
}

int workerThreadCount() {
    return pool().workers() + 1;
}

} // namespace passes
