/*
 * Checks the matching of reference masses against measured peaks. MatchReferencesToPeaks gives
 * each reference the index of its nearest peak within tolerance, or -1 if there is none.
 * AssignTheoretical writes the nearest in-tolerance reference into each row's theoretical m/z. A
 * MassTolerance is relative (ppm) when its flag is true and absolute m/z otherwise, and the last
 * test compares both functions to a brute-force scan.
 */
#include "analysis/workbench/calibration/reference_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

CalibrantRow measuredRow(double m, double theoretical = 0) {
    CalibrantRow r;
    r.measured = m;
    r.theoretical = theoretical;
    return r;
}

} // namespace

TEST(ReferenceMatch, PpmAndMzTolerances) {
    // At 1 ppm the window around 500 is 0.0005. A peak 0.0004 away matches, and one 0.0006 away
    // gives -1.
    const MassTolerance ppm{1.0, true};
    EXPECT_EQ(MatchReferencesToPeaks({500.0}, {500.0004}, ppm), std::vector<int>{0});
    EXPECT_EQ(MatchReferencesToPeaks({500.0}, {500.0006}, ppm), std::vector<int>{-1});
    const MassTolerance mz{0.01, false};
    // With an absolute 0.01 window, reference 500 sees 499.995 (0.005 away) and 500.002 (0.002
    // away), so it takes index 2. Reference 600 takes index 0.
    EXPECT_EQ(MatchReferencesToPeaks({500.0, 600.0}, {600.009, 499.995, 500.002}, mz),
              (std::vector<int>{2, 0}));
}

TEST(ReferenceMatch, EqualDistancesGoToTheFirstRow) {
    // Both peaks are 0.0002 away, and in either order the first listed peak wins the tie.
    EXPECT_EQ(MatchReferencesToPeaks({500.0}, {500.0002, 499.9998}, {1.0, true}), std::vector<int>{0});
    EXPECT_EQ(MatchReferencesToPeaks({500.0}, {499.9998, 500.0002}, {1.0, true}), std::vector<int>{0});
}

TEST(ReferenceMatch, AssignTakesTheCloserReferenceWhateverTheOrder) {
    for (const std::vector<double>& refs : {std::vector<double>{500.0003, 500.0001}, {500.0001, 500.0003}}) {
        std::vector<CalibrantRow> rows{measuredRow(500.0)};
        // Both references lie inside 500.0's 0.0005 window, and the nearer one, 500.0001, is kept
        // whatever its position in the list.
        AssignTheoretical(rows, refs, {1.0, true});
        EXPECT_DOUBLE_EQ(rows[0].theoretical, 500.0001);
    }
    // A typed value closer than any reference stays; none within tolerance changes nothing.
    std::vector<CalibrantRow> rows{measuredRow(500.0, 500.00005), measuredRow(700.0)};
    // Row 0's typed 500.00005 is 0.00005 away and beats 500.0001 at 0.0001. Row 1 is 0.1 from
    // 700.1, far beyond its 0.0007 window, so it keeps 0.
    AssignTheoretical(rows, {500.0001, 700.1}, {1.0, true});
    EXPECT_DOUBLE_EQ(rows[0].theoretical, 500.00005);
    EXPECT_DOUBLE_EQ(rows[1].theoretical, 0);
}

// The sorted search against a direct scan of every pair, on lists with near ties.
TEST(ReferenceMatch, AgreesWithDirectScan) {
    // A fixed seed keeps the lists, and so any failure, reproducible.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> mass(200, 1200);
    std::vector<double> peaks(3000), refs(400);
    for (double& m : peaks)
        m = std::round(mass(rng) * 1e3) / 1e3;
    // Peaks fall on a 0.001 grid and references sit halfway between grid points, so many peaks are
    // exactly equidistant from a reference.
    for (double& r : refs)
        r = std::round(mass(rng) * 1e3) / 1e3 + 0.0005;
    for (const MassTolerance tol : {MassTolerance{2.0, true}, MassTolerance{0.003, false}}) {
        const std::vector<int> got = MatchReferencesToPeaks(refs, peaks, tol);
        std::vector<CalibrantRow> rows;
        for (double m : peaks)
            rows.push_back(measuredRow(m));
        AssignTheoretical(rows, refs, tol);
        for (std::size_t k = 0; k < refs.size(); ++k) {
            int best = -1;
            for (std::size_t j = 0; j < peaks.size(); ++j) {
                const double d = std::fabs(peaks[j] - refs[k]);
                // Strict comparisons on both the window and the improvement mean the first of
                // equally near peaks is kept, as in the tie test.
                if (d < tol.at(refs[k]) && (best < 0 || d < std::fabs(peaks[best] - refs[k])))
                    best = static_cast<int>(j);
            }
            EXPECT_EQ(got[k], best) << k;
        }
        for (std::size_t j = 0; j < peaks.size(); ++j) {
            // The distance to 0 is the peak's own mass, so any in-tolerance reference replaces it.
            // Equal distances keep the earlier reference.
            double expected = 0;
            for (double r : refs)
                if (std::fabs(peaks[j] - r) < tol.at(r) &&
                    std::fabs(peaks[j] - r) < std::fabs(peaks[j] - expected))
                    expected = r;
            EXPECT_EQ(rows[j].theoretical, expected) << j;
        }
    }
}
