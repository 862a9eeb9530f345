// The charge scores of a point further down the line, worked out by the tasks of a deconvolution
// run that have nothing else to do while one task takes the points in turn. On a machine whose
// cores are all busy, a task woken for the few hundred microseconds of one point's choice comes
// too late to help; the charges of the points next in line are work put out long before the
// taking task needs them, in pieces large enough to be worth a wake-up.
//
// Marking points changes the heights the charge ladders read. Each charge's score keeps what it
// read of the marks (the kept heights of its rungs, the marks of its isotope steps) and the
// count of takes done when it started; when the point's turn comes it is used only if no take
// came in between or what it read still reads the same. Otherwise the charge is scored again,
// so the choice is the one of scoring in turn, to the bit. Qt-free.
#pragma once

#include "analysis/tools/plotwindow/charge_determination.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ChargeScoresAhead {
public:
    // The score of charge z at point p with threshold T, adding what it read to `reads`.
    using Score = double (*)(const ChargeScan& scan, int p, int z, double T, ScoreReads* reads);
    // Most pieces a point's charges are cut into.
    static constexpr int kMostPieces = 64;

    // Empties it for another point, while no task uses it.
    void reset();
    // Puts out the charges 1 .. count of point p with threshold T, to be scored with `score`;
    // once after a reset(), by one task. After close() nothing is handed out.
    void open(int p, double T, int count, Score score);
    // Scores the next piece of the charges put out, if one is left: whether there was one.
    // `takes` counts the takes that are through marking their points.
    bool help(const ChargeScan& scan, const std::atomic<std::uint32_t>& takes);
    // Hands out no more pieces: the point is passed over.
    void close();
    // Lets go of what the finished pieces read, once the point's turn has passed: the line
    // holds many points, and a point of many charges reads many heights.
    void release();
    // Whether the charges of point p with threshold T have been put out.
    bool opened(int p, double T) const;
    // The point's turn has come, no point being marked meanwhile: the choice among its charges
    // (ChargeChoice) with the scores worked out ahead that still hold, the pieces no one has
    // taken yet scored here with the tasks that help(), and the pieces another task is still
    // scoring scored here as well rather than waited for. Nullopt when a stop came first.
    std::optional<int> choose(const ChargeScan& scan, const std::atomic<std::uint32_t>& takes,
                              const std::atomic<bool>& stop);
    // The score of charge z worked out ahead, when it holds after `takes` takes (a piece still
    // being scored has none). Called only while no point is being marked.
    std::optional<double> kept(const ChargeScan& scan, int z, std::uint32_t takes) const;

private:
    struct Piece {
        std::atomic<bool> done{false};
        std::uint32_t takes = 0;        // the takes through marking when the scoring started
        std::vector<double> scores;     // by charge of the piece
        std::vector<std::uint32_t> end; // by charge: where its reads end
        ScoreReads reads;
    };
    static constexpr int kClosed = 1 << 30;
    std::atomic<bool> opened_{false};
    std::atomic<int> next_{0}; // the next piece to hand out; kClosed once closed
    int p_ = 0, count_ = 0, chunk_ = 1, pieces_ = 0;
    double T_ = 0;
    Score score_ = nullptr;
    std::unique_ptr<Piece[]> piece_; // kMostPieces, made on the first open
};
