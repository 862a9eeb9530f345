/*
 * Covers what follows a Kendrick calculation: spreading a seed formula along its CH2 series, the
 * batch and single formula searches, ranking of series, error and coverage statistics, the search
 * for a peak near a mass, and sorting of candidate lists. Most tests build exact CH2 ladders with
 * Ladder, run KendrickCalculate through Workspace, and read the results back from whichever array
 * the ladder landed in. Some tests call assign_single_hit more than once on one workspace, so the
 * second call sees what the first wrote.
 */
#include "analysis/formula/batch_search.h"
#include "analysis/formula/formula_workspace.h"
#include "analysis/formula/kendrick_step.h"
#include "analysis/formula/series_ranking.h"
#include "analysis/formula/series_spreading.h"
#include "analysis/formula/single_search.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kH = 1.007825032, kE = 0.00054858;

// [CcHh + H]+ ladder of `n` members from c0.
std::vector<KendrickPeakInput> Ladder(int c0, int h0, int n, double height, double sn = 200) {
    std::vector<KendrickPeakInput> out;
    for (int k = 0; k < n; ++k) {
        const double mz = (c0 + k) * 12.0 + (h0 + 2 * k) * kH - kE;
        out.push_back({mz, 0, height * (1.0 - 0.05 * k), sn, mz / 500000});
    }
    return out;
}

// A failed status is recorded, but the workspace is still returned so the test goes on.
FormulaWorkspace Workspace(const std::vector<KendrickPeakInput>& peaks) {
    FormulaWorkspace ws;
    KendrickParameters p;
    p.spectrumMax = 1000;
    EXPECT_EQ(KendrickCalculate(peaks, p, ws.arrays).status, 0);
    return ws;
}

// Only carbon and hydrogen are set; the other fields keep their defaults.
FormulaCandidate Formula(int c, int h) {
    FormulaCandidate f;
    f.C().best = c;
    f.H().best = h;
    f.dbe = 4.5;
    f.user[0].symbol = "13C";
    f.user[1].symbol = "34S";
    return f;
}

// A single ladder lands wholly in one array, so the non-empty one holds it.
std::vector<KendrickPeak>& ArrayOf(FormulaWorkspace& ws) { return ws.arrays.odd.empty() ? ws.arrays.even : ws.arrays.odd; }

} // namespace

TEST(SeriesSpreading, MembersShiftByWholeCh2Units) {
    FormulaWorkspace ws = Workspace(Ladder(20, 31, 6, 500));
    std::vector<KendrickPeak>& a = ArrayOf(ws);
    ASSERT_EQ(a.size(), 6u);
    const bool odd = !ws.arrays.odd.empty();
    SpreadContext context;
    // The seed is member 3, whose true composition is C23H37 (20 + 3, 31 + 6).
    ASSERT_EQ(assign_single_hit(ws.arrays, 3, Formula(23, 37), odd, 100.0, 1, 1.0, true, 1, context), 0);
    EXPECT_EQ((*a[0].counts)[kCarbon], 20); // 3 CH2 below the seed: C - 3, H - 6
    EXPECT_EQ((*a[0].counts)[kHydrogen], 31);
    EXPECT_EQ((*a[5].counts)[kCarbon], 25); // 2 CH2 above: C + 2, H + 4
    EXPECT_EQ((*a[5].counts)[kHydrogen], 41);
    EXPECT_EQ(a[0].formula, ",C,20,H,31,,,,,,,,,,,,,,,,,,,,,");
    EXPECT_EQ(a[0].class_text, ",HC");
    EXPECT_EQ(a[0].hits, 1);
    EXPECT_DOUBLE_EQ(a[0].score, 100.0);
    EXPECT_DOUBLE_EQ(a[0].dbe, 4.5);
    EXPECT_NEAR(a[0].theor_mz, 20 * 12.0 + 31 * kH - kE, 1e-9);
    // Ladder and checks use the same atomic masses, so the error is close to 0.
    EXPECT_NEAR(a[0].ppm_error, 0.0, 1e-6);
}

