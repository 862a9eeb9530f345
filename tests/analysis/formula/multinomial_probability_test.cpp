// The shortened evaluation must give AbundanceCalc's own double, bit for bit, for every
// composition: the isotopologue lists are compared bit for bit with stored and computed ones.
#include "analysis/formula/multinomial_probability.h"

#include "analysis/formula/isotopologues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Compares the stored bits, so 0.0 and -0.0 differ and a NaN matches itself, which operator==
// would not give.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Counts {N, n1 ... nk}; compares and returns whether they agree (reporting the first failure).
bool Agrees(int isotopes, const int* counts, const double* abundances) {
    // AbundanceCalc takes the length of the counts array, which includes the total N in front of
    // the isotope counts.
    const double expected = AbundanceCalc(isotopes + 1, counts, abundances, 0.0);
    const double got = MultinomialProbability(isotopes, counts, abundances);
    if (SameBits(expected, got)) {
        return true;
    }
    // The counts are turned into text only on a mismatch, since most calls return above.
    std::string c;
    for (int j = 0; j <= isotopes; ++j) {
        c += std::to_string(counts[j]) + " ";
    }
    ADD_FAILURE() << "counts " << c << "abundance[0] " << abundances[0] << ": " << got << " vs " << expected;
    return false;
}

} // namespace

TEST(MultinomialProbability, EveryBinomialAsAbundanceCalc) {
    // Carbon and hydrogen, an even split, a heavy isotope that dominates, a zero abundance.
    const double pairs[][2] = {
        {0.9890000000000001, 0.011000000000000001}, {0.99985, 0.00015}, {0.5, 0.5}, {0.01, 0.99}, {1.0, 0.0}};
    for (const auto& p : pairs) {
        // Every n up to 40, then every seventh value (40, 47, ... 257), keeping the inner loop
        // over every split affordable.
        for (int n = 0; n <= 260; n += n < 40 ? 1 : 7) {
            for (int a = 0; a <= n; ++a) {
                // The first count is the total, so the two isotope counts always add up to n.
                const int counts[3] = {n, a, n - a};
                ASSERT_TRUE(Agrees(2, counts, p));
            }
        }
        for (const int n : {1000, 2000, 4000}) { // products far beyond the scale window
            for (int b = 0; b <= 60; ++b) {
                // Only the first 61 splits from either end, where one isotope has almost all
                // atoms.
                const int counts[3] = {n, n - b, b};
                ASSERT_TRUE(Agrees(2, counts, p));
                const int swapped[3] = {n, b, n - b};
                ASSERT_TRUE(Agrees(2, swapped, p));
            }
        }
    }
}

TEST(MultinomialProbability, EveryQuadrinomialAsAbundanceCalc) {
    const double sulfur[4] = {0.95, 0.0076, 0.042199999999999994, 0.0002};
    const double even[4] = {0.25, 0.25, 0.25, 0.25};
    const double light[4] = {0.001, 0.3, 0.0, 0.699}; // the first isotope rare, one absent
    for (const double* p : {sulfur, even, light}) {
        // Every composition with up to 22 atoms: for each n there are C(n+3,3) of them, 14,950 in
        // all per abundance set.
        for (int n = 0; n <= 22; ++n) {
            for (int a = 0; a <= n; ++a) {
                for (int b = 0; b <= n - a; ++b) {
                    for (int c = 0; c <= n - a - b; ++c) {
                        const int counts[5] = {n, a, b, c, n - a - b - c};
                        ASSERT_TRUE(Agrees(4, counts, p));
                    }
                }
            }
        }
    }
    // A fixed seed keeps the random compositions the same from run to run.
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> small(0, 12), large(0, 900);
    for (int i = 0; i < 3000; ++i) {
        // The first isotope gets up to 900 atoms, and on every third i the last one as well.
        int counts[5] = {0, large(rng), small(rng), small(rng), i % 3 == 0 ? large(rng) : small(rng)};
        if (i % 2 == 0) {
            // i is even here, so 1 + i % 4 is 1 or 3: for i = 2 the large count moves to the third
            // isotope, for i = 0 or 4 the swap leaves it in place.
            std::swap(counts[1], counts[1 + i % 4]);
        }
        // The total is set last so it matches whatever the swap produced.
        counts[0] = counts[1] + counts[2] + counts[3] + counts[4];
        ASSERT_TRUE(Agrees(4, counts, sulfur));
        ASSERT_TRUE(Agrees(4, counts, even));
    }
}

