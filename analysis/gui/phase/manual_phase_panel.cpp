/*
 * Drives the two manual phasing panels: MPHASE, which rotates the phased slot's complex spectrum
 * by second-, first- and zero-order terms, and PHASEMAN, which derives chirp coefficients or
 * stores a whole phase model into the record. calculate reads the terms from MPHASE, writes the
 * rotated real part into the phased slot and, when present, a second slot (DispersionIndex), then
 * redraws. Slide moves that are not commits only call schedule; the next MPHASE_REDRAW timer tick
 * then computes the points the plots show and keeps the rest in `rest`. finishRest completes that
 * rest on a later tick, before most commands and before any display update, through the hooks
 * MphasePanel installs. Each term is also mirrored in four digit controls, and edits go both ways.
 */
#include "analysis/gui/phase/manual_phase_panel.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/phase/phase_optimize_panel.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/panels/phase/mphase.h"
#include "analysis/panels/phase_panels.h"
#include "analysis/phase/absorption.h"
#include "analysis/phase/chirp_coefficients.h"
#include "analysis/phase/manual_phase.h"
#include "analysis/phase/manual_phase_start.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/phase/simple_phase.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/processing/processing_window.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>

// Both handles stay -1 until MphasePanel or PhasemanPanel loads them; either function loads again
// whenever its handle is not a valid panel.
int MphasePanelHandle = -1;
int PhasemanPanelHandle = -1;

