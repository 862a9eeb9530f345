// Zoom and pan arithmetic of a plot window: axis intervals turned into shown ranges in every x
// unit, the range resets, the pan steps and their refusals, the Zoom Range dialog's clamps and
// the zoom to an m/z range. Pure functions of the slot; the window applies and redraws.
#pragma once

#include "analysis/data/slot_table.h"

#include <string>

// Who converts an axis interval: Zoom In and the pan (SetPanelData) differ for explicit-x units.
enum class IntervalUse { ZoomIn, SetPanelData };

// Sets the shown range from the axis interval between x1 and x2 (either order) in the slot's
// x unit. Units a use does not handle leave the range unchanged.
void ApplyAxisInterval(SpectrumSlot& slot, double x1, double x2, IntervalUse use);
// Zoom In: previous = shown, pan_step 0, then the interval.
void ZoomInRange(SpectrumSlot& slot, double x1, double x2);
// Pan: previous = shown, then the interval (pan_step kept, so pans repeat the same distance).
void SetPanelDataRange(SpectrumSlot& slot, double x1, double x2);
void ZoomLast(SpectrumSlot& slot);
void ZoomFullDisplay(SpectrumSlot& slot);
void ZoomFullSetToCurrent(SpectrumSlot& slot);
// Whole data: from index 0 for heterodyne data, peak lists and chromatograms, else from 1.
void ZoomFullReset(SpectrumSlot& slot);

// Axis value under panel x coordinate `x` for a plot area starting at `plotLeft` of `plotWidth`
// pixels over the axis range [xmin, xmax]: only the whole-number part of the span counts.
double AxisValueAtPixel(int x, int plotLeft, int plotWidth, double xmin, double xmax);

enum class PanDirection { Left, Right };
struct PanPlan {
    bool ok = false;
    std::string message; // title "Zoom Error" when refused
    double lo = 0, hi = 0;
};
// Plans a pan of the axis range [xmin, xmax] (either order); sets pan_step to the range width
// when it is not set yet. Refused in data-point and time units and at the ends of the data.
PanPlan PlanPan(SpectrumSlot& slot, double xmin, double xmax, PanDirection direction);

// The Zoom Range dialog's typed bounds ordered and clamped to the axis range.
struct ManualZoomBounds {
    double left = 0, right = 0;
};
ManualZoomBounds ClampManualZoom(double left, double right, double xmin, double xmax);

// The whole data's extent on the slot's x axis, lo < hi: from the first point Zoom Full > Reset
// shows to the last point, in the slot's x unit (the explicit x values' extent for peak lists,
// chromatograms and mass lists).
struct AxisSpan {
    double lo = 0, hi = 0;
};
AxisSpan DataAxisSpan(const SpectrumSlot& slot);

// Bounds typed into the Zoom Range dialog, ordered. Bounds inside the data's extent are taken
// whatever the window shows now (a bound within half the dialog's last decimal of an end is that
// end); a bound outside it refuses the zoom with a message that names the extent.
struct TypedZoom {
    bool ok = false;
    double left = 0, right = 0;
    std::string message; // title "Zoom Error" when refused
};
TypedZoom CheckTypedZoom(double left, double right, const AxisSpan& data);

// The m/z range [low, high] in the slot's x unit, as the zoom to an excited range uses it.
// Units without an m/z meaning give 1 .. 2.
ManualZoomBounds ExactZoomBounds(const SpectrumSlot& slot, double high, double low);

// The x-unit items of the plot menus.
enum class XUnitChoice { Time, Point, Mz, Frequency, PeakList, Chromatogram };
struct XUnitSwitch {
    bool ok = false;            // the unit changed (redraw, check the item)
    bool loadRawFile = false;   // Time on a peak list from a chromatogram: load its raw transient
    std::string title, message; // refusal
    std::string axisName;
};
// The points next to zero frequency have m/z that run towards infinity: an axis reaching them
// squeezes every line against its end. A new m/z display shows the part of the home range from
// its lowest m/z up to kReadableMzSpan times that, or, where the spectrum has lines above it, up
// to its highest line (kLineMargin beyond it). A line is a point of at least kLineShare of the
// tallest point among those up to kMeasuredMzSpan times the lowest m/z (nearer zero frequency
// lies the baseline, not ions) and kLineOverNoise times their median magnitude, the noise.
inline constexpr double kReadableMzSpan = 4;
inline constexpr double kMeasuredMzSpan = 100;
inline constexpr float kLineShare = 0.1f;
inline constexpr float kLineOverNoise = 5;
inline constexpr double kLineMargin = 1.1;
// Shows that readable part of the home range; the home and previous ranges stay the whole range,
// one zoom-out away. A home range that is readable whole is shown whole.
void OpenOnReadableMz(SpectrumSlot& slot);

// Switches the slot's x unit as the menus do; the first m/z display of a frequency spectrum
// starts at m/z `highMass` when that is positive, else on its readable part.
XUnitSwitch SwitchXUnit(SpectrumSlot& slot, XUnitChoice choice, double highMass);

// After the raw transient behind a peak list is loaded: home 1 .. N-1, previous and shown
// 1 .. N, then the home clamp and the global extremes.
void ResetRangesForTransient(SpectrumSlot& slot);
