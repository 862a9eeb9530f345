/*
 * Checks walking calibration. ChooseCalibration picks a mode from the walking flag, the points per
 * segment and the calibrant count. BuildWalkingSegments cuts the calibrant rows, ordered from high
 * to low frequency, into consecutive segments, each with its own fitted law and frequency and m/z
 * boundaries. WalkingMass converts a frequency with the segment covering it.
 * ApplyStandardCalibration and ApplyWalkingCalibration write the law and the peak masses into a
 * SpectrumRecord.
 */
#include "analysis/workbench/calibration/walking_calibration.h"

#include "analysis/formula/ch2_mass.h"

#include "calibrants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Calibrants of one law from high to low frequency (ascending m/z), numbered 10, 20, ...
std::vector<CalibrantRow> table(const std::vector<double>& masses) {
    // Every row follows A 1.5e8, B -1e9, Vt 1, so each segment fit should recover those
    // coefficients.
    return calibrants(masses, 1.5e8, -1e9, 1, 10);
}

} // namespace

TEST(WalkingCalibration, Choice) {
    const struct {
        bool walking;
        int w, n;
        CalibrationChoice choice;
    } cases[] = {
        {false, 2, 5, CalibrationChoice::Standard}, {true, 3, 3, CalibrationChoice::Standard},
        {true, 2, 5, CalibrationChoice::TwoPoint},  {true, 3, 4, CalibrationChoice::MultiPoint},
        {true, 1, 5, CalibrationChoice::Nothing},   {true, 0, 5, CalibrationChoice::Nothing},
    };
    // A segment size below 2 gives Nothing, and no walking gives Standard. Three calibrants with
    // three-point segments give Standard, while four give MultiPoint.
    for (const auto& c : cases)
        EXPECT_EQ(ChooseCalibration(c.walking, c.w, c.n), c.choice) << c.w << " " << c.n;
}

TEST(WalkingCalibration, TwoPointSegmentsAndTheirBoundaries) {
    const std::vector<CalibrantRow> rows = table({300, 400, 500, 650, 800});
    // With two points a segment, five calibrants give four segments. The 1.2e8 and -5e8 passed in
    // differ from the data, so seg_a near 1.5e8 shows the fit ran.
    const WalkingCalibration walk = BuildWalkingSegments(rows, 1.2e8, -5e8, 1, 2, false);
    ASSERT_EQ(walk.segments.size(), 4u);
    EXPECT_EQ(walk.cal_law, CAL_WALKING);
    EXPECT_EQ(walk.segment_points, 2);
    EXPECT_EQ(walk.failedFits, 0);
    const CalibrationSegment& first = walk.segments[0];
    // The first segment is open toward high frequency, and the last toward low frequency (end_freq
    // 0, end_mz -1, peak_number -1). A two-point segment ends at its second calibrant: here m/z
    // 400, numbered 20.
    EXPECT_EQ(first.start_freq, kOpenUpperFrequency);
    EXPECT_EQ(first.start_mz, 0);
    EXPECT_EQ(first.end_freq, rows[1].frequency);
    EXPECT_EQ(first.end_mz, 400);
    EXPECT_EQ(first.peak_number, 20);
    EXPECT_NEAR(first.seg_a, 1.5e8, 1e-3);
    EXPECT_EQ(walk.segments[1].start_freq, rows[1].frequency);
    EXPECT_EQ(walk.segments[1].end_mz, 500);
    const CalibrationSegment& last = walk.segments[3];
    EXPECT_EQ(last.start_mz, 650);
    EXPECT_EQ(last.end_freq, 0);
    EXPECT_EQ(last.end_mz, -1);
    EXPECT_EQ(last.peak_number, -1);

    // A peak exactly at calibrant 3's frequency gets calibrant 3's theoretical m/z.
    EXPECT_EQ(WalkingMass(rows[2].frequency, 0, 0, 1, walk.segments, 4, 2), 500.0);
    // inverseLaw gives m/z 450's frequency under the generating law, and every segment fitted that
    // law.
    EXPECT_NEAR(*WalkingMass(inverseLaw(450, 1.5e8, -1e9, 1), 0, 0, 1, walk.segments, 4, 2), 450, 1e-6);

    // Law 5 builds the same segments.
    const WalkingCalibration abundance = BuildWalkingSegments(rows, 1.2e8, -5e8, 1, 2, true);
    EXPECT_EQ(abundance.cal_law, CAL_WALKING_2);
    EXPECT_EQ(abundance.segments.size(), walk.segments.size());
    EXPECT_EQ(abundance.segments[2].end_freq, walk.segments[2].end_freq);
}

