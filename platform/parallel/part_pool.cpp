#include "platform/parallel/part_pool.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace passes {
namespace {

class PartPool {
public:
    PartPool() {
        const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, 7);
        for (int w = 0; w < workers; ++w)
            threads_.emplace_back([this] { serve(); });
    }

    ~PartPool() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    void run(int parts, const std::function<void(int)>& part) {
        std::unique_lock owner(busy_, std::try_to_lock);
        if (!owner || threads_.empty() || parts <= 1) {
            for (int p = 0; p < parts; ++p)
                part(p);
            return;
        }
        std::unique_lock lock(m_);
        job_ = &part;
        parts_ = parts;
        next_ = 0;
        remaining_ = parts;
        ++generation_;
        lock.unlock();
        wake_.notify_all();
        lock.lock();
        claimParts(lock);
        done_.wait(lock, [this] { return remaining_ == 0; });
        job_ = nullptr;
    }

private:
    // Runs unclaimed parts of the current job; `lock` is held on entry and on return. A part
    // is claimed and its completion counted under the lock, so no thread can claim a part of
    // the next job while still working for this one.
    void claimParts(std::unique_lock<std::mutex>& lock) {
        while (next_ < parts_) {
            const int p = next_++;
            const std::function<void(int)>& part = *job_;
            lock.unlock();
            part(p);
            lock.lock();
            if (--remaining_ == 0)
                done_.notify_one();
        }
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
                claimParts(lock);
        }
    }

    std::mutex busy_; // held by the one caller using the workers
    std::mutex m_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int parts_ = 0, next_ = 0, remaining_ = 0;
    std::uint64_t generation_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

void runParts(int parts, const std::function<void(int)>& part) {
    static PartPool pool;
    pool.run(parts, part);
}

} // namespace passes