TEST(SeriesSpreading, NoHitAndImpossibleFormulas) {
    FormulaWorkspace ws = Workspace(Ladder(20, 31, 4, 500));
    std::vector<KendrickPeak>& a = ArrayOf(ws);
    const bool odd = !ws.arrays.odd.empty();
    SpreadContext context;
    // A formula with a negative count of its own is refused whole.
    EXPECT_EQ(assign_single_hit(ws.arrays, 3, Formula(-1, 4), odd, 100.0, 1, 1.0, true, 1, context), -1);
    for (const KendrickPeak& p : a) {
        EXPECT_EQ(p.hits, 0);
        EXPECT_FALSE(p.counts);
    }
    // C1H4 at the top member: the member one CH2 below is C0H2, the two below that would go
    // negative and stay unassigned; the others are assigned.
    EXPECT_EQ(assign_single_hit(ws.arrays, 3, Formula(1, 4), odd, 100.0, 1, 1.0, true, 1, context), 0);
    EXPECT_FALSE(a[0].counts);
    EXPECT_FALSE(a[1].counts);
    EXPECT_EQ(a[0].hits, 0);
    EXPECT_EQ((*a[2].counts)[kCarbon], 0);
    EXPECT_EQ((*a[2].counts)[kHydrogen], 2);
    EXPECT_EQ((*a[3].counts)[kCarbon], 1);
    EXPECT_EQ(a[3].hits, 1);
    // A fresh workspace clears what the previous spread wrote.
    ws = Workspace(Ladder(20, 31, 4, 500));
    // An empty candidate with score 0 and 0 hits writes "No Hit" on every member of the seed's
    // series.
    ASSERT_EQ(assign_single_hit(ws.arrays, 1, FormulaCandidate{}, odd, 0.0, 0, 1.0, true, 0, context), 0);
    for (const KendrickPeak& p : a) {
        EXPECT_EQ(p.formula, "No Hit");
        EXPECT_EQ(p.class_text, ",");
        EXPECT_EQ(p.counts, ElementCounts{});
        EXPECT_DOUBLE_EQ(p.theor_mz, -1); // left as it was
    }
}

TEST(SeriesSpreading, BatchSearchAssignsTheMembersThatCanCarryTheSeedsFormula) {
    // Ten CH2-spaced members whose top member is C24H17S+: the bottom member would be C15H-1S.
    constexpr double kS = 31.97207100;
    std::vector<KendrickPeakInput> peaks;
    for (int k = 0; k < 10; ++k) {
        // Member k has 15 + k carbons and 2k - 1 hydrogens plus one sulfur, so member 9 is
        // C24H17S.
        const double mz = (15 + k) * 12.0 + (-1 + 2 * k) * kH + kS - kE;
        peaks.push_back({mz, 0, 500.0 * (1.0 - 0.05 * k), 200, mz / 500000});
    }
    FormulaWorkspace ws = Workspace(peaks);
    std::vector<KendrickPeak>& a = ArrayOf(ws);
    ASSERT_EQ(a.size(), 10u);
    const bool odd = !ws.arrays.odd.empty();
    FormulaSettings s;
    s.c.max = 100;
    s.h.max = 200;
    s.n.max = 0;
    s.o.max = 0;
    s.s.max = 1;
    s.p.max = 0;
    // The search is seeded at the top member, 9.
    ASSERT_GT(find_masses(ws, s, a[9].mz, 9, 1.0, odd, 0, 0, true, true).result, 0);
    EXPECT_EQ(a[9].formula.find("No Hit"), std::string::npos);
    EXPECT_EQ((*a[9].counts)[kCarbon], 24);
    EXPECT_EQ((*a[9].counts)[kHydrogen], 17);
    EXPECT_EQ((*a[9].counts)[kSulfur], 1);
    EXPECT_EQ((*a[1].counts)[kHydrogen], 1); // C16H1S, the lowest member that can carry it
    EXPECT_FALSE(a[0].counts) << "C15H-1S is never assigned";
    EXPECT_EQ(a[0].hits, 0);
}

TEST(SeriesSpreading, OutOfLimitAndCarbonDiagnostics) {
    std::vector<std::string> console;
    FormulaWorkspace ws = Workspace(Ladder(2, 7, 2, 500));
    const bool odd = !ws.arrays.odd.empty();
    // Lines of text from the spreading are appended to console.
    SpreadContext context{{}, true, &console};
    // One hydrogen too many: about 3000 ppm off, and a carbon count of 1 at the lower member.
    assign_single_hit(ws.arrays, 1, Formula(2, 10), odd, 100.0, 1, 1.0, true, 1, context);
    bool overLimit = false, carbon = false;
    for (const std::string& line : console) {
        // The over-limit message must start a line; the carbon message may appear anywhere in one.
        overLimit = overLimit || line.find("Overlimit error : ") == 0;
        carbon = carbon || line.find("has a carbon count of 1") != std::string::npos;
    }
    EXPECT_TRUE(overLimit);
    EXPECT_TRUE(carbon);
}