namespace {

constexpr double kPi = std::numbers::pi;
// Set by schedule and cleared by calculate; the next REDRAW tick reads it to choose between a new
// slide step and finishing the old one.
bool recalcPending = false;

// Every panels[] access here passes through this check, so -1 or out-of-range slot indices are
// ignored instead of indexing out of bounds.
bool inUse(int slot) {
    return slot >= 0 && slot < kSlotCount && panels[slot].in_use;
}

double dbl(int panel, int control) {
    return ui::ctrlDouble(panel, control);
}

// The phased record's complex spectrum: its phased transform, or for SED data the float64 real
// and imaginary blocks (copied once into the phase arrays).
bool complexSpectrum(SpectrumRecord& r) {
    // A negative point_count counts as empty. Phase arrays that are already long enough are used
    // as they are, so the float64 copy happens only on the first call for a record. Later
    // rotations then read the same unrotated source again.
    const std::size_t n = static_cast<std::size_t>(std::max(r.point_count, 0));
    if (n == 0)
        return false;
    if (r.phase_re.size() >= n && r.phase_im.size() >= n)
        return true;
    if (r.data64.size() >= n && r.imag64.size() >= n) {
        r.phase_re.assign(r.data64.begin(), r.data64.begin() + static_cast<std::ptrdiff_t>(n));
        r.phase_im.assign(r.imag64.begin(), r.imag64.begin() + static_cast<std::ptrdiff_t>(n));
        return true;
    }
    return false;
}

void redraw(int slot) {
    if (inUse(slot))
        Update_Display(slot);
}

// The ids are ordered integer, tenths, hundredths, thousandths, matching the TermDigits fields;
// joinFrom reads them back in the same order.
void splitInto(int panel, double value, const int ids[4]) {
    const TermDigits d = SplitTermDigits(value);
    ui::setCtrlVal(panel, ids[0], d.integer);
    ui::setCtrlVal(panel, ids[1], d.tenths);
    ui::setCtrlVal(panel, ids[2], d.hundredths);
    ui::setCtrlVal(panel, ids[3], d.thousandths);
}

double joinFrom(int panel, const int ids[4]) {
    return JoinTermDigits({ui::ctrlInt(panel, ids[0]), ui::ctrlInt(panel, ids[1]), ui::ctrlInt(panel, ids[2]),
                           ui::ctrlInt(panel, ids[3])});
}

// The digit controls of each term, in the order splitInto and joinFrom expect.
constexpr int kZeroDigits[4] = {MPHASE_ZINTEGER, MPHASE_ZTENTHS, MPHASE_ZHUNDREDTHS, MPHASE_ZTHOUSANDTHS};
constexpr int kFirstDigits[4] = {MPHASE_FINTEGER, MPHASE_FTENTHS, MPHASE_FHUNDREDTHS, MPHASE_FTHOUSANDTHS};
constexpr int kSecondDigits[4] = {MPHASE_SINTEGER, MPHASE_STENTHS, MPHASE_SHUNDREDTHS, MPHASE_STHOUSANDTHS};

// RECAL with NOPHASE: only the shift of the current slot.
void shiftOnly(int panel) {
    // The shift is added only when SHIFT is ticked and both slots are in use. n is the smallest of
    // the two point counts and the data size, so neither slot is overrun. The current slot is
    // redrawn in every case.
    if (ui::ctrlInt(panel, MPHASE_SHIFT) != 0 && inUse(phased_data) && inUse(CurrentSlotIndex)) {
        SpectrumRecord& cur = panels[CurrentSlotIndex].spectrum;
        const std::size_t n =
            std::min({static_cast<std::size_t>(std::max(panels[phased_data].spectrum.point_count, 0)),
                      static_cast<std::size_t>(std::max(cur.point_count, 0)), cur.data.size()});
        const float shift = static_cast<float>(dbl(panel, MPHASE_BLSHIFT));
        for (std::size_t i = 0; i < n; ++i)
            cur.data[i] += shift;
    }
    redraw(CurrentSlotIndex);
}

// What a slide step left to calculate: the points outside [done.start, done.end), with the terms
// and window of that step, in the phased slot and (slope) the second slot.
struct RestOfStep {
    // True only between a slide step that left points unwritten and the finishRest that writes
    // them.
    bool pending = false;
    ManualPhaseTerms terms;
    // window is the LIMIT range of the step; done is the span the step already wrote.
    PhaseWindow window, done;
    // The point count at step time; finishRest drops the rest if the record's count has changed
    // since then.
    std::size_t count = 0;
    int second = -1; // the slot of the phase slope, or -1
    bool flip = false;
};
RestOfStep rest;

// Returns null for the phased slot itself, so the second output never aliases the phased data. It
// also returns null when the slot is shorter than n.
float* slopeOf(int slot, std::size_t n) {
    if (!inUse(slot) || slot == phased_data)
        return nullptr;
    SpectrumRecord& d = panels[slot].spectrum;
    return d.data.size() >= n && static_cast<std::size_t>(std::max(d.point_count, 0)) >= n ? d.data.data()
                                                                                           : nullptr;
}

// Completes the spectrum of the last slide step, so every reader finds it whole.
void finishRest() {
    if (!rest.pending)
        return;
    // Cleared before the checks, so a rest that fails them is dropped and not retried.
    rest.pending = false;
    if (!inUse(phased_data))
        return;
    SpectrumRecord& r = panels[phased_data].spectrum;
    const std::size_t n = rest.count;
    if (static_cast<std::size_t>(std::max(r.point_count, 0)) != n || r.data.size() < n ||
        r.phase_re.size() < n || r.phase_im.size() < n)
        return;
    // The second slot is looked up again, since it may have been freed since the step.
    float* slope = rest.second >= 0 ? slopeOf(rest.second, n) : nullptr;
    auto part = [&](std::size_t from, std::size_t to) {
        const PhaseWindow w = ApplyManualPhasePart(r.phase_re.data(), r.phase_im.data(), n, rest.terms,
                                                   rest.window, from, to, r.data.data(), slope);
        // Every point the part wrote (it may take a few shown ones again) is written afresh.
        if (rest.flip && w.start < w.end) {
            NegateSamples(r.data.data() + w.start, w.end - w.start);
            if (slope)
                NegateSamples(slope + w.start, w.end - w.start);
        }
    };
    // The points on both sides of the shown span: for n = 1000 and done = [200, 400), the parts
    // are [0, 200) and [400, 1000).
    part(0, rest.done.start);
    part(rest.done.end, n);
}

// The points a slot's plot reads for its shown range, with a margin for the unit conversions
// of the decimation; the whole spectrum when the range is not a plain part of it.
PhaseWindow shownPoints(int slot, std::size_t n) {
    if (!inUse(slot))
        return {0, 0};
    const SpectrumSlot& s = panels[slot];
    // The shown bounds may come in either order. A non-finite bound gives the whole spectrum.
    const double lo = std::min(s.shown_first, s.shown_last), hi = std::max(s.shown_first, s.shown_last);
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return {0, n};
    constexpr double kMargin = 4;
    // Shown 100.3 to 250.7 gives 100 − 4 = 96 and 251 + 4 + 1 = 256 before ClampPointWindow bounds
    // them by n. Clamping to [-1, 1e15] keeps the casts to long long in range.
    return ClampPointWindow(static_cast<long long>(std::clamp(std::floor(lo) - kMargin, -1.0, 1e15)),
                            static_cast<long long>(std::clamp(std::ceil(hi) + kMargin + 1, -1.0, 1e15)), n);
}

// The calculation of the panel's terms on the phased slot. A slide step (step) calculates the
// points the plots show first and redraws; the rest follows at the next idle frame or before the
// next command, whichever comes first.
void calculate(int panel, int trigger, bool step = false) {
    // A new calculation replaces any unfinished rest, since this call, or the rest it stores,
    // writes those points again.
    recalcPending = false;
    rest.pending = false;
    if (!inUse(phased_data)) {
        ui::messagePopup("Manual Phasing", "There is no phased spectrum: open data for phasing first.");
        return;
    }
    SpectrumRecord& r = panels[phased_data].spectrum;
    // trigger names the slide that caused the call; the timer passes -1 and RECAL its own id, and
    // neither refreshes any digits.
    if (trigger == MPHASE_FIRST)
        UpdateIntegersValuesFirstOrder(panel, dbl(panel, MPHASE_FIRST));
    else if (trigger == MPHASE_ZERO)
        UpdateIntegersValuesZeroOrder(panel, dbl(panel, MPHASE_ZERO));
    else if (trigger == MPHASE_SECOND)
        UpdateIntegersValuesSecondOrder(panel, dbl(panel, MPHASE_SECOND));
    ManualPhaseTerms t;
    // Second and first terms are mantissa × 10^exponent: FIRST 2.5 with EXP -3 gives b = 0.0025.
    // The zero term is used directly, in radians.
    t.a = dbl(panel, MPHASE_SECOND) * std::pow(10.0, ui::ctrlInt(panel, MPHASE_EXP_2));
    t.b = dbl(panel, MPHASE_FIRST) * std::pow(10.0, ui::ctrlInt(panel, MPHASE_EXP));
    t.c = dbl(panel, MPHASE_ZERO);
    t.reference = ui::ctrlInt(panel, MPHASE_ZEROVAL);
    t.mode = ui::ctrlInt(panel, MPHASE_MODE);
    t.final_frequency = dbl(panel, MPHASE_FINALFREQ) * 1000;
    ui::setCtrlVal(panel, MPHASE_A, t.a);
    r.phase_c = t.c;
    // c = π/2 is stored as 90 degrees.
    r.phase_degrees = static_cast<int32_t>(std::lround(180 * t.c / kPi));
    r.phase_b = t.b;
    r.phase_a = t.a;
    r.phase_intercept = t.reference;
    const std::size_t n = static_cast<std::size_t>(std::max(r.point_count, 0));
    // The terms are stored in the record even here. !(bandwidth > 0) also rejects NaN.
    if (!complexSpectrum(r) || r.data.size() < n || !(r.bandwidth > 0)) {
        // Nothing to rotate yet: the data stay as read.
        redraw(phased_data);
        return;
    }
    // For example, 500000 Hz over 262144 points gives about 1.907 Hz per point. delay_f is
    // 1/bandwidth when DELAYF is ticked, else 0.
    t.hzppt = r.bandwidth / static_cast<double>(n);
    t.delay_f = (ui::ctrlInt(panel, MPHASE_DELAYF) != 0 ? 1.0 : 0.0) / r.bandwidth;
    // With LIMIT ticked, only PROCESS1..PROCESS2, clamped to n, is rotated.
    const PhaseWindow w =
        ui::ctrlInt(panel, MPHASE_LIMIT) != 0
            ? ClampPointWindow(ui::ctrlInt(panel, MPHASE_PROCESS1), ui::ctrlInt(panel, MPHASE_PROCESS2), n)
            : PhaseWindow{0, n};
    float* slope = slopeOf(DispersionIndex, n);
    const bool flip = ui::ctrlInt(panel, MPHASE_FLIP) != 0;
    PhaseWindow part{0, n};
    // A step covers the union of the points shown in the phased plot and, if it exists, the second
    // slot's plot.
    if (step) {
        part = shownPoints(phased_data, n);
        if (slope) {
            const PhaseWindow second = shownPoints(DispersionIndex, n);
            part = {std::min(part.start, second.start), std::max(part.end, second.end)};
        }
    }
    // part becomes the span that was actually written, which the flip and the rest decision below
    // use.
    part = ApplyManualPhasePart(r.phase_re.data(), r.phase_im.data(), n, t, w, part.start, part.end,
                                r.data.data(), slope);
    // Only the written span is negated, so no point is negated twice.
    if (flip) {
        NegateSamples(r.data.data() + part.start, part.end - part.start);
        if (slope)
            NegateSamples(slope + part.start, part.end - part.start);
    }
    // Both redraws run before rest is set below. The BeforeUpdateDisplay hook therefore sees no
    // pending rest and does not finish this step at once.
    redraw(phased_data);
    if (slope)
        redraw(DispersionIndex);
    // Whenever the written span misses part of 0..n, the remainder is kept and REDRAW is enabled
    // so the next tick finishes it.
    if (part.start > 0 || part.end < n) {
        rest = {true, t, w, part, n, slope ? DispersionIndex : -1, flip};
        ui::setCtrlAttr(panel, MPHASE_REDRAW, ui::Attr::Enabled, 1);
    }
}

// Only flags the work. Several value changes before the next tick share one calculation.
void schedule(int panel) {
    recalcPending = true;
    ui::setCtrlAttr(panel, MPHASE_REDRAW, ui::Attr::Enabled, 1);
}

// The data point of a cursor position in the slot's x unit.
bool cursorPoint(int slot, int cursor, double& point) {
    // A nonzero return from GetPlotCursorX means failure; a converted point that is not finite
    // fails too.
    double x = 0;
    if (GetPlotCursorX(slot, cursor, x) != 0)
        return false;
    point = CursorToPoint(x, panels[slot].x_unit, panels[slot].spectrum);
    return std::isfinite(point);
}

// Zeroes the points between cursors 1 and 2 of the slot. It always returns 0, the value its
// callbacks pass on.
int zeroBetweenCursors(int slot, const char* which) {
    if (!inUse(slot)) {
        ui::messagePopup("Phasing", std::string("There is no ") + which + " to zero.");
        return 0;
    }
    double a = 0, b = 0;
    SpectrumRecord& r = panels[slot].spectrum;
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(r.point_count, 0)), r.data.size());
    PointSpan span;
    if (!cursorPoint(slot, 1, a) || !cursorPoint(slot, 2, b) || !CursorSpan(a, b, n, span)) {
        ui::messagePopup("Phasing", "The two cursors lie outside the data: nothing was zeroed.");
        return 0;
    }
    ZeroSpan(r.data.data(), n, span);
    redraw(slot);
    return 0;
}

