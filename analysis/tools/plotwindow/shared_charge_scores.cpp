#include "analysis/tools/plotwindow/shared_charge_scores.h"

#include <algorithm>
#include <bitset>

SharedChargeScores::SharedChargeScores(const std::atomic<bool>& stop, passes::WorkSignal& news, int tasks)
    : scoredBy_(std::make_unique<std::atomic<std::uint64_t>[]>(kMostPieces)),
      results_(std::make_unique<PieceResult[]>(static_cast<std::size_t>(std::max(tasks, 1)) * kMostPieces)),
      tasks_(std::max(tasks, 1)), stop_(stop), news_(news) {}

bool SharedChargeScores::open(std::uint64_t word, std::uint32_t choice) const {
    return (word & kField) < (word >> 16 & kField) && failedChoice_.load(std::memory_order_relaxed) != choice &&
           !stop_.load(std::memory_order_relaxed);
}

SharedChargeScores::PieceResult SharedChargeScores::scorePiece(const Kept& kept, int k) {
    const int chunk = chunkOf(kept.count);
    const int first = 1 + k * chunk, last = std::min(kept.count, first + chunk - 1);
    PieceResult result;
    try {
        for (int z = first; z <= last; ++z)
            result.choice.offer(z, kept(z));
    } catch (...) {
        result.failure = std::current_exception();
    }
    return result;
}

std::optional<int> SharedChargeScores::chooseWith(int count, Kept kept) {
    if (count <= 0)
        return ChargeChoice{}.charge();
    kept.count = count;
    const int pieces = (count - 1) / chunkOf(count) + 1;
    // A task that came late to the last choice may still be copying its score: the copy is
    // rewritten only after that choice closed, each word released, so that a copy that took
    // in any of the new words finds the claim word moved on and is not used.
    for (int w = 0; w < kWords; ++w)
        words_[w].store(kept.words[w], std::memory_order_release);
    call_.store(kept.call, std::memory_order_release);
    count_.store(count, std::memory_order_release);
    ++choice_;
    const std::uint64_t opened = std::uint64_t{choice_} << 32 | std::uint64_t(pieces) << 16;
    claim_.store(opened, std::memory_order_release);
    if (pieces > 1)
        news_.raiseForOne();

    ChargeChoice choice;
    std::exception_ptr failure;
    auto take = [&](const PieceResult& piece) {
        if (piece.failure)
            failure = piece.failure;
        else
            choice.offer(piece.choice);
    };
    std::bitset<kMostPieces> mine;
    for (int k = claim(); k >= 0; k = claim()) {
        mine.set(static_cast<std::size_t>(k));
        take(scorePiece(kept, k));
        if (failure)
            failedChoice_.store(choice_, std::memory_order_relaxed);
    }
    // Close the choice: after a stop or a failure the pieces not handed out stay unscored.
    const std::uint64_t last = claim_.exchange(opened | std::uint64_t(pieces), std::memory_order_acq_rel);
    const int handed = static_cast<int>(std::min<std::uint64_t>(last & kField, pieces));
    if (handed < pieces && !failure && stop_.load(std::memory_order_relaxed))
        return std::nullopt; // stopped before every charge was handed out
    // The pieces the other tasks claimed, the last claimed (the least far along) first: each
    // result put in is taken, and a piece whose result is not yet in is taken back and scored
    // here rather than waited for.
    for (int k = handed - 1; k >= 0 && !failure; --k) {
        if (mine.test(static_cast<std::size_t>(k)))
            continue;
        std::uint64_t by = scoredBy_[k].load(std::memory_order_acquire);
        for (;;) {
            if (static_cast<std::uint32_t>(by >> 32) == choice_) {
                take(results_[static_cast<std::size_t>(static_cast<std::uint32_t>(by)) * kMostPieces + k]);
                break;
            }
            if (scoredBy_[k].compare_exchange_weak(by, std::uint64_t{choice_} << 32 | kTakenBack,
                                                   std::memory_order_acquire, std::memory_order_acquire)) {
                take(scorePiece(kept, k));
                break;
            }
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    if (handed < pieces)
        return std::nullopt;
    return choice.charge();
}

int SharedChargeScores::claim() {
    std::uint64_t word = claim_.load(std::memory_order_relaxed);
    while (open(word, choice_))
        if (claim_.compare_exchange_weak(word, word + 1, std::memory_order_relaxed))
            return static_cast<int>(word & kField);
    return -1;
}

bool SharedChargeScores::help(int task) {
    if (task <= 0 || task >= tasks_)
        return false;
    std::uint64_t word = claim_.load(std::memory_order_acquire);
    Kept kept;
    for (;;) {
        if (!open(word, static_cast<std::uint32_t>(word >> 32)))
            return false;
        // Had the copy taken in anything written for a later choice, the claim below would see
        // the word this choice was closed with, or a later one, and fail.
        for (int w = 0; w < kWords; ++w)
            kept.words[w] = words_[w].load(std::memory_order_acquire);
        kept.call = call_.load(std::memory_order_acquire);
        kept.count = count_.load(std::memory_order_acquire);
        if (claim_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            break;
    }
    const auto choice = static_cast<std::uint32_t>(word >> 32);
    const int k = static_cast<int>(word & kField), pieces = static_cast<int>(word >> 16 & kField);
    // More pieces left: another sleeping task may join in.
    if (k + 1 < pieces && news_.sleepersWaiting())
        news_.raiseForOne();
    PieceResult& slot = results_[static_cast<std::size_t>(task) * kMostPieces + k];
    slot = scorePiece(kept, k);
    if (slot.failure)
        failedChoice_.store(choice, std::memory_order_relaxed);
    // The result goes in unless the piece was taken back or a later choice came first (the
    // words of those carry a later number, or the same one).
    std::uint64_t by = scoredBy_[k].load(std::memory_order_relaxed);
    while (static_cast<std::int32_t>(static_cast<std::uint32_t>(by >> 32) - choice) < 0)
        if (scoredBy_[k].compare_exchange_weak(by, std::uint64_t{choice} << 32 | static_cast<std::uint32_t>(task),
                                               std::memory_order_release, std::memory_order_relaxed))
            break;
    return true;
}
