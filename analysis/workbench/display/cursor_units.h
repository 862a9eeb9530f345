// Cursor positions carried across a change of a plot's x unit: a cursor keeps the data point
// it stands on, read in the new unit.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <optional>

// The position of x (in `fromUnit`) in `toUnit`, through the data point both name: data point,
// time in ms (sampling at 2 x bandwidth), m/z and frequency in kHz (the calibration, as the
// axes draw them). Nothing when either unit has explicit x values (chromatograms, peak and
// mass lists) or the conversion gives no finite value.
std::optional<double> ConvertCursorX(double x, int fromUnit, int toUnit, const SpectrumRecord& record);