// count is limited by the data size and point count, so a count from another slot cannot overrun
// this one.
void negateSlot(int slot, std::size_t count) {
    if (!inUse(slot))
        return;
    SpectrumRecord& r = panels[slot].spectrum;
    NegateSamples(r.data.data(),
                  std::min({count, r.data.size(), static_cast<std::size_t>(std::max(r.point_count, 0))}));
    redraw(slot);
}

// An empty result shows a message that depends on which input derived it, and the panel's values
// stay unchanged.
void chirpSolution(int panel, const std::optional<ChirpCoefficients>& c, bool fromTime) {
    if (!c) {
        ui::messagePopup("Manual Phasing", fromTime ? "The excitation time must not be 0."
                                                    : "The sweep rate must not be 0, nor the bandwidth with "
                                                      "\"Use Delayf\" ticked.");
        return;
    }
    ui::setCtrlVal(panel, MPHASE_EXTIME, c->extime_ms);
    ui::setCtrlVal(panel, MPHASE_SWEEP, c->sweep_hz_per_us);
    ui::setCtrlVal(panel, MPHASE_ACALC, c->a);
    ui::setCtrlVal(panel, MPHASE_BCALC, c->b);
    ui::setCtrlVal(panel, MPHASE_CCALC, c->c);
}

// A term's value as mantissa (within the slide's range) and decimal exponent.
void setTerm(int panel, int term, int expControl, double value) {
    int e = 0;
    double m = value;
    if (value != 0 && std::isfinite(value)) {
        e = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        m = value / std::pow(10.0, e);
    }
    ui::setCtrlVal(panel, term, m);
    if (expControl)
        ui::setCtrlVal(panel, expControl, e);
}

