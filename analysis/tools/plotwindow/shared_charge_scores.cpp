#include "analysis/tools/plotwindow/shared_charge_scores.h"

#include <algorithm>

std::optional<int> SharedChargeScores::chooseWith(int count, ScoreRef score) {
    if (count <= 0)
        return ChargeChoice{}.charge();
    // What the other tasks read of the choice is set before the claim word opens it.
    score_ = &score;
    count_ = count;
    chunk_ = count / kMostPieces + (count % kMostPieces != 0);
    const int pieces = (count - 1) / chunk_ + 1;
    chosen_.assign(pieces, {});
    failures_.assign(pieces, nullptr);
    failed_.store(false, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    handed_.store(kUnknown, std::memory_order_relaxed);
    ++choice_;
    claim_.store(std::uint64_t{choice_} << 32 | std::uint64_t(pieces) << 16, std::memory_order_release);
    if (pieces > 1)
        news_.raiseForOne();

    for (int k = claim(); k >= 0; k = claim())
        scorePiece(k);
    // Close the choice: after a stop or a failure the pieces not handed out stay unscored.
    const std::uint64_t last = claim_.exchange(std::uint64_t{choice_} << 32 | std::uint64_t(pieces) << 16 |
                                                   std::uint64_t(pieces),
                                               std::memory_order_acq_rel);
    const auto handed = static_cast<std::uint32_t>(std::min<std::uint64_t>(last & kField, pieces));
    // The pieces still being scored by the other tasks, asleep: the task that counts the last
    // of them done sees how many were handed out, or this one sees it counted.
    handed_.store(handed, std::memory_order_seq_cst);
    for (std::uint32_t d = done_.load(std::memory_order_seq_cst); d < handed; d = done_.load(std::memory_order_seq_cst))
        done_.wait(d, std::memory_order_seq_cst);
    score_ = nullptr;
    for (std::exception_ptr& failure : failures_)
        if (failure)
            std::rethrow_exception(failure);
    if (handed < static_cast<std::uint32_t>(pieces))
        return std::nullopt; // stopped before every charge was handed out
    ChargeChoice choice;
    for (const ChargeChoice& piece : chosen_)
        choice.offer(piece);
    return choice.charge();
}

int SharedChargeScores::claim() {
    std::uint64_t word = claim_.load(std::memory_order_acquire);
    for (;;) {
        const auto next = static_cast<int>(word & kField), pieces = static_cast<int>(word >> 16 & kField);
        if (next >= pieces || failed_.load(std::memory_order_relaxed) || stop_.load(std::memory_order_relaxed))
            return -1;
        if (claim_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            return next;
    }
}

void SharedChargeScores::scorePiece(int k) {
    const int first = 1 + k * chunk_, last = std::min(count_, first + chunk_ - 1);
    ChargeChoice mine;
    try {
        for (int z = first; z <= last; ++z)
            mine.offer(z, (*score_)(z));
    } catch (...) {
        failures_[k] = std::current_exception();
        failed_.store(true, std::memory_order_relaxed);
    }
    chosen_[k] = mine;
    if (done_.fetch_add(1, std::memory_order_seq_cst) + 1 == handed_.load(std::memory_order_seq_cst))
        done_.notify_one();
}

bool SharedChargeScores::help() {
    const int k = claim();
    if (k < 0)
        return false;
    // More pieces left: another sleeping task may join in.
    const std::uint64_t word = claim_.load(std::memory_order_relaxed);
    if ((word & kField) < (word >> 16 & kField) && news_.sleepersWaiting())
        news_.raiseForOne();
    scorePiece(k);
    return true;
}
