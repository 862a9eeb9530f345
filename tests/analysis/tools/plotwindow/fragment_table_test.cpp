#include "analysis/tools/sequence/fragment_table.h"
#include "tests/support/largest_allocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

// GPSAKDER, hand-summed from the residue table: b ions, y ions and the molecular ion with the
// free-acid C terminus (18.0102).
const double kB[] = {57.02146, 154.07422, 241.10625, 312.14336, 440.23832, 555.26526, 684.30785};
const double kY[] = {174.11131, 303.15390, 418.18084, 546.27580, 617.31291, 704.34494, 801.39770};
constexpr double kProtein = 858.41916;

// Every peptide of a digest, ascending in mass.
std::vector<DigestPeptide> everyPeptide(const ProteaseDigest& d) {
    return d.near(0, std::numeric_limits<double>::max(), std::numeric_limits<std::size_t>::max());
}

FragmentTable build(const std::string& seq, SequenceSettings s = {}) {
    std::string error;
    auto t = BuildFragmentTable(seq, s, error);
    EXPECT_TRUE(t) << error;
    return t ? *t : FragmentTable{};
}

TEST(FragmentTable, LaddersOfAKnownPeptide) {
    const FragmentTable t = build("GPSAKDER");
    EXPECT_NEAR(t.proteinMass, kProtein, 1e-5);
    ASSERT_EQ(t.b.size(), 7u);
    for (int k = 0; k < 7; ++k) {
        EXPECT_NEAR(t.b[k], kB[k], 1e-5) << "b" << k + 1;
        EXPECT_NEAR(t.y[k], kY[k], 1e-5) << "y" << k + 1;
        EXPECT_NEAR(t.a[k], kB[k] - (k == 0 ? 26.98709 : 27.99491), 1e-5) << "a" << k + 1;
        EXPECT_NEAR(t.z[k], k == 6 ? 0 : kY[k] - 16.01872, 1e-5) << "z" << k + 1;
    }
    // The proline at position 1: no c1 (it would end just before the proline) and no z7 (it
    // would start with it).
    EXPECT_EQ(t.c[0], 0);
    EXPECT_NEAR(t.c[1], kB[1] + 17.02655, 1e-5);
    EXPECT_EQ(t.z[6], 0);
}

TEST(FragmentTable, TerminalGroups) {
    SequenceSettings s;
    s.nTerminal = NTerminalGroup::Acetyl;
    s.cTerminal = CTerminalGroup::Amide;
    const FragmentTable t = build("GPSAKDER", s);
    EXPECT_NEAR(t.b[0], 99.03203, 1e-5);
    EXPECT_NEAR(t.a[0], 72.04494, 1e-5);
    EXPECT_NEAR(t.proteinMass, kProtein - 18.0102 + 16.01872 + 42.01057, 1e-5);
    s.nTerminal = NTerminalGroup::Formyl;
    EXPECT_NEAR(build("GPSAKDER", s).b[0], 57.02146 + 27.99492, 1e-5);
}

TEST(FragmentTable, TrypticAndOtherDigests) {
    struct Case {
        int protease;
        std::vector<std::tuple<double, int, int>> peptides; // ascending mass
    };
    const Case cases[] = {
        // GPSAK | DER: the two peptides and the missed cleavage, each + 18.010565 of water.
        {FRAG_TRYPSIN, {{418.181200, 5, 7}, {458.248880, 0, 4}, {858.419520, 0, 7}}},
        // AspN cuts before D: the same two peptides.
        {FRAG_ASPN, {{418.181200, 5, 7}, {458.248880, 0, 4}, {858.419520, 0, 7}}},
        // GluC cuts after E: GPSAKDE | R.
        {FRAG_GLUC, {{174.111670, 7, 7}, {702.318410, 0, 6}, {858.419520, 0, 7}}},
    };
    for (const Case& c : cases) {
        const auto d = everyPeptide(DigestSequence("GPSAKDER", c.protease));
        ASSERT_EQ(d.size(), c.peptides.size()) << c.protease;
        for (std::size_t k = 0; k < d.size(); ++k) {
            EXPECT_NEAR(d[k].mass, std::get<0>(c.peptides[k]), 1e-5) << c.protease << " #" << k;
            EXPECT_EQ(d[k].first, std::get<1>(c.peptides[k]));
            EXPECT_EQ(d[k].last, std::get<2>(c.peptides[k]));
        }
    }
    // Every residue cut for pepsin: L(L+1)/2 runs.
    EXPECT_EQ(DigestSequence("GPSAKDER", FRAG_PEPSIN).peptideCount(), 36);
    EXPECT_EQ(everyPeptide(DigestSequence("GPSAKDER", FRAG_PEPSIN)).size(), 36u);
}