// The calculated a and b become the terms. With withZero, c is wrapped into [-π, π] by remainder:
// c = 7 gives about 0.717. The final commit on SECOND calculates at once and also refreshes the
// second-order digits.
void applySolution(int panel, bool withZero) {
    setTerm(panel, MPHASE_SECOND, MPHASE_EXP_2, dbl(panel, MPHASE_ACALC));
    ui::setCtrlVal(panel, MPHASE_A, dbl(panel, MPHASE_ACALC));
    setTerm(panel, MPHASE_FIRST, MPHASE_EXP, dbl(panel, MPHASE_BCALC));
    if (withZero)
        ui::setCtrlVal(panel, MPHASE_ZERO, std::remainder(dbl(panel, MPHASE_CCALC), 2 * kPi));
    UpdateIntegersValuesFirstOrder(panel, dbl(panel, MPHASE_FIRST));
    UpdateIntegersValuesZeroOrder(panel, dbl(panel, MPHASE_ZERO));
    ManualPhase_Callback(panel, MPHASE_SECOND, ui::EVENT_COMMIT, nullptr, 0, 0);
}

} // namespace

// The hooks are installed only when the panel is loaded.
int MphasePanel() {
    if (!ui::isValidPanel(MphasePanelHandle)) {
        MphasePanelHandle = ui::loadPanel(0, kPhaseUir, MPHASE);
        // A slide step's unshown points are finished before any command but the slide's own
        // steps and frames, and before any plot is drawn anew.
        ui::setCommandPrologue([](int panel, int control) {
            // The slides and the REDRAW tick are exempt, so moving a slide does not first finish
            // the previous step's rest.
            if (panel == MphasePanelHandle && (control == MPHASE_SECOND || control == MPHASE_FIRST ||
                                               control == MPHASE_ZERO || control == MPHASE_REDRAW))
                return;
            finishRest();
        });
        // Any display update completes the pending rest first, so no plot shows a half-rotated
        // spectrum.
        BeforeUpdateDisplay = [](int) { finishRest(); };
    }
    return MphasePanelHandle;
}

int PhasemanPanel() {
    if (!ui::isValidPanel(PhasemanPanelHandle))
        PhasemanPanelHandle = ui::loadPanel(0, kPhaseUir, PHASEMAN);
    return PhasemanPanelHandle;
}

