// The per-element isotopologue lists leave out compositions that cannot reach the cut-off
// without computing them; the lists must be the very ones a full enumeration keeps, bit for
// bit and in the same order.
#include "analysis/formula/isotopologues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Every composition in enumeration order, each computed exactly and kept above the cut-off.
void FullEnumeration(IsotopeElementRecord& record, double cutoff) {
    // Cleared so that a record reused across calls is rebuilt and not appended to.
    record.result_list.clear();
    const int n = record.atoms;
    // Slot j holds isotope j's abundance; counts passed to AbundanceCalc carry the atom total at
    // index 0 and isotope j's count at index j + 1, hence isotopes + 1 entries.
    double abundances[5] = {};
    for (int j = 0; j < record.isotopes; ++j) {
        abundances[j] = record.isotope_list[static_cast<std::size_t>(j)].abundance;
    }
    auto keep = [&](const int* counts) {
        const double p = AbundanceCalc(record.isotopes + 1, counts, abundances, cutoff);
        // Strictly above: a probability equal to the cut-off is dropped, and so is any result when
        // the cut-off or the probability is NaN, because the comparison is then false.
        if (!(p > cutoff)) {
            return;
        }
        IsotopologueNode node;
        node.probability = p;
        for (int j = 0; j < record.isotopes; ++j) {
            const IsotopeNode& iso = record.isotope_list[static_cast<std::size_t>(j)];
            node.atoms[static_cast<std::size_t>(j)] = counts[j + 1];
            // The offset and mass of a composition are sums over isotopes of count times that
            // isotope's value, accumulated in isotope order so the rounding follows a fixed order.
            node.offset += counts[j + 1] * iso.offset;
            node.mass += counts[j + 1] * iso.mass;
        }
        record.result_list.push_back(node);
    };
    // Enumeration order: with two isotopes, the first isotope's count runs from n down to 0, e.g.
    // n = 2 gives (2,0), (1,1), (0,2); with four, a runs down while b and c run up and the fourth
    // takes the rest. Any other isotope count leaves the list empty.
    if (record.isotopes == 2) {
        for (int a = n; a >= 0; --a) {
            const int counts[5] = {n, a, n - a, 0, 0};
            keep(counts);
        }
    } else if (record.isotopes == 4) {
        for (int a = n; a >= 0; --a) {
            for (int b = 0; b <= n - a; ++b) {
                for (int c = 0; c <= n - a - b; ++c) {
                    const int counts[5] = {n, a, b, c, n - a - b - c};
                    keep(counts);
                }
            }
        }
    }
    // kept and highest_offset are derived from the list afterwards; an empty list leaves
    // highest_offset at 0.
    record.kept = static_cast<int>(record.result_list.size());
    record.highest_offset = 0;
    for (const IsotopologueNode& node : record.result_list) {
        record.highest_offset = std::max(record.highest_offset, node.offset);
    }
}

// Compares object bytes, which is stricter than ==: 0.0 and -0.0 differ, and two identical NaNs
// match.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Builds the same three records twice, prunes one with CalculateIsotope and enumerates the other
// in full, then compares them entry by entry in order.
void ExpectSameAsFull(int carbon, int hydrogen, int sulfur, double cutoff) {
    IsotopeArray fast, full;
    BuildIsotopes(3, carbon, hydrogen, sulfur, fast);
    BuildIsotopes(3, carbon, hydrogen, sulfur, full);
    CalculateIsotope(fast, 3, cutoff);
    for (IsotopeElementRecord& r : full) {
        FullEnumeration(r, cutoff);
    }
    ASSERT_EQ(fast.size(), full.size());
    for (std::size_t e = 0; e < fast.size(); ++e) {
        const IsotopeElementRecord &f = fast[e], &o = full[e];
        SCOPED_TRACE(o.name + " x" + std::to_string(o.atoms) + " cutoff " + std::to_string(cutoff));
        // ASSERT rather than EXPECT on kept and the sizes, so a mismatch stops before the loop
        // indexes past the shorter list.
        ASSERT_EQ(f.kept, o.kept);
        EXPECT_EQ(f.highest_offset, o.highest_offset);
        ASSERT_EQ(f.result_list.size(), o.result_list.size());
        for (std::size_t i = 0; i < f.result_list.size(); ++i) {
            const IsotopologueNode &a = f.result_list[i], &b = o.result_list[i];
            EXPECT_TRUE(SameBits(a.probability, b.probability))
                << i << ": " << a.probability << " vs " << b.probability;
            EXPECT_TRUE(SameBits(a.mass, b.mass)) << i;
            EXPECT_EQ(a.offset, b.offset) << i;
            EXPECT_EQ(a.atoms, b.atoms) << i;
        }
    }
}

} // namespace