// Many at once (side by side in groups): rows of every length, in an order that mixes short and
// long runs of one power within a group.
TEST(MultinomialProbability, ManyAtOnceAsOneByOne) {
    const double carbon[2] = {0.9890000000000001, 0.011000000000000001};
    const double sulfur[4] = {0.95, 0.0076, 0.042199999999999994, 0.0002};
    const double odd[2] = {0.7, 1.5}; // outside [0, 1]: taken one by one
    std::mt19937 rng(3);
    // Batches of one, seven, eight, nine and sixty-one compositions.
    for (const std::size_t howMany :
         {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9}, std::size_t{61}}) {
        for (int trial = 0; trial < 20; ++trial) {
            // Compositions sit kCountsStride ints apart; the zero fill leaves the slots a binomial
            // or quadrinomial row doesn't use at 0.
            std::vector<int> rows(howMany * kCountsStride, 0), quad(howMany * kCountsStride, 0);
            // Even trials keep totals up to 120 atoms, odd ones go up to 3000.
            std::uniform_int_distribution<int> atoms(0, trial % 2 == 0 ? 120 : 3000), few(0, 9);
            for (std::size_t i = 0; i < howMany; ++i) {
                int* r = &rows[i * kCountsStride];
                r[0] = atoms(rng);
                // Every third row may have up to 63 heavy atoms, the others at most 9, capped by
                // the total so the light count stays non-negative.
                r[2] = std::min(r[0], few(rng) * (i % 3 == 0 ? 7 : 1));
                r[1] = r[0] - r[2];
                int* q = &quad[i * kCountsStride];
                q[1] = atoms(rng) % 200;
                q[2] = few(rng);
                q[3] = few(rng);
                // The fourth isotope gets at most 3 atoms.
                q[4] = few(rng) / 3;
                q[0] = q[1] + q[2] + q[3] + q[4];
            }
            for (const double* p : {carbon, odd}) {
                std::vector<double> out(howMany);
                MultinomialProbabilities(2, rows.data(), howMany, p, out.data());
                for (std::size_t i = 0; i < howMany; ++i) {
                    const double expected = AbundanceCalc(3, &rows[i * kCountsStride], p, 0.0);
                    ASSERT_TRUE(SameBits(out[i], expected)) << i << ": " << out[i] << " vs " << expected;
                }
            }
            std::vector<double> out(howMany);
            MultinomialProbabilities(4, quad.data(), howMany, sulfur, out.data());
            for (std::size_t i = 0; i < howMany; ++i) {
                const double expected = AbundanceCalc(5, &quad[i * kCountsStride], sulfur, 0.0);
                ASSERT_TRUE(SameBits(out[i], expected)) << i << ": " << out[i] << " vs " << expected;
            }
        }
    }
}

TEST(MultinomialProbability, OneAndThreeIsotopes) {
    const double one[1] = {1.0};
    const double three[3] = {0.9, 0.07, 0.03};
    for (int n = 0; n <= 50; ++n) {
        // With a single isotope every atom is of that isotope.
        const int counts[2] = {n, n};
        ASSERT_TRUE(Agrees(1, counts, one));
        for (int a = 0; a <= n; ++a) {
            for (int b = 0; b <= n - a; ++b) {
                const int c3[4] = {n, a, b, n - a - b};
                ASSERT_TRUE(Agrees(3, c3, three));
            }
        }
    }
}