// Handles MPHASE's controls: timer ticks, recalculation, closing and opening the optimiser, and
// the term slides.
int ManualPhase_Callback(int panel, int control, int event, void*, int, int) {
    const bool commit = event == ui::EVENT_COMMIT, changed = event == ui::EVENT_VAL_CHANGED;
    switch (control) {
    case MPHASE_REDRAW:
        if (event == ui::EVENT_TIMER_TICK) {
            // Disabled first, so each enable gives a single tick of work.
            ui::setCtrlAttr(panel, MPHASE_REDRAW, ui::Attr::Enabled, 0);
            if (recalcPending)
                calculate(panel, -1, true);
            else
                finishRest();
        }
        return 0;
    // A commit with NOPHASE ticked applies only the baseline shift. Otherwise the whole spectrum
    // is calculated, not a step.
    case MPHASE_RECAL:
        if (commit && ui::ctrlInt(panel, MPHASE_NOPHASE) != 0)
            shiftOnly(panel);
        else if (commit || changed)
            calculate(panel, control);
        return 0;
    case MPHASE_OPTIMIZE:
        if (commit) {
            ui::hidePanel(panel);
            OpenPhaseOptimisation();
        }
        return 0;
    case MPHASE_CLOSE_B:
        if (commit)
            ui::hidePanel(panel);
        return 0;
    // A commit rotates the whole spectrum at once. A plain value change defers to the next tick.
    case MPHASE_SECOND:
    case MPHASE_FIRST:
    case MPHASE_ZERO:
        // Digits follow the term at once; the spectrum at the next frame.
        if (changed || commit) {
            if (control == MPHASE_FIRST)
                UpdateIntegersValuesFirstOrder(panel, dbl(panel, control));
            else if (control == MPHASE_ZERO)
                UpdateIntegersValuesZeroOrder(panel, dbl(panel, control));
            else
                UpdateIntegersValuesSecondOrder(panel, dbl(panel, control));
            if (commit)
                calculate(panel, control);
            else
                schedule(panel);
        }
        return 0;
    // Exponent and mode changes always defer to the next tick.
    case MPHASE_EXP:
    case MPHASE_EXP_2:
    case MPHASE_MODE:
        if (changed || commit)
            schedule(panel);
        return 0;
    default:
        return 0;
    }
}

namespace {
// The joined digits become the term's value. It is passed on as a value change, so the spectrum
// follows at the next tick, and the callback re-splits the term into its digits.
int digitsChanged(int panel, int event, const int ids[4], int term) {
    if (event != ui::EVENT_VAL_CHANGED && event != ui::EVENT_COMMIT)
        return 0;
    ui::setCtrlVal(panel, term, joinFrom(panel, ids));
    return ManualPhase_Callback(panel, term, ui::EVENT_VAL_CHANGED, nullptr, 0, 0);
}
} // namespace

int Base2Update_Callback(int panel, int, int event, void*, int, int) {
    return digitsChanged(panel, event, kSecondDigits, MPHASE_SECOND);
}
int BaseUpdate_Callback(int panel, int, int event, void*, int, int) {
    return digitsChanged(panel, event, kFirstDigits, MPHASE_FIRST);
}
int RadsUpdate_Callback(int panel, int, int event, void*, int, int) {
    return digitsChanged(panel, event, kZeroDigits, MPHASE_ZERO);
}

int UpdateIntegersValuesZeroOrder(int panel, double value) {
    splitInto(panel, value, kZeroDigits);
    return 0;
}
int UpdateIntegersValuesFirstOrder(int panel, double value) {
    splitInto(panel, value, kFirstDigits);
    return 0;
}
int UpdateIntegersValuesSecondOrder(int panel, double value) {
    splitInto(panel, value, kSecondDigits);
    return 0;
}

// Converts cursor 3's x into a point for the slot's unit: frequency rounds and m/z truncates. An
// unknown unit or a missing cursor gives 0. The result is clamped to [0, point_count − 1], and a
// point count of 0 yields 0.
int GetCrossPosition(int slot) {
    if (!inUse(slot))
        return 0;
    double x = 0;
    if (GetPlotCursorX(slot, 3, x) != 0 || !std::isfinite(x))
        return 0;
    const SpectrumRecord& r = panels[slot].spectrum;
    double p = 0;
    switch (panels[slot].x_unit) {
    case XUNIT_POINT:
        p = std::round(x);
        break;
    case XUNIT_FREQUENCY_KHZ:
        p = std::round(CursorToPoint(x, XUNIT_FREQUENCY_KHZ, r));
        break;
    case XUNIT_MZ:
        p = std::trunc(One_mass_topt(x, r));
        break;
    default:
        return 0;
    }
    return static_cast<int>(std::clamp(p, 0.0, static_cast<double>(std::max(r.point_count - 1, 0))));
}

// Sets the zero-order reference point to cursor 3's position on the phased slot.
int GetZeroTerm_Callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::setCtrlVal(panel, MPHASE_ZEROVAL, GetCrossPosition(phased_data));
    return 0;
}

int ZeroSpectrum_callback(int, int, int event, void*, int, int) {
    return event == ui::EVENT_COMMIT ? zeroBetweenCursors(phased_data, "phased spectrum") : 0;
}

int ZeroExcite_callback(int, int, int event, void*, int, int) {
    return event == ui::EVENT_COMMIT ? zeroBetweenCursors(DispersionIndex, "second phase spectrum") : 0;
}

