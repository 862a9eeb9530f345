/*
 * Scores the charges of one point ahead of its turn, cut into at most kMostPieces pieces that idle
 * tasks claim one at a time through next_ in help(). The calls run in order: reset(), then open()
 * by one task, then help() from any tasks, then choose() by the taking task, then release(). Each
 * finished piece keeps its scores, the span of reads of each charge and the take count when it
 * started. kept() hands a score back only while no take came since or its reads still read the
 * same; choose() scores every other charge again itself.
 */
#include "analysis/tools/plotwindow/charge_scores_ahead.h"

#include <algorithm>
#include <bit>
#include <span>

void ChargeScoresAhead::reset() {
    opened_.store(false, std::memory_order_relaxed);
    next_.store(0, std::memory_order_relaxed);
    if (piece_)
        for (int k = 0; k < pieces_; ++k) {
            piece_[k].done.store(false, std::memory_order_relaxed);
            // Swapping with an empty one gives back the memory, which clear() would keep.
            ScoreReads().swap(piece_[k].reads);
        }
    pieces_ = 0;
}

void ChargeScoresAhead::release() {
    if (!opened_.load(std::memory_order_acquire))
        return;
    // A piece still being scored is let go of at the next reset.
    for (int k = 0; k < pieces_; ++k)
        if (piece_[k].done.load(std::memory_order_acquire))
            ScoreReads().swap(piece_[k].reads);
}

void ChargeScoresAhead::open(int p, double T, int count, Score score) {
    // Nothing is put out: opened_ stays false, so help(), kept() and opened() find nothing.
    if (count <= 0 || !score)
        return;
    if (!piece_)
        piece_ = std::make_unique<Piece[]>(kMostPieces);
    p_ = p;
    T_ = T;
    count_ = count;
    chunk_ = count / kMostPieces + (count % kMostPieces != 0);
    // Charges per piece round up so the pieces never exceed kMostPieces: count 100 gives chunk_ 2
    // and 50 pieces; count 130 gives chunk_ 3 and 44 pieces.
    pieces_ = (count - 1) / chunk_ + 1;
    score_ = score;
    // The release publishes p_, T_, count_, chunk_, pieces_ and score_ to tasks that acquire
    // opened_.
    opened_.store(true, std::memory_order_release);
}

void ChargeScoresAhead::close() {
    next_.store(kClosed, std::memory_order_relaxed);
}

bool ChargeScoresAhead::help(const ChargeScan& scan, const std::atomic<std::uint32_t>& takes) {
    if (!opened_.load(std::memory_order_acquire))
        return false;
    int k = next_.load(std::memory_order_relaxed);
    // The compare-exchange hands each piece to one task only; after close() next_ holds kClosed,
    // above any piece count, so nothing more is claimed.
    do {
        if (k >= pieces_)
            return false;
    } while (!next_.compare_exchange_weak(k, k + 1, std::memory_order_relaxed));
    Piece& piece = piece_[k];
    // Read before the scores read any mark: a score that started after the last take through
    // marking read the marks every later take starts from.
    piece.takes = takes.load(std::memory_order_acquire);
    piece.scores.clear();
    piece.end.clear();
    piece.reads.clear();
    // For chunk_ 2, piece 1 holds charges 3 and 4; the last piece is cut at count_.
    const int first = 1 + k * chunk_, last = std::min(count_, first + chunk_ - 1);
    try {
        for (int z = first; z <= last; ++z) {
            piece.scores.push_back(score_(scan, p_, z, T_, &piece.reads));
            piece.end.push_back(static_cast<std::uint32_t>(piece.reads.size()));
        }
    } catch (...) {
        return true; // the piece stays unscored: its charges are scored in their turn
    }
    // The release publishes scores, end and reads to kept(), which acquires done.
    piece.done.store(true, std::memory_order_release);
    return true;
}

bool ChargeScoresAhead::opened(int p, double T) const {
    // T is compared bit for bit, so 0.0 and -0.0 differ.
    return opened_.load(std::memory_order_acquire) && p == p_ &&
           std::bit_cast<std::uint64_t>(T) == std::bit_cast<std::uint64_t>(T_);
}

std::optional<int> ChargeScoresAhead::choose(const ChargeScan& scan, const std::atomic<std::uint32_t>& takes,
                                             const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed) && help(scan, takes)) {
    }
    if (stop.load(std::memory_order_relaxed))
        return std::nullopt;
    const std::uint32_t now = takes.load(std::memory_order_relaxed);
    ChargeChoice choice;
    for (int z = 1; z <= count_; ++z) {
        const auto score = kept(scan, z, now);
        // A charge of a piece in flight, failed or read differently is scored here, keeping no
        // reads.
        choice.offer(z, score ? *score : score_(scan, p_, z, T_, nullptr));
    }
    return choice.charge();
}

std::optional<double> ChargeScoresAhead::kept(const ChargeScan& scan, int z, std::uint32_t takes) const {
    if (!opened_.load(std::memory_order_acquire) || z < 1 || z > count_)
        return std::nullopt;
    // For chunk_ 2, charge 5 lies in piece 2 at index c 0.
    const int k = (z - 1) / chunk_;
    const Piece& piece = piece_[k];
    if (!piece.done.load(std::memory_order_acquire))
        return std::nullopt;
    const int c = z - 1 - k * chunk_;
    if (piece.takes != takes) {
        // Charge c's reads run from the end of charge c-1 to end[c].
        const std::uint32_t from = c == 0 ? 0 : piece.end[c - 1];
        if (!scan.readsUnchanged(std::span(piece.reads).subspan(from, piece.end[c] - from), T_))
            return std::nullopt;
    }
    return piece.scores[c];
}