TEST(FragmentTable, DigestRunsNearAMassAreTheOnesAFullListHolds) {
    // Every run of products listed and sorted by mass (equal masses in the order of their first,
    // then last product), against the runs found near a mass: the same peptides in the same
    // order, for tolerances that take none, a few or many of them, and with a limit.
    std::mt19937 rng(9);
    const std::string letters = "ACDEFGHIKLMNPQRSTVWYq";
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string seq;
    for (int k = 0; k < 60; ++k)
        seq += letters[pick(rng)];
    seq += "GGGG"; // equal masses from different runs
    for (int protease : {FRAG_TRYPSIN, FRAG_PEPSIN, FRAG_ASPN}) {
        const ProteaseDigest d = DigestSequence(seq, protease);
        std::vector<std::tuple<double, int, int>> all;
        for (int k = 0; k < d.products(); ++k) {
            double sum = 0;
            for (int l = k; l < d.products(); ++l) {
                for (int j = d.first[l]; j <= d.last[l]; ++j)
                    sum += *ResidueMass(seq[j]);
                all.emplace_back(d.peptideMass(k, l), k, l);
                ASSERT_NEAR(d.peptideMass(k, l), sum + 2 * 1.007825 + 15.99491, 1e-9);
            }
        }
        ASSERT_EQ(static_cast<long long>(all.size()), d.peptideCount());
        std::sort(all.begin(), all.end());
        std::uniform_real_distribution<double> at(0, std::get<0>(all.back()) + 100);
        for (int trial = 0; trial < 60; ++trial) {
            const double M = trial % 3 == 0 ? std::get<0>(all[trial % all.size()]) : at(rng);
            const double t = trial % 2 ? 0.01 : 300;
            const std::size_t limit = trial % 4 == 0 ? 5 : 1000;
            std::vector<DigestPeptide> expected;
            for (const auto& [mass, k, l] : all)
                if (std::fabs(mass - M) < t && expected.size() < limit)
                    expected.push_back({mass, d.first[k], d.last[l]});
            const auto found = d.near(M, t, limit);
            ASSERT_EQ(found.size(), expected.size()) << protease << " " << M << " " << t;
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].mass, expected[i].mass);
                EXPECT_EQ(found[i].first, expected[i].first);
                EXPECT_EQ(found[i].last, expected[i].last);
            }
        }
    }
}

TEST(FragmentTable, LongSequenceDigestStaysSmall) {
    // 4000 residues: a pepsin digest has 8,002,000 peptides, which are found, not listed.
    const std::string unit = "ACDEFGHIKLMNPQRSTVWY";
    std::string seq;
    while (seq.size() < 4000)
        seq += unit;
    SequenceSettings s;
    s.type = FRAG_PEPSIN;
    s.ppm = false;
    s.tolerance = 0.005;
    std::optional<FragmentTable> t;
    std::string error;
    {
        testsupport::LargestAllocation largest;
        t = BuildFragmentTable(seq, s, error);
        if (testsupport::LargestAllocation::available()) {
            EXPECT_LT(largest.bytes(), 1u << 20);
        }
    }
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->digest.peptideCount(), 8002000);
    // Every window of 20 residues holds each letter once: 3981 runs of one mass, of which the
    // match list takes 40.
    const double unitMass = t->digest.peptideMass(0, 19);
    const auto m = MatchFragments(*t, s, unitMass);
    ASSERT_EQ(m.size(), 40u);
    for (const FragmentMatch& f : m) {
        EXPECT_EQ(f.type, MATCH_DIGEST);
        EXPECT_EQ(f.m - f.n, 19);
    }
}

TEST(FragmentTable, UnknownLetterIsRefusedWithItsPosition) {
    std::string error;
    EXPECT_FALSE(BuildFragmentTable("GPSAKBER", {}, error));
    EXPECT_NE(error.find("\"B\""), std::string::npos) << error;
    EXPECT_NE(error.find("position 6"), std::string::npos) << error;
    EXPECT_FALSE(BuildFragmentTable("GPSAK\nER", {}, error));
    EXPECT_NE(error.find("position 6"), std::string::npos) << error;
}

TEST(FragmentMatching, CadMatchesWithLossesAndTolerance) {
    SequenceSettings s; // CAD, 10 ppm
    const FragmentTable t = build("GPSAKDER", s);
    // y4 as a 1+ ion.
    const double M = ClusterNeutralMass(kY[3] + 1.00727, 1);
    auto m = MatchFragments(t, s, M);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].type, MATCH_Y);
    EXPECT_EQ(m[0].n, 4);
    EXPECT_EQ(MatchText(m[0], false).assignment, "Assignment: y4");
    // b5 - H2O.
    m = MatchFragments(t, s, kB[4] - 18.0106);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].waterLoss);
    EXPECT_EQ(MatchText(m[0], false).assignment, "Assignment: b5 - H2O");
    // 10 ppm of 858.4 Da is 0.0086 Da: 0.008 off matches, 0.009 off does not.
    EXPECT_EQ(MatchFragments(t, s, kProtein + 0.008).size(), 1u);
    EXPECT_TRUE(MatchFragments(t, s, kProtein + 0.009).empty());
    const auto mol = MatchFragments(t, s, kProtein + 0.008);
    EXPECT_EQ(MatchText(mol[0], false).assignment, "Assignment: Mol. Ion ");
    EXPECT_EQ(MatchText(mol[0], false).error, "Mass error: 9.3195 ppm");
}

TEST(FragmentMatching, DigestAndEcdAndProline) {
    SequenceSettings s;
    s.type = FRAG_TRYPSIN;
    s.ppm = false;
    s.tolerance = 0.01;
    const FragmentTable t = build("GPSAKDER", s);
    const auto m = MatchFragments(t, s, 458.2489);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].type, MATCH_DIGEST);
    EXPECT_EQ(MatchText(m[0], false).assignment, "Assignment: G 1 - K 5");
    s.type = FRAG_ECD;
    // c1 cannot form before the proline: a mass of 0 + 17.02655 above b1 matches nothing.
    EXPECT_TRUE(MatchFragments(build("GPSAKDER", s), s, kB[0] + 17.02655).empty());
    const auto c2 = MatchFragments(build("GPSAKDER", s), s, kB[1] + 17.02655);
    ASSERT_EQ(c2.size(), 1u);
    EXPECT_EQ(MatchText(c2[0], true).assignment, "Assignment: c2 *");
}

} // namespace