// Both slots are negated over the phased slot's point count. The second is skipped when it is the
// same slot, since negating it twice would undo the flip.
int FlipData_callback(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || !inUse(phased_data))
        return 0;
    const std::size_t n = static_cast<std::size_t>(std::max(panels[phased_data].spectrum.point_count, 0));
    negateSlot(phased_data, n);
    if (DispersionIndex != phased_data)
        negateSlot(DispersionIndex, n);
    return 0;
}

int ManPhase_callback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}

int UseSweepTime_callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        chirpSolution(panel,
                      CoefficientsFromSweep(dbl(panel, MPHASE_INITFREQ), dbl(panel, MPHASE_FINALFREQ),
                                            dbl(panel, MPHASE_SWEEP), dbl(panel, MPHASE_DELAY),
                                            ui::ctrlInt(panel, MPHASE_DELAYF) != 0,
                                            dbl(panel, MPHASE_BANDWIDTH)),
                      false);
    return 0;
}

int UseExciteTime_callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        chirpSolution(panel,
                      CoefficientsFromExciteTime(dbl(panel, MPHASE_INITFREQ), dbl(panel, MPHASE_FINALFREQ),
                                                 dbl(panel, MPHASE_EXTIME), dbl(panel, MPHASE_DELAY),
                                                 ui::ctrlInt(panel, MPHASE_DELAYF) != 0,
                                                 dbl(panel, MPHASE_BANDWIDTH)),
                      true);
    return 0;
}

int ApplyPhase_callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        applySolution(panel, true);
    return 0;
}

int ApplyPhase2_callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        applySolution(panel, false);
    return 0;
}

// Copies PHASEMAN's chirp inputs and results into MPHASE. Bandwidth is taken from the phased slot
// in Hz and divided by 1000.
int FillPanel_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    const int pm = PhasemanPanel();
    const std::pair<int, int> pairs[] = {
        {PHASEMAN_INITFREQ, MPHASE_INITFREQ}, {PHASEMAN_FINALFREQ, MPHASE_FINALFREQ},
        {PHASEMAN_DELAY, MPHASE_DELAY},       {PHASEMAN_EXTIME, MPHASE_EXTIME},
        {PHASEMAN_SWEEP, MPHASE_SWEEP},       {PHASEMAN_ACALC, MPHASE_ACALC},
        {PHASEMAN_BCALC, MPHASE_BCALC},       {PHASEMAN_CCALC, MPHASE_CCALC}};
    for (auto [from, to] : pairs)
        ui::setCtrlVal(panel, to, dbl(pm, from));
    ui::setCtrlVal(panel, MPHASE_DELAYF, ui::ctrlInt(pm, PHASEMAN_DELAYF));
    // The panel's bandwidth box holds kHz.
    if (inUse(phased_data))
        ui::setCtrlVal(panel, MPHASE_BANDWIDTH, panels[phased_data].spectrum.bandwidth / 1000);
    return 0;
}

// Returns 0 when the dialog does not return 1 or after a load, and -1 when the file cannot be
// opened. Each line is cut to 400 characters. Only the parameters the file contains are written,
// and an excitation time also sets MODE to 0. Bandwidth is written in Hz.
int ThermoLoad2_callback(int panel) {
    std::string path;
    if (FileSelectPopupinThread(path, "Select File with Thermo Phase Parameters.", "*.txt", "*.txt;*.*", 3) !=
        1)
        return 0;
    std::ifstream in(path);
    if (!in) {
        ui::messagePopup("File Input Error", "Cannot open " + path);
        return -1;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line.substr(0, 400));
    const ThermoPhaseParameters p = ReadThermoPhaseParameters(lines);
    if (p.delay)
        ui::setCtrlVal(panel, PHASEMAN_DELAY, *p.delay);
    if (p.initfreq)
        ui::setCtrlVal(panel, PHASEMAN_INITFREQ, *p.initfreq);
    if (p.finalfreq)
        ui::setCtrlVal(panel, PHASEMAN_FINALFREQ, *p.finalfreq);
    if (p.extime) {
        ui::setCtrlVal(panel, PHASEMAN_EXTIME, *p.extime);
        ui::setCtrlVal(panel, PHASEMAN_MODE, 0);
    }
    if (inUse(phased_data))
        ui::setCtrlVal(panel, PHASEMAN_BANDWIDTH, panels[phased_data].spectrum.bandwidth);
    return 0;
}