TEST(SeriesRanking, LargestAbundanceFirstOddBeforeEvenOnTies) {
    // Three ladders: the first two both peak at 500, the third at 800.
    std::vector<KendrickPeakInput> peaks = Ladder(20, 31, 3, 500);
    for (const auto& p : Ladder(21, 32, 3, 500)) { // other parity, same maximum
        peaks.push_back(p);
    }
    for (const auto& p : Ladder(22, 30, 2, 800)) {
        peaks.push_back(p);
    }
    FormulaWorkspace ws = Workspace(peaks);
    const auto ranks = RankKendrickGroups(ws.arrays);
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_DOUBLE_EQ(ranks[0].max_abundance, 800);
    EXPECT_DOUBLE_EQ(ranks[1].max_abundance, 500);
    // On the tie at 500 the odd one is ranked first.
    EXPECT_EQ(ranks[1].odd, 1);
    EXPECT_EQ(ranks[2].odd, 0);
    for (const SeriesRank& r : ranks) {
        const auto& a = ws.arrays.array(r.odd != 0);
        // most_abundant indexes into the array named by odd.
        EXPECT_EQ(a[static_cast<std::size_t>(r.most_abundant)].abundance, r.max_abundance);
        EXPECT_EQ(r.hits, 0);
    }
}

TEST(AssignmentStatistics, RmsAndPercentages) {
    KendrickArrays a;
    const double errors[] = {0.5, -1.5, 1.5};
    for (int i = 0; i < 3; ++i) {
        KendrickPeak p;
        p.hits = 1;
        p.ppm_error = errors[i];
        p.abundance = 10;
        p.series = 0;
        a.odd.push_back(p);
    }
    KendrickPeak lone; // a series of one, not assigned
    lone.series = 1;
    lone.abundance = 30;
    a.odd.push_back(lone);
    const RmsResult rms = Calculate_RMS_Error(a);
    // RMS over the three assigned peaks only: sqrt(4.75 / 3) ≈ 1.258.
    EXPECT_NEAR(rms.rms, std::sqrt((0.25 + 2.25 + 2.25) / 3), 1e-12);
    EXPECT_DOUBLE_EQ(rms.largest, -1.5); // first of equal magnitudes
    EXPECT_EQ(rms.assigned, 3);
    const PercentResult pct = Calculate_Percent_Assigned(a);
    // Assigned abundance 30 of a total 60 gives 50%; the series share is 100% even though the lone
    // series of one is unassigned.
    EXPECT_DOUBLE_EQ(pct.percent, 50.0);
    EXPECT_DOUBLE_EQ(pct.seriesPercent, 100.0);

    KendrickArrays none;
    // With nothing assigned the RMS is the sentinel -10000.
    EXPECT_DOUBLE_EQ(Calculate_RMS_Error(none).rms, -10000);
    const PercentResult zero = Calculate_Percent_Assigned(none); // total abundance 0
    // A total abundance of 0 yields exactly 0, not a division result.
    EXPECT_EQ(zero.percent, 0.0);
    EXPECT_EQ(zero.seriesPercent, 0.0);
}

TEST(LocateKendrickMass, StrictWindowUnassignedAndLessAbundant) {
    std::vector<KendrickPeak> peaks(5);
    const double mz[] = {99.9, 100.0005, 99.9996, 100.0004, 100.1};
    for (int i = 0; i < 5; ++i) {
        peaks[static_cast<std::size_t>(i)].mz = mz[i];
        peaks[static_cast<std::size_t>(i)].abundance = 10;
    }
    // Member 3 is already assigned, so it is passed over though it is within 0.0004.
    peaks[3].hits = 1;
    double target = 100.0;
    std::vector<int> list;
    int closest = -1;
    // Only 99.9996 qualifies: 99.9 and 100.1 are far off, 100.0005 sits on the edge of the window
    // and 100.0004 is assigned; the target moves to the peak found.
    EXPECT_EQ(LocateKendrickMass(target, peaks, 0.0005, list, closest, 11), 1); // 100.0005 is on the edge
    EXPECT_EQ(list, std::vector<int>{2});
    EXPECT_EQ(closest, 2);
    EXPECT_DOUBLE_EQ(target, 99.9996);
    target = 100.0;
    // Every peak has abundance 10, which is not below the last argument, so none is found and the
    // target is left unchanged.
    EXPECT_EQ(LocateKendrickMass(target, peaks, 0.001, list, closest, 10), 0); // not less abundant
    EXPECT_DOUBLE_EQ(target, 100.0);
}

