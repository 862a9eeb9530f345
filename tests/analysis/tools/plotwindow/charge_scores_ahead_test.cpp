// Charge scores worked out before points were marked: used only where what they read still
// reads the same, so that the choice is the one of scoring in turn.
#include "analysis/tools/plotwindow/charge_scores_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

// Four charge states of a 10 kDa ion on a falling axis with a noisy floor: 9+, 10+, 11+ and 12+
// at 1000 counts over a floor of 1 to 3.
struct AheadStates {
    static constexpr double kMass = 10000;
    std::vector<double> x;
    std::vector<float> y;
    AheadStates() {
        const int n = 60000;
        for (int i = 0; i < n; ++i) {
            x.push_back(1500.0 - 1000.0 * i / n);
            y.push_back(static_cast<float>(2 + std::sin(i * 12.9898) * std::cos(i * 78.233)));
        }
        for (int z = 9; z <= 12; ++z) {
            const int top = TopOf(z);
            for (int k = -4; k <= 4; ++k)
                y[top + k] += static_cast<float>(1000 * std::exp(-0.25 * k * k));
        }
    }
    int TopOf(int z) const {
        const double mz = kMass / z + kChargeProtonMass;
        int best = 0;
        for (int i = 1; i < static_cast<int>(x.size()); ++i)
            if (std::fabs(x[i] - mz) < std::fabs(x[best] - mz))
                best = i;
        return best;
    }
};

double AheadLadderScore(const ChargeScan& s, int p, int z, double T, ScoreReads* reads) {
    return score_high_charge(s, p, z, T, reads);
}

} // namespace

TEST(ChargeScoresAhead, AScoreThatReadAPointMarkedSinceIsScoredAgain) {
    const AheadStates states;
    const double T = 10, maxMassKDa = 50;
    const int p = states.TopOf(10);
    // The same point scored in turn on the display as it is now and after the other states have
    // been given to a cluster: the marks change the choice.
    ChargeScan fresh(states.x, states.y);
    fresh.prepareHeights();
    const int count = HighChargeCount(fresh, p, T, maxMassKDa);
    const int before = determine_high_charge(fresh, p, T, maxMassKDa);
    auto markStates = [&](ChargeScan& s) {
        for (int z : {9, 11, 12})
            for (int k = -6; k <= 6; ++k)
                s.mark(states.TopOf(z) + k, static_cast<int16_t>(z));
    };
    ChargeScan marked(states.x, states.y);
    marked.prepareHeights();
    markStates(marked);
    const int after = determine_high_charge(marked, p, T, maxMassKDa);
    ASSERT_EQ(before, 10);
    ASSERT_NE(after, before);

    // Scored ahead before the marks, chosen after them: as in turn after them. The ladder of
    // 10+ read the states marked since and is scored again; a ladder that never came near
    // them keeps its score.
    for (const bool markMeanwhile : {false, true}) {
        SCOPED_TRACE(markMeanwhile ? "marked meanwhile" : "nothing marked meanwhile");
        ChargeScan scan(states.x, states.y);
        ASSERT_TRUE(scan.prepareHeights());
        ChargeScoresAhead ahead;
        ahead.reset();
        ahead.open(p, T, count, AheadLadderScore);
        std::atomic<std::uint32_t> takes{0};
        while (ahead.help(scan, takes)) {
        }
        if (markMeanwhile)
            markStates(scan);
        takes.store(1);
        EXPECT_EQ(ahead.kept(scan, 10, 1).has_value(), !markMeanwhile);
        EXPECT_TRUE(ahead.kept(scan, 1, 1).has_value()); // its rungs all lie above 1500 m/z
        const std::atomic<bool> stop{false};
        EXPECT_EQ(ahead.choose(scan, takes, stop), markMeanwhile ? after : before);
        const std::atomic<bool> stopped{true};
        EXPECT_EQ(ahead.choose(scan, takes, stopped), std::nullopt);
    }
}

TEST(ChargeScoresAhead, WhatAScoreReadIsToldChangedOnlyWhereItReadsOtherwise) {
    const AheadStates states;
    const double T = 10;
    const int p = states.TopOf(10), below = states.TopOf(11);
    struct Case {
        const char* what;
        int marked; // offset from the 11+ top of the point marked
        bool changed;
    };
    // The ladder reads the tallest free height within the accuracy around its rung on the 11+
    // state: marking a low point beside the top forgets the kept height but gives the same one;
    // marking the top gives another. The isotope steps of 1+ from 10+ read marks themselves.
    for (const Case& c : {Case{"a low point beside the top", 5, false}, Case{"the top", 0, true}}) {
        SCOPED_TRACE(c.what);
        ChargeScan scan(states.x, states.y);
        ASSERT_TRUE(scan.prepareHeights());
        ScoreReads reads;
        score_high_charge(scan, p, 10, T, &reads);
        scan.mark(below + c.marked, 11);
        EXPECT_EQ(!scan.readsUnchanged(reads, T), c.changed);
    }
    ChargeScan scan(states.x, states.y);
    ScoreReads reads;
    score_low_charge(scan, p, 1, T, 0, &reads);
    ASSERT_FALSE(reads.empty());
    EXPECT_TRUE(scan.readsUnchanged(reads, T));
    scan.mark(reads.front().point + 1, 1);
    EXPECT_FALSE(scan.readsUnchanged(reads, T));
}
