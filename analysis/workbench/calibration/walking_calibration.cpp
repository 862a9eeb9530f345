/*
 * Turns fitted A and B into a record's calibration, either the standard law or a walking
 * calibration made of per-segment laws. ChooseCalibration picks the mode, and BuildWalkingSegments
 * fits each window of consecutive usable calibrants with FitLawConstants and chains their
 * frequency and m/z boundaries. WalkingMass looks a frequency up in those segments. The Apply
 * functions copy the constants and segments into the record and then recompute the m/z of the
 * first peak_count peaks from their apex through SPt_tomass.
 */
#include "analysis/workbench/calibration/walking_calibration.h"

#include "analysis/formula/ch2_mass.h"
#include "analysis/workbench/calibration/conversions.h"

#include <algorithm>
#include <cmath>

namespace {

struct SegmentFit {
    double a = 0, b = 0;
};

// Fits rows [first, first + count) or keeps `previous` when that fails.
SegmentFit fitSegment(const std::vector<CalibrantRow>& rows, int first, int count, double trapVoltage,
                      SegmentFit previous, int& failures) {
    // A failed fit keeps the coefficients passed in, which are the previous segment's or the
    // global A and B for the first segment, and adds one to failures.
    const std::optional<LawConstants> law = FitLawConstants(rows.data() + first, count, trapVoltage);
    if (!law) {
        ++failures;
        return previous;
    }
    return {law->a, law->b};
}

void refreshPeakMasses(SpectrumRecord& record) {
    // Clamped so that a negative peak_count, or one larger than the array, never indexes outside
    // it.
    const int n = std::clamp<int>(record.peak_count, 0, static_cast<int>(record.peaks.size()));
    for (int i = 0; i < n; ++i)
        record.peaks[i].mz = SPt_tomass(record.peaks[i].apex, record);
}

} // namespace

CalibrationChoice ChooseCalibration(bool walking, int pointsPerSegment, int calibrantCount) {
    // Example: with walking on and 3 points per segment, 3 calibrants give Standard because no
    // window can slide, while 4 calibrants give MultiPoint.
    if (!walking || calibrantCount <= pointsPerSegment)
        return CalibrationChoice::Standard;
    if (pointsPerSegment == 2)
        return CalibrationChoice::TwoPoint;
    if (pointsPerSegment >= 3)
        return CalibrationChoice::MultiPoint;
    // Reached only when walking is on and the per-segment count is below 2.
    return CalibrationChoice::Nothing;
}

