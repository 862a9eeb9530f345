// The results of the plot-window deconvolution on fixed displays, as recorded from the plain
// searches and scans: the labels and the mass spectrum of every mode must not move by a bit
// when the way the run finds them changes.
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "platform/parallel/worker_pool.h"
#include "tests/analysis/tools/plotwindow/synthetic_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <bit>
#include <cstdint>
#include <random>

namespace {

// Isotope clusters of charges 1-6 over noise, and the charge states of two proteins (8 and
// 5 kDa), some overlapping: every mode finds clusters here.
Display RecordedDisplay() {
    Display d(36000, 1100, 0.0125, 1.0f, 31); // 1100 .. 650 m/z
    std::mt19937 rng(37);
    std::uniform_real_distribution<double> at(655, 1095), h(0.2, 40);
    std::uniform_int_distribution<int> charge(1, 6);
    // The draws are taken one statement at a time: the order in which a call's arguments are
    // evaluated is the compiler's, and with it the display would differ from one compiler to
    // the next.
    for (int k = 0; k < 50; ++k) {
        const double height = h(rng) * h(rng);
        const int z = charge(rng);
        const double mz = at(rng);
        d.cluster(mz, z, 7, height, 0.006);
    }
    for (int z = 8; z <= 12; ++z)
        d.cluster((8000.0 + z * kChargeProtonMass) / z, z, 12, 900 - 60 * std::abs(z - 10), 0.03);
    for (int z = 5; z <= 7; ++z)
        d.cluster((5000.0 + z * kChargeProtonMass) / z, z, 9, 700, 0.008);
    return d;
}

// FNV-1a over the bits of every value of a result.
struct Fingerprint {
    std::uint64_t hash = 1469598103934665603ull;
    void add(std::uint64_t bits) {
        for (int k = 0; k < 8; ++k) {
            hash ^= (bits >> (8 * k)) & 0xff;
            hash *= 1099511628211ull;
        }
    }
    explicit Fingerprint(const DeconvolutionResult& r) {
        for (const ClusterLabel& l : r.labels) {
            add(std::bit_cast<std::uint64_t>(l.mz));
            add(std::bit_cast<std::uint32_t>(l.intensity));
            add(static_cast<std::uint64_t>(l.charge));
        }
        for (double m : r.masses)
            add(std::bit_cast<std::uint64_t>(m));
        for (double v : r.intensities)
            add(std::bit_cast<std::uint64_t>(v));
    }
};

struct Recorded {
    DeconvolutionMode mode;
    double snFactor;
    double accuracyPpm;
    std::size_t labels, masses;
    std::uint64_t hash;
};

TEST(DeconvolutionResults, EveryModeGivesTheRecordedResult) {
    const Display d = RecordedDisplay();
    const Recorded recorded[] = {
        // Well Resolved and Mixed drop the labels whose charge the clusters' own isotope lines do not support.
        {DeconvolutionMode::WellResolved, 4, 100, 47, 2825, 0x459b0473235681d6ull},
        {DeconvolutionMode::WellResolved, 1, 100, 47, 2825, 0x459b0473235681d6ull},
        {DeconvolutionMode::Mixed, 4, 100, 44, 2678, 0x34fb3b44b9e5fea3ull},
        {DeconvolutionMode::Mixed, 0.5, 1000, 45, 2713, 0x3bf13c1f7b5b89eeull},
        {DeconvolutionMode::PoorlyResolved, 4, 100, 18, 755, 0xc94b9debbd7cad88ull},
        {DeconvolutionMode::PoorlyResolved, 1, 100, 18, 755, 0xc94b9debbd7cad88ull},
        {DeconvolutionMode::PoorlyResolved, 2, 300, 14, 536, 0xae6c3c9ca56ac4f2ull},
    };
    for (const Recorded& want : recorded) {
        DeconvolutionSettings st;
        st.mode = want.mode;
        st.snFactor = want.snFactor;
        st.maxMassKDa = 12;
        st.accuracyPpm = want.accuracyPpm;
        const auto r = DeconvolveDisplayed(d.x, d.y, st);
        const Fingerprint f(r);
        const auto row = ::testing::Message() << "mode " << static_cast<int>(want.mode) << ", S/N "
                                              << want.snFactor << ", " << want.accuracyPpm << " ppm";
        EXPECT_EQ(r.labels.size(), want.labels) << row;
        EXPECT_EQ(r.masses.size(), want.masses) << row;
        EXPECT_EQ(f.hash, want.hash) << row;
        // The run that works out each threshold in its turn agrees.
        EXPECT_EQ(Fingerprint(DeconvolveDisplayedInTurn(d.x, d.y, st)).hash, f.hash) << row;
    }
}

TEST(DeconvolutionResults, ARunStartedWhileTheWorkersAreBusyGivesTheSameResult) {
    // Started from inside a pass, the run has no workers to share its thresholds and charges
    // with: its taking task scores every charge itself, and waits for no one.
    const Display d = RecordedDisplay();
    for (DeconvolutionMode mode : {DeconvolutionMode::Mixed, DeconvolutionMode::PoorlyResolved}) {
        DeconvolutionSettings st;
        st.mode = mode;
        st.maxMassKDa = 12;
        const std::uint64_t inTurn = Fingerprint(DeconvolveDisplayedInTurn(d.x, d.y, st)).hash;
        std::uint64_t busy = 0;
        passes::runOnWorkers(2, [&](int task) {
            if (task == 0)
                busy = Fingerprint(DeconvolveDisplayed(d.x, d.y, st)).hash;
        });
        EXPECT_EQ(busy, inTurn) << static_cast<int>(mode);
    }
}

TEST(DeconvolutionResults, ChargeChoiceInAnyOrderIsTheChoiceInTurn) {
    // Scores of charges 1..n with ties, scores at and below the starting best of -100, and
    // scores that are not numbers: offered in any order, one by one or as the choices of
    // chunks, the choice is the first charge of the largest score taken in turn.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> cases = {
        {1, 3, 3, 2}, {-100, -100, -200}, {nan, 2, nan, 2},     {-5, -1, -1},    {0, 0, 0},
        {nan, nan},   {-100, -50, -50},   {4, 1, 4, 4, nan, 4}, {-101, -100, 0}, {0.5},
    };
    std::mt19937 rng(41);
    for (const auto& scores : cases) {
        double best = -100;
        int winner = 0;
        for (std::size_t k = 0; k < scores.size(); ++k)
            if (scores[k] > best) {
                best = scores[k];
                winner = static_cast<int>(k) + 1;
            }
        const int inTurn = best > 0 ? winner : 0;
        std::vector<int> order(scores.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = static_cast<int>(k) + 1;
        for (int shuffle = 0; shuffle < 20; ++shuffle) {
            std::shuffle(order.begin(), order.end(), rng);
            ChargeChoice one, merged;
            ChargeChoice chunk;
            for (std::size_t k = 0; k < order.size(); ++k) {
                one.offer(order[k], scores[order[k] - 1]);
                chunk.offer(order[k], scores[order[k] - 1]);
                if (k % 2 == 1 || k + 1 == order.size()) {
                    merged.offer(chunk);
                    chunk = {};
                }
            }
            EXPECT_EQ(one.charge(), inTurn) << shuffle;
            EXPECT_EQ(merged.charge(), inTurn) << shuffle;
        }
    }
}

} // namespace
