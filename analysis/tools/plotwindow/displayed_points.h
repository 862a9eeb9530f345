// The displayed points of a plot window: every data point of the shown range as (m/z,
// intensity), highest m/z first, and the conversions between m/z and the plot's x unit that
// the spectrum tools use to read cursors and to draw. Qt-free.
#pragma once

#include "analysis/data/slot_table.h"
#include "analysis/data/spectrum_record.h"

#include <atomic>
#include <optional>
#include <vector>

struct DisplayedPoints {
    std::vector<double> x; // m/z, falling with the index for a frequency-domain spectrum
    std::vector<float> y;  // intensity
    int count() const { return static_cast<int>(x.size()); }
};

// The count = whole part of (last - first + 1) points of the shown range [first, last] from the
// whole part of first on: y the sample, x its m/z through the record's calibration, one point
// at a time. Points past the end of the data are left out.
DisplayedPoints BuildDisplayedPoints(const SpectrumRecord& record, double shownFirst, double shownLast);
// The same on the worker pool, a stretch of points at a time; once `stop` is raised the stretches
// not yet begun are left undone and the result is empty.
DisplayedPoints BuildDisplayedPoints(const SpectrumRecord& record, double shownFirst, double shownLast,
                                     const std::atomic<bool>& stop);

// Whether the plot draws explicit (x, y) pairs, a peak list, mass list or chromatogram, rather than
// a spectrum of data points.
bool PlotUnitIsList(int xUnit);
// The pairs a list plot shows, x in the plot's unit (m/z for a peak or mass list, time for a
// chromatogram), as the plot draws them.
DisplayedPoints DisplayedListPoints(const SpectrumSlot& slot);

// Whether the tools can place a position of this x unit on the m/z axis and back (data point,
// time, m/z and frequency can; the list and chromatogram units cannot).
bool PlotUnitHasMassAxis(int xUnit);
// m/z of a cursor position in the plot's x unit; nullopt for a unit without a mass axis.
std::optional<double> CursorToMz(double x, int xUnit, const SpectrumRecord& record);
// The plot's x position of an m/z (the inverse of CursorToMz).
double MzToPlotX(double mz, int xUnit, const SpectrumRecord& record);