TEST(SingleSearch, ListPickAndNoHit) {
    FormulaWorkspace ws = Workspace(Ladder(20, 31, 3, 500));
    const bool odd = !ws.arrays.odd.empty();
    FormulaSettings s;
    s.n.max = 1;
    s.o.max = 1;
    s.s.max = 0;
    const double mz = ArrayOf(ws)[1].mz;
    // A position of -1 asks for the list of candidates, one item per hit.
    const SingleSearchOutcome listed = find_masses_single(ws, s, mz, 1.0, 10000, 10000, true, -1, odd, 1, 0);
    ASSERT_GT(listed.result, 0);
    ASSERT_EQ(listed.list.size(), static_cast<std::size_t>(listed.result));
    int position = -1;
    for (std::size_t i = 0; i < listed.list.size(); ++i) {
        // Member 1 of the ladder is C21H33, in the HC class.
        if (listed.list[i].label.find("\033p80lHC\033p220lC,21,H,33,") != std::string::npos) {
            position = static_cast<int>(i);
        }
    }
    ASSERT_GE(position, 0);
    // The label ends with its field at column 500, which is 15 characters long.
    EXPECT_EQ(listed.list[static_cast<std::size_t>(position)].label.rfind("\033p500l6.000000 "),
              listed.list[static_cast<std::size_t>(position)].label.size() - 15);

    // The ladder sits at its exact masses: the pick scores 0 and must still be written as a hit.
    const SingleSearchOutcome picked =
        find_masses_single(ws, s, mz, 1.0, 10000, 10000, true, position, odd, 1, static_cast<int>(listed.list.size()));
    EXPECT_NEAR(picked.theorMass, mz, 1e-6);
    EXPECT_TRUE(picked.list.empty());
    // The formula carries a leading marker when the list held more than one candidate, "*," for
    // odd and "*, " for even arrays.
    const std::string marker = listed.list.size() == 1 ? "," : (odd ? "*," : "*, ");
    // The pick, C21H33 at member 1, shifts one CH2 down to member 0.
    EXPECT_EQ(ArrayOf(ws)[0].formula, marker + "C,20,H,31,,,,,,,,,,,,,,,,,,,,,");
    EXPECT_EQ(ArrayOf(ws)[0].hits, std::max(1, position));

    // 150.0001 with a 0.1 ppm window matches nothing in these settings.
    const SingleSearchOutcome none = find_masses_single(ws, s, 150.0001, 0.1, 10000, 10000, true, -1, odd, 0, 0);
    EXPECT_EQ(none.result, 0);
    ASSERT_EQ(none.list.size(), 1u);
    EXPECT_EQ(none.list[0].label, "No Hit");
    EXPECT_DOUBLE_EQ(none.list[0].value, 1.0);
}

TEST(SingleSearch, SortedListRemembersPositions) {
    std::vector<FormulaListItem> list{{"a", 0.3}, {"b", 0.1}, {"c", 0.2}};
    // Sorts by value ascending and then replaces each value with the item's position before the
    // sort: b was second, so it gets 1.
    SortSingleFormCalc(list);
    EXPECT_EQ(list[0].label, "b");
    EXPECT_DOUBLE_EQ(list[0].value, 1);
    EXPECT_EQ(list[2].label, "a");
    EXPECT_DOUBLE_EQ(list[2].value, 0);
    std::vector<FormulaListItem> one{{"x", 0.7}};
    // A single item is counted and gets position 0.
    EXPECT_EQ(SortSingleFormCalc(one), 1);
    EXPECT_DOUBLE_EQ(one[0].value, 0);
}
