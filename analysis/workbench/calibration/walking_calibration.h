// Making fitted constants take effect on a spectrum: the standard law, or the walking
// calibration, which cuts the calibrant table into overlapping groups of consecutive calibrants
// with a law of their own, each covering a frequency range between two boundaries.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/workbench/calibration/calibration_table.h"

#include <optional>
#include <vector>

inline constexpr double kOpenUpperFrequency = 1e99;

enum class CalibrationChoice {
    Standard,   // A and B become the record's constants
    TwoPoint,   // walking, a segment between each two neighbouring calibrants
    MultiPoint, // walking, w calibrants a segment
    Nothing,    // walking asked for with fewer than two calibrants a segment: nothing applied
};

// Walking is used when it is switched on and there are more calibrants than a segment takes.
CalibrationChoice ChooseCalibration(bool walking, int pointsPerSegment, int calibrantCount);

struct WalkingCalibration {
    int cal_law = CAL_WALKING;
    int segment_points = 0;
    std::vector<CalibrationSegment> segments;
    int failedFits = 0; // segments whose own fit failed and that took the coefficients before them
};

// Segments over `rows` (calibrants in table order, high to low frequency; rows without a
// theoretical m/z are left out). `abundanceLaw` selects law 5 instead of 4. `pointsPerSegment`
// is 2 (two-point mode) or more (multi-point mode); the caller has chosen walking.
WalkingCalibration BuildWalkingSegments(const std::vector<CalibrantRow>& rows, double a, double b,
                                        double trapVoltage, int pointsPerSegment, bool abundanceLaw);

// m/z of frequency f: the standard law with A and B when segmentCount is 0; otherwise the law of
// the segment f falls in (two-point segments give their boundary m/z exactly at a boundary
// frequency). nullopt when no segment holds f.
std::optional<double> WalkingMass(double f, double a, double b, double trapVoltage,
                                  const std::vector<CalibrationSegment>& segments, int segmentCount,
                                  int segmentPoints);

// Standard law: law 0 with A and B, no segments in use (the array stays), every peak's m/z
// recomputed from its apex.
void ApplyStandardCalibration(SpectrumRecord& record, double a, double b);
// Walking law: law 4 or 5 with A and B for the plot and the peak array, the new segments.
void ApplyWalkingCalibration(SpectrumRecord& record, double a, double b, const WalkingCalibration& walk);
