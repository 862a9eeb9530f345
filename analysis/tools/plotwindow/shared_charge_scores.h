// The scores of one point's candidate charges shared out among the tasks of a deconvolution run:
// the task that takes the points opens a choice and scores charges itself, the other tasks of
// the run join in between their own work, and the choice is the one of scoring the charges in
// turn. The charge ladders of the poorly resolved and mixed modes cost far more per point than
// the rest of the run, and the charges of one point are scored on data no task changes
// meanwhile.
//
// The charges go out in pieces claimed from one atomic word, never under a lock: a task that
// is not running claims nothing, and the task that opened the choice scores every piece no one
// else has claimed. Nor does it wait for a piece another task claimed and has not finished
// (that task may have been put aside by a busy machine for a whole timeslice): it scores the
// piece itself, with the same result, and the late task's result is thrown away. A late task
// reads nothing the opening task rewrites unguarded: the score is kept by value in the shared
// object, its copy is checked against the claim word, and a piece's result goes in only while
// its choice is the open one. Qt-free.
#pragma once

#include "analysis/tools/plotwindow/charge_determination.h"
#include "platform/parallel/work_signal.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

class SharedChargeScores {
public:
    // `stop`, once raised, hands out no more charges: a choice under way then ends without one.
    // `news` is raised for the other tasks when a choice opens. The tasks that help() are
    // numbered 1 .. tasks - 1.
    SharedChargeScores(const std::atomic<bool>& stop, passes::WorkSignal& news, int tasks);

    // The score a choice is made with: a callable double(int z), kept by value. A task that
    // comes late may still call a copy after the choice has closed (its result is thrown
    // away): what the score reads through pointers or references must outlive the tasks'
    // help, and whatever of it changes between choices must be read through atomics.
    static constexpr std::size_t kScoreBytes = 32;
    template <class Score>
    static constexpr bool kKeptByValue = std::is_trivially_copyable_v<Score> && sizeof(Score) <= kScoreBytes &&
                                         alignof(Score) <= alignof(std::uint64_t);

    // The charge choice over the charges 1 .. count scored with `score`, with the tasks that
    // help() meanwhile; nullopt when a stop came first. Exceptions of `score`, on any task,
    // come out here.
    template <class Score> std::optional<int> choose(int count, const Score& score) {
        static_assert(kKeptByValue<Score>, "a charge score is copied bytewise into the shared choice");
        Kept kept{};
        std::memcpy(kept.words, &score, sizeof score);
        kept.call = [](const std::uint64_t* words, int z) {
            std::array<unsigned char, sizeof(Score)> bytes;
            std::memcpy(bytes.data(), words, sizeof(Score));
            return std::bit_cast<Score>(bytes)(z);
        };
        return chooseWith(count, kept);
    }
    // Task `task` scores a piece of the open choice, if there is one: whether it did.
    bool help(int task);

    // Most pieces a choice is cut into: a piece is a few charges when they are very many, so
    // that claiming costs nothing beside scoring them.
    static constexpr int kMostPieces = 256;

private:
    static constexpr int kWords = kScoreBytes / sizeof(std::uint64_t);
    // A score's bytes and the function that calls it.
    struct Kept {
        std::uint64_t words[kWords];
        double (*call)(const std::uint64_t*, int);
        int count;
        double operator()(int z) const { return call(words, z); }
    };
    // What a piece's scores came to on a helping task.
    struct PieceResult {
        ChargeChoice choice;
        std::exception_ptr failure;
    };
    std::optional<int> chooseWith(int count, Kept kept);
    // Claims the next piece of the open choice for the opening task: its index, or -1 when none
    // is left.
    int claim();
    // The charges of piece k: scored, or the failure.
    static PieceResult scorePiece(const Kept& kept, int k);
    static int chunkOf(int count) { return count / kMostPieces + (count % kMostPieces != 0); }
    // Whether a piece of choice `choice` may be handed out from `word`.
    bool open(std::uint64_t word, std::uint32_t choice) const;

    // The claim word: the choice's number (upper 32 bits), its pieces (16 bits) and the next
    // piece to hand out (lower 16 bits). A closed choice has handed out all its pieces; the
    // word never comes back to a value it had before the choice closed.
    static constexpr std::uint64_t kField = 0xffff;
    std::atomic<std::uint64_t> claim_{0};
    // The score and charge count of the open choice, as the helping tasks copy them: a copy is
    // good when the claim word has not moved past the one it was taken under.
    std::atomic<std::uint64_t> words_[kWords] = {};
    std::atomic<double (*)(const std::uint64_t*, int)> call_{nullptr};
    std::atomic<int> count_{0};
    // By piece, who scored it for which choice: the choice's number (upper 32 bits) and the
    // helping task (lower bits), or kTakenBack when the opening task scored it instead. Words
    // of earlier choices mean nothing.
    static constexpr std::uint32_t kTakenBack = 0xffffffff;
    std::unique_ptr<std::atomic<std::uint64_t>[]> scoredBy_;
    // By task and piece: a helping task's result, only ever written by that task.
    std::unique_ptr<PieceResult[]> results_;
    int tasks_;
    std::atomic<std::uint32_t> failedChoice_{0}; // a choice a score failed in hands out no more

    const std::atomic<bool>& stop_;
    passes::WorkSignal& news_;
    std::uint32_t choice_ = 0;
};