TEST(IsotopologuePruning, SameListsAsTheFullEnumeration) {
    struct Case {
        int c, h, s;
        double cutoff;
    };
    // The cases cover single atoms, elements with zero atoms, thousands of atoms, cut-offs down to
    // 1e-300, and cut-offs of 0.5 and 2.0. Because kept probabilities must be strictly above the
    // cut-off, the cut-off of 2.0 leaves every list empty.
    const Case cases[] = {
        {1, 1, 1, 1e-12},    {1, 1, 1, 0.5},     {2, 4, 1, 0.011},       {12, 22, 0, 1e-3},
        {30, 50, 2, 1e-4},   {60, 100, 3, 1e-6}, {100, 200, 5, 1e-9},    {100, 0, 0, 0.1},
        {500, 900, 8, 1e-5}, {2000, 0, 0, 1e-6}, {1200, 2500, 0, 1e-30}, {0, 0, 20, 1e-8},
        {40, 0, 0, 0.3},     {40, 0, 0, 2.0},    {7, 0, 0, 1e-300},
    };
    for (const Case& c : cases) {
        ExpectSameAsFull(c.c, c.h, c.s, c.cutoff);
    }
    // The cut-offs the formula assignment uses (three noise widths over a signal-to-noise ratio)
    // over a spread of compositions, including ones that land a probability right at the cut-off.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> carbon(1, 120), hydrogen(0, 240), sulfur(0, 6);
    std::uniform_real_distribution<double> sn(3.5, 5000);
    for (int i = 0; i < 150; ++i) {
        // Cut-offs of 3/sn range from 3/5000 = 0.0006 up to 3/3.5, about 0.857.
        ExpectSameAsFull(carbon(rng), hydrogen(rng), sulfur(rng), 3.0 / sn(rng));
    }
    // A 50-carbon list kept at 1e-9 provides real probabilities to use as exact cut-offs.
    IsotopeArray one;
    BuildIsotopes(1, 50, 0, 0, one);
    CalculateIsotope(one, 1, 1e-9);
    for (const IsotopologueNode& node : one[0].result_list) { // each probability exactly as a cut-off
        ExpectSameAsFull(50, 0, 0, node.probability);
        // At exactly its own probability a composition is dropped; one double below, it is kept,
        // so both sides of the strict edge are checked.
        ExpectSameAsFull(50, 0, 0, std::nextafter(node.probability, 0.0));
    }
}

TEST(IsotopologuePruning, NonPositiveCutoffKeepsEveryComposition) {
    // At zero and negative cut-offs the pruned lists must still equal full enumeration filtered by
    // the same strict comparison.
    ExpectSameAsFull(10, 3, 2, 0.0);
    ExpectSameAsFull(10, 3, 2, -1.0);
}

// The pattern in one call sums the same combinations in the same order as building them.
TEST(IsotopologuePruning, PatternInOneCallMatchesTheCombinations) {
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> carbon(0, 90), hydrogen(0, 180), sulfur(0, 4), small(0, 6);
    const double cutoffs[] = {0.0, 1e-12, 1e-6, 1e-4, 1e-2, 0.3};
    for (int i = 0; i < 120; ++i) {
        // The cut-offs cycle, so every sixth formula has cut-off 0.0.
        const double cutoff = cutoffs[i % 6];
        // Without a cut-off every composition of every element combines: small formulas only.
        const int c = cutoff > 0 ? carbon(rng) : small(rng), h = cutoff > 0 ? hydrogen(rng) : small(rng),
                  s = cutoff > 0 ? sulfur(rng) : small(rng) / 2;
        const int records = (c > 0) + (h > 0) + (s > 0);
        IsotopeArray array;
        // BuildIsotopes refuses zero records (another test sees -1), so at least one record is
        // built even when every count is zero.
        BuildIsotopes(std::max(records, 1), c, h, s, array);
        CalculateIsotope(array, records, cutoff);
        // The element count is also passed one short and one over, so the two ways must agree even
        // when n differs from the records built.
        for (const int n : {records, records - 1, records + 1}) {
            std::vector<IsotopeCombination> combos;
            int count = 0;
            MergeMultElements(array, n, combos, count);
            std::vector<FinalIsotopePeak> built, direct;
            const int peaks = CalculateResults(combos, count, n, cutoff, built);
            // CalculatePattern must return the same peak count as building combinations and then
            // CalculateResults, and must produce the same peaks, bit for bit and in the same
            // order.
            ASSERT_EQ(CalculatePattern(array, n, cutoff, direct), peaks) << c << " " << h << " " << s;
            ASSERT_EQ(direct.size(), built.size());
            for (std::size_t k = 0; k < built.size(); ++k) {
                EXPECT_EQ(direct[k].offset, built[k].offset);
                EXPECT_EQ(direct[k].combinations, built[k].combinations);
                EXPECT_TRUE(SameBits(direct[k].probability, built[k].probability)) << k;
                EXPECT_TRUE(SameBits(direct[k].mass, built[k].mass)) << k;
                EXPECT_TRUE(SameBits(direct[k].lowest_mass, built[k].lowest_mass)) << k;
                EXPECT_TRUE(SameBits(direct[k].highest_mass, built[k].highest_mass)) << k;
            }
        }
    }
}
