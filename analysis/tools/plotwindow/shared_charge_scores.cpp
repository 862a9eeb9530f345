#include "analysis/tools/plotwindow/shared_charge_scores.h"

#include <algorithm>
#include <thread>

std::optional<int> SharedChargeScores::chooseWith(int count, ScoreRef score) {
    {
        std::lock_guard lock(m_);
        score_ = &score;
        count_ = count;
        next_ = 1;
        // Charges a claim at a time: one while they are few, so that the tasks share them out
        // evenly; more when they are very many, so that the claims cost nothing beside them.
        chunk_ = std::max(1, count / 256);
        working_ = 0;
        choice_ = {};
        failure_ = nullptr;
    }
    opened_.notify_all();
    while (help()) {
    }
    // The charges still being scored by the other tasks.
    std::unique_lock lock(m_);
    while (working_ > 0) {
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
    }
    score_ = nullptr;
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
    if (next_ <= count_)
        return std::nullopt; // stopped before every charge was handed out
    return choice_.charge();
}

bool SharedChargeScores::help() {
    int first = 0, last = 0;
    const ScoreRef* score = nullptr;
    {
        std::lock_guard lock(m_);
        if (!score_ || next_ > count_ || failure_ || stop_.load(std::memory_order_relaxed))
            return false;
        first = next_;
        last = count_ - first < chunk_ ? count_ : first + chunk_ - 1;
        next_ = last + 1;
        ++working_;
        score = score_;
    }
    ChargeChoice mine;
    std::exception_ptr failure;
    try {
        for (int z = first; z <= last; ++z)
            mine.offer(z, (*score)(z));
    } catch (...) {
        failure = std::current_exception();
    }
    std::lock_guard lock(m_);
    if (failure && !failure_)
        failure_ = failure;
    choice_.offer(mine);
    --working_;
    return true;
}

void SharedChargeScores::waitForCharges(std::chrono::microseconds longest) {
    std::unique_lock lock(m_);
    opened_.wait_for(lock, longest, [&] { return score_ && next_ <= count_; });
}