namespace {

void phasemanMode(int panel) {
    // Mode 0 enables EXTIME and dims SWEEP; any other mode does the reverse.
    const bool time = ui::ctrlInt(panel, PHASEMAN_MODE) == 0;
    ui::setCtrlAttr(panel, PHASEMAN_EXTIME, ui::Attr::Dimmed, time ? 0 : 1);
    ui::setCtrlAttr(panel, PHASEMAN_SWEEP, ui::Attr::Dimmed, time ? 1 : 0);
}

// Writes PHASEMAN's chirp model into the phased record, builds a per-point phase array from it,
// and rotates the spectrum with that array.
void phasemanOptimize(int panel) {
    if (!inUse(phased_data)) {
        ui::messagePopup("Phase Manual", "There is no phased spectrum: open data for phasing first.");
        return;
    }
    SpectrumRecord& r = panels[phased_data].spectrum;
    // kHz become Hz (×1000), and the delay and excitation time are divided by 1000.
    const double fi = dbl(panel, PHASEMAN_INITFREQ) * 1000, ff = dbl(panel, PHASEMAN_FINALFREQ) * 1000;
    const double tau = dbl(panel, PHASEMAN_DELAY) / 1000, tex = dbl(panel, PHASEMAN_EXTIME) / 1000;
    double bw = dbl(panel, PHASEMAN_BANDWIDTH);
    if (!(bw > 0))
        bw = r.bandwidth;
    double s = dbl(panel, PHASEMAN_SWEEP);
    // With a nonzero mode and time, the rate is derived: 100 to 1000 kHz over 10 ms gives 9e5 /
    // 0.01 / 1e6 = 90.
    if (ui::ctrlInt(panel, PHASEMAN_MODE) != 0 && tex != 0)
        s = std::fabs(fi - ff) / tex / 1e6;
    // Rejects 0 and NaN, which both fail s > 0 || s < 0, as well as infinities.
    if (!(s > 0 || s < 0) || !std::isfinite(s)) {
        ui::messagePopup("Phase Manual", "The sweep rate must not be 0.");
        return;
    }
    const int e = ui::ctrlInt(panel, PHASEMAN_DELAYF);
    r.has_phase_block = 0;
    r.initial_frequency = fi;
    r.final_frequency = ff;
    r.sweep_rate = s;
    r.use_delay_f = e;
    r.total_delay = tau;
    r.initial_constant = 0;
    double t = r.relative_x;
    // A relative_x of -1 is replaced by 1/bw when DELAYF is ticked, and by 0 otherwise.
    if (t == -1)
        t = e != 0 ? 1 / bw : 0.0;
    const std::size_t n = static_cast<std::size_t>(std::max(r.point_count, 0));
    r.phase = PhaseManualArray(n, bw, fi, ff, s, tau, t);
    // The spectrum is rotated by the stored model, so the result is seen at once.
    if (complexSpectrum(r) && r.data.size() >= n) {
        float* disp = nullptr;
        if (inUse(DispersionIndex) && DispersionIndex != phased_data) {
            SpectrumRecord& d = panels[DispersionIndex].spectrum;
            if (d.data.size() >= n && static_cast<std::size_t>(std::max(d.point_count, 0)) >= n)
                disp = d.data.data();
        }
        ApplyPhaseArray(r.phase_re.data(), r.phase_im.data(), n, r.phase.data(), 0, r.data.data(), disp);
        if (disp)
            redraw(DispersionIndex);
    }
    ThreadedPhase();
    // Swapping with an empty vector releases the phase array's memory once it has been applied.
    std::vector<double>().swap(r.phase);
    r.sed = 1;
    r.phased_count = r.point_count;
    SetCurrentSlot(phased_data);
    redraw(phased_data);
}

} // namespace

// Acts only on commits.
int PhaseManual_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case PHASEMAN_CLOSE:
        ui::hidePanel(panel);
        break;
    case PHASEMAN_CALCULATE: {
        // The bandwidth box is refreshed from the phased slot before the calculation runs.
        if (inUse(phased_data))
            ui::setCtrlVal(panel, PHASEMAN_BANDWIDTH, panels[phased_data].spectrum.bandwidth);
        const int mode = ui::ctrlInt(panel, PHASEMAN_MODE);
        const auto c = PhaseManualCalculate(dbl(panel, PHASEMAN_INITFREQ), dbl(panel, PHASEMAN_FINALFREQ),
                                            dbl(panel, PHASEMAN_SWEEP), dbl(panel, PHASEMAN_EXTIME),
                                            dbl(panel, PHASEMAN_DELAY), mode);
        if (!c) {
            ui::messagePopup("Phase Manual", mode == 0 ? "The excitation time must not be 0."
                                                       : "The sweep rate must not be 0.");
            break;
        }
        ui::setCtrlVal(panel, PHASEMAN_EXTIME, c->extime_ms);
        ui::setCtrlVal(panel, PHASEMAN_SWEEP, c->sweep_hz_per_us);
        ui::setCtrlVal(panel, PHASEMAN_ACALC, c->a);
        ui::setCtrlVal(panel, PHASEMAN_BCALC, c->b);
        ui::setCtrlVal(panel, PHASEMAN_CCALC, c->c);
        break;
    }
    case PHASEMAN_LOAD:
        ThermoLoad2_callback(panel);
        // The load may have changed MODE, so the dimming is refreshed.
        phasemanMode(panel);
        break;
    case PHASEMAN_MODE:
        phasemanMode(panel);
        break;
    case PHASEMAN_OPTIMIZE:
        phasemanOptimize(panel);
        break;
    default:
        break;
    }
    return 0;
}