// Four calibrants, three a segment: the first segment ends where its law gives calibrant 1's
// m/z plus half a CH2; the worked boundary: A 1.5e8, B -1e9, Vt 1 and end m/z 500.
TEST(WalkingCalibration, MultiPointBoundaries) {
    const std::vector<CalibrantRow> rows = table({500 - kCh2MassRounded / 2, 520, 560, 610});
    const WalkingCalibration walk = BuildWalkingSegments(rows, 0, 0, 1, 3, false);
    ASSERT_EQ(walk.segments.size(), 2u);
    const CalibrationSegment& first = walk.segments[0];
    EXPECT_EQ(first.start_freq, kOpenUpperFrequency);
    EXPECT_NEAR(first.end_mz, 500, 1e-9);
    // Mass is A/f + B/f², so 500f² = Af + B and f = (A + sqrt(A² + 4·500·B)) / 1000, about 299993.
    EXPECT_NEAR(first.end_freq, (1.5e8 + std::sqrt(2.25e16 - 2e12)) / 1000, 1e-6);
    EXPECT_NEAR(first.end_freq, 2.99993e5, 1);
    EXPECT_EQ(first.peak_number, -1);
    const CalibrationSegment& second = walk.segments[1];
    EXPECT_EQ(second.start_freq, first.end_freq);
    EXPECT_EQ(second.start_mz, first.end_mz);
    EXPECT_NEAR(second.end_mz, 500 + kCh2MassRounded, 1e-9);
    EXPECT_EQ(second.end_freq, 0);
    // A frequency of 2.5e5 lies below the boundary near 3e5, so the second segment's law applies:
    // 600 - 0.016 = 599.984.
    EXPECT_NEAR(*WalkingMass(2.5e5, 0, 0, 1, walk.segments, 2, 3), (-1e9 / 2.5e5 + 1.5e8) / 2.5e5, 1e-6);
    // A negative frequency yields no mass.
    EXPECT_FALSE(WalkingMass(-1, 0, 0, 1, walk.segments, 2, 3).has_value());
}

// Six calibrants, four a segment: the middle segments end at their first calibrant's m/z.
TEST(WalkingCalibration, MiddleSegmentsEndAtTheirFirstCalibrant) {
    const std::vector<CalibrantRow> rows = table({300, 400, 500, 600, 700, 800});
    const WalkingCalibration walk = BuildWalkingSegments(rows, 0, 0, 1, 4, false);
    ASSERT_EQ(walk.segments.size(), 3u);
    EXPECT_NEAR(walk.segments[0].end_mz, 300 + kCh2MassRounded, 1e-9);
    EXPECT_EQ(walk.segments[1].end_mz, 400);
    EXPECT_NEAR(walk.segments[1].end_freq, rows[1].frequency, 1e-6);
    EXPECT_NEAR(walk.segments[2].end_mz, 400 + kCh2MassRounded, 1e-9);
}

// A segment whose fit fails keeps the coefficients before it; rows without a theoretical m/z
// are not calibrants.
TEST(WalkingCalibration, FailedSegmentFitsAndRowsWithoutTheoretical) {
    std::vector<CalibrantRow> rows = table({300, 400, 500});
    // Two calibrants at one frequency make the second segment unsolvable, so failedFits counts 1
    // and the coefficients of segment 0 carry over.
    rows[2].frequency = rows[1].frequency; // segment 2 cannot be fitted
    const WalkingCalibration walk = BuildWalkingSegments(rows, 0, 0, 1, 2, false);
    ASSERT_EQ(walk.segments.size(), 2u);
    EXPECT_EQ(walk.failedFits, 1);
    EXPECT_EQ(walk.segments[1].seg_a, walk.segments[0].seg_a);

    std::vector<CalibrantRow> gappy = table({300, 400, 500});
    // An empty row with no theoretical m/z is skipped, and the segment count stays at 2.
    gappy.insert(gappy.begin() + 1, CalibrantRow{});
    EXPECT_EQ(BuildWalkingSegments(gappy, 0, 0, 1, 2, false).segments.size(), 2u);
    // With Vt 0 both fits fail, so the first segment keeps the passed A of 7.
    const WalkingCalibration first = BuildWalkingSegments(rows, 7, 8, 0, 2, false); // Vt 0
    EXPECT_EQ(first.failedFits, 2);
    EXPECT_EQ(first.segments[0].seg_a, 7);
}

TEST(WalkingCalibration, ApplyingChangesLawConstantsAndPeakMasses) {
    SpectrumRecord r;
    r.point_count = 1000000;
    r.bandwidth = 1000000;
    PeakEntry p;
    p.apex = 200000;
    r.peaks = {p};
    r.peak_count = 1;
    // The apex point 200000 gives mass 1e8 / 200000 = 500 here, with B 0.
    ApplyStandardCalibration(r, 1e8, 0);
    EXPECT_EQ(r.cal_law, CAL_STANDARD);
    EXPECT_DOUBLE_EQ(r.peaks[0].mz, 500);

    WalkingCalibration walk = BuildWalkingSegments(table({300, 400, 500}), 0, 0, 1, 2, true);
    ApplyWalkingCalibration(r, 2e8, 0, walk);
    EXPECT_EQ(r.cal_law, CAL_WALKING_2);
    EXPECT_EQ(r.segment_count, 2);
    EXPECT_EQ(r.segment_points, 2);
    // The expected 1000 is 2e8 / 200000, the passed A over the same frequency.
    EXPECT_DOUBLE_EQ(r.peaks[0].mz, 1000);
    ApplyStandardCalibration(r, 1e8, 0);
    // A standard calibration clears segment_count but keeps the segment list.
    EXPECT_EQ(r.segment_count, 0);
    EXPECT_EQ(r.segments.size(), 2u); // kept until the next walking calibration
}
