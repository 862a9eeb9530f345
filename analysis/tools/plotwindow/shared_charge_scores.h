// The scores of one point's candidate charges shared out among the tasks of a deconvolution run:
// the task that takes the points opens a choice and scores charges itself, the other tasks of
// the run join in between their own work, and the choice is the one of scoring the charges in
// turn. The charge ladders of the poorly resolved and mixed modes cost far more per point than
// the rest of the run, and the charges of one point are scored on data no task changes
// meanwhile. Qt-free.
#pragma once

#include "analysis/tools/plotwindow/charge_determination.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <type_traits>

class SharedChargeScores {
public:
    // `stop`, once raised, hands out no more charges: a choice under way then ends without one.
    explicit SharedChargeScores(const std::atomic<bool>& stop) : stop_(stop) {}

    // The charge choice over the charges 1 .. count scored with `score` (double(int z)), with the
    // tasks that help() meanwhile; nullopt when a stop came first. Exceptions of `score`, on any
    // task, come out here.
    template <class Score> std::optional<int> choose(int count, Score&& score) {
        return chooseWith(count, ScoreRef(score));
    }
    // Scores a few charges of the open choice, if there is one: whether it did.
    bool help();
    // Waits, at most `longest`, until a choice has charges to hand out.
    void waitForCharges(std::chrono::microseconds longest);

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

    const std::atomic<bool>& stop_;
    std::mutex m_;
    std::condition_variable opened_;
    const ScoreRef* score_ = nullptr; // the open choice's score, null when none is open
    int count_ = 0, next_ = 1, chunk_ = 1, working_ = 0;
    ChargeChoice choice_;
    std::exception_ptr failure_;
};