// These setters load MPHASE if needed and keep the digit controls in step with the terms they
// write.
void SetManualPhaseZero(double radians) {
    const int p = MphasePanel();
    ui::setCtrlVal(p, MPHASE_ZERO, radians);
    UpdateIntegersValuesZeroOrder(p, radians);
}

void SetManualPhaseFirst(double mantissa, int exponent) {
    const int p = MphasePanel();
    ui::setCtrlVal(p, MPHASE_FIRST, mantissa);
    ui::setCtrlVal(p, MPHASE_EXP, exponent);
    UpdateIntegersValuesFirstOrder(p, mantissa);
}

void SetManualPhaseZeroVal(int point) {
    ui::setCtrlVal(MphasePanel(), MPHASE_ZEROVAL, point);
}

// The RECAL commit performs a full calculation, or only the shift when NOPHASE is ticked.
void ShowManualPhaseAndRecalculate() {
    const int p = MphasePanel();
    ui::displayPanel(p);
    ManualPhase_Callback(p, MPHASE_RECAL, ui::EVENT_COMMIT, nullptr, 0, 0);
}

// Writes the same chirp conditions into both panels, then sets MPHASE's terms to the coefficients
// a, b, c over the whole spectrum, with reference point 0.
void PresetManualPhasePanels(const ManualPhaseStart& s) {
    const int m = MphasePanel(), pm = PhasemanPanel();
    for (auto [panel, init, fin, delay, extime, sweep, delayf] :
         {std::array<int, 7>{m, MPHASE_INITFREQ, MPHASE_FINALFREQ, MPHASE_DELAY, MPHASE_EXTIME, MPHASE_SWEEP,
                             MPHASE_DELAYF},
          std::array<int, 7>{pm, PHASEMAN_INITFREQ, PHASEMAN_FINALFREQ, PHASEMAN_DELAY, PHASEMAN_EXTIME,
                             PHASEMAN_SWEEP, PHASEMAN_DELAYF}}) {
        ui::setCtrlVal(panel, init, s.init_khz);
        ui::setCtrlVal(panel, fin, s.final_khz);
        ui::setCtrlVal(panel, delay, s.delay_ms);
        ui::setCtrlVal(panel, extime, s.extime_ms);
        ui::setCtrlVal(panel, sweep, s.sweep_hz_per_us);
        ui::setCtrlVal(panel, delayf, s.delay_f ? 1 : 0);
    }
    // MPHASE's bandwidth box holds kHz, PHASEMAN's Hz.
    ui::setCtrlVal(m, MPHASE_BANDWIDTH, s.bandwidth_hz / 1000);
    ui::setCtrlVal(pm, PHASEMAN_BANDWIDTH, s.bandwidth_hz);
    for (auto [panel, a, b, c] : {std::array<int, 4>{m, MPHASE_ACALC, MPHASE_BCALC, MPHASE_CCALC},
                                  std::array<int, 4>{pm, PHASEMAN_ACALC, PHASEMAN_BCALC, PHASEMAN_CCALC}}) {
        ui::setCtrlVal(panel, a, s.a);
        ui::setCtrlVal(panel, b, s.b);
        ui::setCtrlVal(panel, c, s.c);
    }
    ui::setCtrlVal(pm, PHASEMAN_MODE, 1);
    phasemanMode(pm);
    // The terms: mode 3 around point 0 over the whole spectrum is the chirp model itself.
    ui::setCtrlVal(m, MPHASE_MODE, kManualStartMode);
    ui::setCtrlVal(m, MPHASE_ZEROVAL, 0);
    ui::setCtrlVal(m, MPHASE_LIMIT, 0);
    setTerm(m, MPHASE_SECOND, MPHASE_EXP_2, s.a);
    ui::setCtrlVal(m, MPHASE_A, s.a);
    setTerm(m, MPHASE_FIRST, MPHASE_EXP, s.b);
    ui::setCtrlVal(m, MPHASE_ZERO, s.c);
    // The digits are taken from the stored mantissas, after setTerm has normalised them.
    UpdateIntegersValuesSecondOrder(m, ui::ctrlDouble(m, MPHASE_SECOND));
    UpdateIntegersValuesFirstOrder(m, ui::ctrlDouble(m, MPHASE_FIRST));
    UpdateIntegersValuesZeroOrder(m, s.c);
}

void ShowManualPhasePanels() {
    // Presets only when the phased data are transient-domain and their chirp conditions can be
    // read; otherwise both panels show their current values.
    if (inUse(phased_data) && panels[phased_data].spectrum.domain == DOMAIN_TRANSIENT) {
        ReadReport report;
        if (const auto c = ChirpConditionsOf(panels[phased_data], true, report))
            PresetManualPhasePanels(ManualStartFrom(*c));
    }
    ui::displayPanel(MphasePanel());
    ui::displayPanel(PhasemanPanel());
}
