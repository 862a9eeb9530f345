// Charge choices scored by several tasks at once: the choice of scoring the charges in turn,
// choice after choice, with tasks that come late or not at all, failures and stops.
#include "analysis/tools/plotwindow/shared_charge_scores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Helper threads that score pieces of the open choice and sleep on the signal in between, as
// the workers of a deconvolution run do.
class ChargeScoringHelpers {
public:
    ChargeScoringHelpers(SharedChargeScores& shared, passes::WorkSignal& news, int count) : news_(news) {
        news_.open();
        for (int t = 0; t < count; ++t)
            threads_.emplace_back([this, &shared, task = t + 1] {
                for (std::uint32_t seen = news_.seen(); !passes::WorkSignal::closed(seen); seen = news_.seen())
                    if (!shared.help(task))
                        news_.waitPast(seen);
            });
    }
    ~ChargeScoringHelpers() {
        news_.close();
        for (std::thread& t : threads_)
            t.join();
    }

private:
    passes::WorkSignal& news_;
    std::vector<std::thread> threads_;
};

// Scores with ties, runs at and below the starting best of -100 and values that are not
// numbers, by charge and choice.
double LadderTestScore(int choice, int z) {
    if ((z + choice) % 37 == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (choice % 5 == 0)
        return -100.0 - z % 3; // nothing above the starting best: no charge
    return std::floor(8 * std::sin(0.37 * z + choice)) - (choice % 7 == 0 ? 8 : 0);
}

int ChargeInTurn(int choice, int count) {
    ChargeChoice c;
    for (int z = 1; z <= count; ++z)
        c.offer(z, LadderTestScore(choice, z));
    return c.charge();
}

TEST(SharedChargeScores, ChoicesAfterOneAnotherAreTheChoicesInTurn) {
    // Few charges (a piece each), more than the pieces (several a piece) and very many, with
    // helpers that score fast and ones that are descheduled in the middle of a piece.
    const std::atomic<bool> stop{false};
    passes::WorkSignal news;
    SharedChargeScores shared(stop, news, 8);
    for (int helpers : {0, 1, 7}) {
        SCOPED_TRACE(helpers);
        ChargeScoringHelpers h(shared, news, helpers);
        const std::thread::id owner = std::this_thread::get_id();
        for (int choice = 0; choice < 300; ++choice) {
            const int count = choice % 3 == 0 ? 1 + choice % 40 : choice % 3 == 1 ? 257 + 13 * choice : 20000;
            const auto got = shared.choose(count, [choice, owner](int z) {
                if (z % 997 == 0 && choice % 11 == 0 && std::this_thread::get_id() != owner)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return LadderTestScore(choice, z);
            });
            ASSERT_TRUE(got.has_value()) << choice;
            ASSERT_EQ(*got, ChargeInTurn(choice, count)) << "choice " << choice << " of " << count << " charges";
        }
        EXPECT_EQ(shared.choose(0, [](int) { return 1.0; }).value_or(-1), 0) << "no charges: no charge";
    }
}

TEST(SharedChargeScores, AHelperHeldUpInAPieceHoldsUpNoChoice) {
    // The helper is held in the first piece it claims, as a busy machine may hold a thread for
    // a whole timeslice: the choice it claimed the piece in and the next are made without it,
    // and once it is let go, its result, come too late, changes none of the choices after.
    const std::atomic<bool> stop{false};
    passes::WorkSignal news;
    SharedChargeScores shared(stop, news, 2);
    struct Hold {
        std::atomic<bool> holding{false}, letGo{false}, gaveUp{false};
        static bool waitFor(const std::atomic<bool>& flag) {
            for (int ms = 0; ms < 20000 && !flag.load(); ++ms)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return flag.load();
        }
    } hold;
    const std::thread::id owner = std::this_thread::get_id();
    ChargeScoringHelpers h(shared, news, 1);
    constexpr int kCount = 64; // a charge a piece
    const auto held = [owner, hold = &hold](int z) {
        if (std::this_thread::get_id() != owner) {
            if (!hold->holding.exchange(true) && !Hold::waitFor(hold->letGo))
                hold->gaveUp = true;
        } else {
            Hold::waitFor(hold->holding); // the helper has claimed a piece before the taking task goes on
        }
        return LadderTestScore(12, z) + (z == 40 ? 20 : 0);
    };
    EXPECT_EQ(shared.choose(kCount, held).value_or(-1), 40);
    EXPECT_EQ(shared.choose(kCount, [](int z) { return LadderTestScore(13, z); }).value_or(-1),
              ChargeInTurn(13, kCount));
    EXPECT_FALSE(hold.gaveUp.load()) << "a choice waited for the helper held in its piece";
    hold.letGo = true;
    for (int choice = 14; choice < 60; ++choice)
        ASSERT_EQ(shared.choose(kCount, [choice](int z) { return LadderTestScore(choice, z); }).value_or(-1),
                  ChargeInTurn(choice, kCount))
            << choice;
}

TEST(SharedChargeScores, AFailureOnAnyTaskComesOutAndTheNextChoiceIsWhole) {
    const std::atomic<bool> stop{false};
    passes::WorkSignal news;
    SharedChargeScores shared(stop, news, 4);
    ChargeScoringHelpers h(shared, news, 3);
    for (int failing : {1, 150, 4000}) { // the first piece, one in the middle, the last
        SCOPED_TRACE(failing);
        EXPECT_THROW(shared.choose(4000,
                                   [failing](int z) {
                                       if (z == failing)
                                           throw std::runtime_error("score");
                                       return 1.0;
                                   }),
                     std::runtime_error);
        EXPECT_EQ(shared.choose(500, [](int z) { return z == 321 ? 2.0 : 1.0; }).value_or(-1), 321);
    }
}

TEST(SharedChargeScores, AStopEndsTheChoiceWithoutACharge) {
    std::atomic<bool> stop{false};
    passes::WorkSignal news;
    SharedChargeScores shared(stop, news, 4);
    ChargeScoringHelpers h(shared, news, 3);
    // Raised while charges are being scored: the ones not handed out stay unscored.
    std::atomic<int> scored{0};
    EXPECT_FALSE(shared
                     .choose(1 << 20,
                             [scored = &scored, stop = &stop](int z) {
                                 ++*scored;
                                 if (z == 1000)
                                     stop->store(true);
                                 return 1.0;
                             })
                     .has_value());
    EXPECT_LT(scored.load(), 1 << 20);
    // Raised before: nothing of the choice is scored (the helpers may still be finishing
    // pieces of the last one).
    std::atomic<int> scoredAfter{0};
    EXPECT_FALSE(shared.choose(10, [scored = &scoredAfter](int) { return ++*scored, 1.0; }).has_value());
    EXPECT_EQ(scoredAfter.load(), 0);
}

} // namespace