WalkingCalibration BuildWalkingSegments(const std::vector<CalibrantRow>& table, double a, double b,
                                        double trapVoltage, int w, bool abundanceLaw) {
    std::vector<CalibrantRow> rows;
    for (const CalibrantRow& r : table)
        if (IsUsableCalibrant(r))
            rows.push_back(r);
    const int n = static_cast<int>(rows.size());
    const double v = std::fabs(trapVoltage);

    WalkingCalibration walk;
    walk.cal_law = abundanceLaw ? CAL_WALKING_2 : CAL_WALKING;
    walk.segment_points = w;
    // Leaves the segment list empty, so applying the result sets segment_count to 0 and
    // WalkingMass falls back to the standard law.
    if (w < 2 || n <= w)
        return walk;

    SegmentFit fit{a, b};
    if (w == 2) {
        // One segment per neighbouring pair, so 4 calibrants give 3 segments.
        const int count = n - 1;
        walk.segments.resize(count);
        for (int k = 0; k < count; ++k) {
            CalibrationSegment& s = walk.segments[k];
            fit = fitSegment(rows, k, 2, trapVoltage, fit, walk.failedFits);
            s.seg_a = fit.a;
            s.seg_b = fit.b;
            // The first segment is open upward and the last reaches 0 Hz, so every frequency is
            // covered. Inner boundaries sit on calibrant frequencies with their theoretical m/z.
            s.start_freq = k == 0 ? kOpenUpperFrequency : rows[k].frequency;
            s.start_mz = k == 0 ? 0.0 : rows[k].theoretical;
            const bool last = k == count - 1;
            s.end_freq = last ? 0.0 : rows[k + 1].frequency;
            s.end_mz = last ? -1.0 : rows[k + 1].theoretical;
            // Names the calibrant at the segment's low-frequency end, and the last segment has
            // none.
            s.peak_number = last ? -1 : rows[k + 1].number;
        }
        return walk;
    }

    // Windows of w consecutive calibrants slide by one, so 6 calibrants with w = 4 give 3
    // segments.
    const int count = n + 1 - w;
    walk.segments.resize(count);
    for (int k = 0; k < count; ++k) {
        CalibrationSegment& s = walk.segments[k];
        fit = fitSegment(rows, k, w, trapVoltage, fit, walk.failedFits);
        s.seg_a = fit.a;
        s.seg_b = fit.b;
        const bool last = k == count - 1;
        if (k == 0) {
            s.start_freq = kOpenUpperFrequency;
            s.start_mz = 0;
            // The first boundary lies (w − 2) halves of kCh2MassRounded above the first
            // calibrant's theoretical m/z.
            s.end_mz = rows[0].theoretical + (w - 2) * kCh2MassRounded / 2;
        } else {
            // Each later segment starts exactly where the previous one ended, so the boundaries
            // chain without gaps.
            s.start_freq = walk.segments[k - 1].end_freq;
            s.start_mz = walk.segments[k - 1].end_mz;
            s.end_mz = last ? walk.segments[k - 1].end_mz + kCh2MassRounded : rows[k].theoretical;
        }
        // Solves m f² − a f − b|Vt| = 0 from the segment's own law at end_mz and takes the
        // positive root (a + sqrt(a² + 4 m b|Vt|)) / 2m. The last segment runs down to 0 Hz.
        s.end_freq =
            last ? 0.0
                 : (s.seg_a + std::sqrt(s.seg_a * s.seg_a + 4 * s.end_mz * s.seg_b * v)) / (2 * s.end_mz);
        s.peak_number = -1;
    }
    return walk;
}

std::optional<double> WalkingMass(double f, double a, double b, double trapVoltage,
                                  const std::vector<CalibrationSegment>& segments, int segmentCount,
                                  int segmentPoints) {
    // A count of 0 selects the standard law whatever the segments vector holds.
    if (segmentCount == 0)
        return StandardLawMass(f, a, b, trapVoltage);
    // A count beyond the vector is clamped, and a negative count searches no segment and so gives
    // nullopt.
    const int count = std::clamp<int>(segmentCount, 0, static_cast<int>(segments.size()));
    for (int k = 0; k < count; ++k) {
        const CalibrationSegment& s = segments[k];
        // Two-point segments return the calibrant m/z exactly at a boundary and test interiors
        // exclusively. Multi-point ranges include both ends, so a shared boundary takes the
        // earlier segment's law.
        if (segmentPoints == 2) {
            if (f == s.start_freq)
                return s.start_mz;
            if (f == s.end_freq)
                return s.end_mz;
            if (s.start_freq > f && f > s.end_freq)
                return StandardLawMass(f, s.seg_a, s.seg_b, trapVoltage);
        } else if (s.start_freq >= f && f >= s.end_freq) {
            return StandardLawMass(f, s.seg_a, s.seg_b, trapVoltage);
        }
    }
    return std::nullopt;
}

void ApplyStandardCalibration(SpectrumRecord& record, double a, double b) {
    record.cal_law = CAL_STANDARD;
    record.cal_a = a;
    record.cal_b = b;
    record.segment_count = 0;
    // Called after the constants are set because SPt_tomass reads them from the record.
    refreshPeakMasses(record);
}

void ApplyWalkingCalibration(SpectrumRecord& record, double a, double b, const WalkingCalibration& walk) {
    record.cal_law = walk.cal_law;
    record.cal_a = a;
    record.cal_b = b;
    record.segment_points = walk.segment_points;
    record.segments = walk.segments;
    record.segment_count = static_cast<int>(walk.segments.size());
    // Called only after the segments are stored, since the peak masses are recomputed from the
    // record's new state.
    refreshPeakMasses(record);
}
