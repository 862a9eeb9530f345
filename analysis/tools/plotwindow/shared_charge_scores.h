// The scores of one point's candidate charges shared out among the tasks of a deconvolution run:
// the task that takes the points opens a choice and scores charges itself, the other tasks of
// the run join in between their own work, and the choice is the one of scoring the charges in
// turn. The charge ladders of the poorly resolved and mixed modes cost far more per point than
// the rest of the run, and the charges of one point are scored on data no task changes
// meanwhile.
//
// The charges go out in pieces claimed from one atomic word, never under a lock: a task that
// is not running claims nothing, and the task that opened the choice scores every piece no one
// else has claimed. It waits, asleep, only for the pieces other tasks are scoring at the end.
// Qt-free.
#pragma once

#include "analysis/tools/plotwindow/charge_determination.h"
#include "platform/parallel/work_signal.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <vector>

class SharedChargeScores {
public:
    // `stop`, once raised, hands out no more charges: a choice under way then ends without one.
    // `news` is raised for the other tasks when a choice opens.
    SharedChargeScores(const std::atomic<bool>& stop, passes::WorkSignal& news) : stop_(stop), news_(news) {}

    // The charge choice over the charges 1 .. count scored with `score` (double(int z)), with the
    // tasks that help() meanwhile; nullopt when a stop came first. Exceptions of `score`, on any
    // task, come out here.
    template <class Score> std::optional<int> choose(int count, Score&& score) {
        return chooseWith(count, ScoreRef(score));
    }
    // Scores a piece of the open choice, if there is one: whether it did.
    bool help();

    // Most pieces a choice is cut into: a piece is a few charges when they are very many, so
    // that claiming costs nothing beside scoring them.
    static constexpr int kMostPieces = 256;

private:
    class ScoreRef {
    public:
        template <class Score, class = std::enable_if_t<!std::is_same_v<std::decay_t<Score>, ScoreRef>>>
        explicit ScoreRef(Score& score)
            : object_(const_cast<void*>(static_cast<const void*>(&score))),
              call_([](void* o, int z) { return (*static_cast<Score*>(o))(z); }) {}
        double operator()(int z) const { return call_(object_, z); }

    private:
        void* object_;
        double (*call_)(void*, int);
    };
    std::optional<int> chooseWith(int count, ScoreRef score);
    // Claims the next piece of the open choice: its index, or -1 when none is left.
    int claim();
    // Scores piece `k` into its slot and counts it done.
    void scorePiece(int k);

    // The claim word: the choice's number (upper 32 bits), its pieces (16 bits) and the next
    // piece to hand out (lower 16 bits). A task that claims a piece of one choice cannot take
    // one of the next, and what it reads of the choice is not changed until its piece is done.
    static constexpr std::uint64_t kField = 0xffff;
    std::atomic<std::uint64_t> claim_{0};
    std::atomic<std::uint32_t> done_{0}; // pieces of the open choice scored
    // How many pieces were handed out, once the choice has closed.
    static constexpr std::uint32_t kUnknown = 0xffffffff;
    std::atomic<std::uint32_t> handed_{kUnknown};
    std::atomic<bool> failed_{false};

    const std::atomic<bool>& stop_;
    passes::WorkSignal& news_;
    const ScoreRef* score_ = nullptr;
    int count_ = 0, chunk_ = 1;
    std::uint32_t choice_ = 0;
    std::vector<ChargeChoice> chosen_;         // by piece
    std::vector<std::exception_ptr> failures_; // by piece
};
