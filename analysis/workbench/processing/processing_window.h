// The processing window between the plot cursors: cursor x positions in the plot's x unit
// converted to data points.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <cstdint>

// Data-point position of x in the plot's x unit: data point as is, time in ms by the
// sampling rate (2 x bandwidth), m/z and frequency (kHz) through the calibration, and the
// units with explicit x values by the index of the nearest x value.
double CursorToPoint(double x, int x_unit, const SpectrumRecord& record);

struct PointWindow {
    int32_t start = 0, end = 0;
};
// The window between two cursor positions, ordered and truncated to whole points.
PointWindow WindowBetweenCursors(double x1, double x2, int x_unit, const SpectrumRecord& record);
