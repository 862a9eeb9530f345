#include "analysis/gui/phase/phase_optimize_panel.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/phase/phase_result_texts.h"
#include "analysis/gui/phase/phase_seek_panel.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/panels/phase/phase.h"
#include "analysis/panels/phase/phaseopt.h"
#include "analysis/panels/phase_panels.h"
#include "analysis/phase/absorption.h"
#include "analysis/phase/angle_trials.h"
#include "analysis/phase/apply_baseline.h"
#include "analysis/phase/apply_reprocess.h"
#include "analysis/phase/every_point_run.h"
#include "analysis/phase/excite_conditions.h"
#include "analysis/phase/peak_phase.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/phase/phasing_run.h"
#include "analysis/phase/simple_phase.h"
#include "analysis/phase/single_window_phase.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/processing/processing_window.h"
#include "platform/runtime/popups.h"
#include "platform/text/replacing_file.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panel_picture.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

int PhaseoptPanelHandle = -1;
int MexcitePanelHandle = -1;

namespace {

constexpr double kPi = std::numbers::pi;

// Set by an every-point run; Apply uses the record's phase array only then.
bool phaseArrayReady = false;

// The phase Apply puts on the spectrum: the zero-order constant (rad) added to the first-order
// delay phase, the excitation conditions that phase was built from, and the points [start, end)
// it was found over (the record's phase array holds no phase outside them). Where theta is no
// constant of the chirp model that the run's "C Term" gives, the plot shows none after Apply:
// an every-point run turns each point by its own angle, and a line's angle is the whole phase
// of that line (the delay phase anchored there), not the model's constant.
struct PreparedPhase {
    double theta = 0;
    DelayIntegral delay;
    std::size_t start = 0, end = 0;
    bool noConstant = false;
} preparedPhase;

bool inUse(int slot) {
    return slot >= 0 && slot < kSlotCount && panels[slot].in_use;
}

double dbl(int panel, int control) {
    return ui::ctrlDouble(panel, control);
}

void dim(int panel, int control, bool dimmed) {
    ui::setCtrlAttr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

// The phased record with its complex spectrum, or null after telling the user why.
SpectrumRecord* phasedSpectrum() {
    if (!inUse(phased_data)) {
        ui::messagePopup("Phase Optimization", "There is no phased spectrum: open data for phasing first.");
        return nullptr;
    }
    SpectrumRecord& r = panels[phased_data].spectrum;
    const std::size_t n = static_cast<std::size_t>(std::max(r.point_count, 0));
    if (n < 3 || r.phase_re.size() < n || r.phase_im.size() < n || !(r.bandwidth > 0)) {
        ui::messagePopup("Phase Optimization",
                         "The phased spectrum has no real and imaginary parts: run the phasing first.");
        return nullptr;
    }
    return &r;
}

void plotScores(int panel, const std::vector<double>& angles, const std::vector<double>& scores) {
    ui::deleteGraphPlot(panel, PHASEOPT_GRAPH, -1, false);
    ui::PlotOptions o;
    o.color = 0xFF0000;
    ui::plotXY(panel, PHASEOPT_GRAPH, angles.data(), scores.data(), static_cast<int>(angles.size()), o);
}

void plotCurve(int panel, const std::vector<double>& x, const std::vector<double>& y) {
    ui::PlotOptions o;
    o.color = 0x0000FF;
    o.pointStyle = ui::POINT_SOLID_CIRCLE;
    const int h = ui::plotXY(panel, PHASEOPT_GRAPH2, x.data(), y.data(), static_cast<int>(x.size()), o);
    ui::setCtrlVal(panel, PHASEOPT_GRAPH2HAN, h);
}

// The excitation conditions of the integrated first-order phase: the script of the phased file,
// or MEXCITE's with Manual Excite.
bool delayConditions(int panel, DelayIntegral& c) {
    ReadReport report;
    ManualExcite manual;
    const bool useManual = ui::ctrlInt(panel, PHASEOPT_MANEXCITE) != 0;
    if (useManual) {
        const int m = MexcitePanel();
        manual.initial_frequency = dbl(m, MEXCITE_LOF);
        manual.final_frequency = dbl(m, MEXCITE_HIF);
        manual.sweep_rate = dbl(m, MEXCITE_SWEEP);
        manual.delay_ms = dbl(m, MEXCITE_DELAY);
        manual.detection_bw = dbl(m, MEXCITE_BW);
    }
    const auto d = ExcitationDelayOf(panels[phased_data], useManual ? &manual : nullptr,
                                     ui::ctrlInt(panel, PHASEOPT_ADAPTIVE) != 0, report);
    if (!d) {
        std::string text;
        for (const auto& m : report.messages)
            text += m.text + "\n";
        ui::messagePopup("Phase Optimization", text);
        return false;
    }
    c = *d;
    return true;
}

// The m/z window of the request on the phased record and its excitation conditions; false, with
// the reason shown, when either cannot be had.
bool windowAndConditions(int panel, const SpectrumRecord& r, EveryPointRequest& q, EveryPointRun& w) {
    w = EveryPointWindowOf(r, q);
    if (w.status != 0) {
        ui::messagePopup("Phase Optimization", w.message);
        return false;
    }
    return delayConditions(panel, q.delay);
}

// The line angle of the last single-line search, applied over the m/z window when no per-point
// phase has been found since.
struct LineAngle {
    bool ready = false;
    double theta = 0, frequency = 0;
    int found = 0; // single-line searches that gave an angle
} lineAngle;

// The record's phase from the last single-line search: the first-order delay phase over the
// m/z window, shifted so that the line takes the angle found for it.
bool phaseFromLineAngle(int panel, SpectrumRecord& r) {
    EveryPointRequest q;
    q.mz_begin = ui::ctrlInt(panel, PHASEOPT_BEGINMZ);
    q.mz_end = ui::ctrlInt(panel, PHASEOPT_ENDMZ);
    EveryPointRun w;
    if (!windowAndConditions(panel, r, q, w))
        return false;
    const SingleWindowPhase o =
        AnchorWindowPhase(r, w.start, w.end, LinePoint(r, lineAngle.frequency), q.delay, lineAngle.theta);
    if (o.status != 0) {
        ui::messagePopup("Phase Optimization", o.message);
        return false;
    }
    preparedPhase = {lineAngle.theta, q.delay, w.start, w.end, true};
    return true;
}

// The plot texts of the applied phase, in place of the phasing run's: its constant, the scores
// of the absorption now drawn over the m/z window [lo, hi] (the threshold from the complex
// spectrum, as the run takes it), and the sweep rate and delay of its first-order phase. A
// re-processing that leaves no complex spectrum (a magnitude transform) draws no absorption,
// and the texts are hidden.
void showAppliedTexts(const SpectrumRecord& r, long long lo, long long hi) {
    const std::size_t n = static_cast<std::size_t>(std::max(r.point_count, 0));
    const std::size_t from =
        static_cast<std::size_t>(std::clamp<long long>(lo, 0, static_cast<long long>(n)));
    const std::size_t to =
        static_cast<std::size_t>(std::clamp<long long>(hi + 1, 0, static_cast<long long>(n)));
    if (r.phase_re.size() < n || r.phase_im.size() < n || r.data.size() < n || from >= to) {
        HidePhaseResultTexts(phased_data);
        return;
    }
    const PhaseScores scores =
        ScoreValues(r.data.data(), from, to, ScoreThreshold(r.phase_re.data(), r.phase_im.data(), from, to));
    PhaseResultTexts t;
    if (preparedPhase.noConstant)
        t.c_degrees.reset();
    else
        t.c_degrees = WrappedWholeDegrees(preparedPhase.theta * 180 / kPi);
    t.score = scores.positive;
    t.drop = scores.positive > 0 ? scores.negative / scores.positive : 0;
    t.sweep_rate = preparedPhase.delay.sweep_rate;
    t.delay = preparedPhase.delay.total_delay;
    ShowPhaseResultTexts(phased_data, t);
}

// Whether the line at `frequency` lies inside the panel's m/z window, telling the user why not.
bool lineInsideWindow(int panel, const SpectrumRecord& r, double frequency) {
    EveryPointRequest q;
    q.mz_begin = ui::ctrlInt(panel, PHASEOPT_BEGINMZ);
    q.mz_end = ui::ctrlInt(panel, PHASEOPT_ENDMZ);
    const EveryPointRun w = EveryPointWindowOf(r, q);
    const std::string why = w.status != 0 ? w.message : LineOutsideWindow(r, w.start, w.end, frequency);
    if (why.empty())
        return true;
    ui::messagePopup("Phase Optimization", why);
    return false;
}

// The PHASE panel's processing, re-run on the transient of the rotated spectrum: "Check Phasing"
// shows the absorption first and "Time 2?" the transient. False (with a message) when the
// re-processing could not be done; the rotated spectrum then stays.
bool reprocess(SpectrumRecord& r, SpectrumRecord* second, const std::vector<float>& absorption,
               const std::vector<float>& dispersion) {
    const std::size_t n = absorption.size();
    std::vector<double> x(n > 0 ? n - 1 : 0), y(x.size());
    for (std::size_t k = 1; k < n; ++k) {
        x[k - 1] = static_cast<double>(k);
        y[k - 1] = absorption[k];
    }
    ui::xyGraphPopup("Check Phasing", x, y);
    const int phasePanel = PhasePanel();
    ReprocessSettings s;
    s.baseline = ui::ctrlInt(phasePanel, PHASE_BASELINE) != 0;
    s.apod = ui::ctrlInt(phasePanel, PHASE_APOD);
    s.process = ui::ctrlInt(phasePanel, PHASE_PROCESS);
    s.fills = ui::ctrlInt(phasePanel, PHASE_FILLS);
    if (ui::ctrlInt(phasePanel, PHASE_ESWITCH) != 0) {
        ReadReport report;
        const double tex = GetExciteTime(panels[phased_data], {}, 0, report);
        if (tex > 0)
            s.skipStart = static_cast<int>(std::ceil(2 * tex * r.bandwidth));
    }
    const ReprocessOutcome o =
        ReprocessAppliedPhase(r, second, absorption, dispersion, s, [](const SpectrumRecord& t) {
            const std::size_t T = static_cast<std::size_t>(std::max(t.point_count, 0));
            std::vector<double> tx(T), ty(T);
            for (std::size_t k = 0; k < T; ++k) {
                tx[k] = static_cast<double>(k);
                ty[k] = t.data[k];
            }
            ui::xyGraphPopup("Time 2?", tx, ty);
        });
    if (o.status != 0) {
        ui::messagePopup("Phase Optimization",
                         o.message + "\nThe phased spectrum is shown without re-processing.");
        return false;
    }
    return true;
}

// The apply step: absorption into the phased slot, dispersion into the second, re-processed with
// the PHASE panel's settings unless it apodises before phasing, the baseline flattened over the
// m/z window.
void applyPhase(int panel) {
    SpectrumRecord* rp = phasedSpectrum();
    if (!rp)
        return;
    SpectrumRecord& r = *rp;
    const std::size_t n = static_cast<std::size_t>(r.point_count);
    if (!phaseArrayReady && lineAngle.ready && !phaseFromLineAngle(panel, r))
        return;
    if (!(phaseArrayReady || lineAngle.ready) || r.phase.size() < n) {
        ui::messagePopup("Phase Optimization",
                         "There is no optimised phase to apply: run \"Calculate\" on a line, or the batch "
                         "optimisation with \"Phase every point in spectrum\" ticked, first.");
        return;
    }
    const bool close = ui::ctrlInt(panel, PHASEOPT_APPLYCLOSE) != 0;
    ui::WaitCursor wait;
    ui::consoleWrite("phased_data = " + std::to_string(phased_data) + "\n");
    const double spacing = r.bandwidth / static_cast<double>(n);
    if (r.data.size() < n)
        r.data.resize(n);
    SpectrumRecord* second = nullptr;
    if (inUse(DispersionIndex) && DispersionIndex != phased_data) {
        SpectrumRecord& d = panels[DispersionIndex].spectrum;
        if (d.data.size() >= n && static_cast<std::size_t>(std::max(d.point_count, 0)) >= n)
            second = &d;
    }
    // Only the points the phase was found over are rotated: outside them both spectra keep what
    // they showed before Apply (a zero phase there would bring back the unrotated real part).
    // Without a second slot the dispersion shown before is not kept anywhere; re-processing then
    // takes the unrotated imaginary part outside the window.
    const std::size_t from = std::min(preparedPhase.start, n), to = std::clamp(preparedPhase.end, from, n);
    std::vector<float> absorption(r.data.begin(), r.data.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<float> dispersion =
        second
            ? std::vector<float>(second->data.begin(), second->data.begin() + static_cast<std::ptrdiff_t>(n))
            : std::vector<float>(r.phase_im.begin(), r.phase_im.begin() + static_cast<std::ptrdiff_t>(n));
    ApplyPhaseArray(r.phase_re.data() + from, r.phase_im.data() + from, to - from, r.phase.data() + from, 0,
                    absorption.data() + from, dispersion.data() + from);
    std::copy(absorption.begin(), absorption.end(), r.data.begin());
    if (second)
        std::copy(dispersion.begin(), dispersion.end(), second->data.begin());
    const int phasePanel = PhasePanel();
    if (ui::ctrlInt(phasePanel, PHASE_APODFIRST) == 0 && reprocess(r, second, absorption, dispersion)) {
        phaseArrayReady = false;
        lineAngle.ready = false;
        if (ui::ctrlInt(phasePanel, PHASE_PROCESS) == PHASE_PROCESS_MAGNITUDE)
            for (int slot : {phased_data, second ? DispersionIndex : -1})
                if (slot >= 0)
                    ShowSlotInFrequency(slot);
    }
    const std::size_t count = static_cast<std::size_t>(r.point_count);
    long long lo = 0, hi = 0;
    if (ui::ctrlInt(panel, PHASEOPT_MANEXCITE) != 0) {
        lo = kPhaseWindowDefaultStart;
        hi = kPhaseWindowDefaultEnd;
    } else {
        lo = static_cast<long long>(std::floor(One_mass_topt(ui::ctrlInt(panel, PHASEOPT_ENDMZ), r)));
        hi = static_cast<long long>(std::floor(One_mass_topt(ui::ctrlInt(panel, PHASEOPT_BEGINMZ), r)));
    }
    FlattenAppliedBaseline(r.data.data(), count, lo, hi, spacing);
    showAppliedTexts(r, lo, hi);
    Update_Display(phased_data);
    if (second)
        Update_Display(DispersionIndex);
    if (close)
        ui::hidePanel(panel);
}

// "Batch Calculate alt": one zero-order search of the m/z window on top of the first-order phase,
// scored by the singlet search.
void singleWindow(int panel) {
    SpectrumRecord* rp = phasedSpectrum();
    if (!rp)
        return;
    SpectrumRecord& r = *rp;
    EveryPointRequest q;
    q.mz_begin = ui::ctrlInt(panel, PHASEOPT_BEGINMZ);
    q.mz_end = ui::ctrlInt(panel, PHASEOPT_ENDMZ);
    EveryPointRun w;
    if (!windowAndConditions(panel, r, q, w))
        return;
    const SingleWindowPhase o = RunSingleWindowPhase(r, w.start, w.end, q.delay, dbl(panel, PHASEOPT_FIT));
    if (o.status != 0) {
        ui::messagePopup("Phase Optimization", o.message);
        return;
    }
    phaseArrayReady = true;
    lineAngle.ready = false;
    preparedPhase = {o.theta, q.delay, w.start, w.end};
    ui::setCtrlVal(panel, PHASEOPT_BESTPHASE, o.theta);
    ui::setCtrlVal(panel, PHASEOPT_MAXABUN, o.score);
    for (int c : {PHASEOPT_BESTPHASE, PHASEOPT_MAXABUN, PHASEOPT_APPLYPHASE})
        dim(panel, c, false);
}

void batch(int panel) {
    dim(panel, PHASEOPT_APPLYPHASE, true);
    if (!phasedSpectrum())
        return;
    // A batch run replaces the phase found before it, on this spectrum or on one phased earlier:
    // a run that finds none (a per-line run without a peak list) leaves nothing to apply.
    phaseArrayReady = false;
    lineAngle.ready = false;
    SetCurrentSlot(phased_data);
    BatchCalculatePhaseOptimization(panel, panels[phased_data].spectrum.point_count);
    dim(panel, PHASEOPT_APPLYPHASE, false);
    if (ui::ctrlInt(panel, PHASEOPT_APPLYCLOSE) != 0 && phaseArrayReady)
        applyPhase(panel);
}

// FREQ from the line under the phased plot's cross cursor, converted from the plot's x unit,
// when the cursor lies inside the m/z window (a line outside it would be refused at Calculate);
// otherwise the window's tallest line. Empty (0) when the window holds no line.
void presetLineFrequency(int panel) {
    if (!inUse(phased_data))
        return;
    const SpectrumRecord& r = panels[phased_data].spectrum;
    const std::size_t n = static_cast<std::size_t>(std::max(r.point_count, 0));
    if (n == 0 || r.phase_re.size() < n || r.phase_im.size() < n || !(r.bandwidth > 0))
        return;
    EveryPointRequest q;
    q.mz_begin = ui::ctrlInt(panel, PHASEOPT_BEGINMZ);
    q.mz_end = ui::ctrlInt(panel, PHASEOPT_ENDMZ);
    const EveryPointRun w = EveryPointWindowOf(r, q);
    if (w.status != 0) {
        ui::setCtrlVal(panel, PHASEOPT_FREQ, 0.0);
        return;
    }
    double x = 0;
    const double point =
        GetPlotCursorX(phased_data, 3, x) == 0 ? CursorToPoint(x, panels[phased_data].x_unit, r) : -1.0;
    const std::optional<std::size_t> k =
        PresetLinePoint(r.phase_re.data(), r.phase_im.data(), w.start, w.end, point);
    ui::setCtrlVal(panel, PHASEOPT_FREQ,
                   k ? static_cast<double>(*k) * r.bandwidth / static_cast<double>(n) : 0.0);
}

} // namespace

int PhaseoptPanel() {
    if (!ui::isValidPanel(PhaseoptPanelHandle))
        PhaseoptPanelHandle = ui::loadPanel(0, kPhaseOptimizeUir, PHASEOPT);
    return PhaseoptPanelHandle;
}

int MexcitePanel() {
    if (!ui::isValidPanel(MexcitePanelHandle))
        MexcitePanelHandle = ui::loadPanel(0, kPhaseOptimizeUir, MEXCITE);
    return MexcitePanelHandle;
}

void OpenPhaseOptimisation() {
    const int p = PhaseoptPanel();
    presetLineFrequency(p);
    dim(p, PHASEOPT_APPLYPHASE, true);
    ui::setCtrlVal(p, PHASEOPT_CANCEL2, 0);
    UpdateSinglePhase_Callback(p, PHASEOPT_INITIALPHASE_D, ui::EVENT_COMMIT, nullptr, 0, 0);
    ui::displayPanel(p);
}

int UpdateSinglePhase_Callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case PHASEOPT_INITIALPHASE_D:
        ui::setCtrlVal(panel, PHASEOPT_INITIALPHASE_R, dbl(panel, PHASEOPT_INITIALPHASE_D) / 360 * 2 * kPi);
        [[fallthrough]];
    case PHASEOPT_FINALPHASE_D:
        ui::setCtrlVal(panel, PHASEOPT_FINALPHASE_R, dbl(panel, PHASEOPT_FINALPHASE_D) / 360 * 2 * kPi);
        [[fallthrough]];
    case PHASEOPT_NUMSTEPS: {
        const int steps = std::max(ui::ctrlInt(panel, PHASEOPT_NUMSTEPS), 1);
        const double delta =
            (dbl(panel, PHASEOPT_FINALPHASE_R) - dbl(panel, PHASEOPT_INITIALPHASE_R)) / steps;
        ui::setCtrlVal(panel, PHASEOPT_DELTAPHASE, delta);
        dim(panel, PHASEOPT_CSV, true);
        dim(panel, PHASEOPT_CALCULATE, delta == 0);
        dim(panel, PHASEOPT_BATCHCAL, delta == 0);
        break;
    }
    default:
        break;
    }
    return 0;
}

double CalculatePhaseOptimizationFreq(int panel, int useArg, double frequency) {
    dim(panel, PHASEOPT_CSV, true);
    SpectrumRecord* r = phasedSpectrum();
    if (!r)
        return 0;
    const int steps = ui::ctrlInt(panel, PHASEOPT_NUMSTEPS);
    if (steps < 1) {
        ui::messagePopup("Phase Optimization", "The number of steps must be at least 1.");
        return 0;
    }
    const double f = useArg ? frequency : dbl(panel, PHASEOPT_FREQ);
    // The line's angle is applied over the m/z window from this line: a line outside the window
    // is refused now, not at Apply.
    if (!useArg && !lineInsideWindow(panel, *r, f))
        return 0;
    const auto angles =
        TrialAngles(dbl(panel, PHASEOPT_INITIALPHASE_R), dbl(panel, PHASEOPT_DELTAPHASE), steps);
    const auto res =
        OptimisePeakPhase(r->phase_re.data(), r->phase_im.data(), static_cast<std::size_t>(r->point_count),
                          r->bandwidth / r->point_count, f, angles);
    if (!res) {
        char text[160];
        std::snprintf(
            text, sizeof text,
            "The frequency %.3f Hz does not lie inside the phased spectrum (with a point on either side).",
            f);
        ui::messagePopup("Phase Optimization", text);
        return 0;
    }
    plotScores(panel, angles, res->scores);
    for (int c : {PHASEOPT_REFINE, PHASEOPT_BESTPHASE, PHASEOPT_MAXABUN})
        dim(panel, c, false);
    ui::setCtrlVal(panel, PHASEOPT_BESTPHASE, res->best_angle);
    ui::setCtrlVal(panel, PHASEOPT_MAXABUN, res->best_score);
    if (!useArg) {
        // The line's angle can be applied (over the m/z window, from the first-order phase).
        lineAngle = {true, res->best_angle, f, lineAngle.found + 1};
        phaseArrayReady = false;
        dim(panel, PHASEOPT_APPLYPHASE, false);
    }
    return res->best_angle;
}

int RefinePhaseOptimization(int panel) {
    dim(panel, PHASEOPT_CSV, true);
    ui::setCtrlAttr(panel, PHASEOPT_PEAKS, ui::Attr::Visible, 0);
    const AngleRange a = RefinedRange(dbl(panel, PHASEOPT_INITIALPHASE_R), dbl(panel, PHASEOPT_FINALPHASE_R),
                                      dbl(panel, PHASEOPT_BESTPHASE));
    ui::setCtrlVal(panel, PHASEOPT_FINALPHASE_D, a.final_deg);
    ui::setCtrlVal(panel, PHASEOPT_INITIALPHASE_D, a.initial_deg);
    UpdateSinglePhase_Callback(panel, PHASEOPT_INITIALPHASE_D, ui::EVENT_COMMIT, nullptr, 0, 0);
    for (int c : {PHASEOPT_BESTPHASE, PHASEOPT_MAXABUN})
        dim(panel, c, true);
    CalculatePhaseOptimizationFreq(panel, 0, 0);
    return 0;
}

int UnWrapPhase(int panel, const std::vector<double>& angles, const std::vector<double>& frequencies) {
    const AngleCurve c = UnwrapAngles(angles, frequencies);
    plotCurve(panel, c.frequencies, c.angles);
    return 0;
}

int BatchCalculatePhaseOptimization(int panel, int count) {
    dim(panel, PHASEOPT_CSV, true);
    SpectrumRecord* r = phasedSpectrum();
    if (!r)
        return -1;
    if (ui::ctrlInt(panel, PHASEOPT_ALLPOINTS) == 0) {
        const int n = std::min<int>(r->peak_count, static_cast<int>(r->peaks.size()));
        if (n < 1) {
            ui::messagePopup("Peaklist Error",
                             "There must be an active peaklist inorder to do batch processing. Exiting.");
            return -1;
        }
        ui::setCtrlAttr(panel, PHASEOPT_PEAKS, ui::Attr::Max, static_cast<double>(n));
        ui::setCtrlAttr(panel, PHASEOPT_PEAKS, ui::Attr::Visible, 1);
        const double hz = r->bandwidth / count;
        std::vector<double> angles, freqs;
        for (int k = 0; k < n; ++k) {
            const double f = r->peaks[static_cast<std::size_t>(k)].apex * hz;
            angles.push_back(CalculatePhaseOptimizationFreq(panel, 1, f));
            freqs.push_back(f);
            ui::setCtrlVal(panel, PHASEOPT_PEAKS, k + 1);
        }
        if (ui::ctrlInt(panel, PHASEOPT_UNWRAP) != 0)
            UnWrapPhase(panel, angles, freqs);
        else if (ui::ctrlInt(panel, PHASEOPT_SILENT) == 0)
            plotCurve(panel, freqs, angles);
        // A per-line run defines no per-point phase.
        phaseArrayReady = false;
        lineAngle.ready = false;
    } else {
        ui::setCtrlAttr(panel, PHASEOPT_PEAKS, ui::Attr::Visible, 1);
        ui::consoleWrite("Starting Phasing by m/z\n");
        CalculatePhaseOptimizationMZalt(panel, 1, ui::ctrlInt(panel, PHASEOPT_BEGINMZ),
                                        ui::ctrlInt(panel, PHASEOPT_ENDMZ));
    }
    dim(panel, PHASEOPT_CSV, false);
    dim(panel, PHASEOPT_APPLYPHASE, false);
    return 0;
}

double CalculatePhaseOptimizationMZalt(int panel, int, double mzBegin, double mzEnd) {
    dim(panel, PHASEOPT_CSV, true);
    SpectrumRecord* rp = phasedSpectrum();
    if (!rp)
        return 0;
    SpectrumRecord& r = *rp;
    EveryPointRequest q;
    q.mz_begin = mzBegin;
    q.mz_end = mzEnd;
    const int steps = ui::ctrlInt(panel, PHASEOPT_NUMSTEPS);
    if (steps < 1) {
        ui::messagePopup("Phase Optimization", "The number of steps must be at least 1.");
        return 0;
    }
    q.settings = {dbl(panel, PHASEOPT_INITIALPHASE_R),
                  dbl(panel, PHASEOPT_FINALPHASE_R),
                  dbl(panel, PHASEOPT_DELTAPHASE),
                  steps,
                  dbl(panel, PHASEOPT_FIT),
                  ui::ctrlInt(panel, PHASEOPT_SHORTCUT) != 0,
                  ui::ctrlInt(panel, PHASEOPT_METHOD)};
    q.manual_centre = ui::ctrlInt(panel, PHASEOPT_MANEXCITE) != 0;
    q.centre_point = ui::ctrlInt(MexcitePanel(), MEXCITE_CENTER);
    EveryPointRun w;
    if (!windowAndConditions(panel, r, q, w))
        return 0;
    // Frames: a base name, and the TALK panel that holds them.
    bool frames = ui::ctrlInt(panel, PHASEOPT_SAVEBMP) != 0;
    std::string base;
    int talk = -1;
    if (frames && FileSelectPopupinThread(base, "Store each phase iteration to file", "*.*", "*.*", 1) == 0)
        frames = false;
    std::vector<double> mzAxis;
    if (frames) {
        talk = ui::loadPanel(0, kPhaseOptimizeUir, TALK);
        ui::displayPanel(talk);
        for (std::size_t k = w.start; k < w.end; ++k)
            mzAxis.push_back(SPt_tomass(static_cast<double>(k), r));
    }
    const int total = FinePassCount(q.settings) > 0 ? 10 : steps;
    ui::setCtrlAttr(panel, PHASEOPT_PEAKS, ui::Attr::Max, static_cast<double>(total));
    ui::deleteGraphPlot(panel, PHASEOPT_GRAPH, -1, false);
    ui::deleteGraphPlot(panel, PHASEOPT_GRAPH2, -1, false);
    ui::deleteGraphPlot(panel, PHASEOPT_GRAPH3, -1, false);
    std::vector<float> a(w.end - w.start), d(a.size());
    int bestPlot = 0, talkBest = 0, frame = 0;
    const EveryPointRun run =
        RunEveryPointPhase(r, q, [&](const EveryPointTrial& t, const EveryPointWindow& win) {
            if (t.pass == 1 && t.index == 0)
                ui::setCtrlAttr(panel, PHASEOPT_PEAKS, ui::Attr::Max,
                                static_cast<double>(FinePassCount(q.settings)));
            ui::setCtrlVal(panel, PHASEOPT_PEAKS, t.index + 1);
            const bool show = ui::ctrlInt(panel, PHASEOPT_VISUALIZE) != 0;
            if (show || frames) {
                win.rotate(t.theta, a.data(), d.data());
                ui::PlotOptions red;
                const int h1 = ui::plotY(panel, PHASEOPT_GRAPH, a.data(), static_cast<int>(a.size()), red);
                ui::PlotOptions blue;
                blue.color = 0x0000FF;
                const int h2 = ui::plotY(panel, PHASEOPT_GRAPH2, d.data(), static_cast<int>(d.size()), blue);
                int t1 = 0;
                if (frames)
                    t1 = ui::plotXY(talk, TALK_GRAPH, mzAxis.data(), a.data(), static_cast<int>(a.size()),
                                    blue);
                if (t.improved) {
                    if (bestPlot)
                        ui::deleteGraphPlot(panel, PHASEOPT_GRAPH3, bestPlot, false);
                    bestPlot = ui::plotY(panel, PHASEOPT_GRAPH3, a.data(), static_cast<int>(a.size()), red);
                    if (frames) {
                        if (talkBest)
                            ui::deleteGraphPlot(talk, TALK_GRAPH2, talkBest, false);
                        talkBest = ui::plotXY(talk, TALK_GRAPH2, mzAxis.data(), a.data(),
                                              static_cast<int>(a.size()), blue);
                    }
                } else if (bestPlot) {
                    ui::setPlotAttr(panel, PHASEOPT_GRAPH3, bestPlot, ui::PlotAttr::Color, 0x00FF00);
                }
                if (frames) {
                    ui::savePanelPicture(talk, FrameFileName(base, frame++));
                    ui::deleteGraphPlot(talk, TALK_GRAPH, t1, false);
                }
                ui::deleteGraphPlot(panel, PHASEOPT_GRAPH, h1, false);
                ui::deleteGraphPlot(panel, PHASEOPT_GRAPH2, h2, false);
            }
            ui::processSystemEvents();
        });
    if (talk > 0)
        ui::discardPanel(talk);
    if (run.status != 0) {
        ui::messagePopup("Phase Optimization", run.message);
        return 0;
    }
    phaseArrayReady = true;
    lineAngle.ready = false;
    preparedPhase = {run.result.best, q.delay, run.start, run.end, true};
    if (bestPlot)
        ui::deleteGraphPlot(panel, PHASEOPT_GRAPH3, bestPlot, false);
    if (ui::ctrlInt(panel, PHASEOPT_VISUALIZE2) != 0) {
        ApplyPhaseArray(r.phase_re.data() + run.start, r.phase_im.data() + run.start, a.size(),
                        r.phase.data() + run.start, 0, a.data(), d.data());
        ui::PlotOptions green;
        green.color = 0x00FF00;
        ui::plotY(panel, PHASEOPT_GRAPH, a.data(), static_cast<int>(a.size()), green);
        ui::plotY(panel, PHASEOPT_GRAPH2, d.data(), static_cast<int>(d.size()), green);
        ui::plotY(panel, PHASEOPT_GRAPH3, r.phase.data() + run.start, static_cast<int>(a.size()), green);
    }
    for (int c : {PHASEOPT_REFINE, PHASEOPT_BESTPHASE, PHASEOPT_MAXABUN, PHASEOPT_SLOPE})
        dim(panel, c, false);
    ui::setCtrlVal(panel, PHASEOPT_BESTPHASE, run.result.best);
    ui::setCtrlVal(panel, PHASEOPT_MAXABUN, run.result.best_score);
    ui::setCtrlVal(panel, PHASEOPT_SLOPE, run.slope);
    return run.result.best;
}

int OptimizePhaseSingle_Callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case PHASEOPT_CALCULATE:
    {
        const int found = lineAngle.found;
        CalculatePhaseOptimizationFreq(panel, 0, 0);
        // "Apply Phase and Close Panel on Completion": the line's angle just found is applied at
        // once (a search that was refused applies nothing).
        if (ui::ctrlInt(panel, PHASEOPT_APPLYCLOSE) != 0 && lineAngle.found != found && lineAngle.ready)
            applyPhase(panel);
        break;
    }
    case PHASEOPT_REFINE:
        dim(panel, PHASEOPT_REFINE, true);
        RefinePhaseOptimization(panel);
        break;
    case PHASEOPT_CANCEL:
        ui::setCtrlAttr(panel, PHASEOPT_PEAKS, ui::Attr::Visible, 0);
        dim(panel, PHASEOPT_REFINE, true);
        ui::setCtrlVal(panel, PHASEOPT_CANCEL2, 1);
        ui::hidePanel(panel);
        break;
    case PHASEOPT_BATCHCAL:
        singleWindow(panel);
        break;
    case PHASEOPT_BATCHCAL2:
        batch(panel);
        break;
    case PHASEOPT_APPLYPHASE:
        applyPhase(panel);
        break;
    default:
        break;
    }
    return 0;
}

int PhaseOptCallback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}

int SavePhaseSingle_Callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::vector<double> x, y;
    if (ui::getPlotData(panel, PHASEOPT_GRAPH2, ui::ctrlInt(panel, PHASEOPT_GRAPH2HAN), x, y) != 0 ||
        x.empty()) {
        ui::messagePopup("Phase Optimization", "There are no batch optimisation results to save.");
        return 0;
    }
    std::string path;
    if (FileSelectPopupinThread(path, "Save data as Comma Separated Values (.csv)", "*.csv", "*.csv", 1) == 0)
        return 0;
    std::string text;
    char line[96];
    for (std::size_t k = 0; k < x.size(); ++k) {
        std::snprintf(line, sizeof line, "%.6f, %.6f \n", x[k], y[k]);
        text += line;
    }
    text::ReplacingFile out(path);
    if (!out.ok() || !out.write(text) || !out.commit())
        ui::messagePopup("File Output Error", "Cannot write " + path);
    return 0;
}

int ManExcite_callback(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT && ui::ctrlInt(panel, control) != 0) {
        ui::hidePanel(panel);
        ui::setCtrlVal(panel, control, 0);
        ui::displayPanel(MexcitePanel());
    }
    return 0;
}

int MEDone_callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) {
        ui::hidePanel(panel);
        ui::setCtrlVal(PhaseoptPanel(), PHASEOPT_MANEXCITE, 1);
        ui::displayPanel(PhaseoptPanel());
    }
    return 0;
}

int MECancel_callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) {
        ui::hidePanel(panel);
        ui::displayPanel(PhaseoptPanel());
    }
    return 0;
}

int PhaseSeekGo_callback(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT && ui::ctrlInt(panel, control) != 0) {
        ui::hidePanel(panel);
        ui::setCtrlVal(panel, control, 0);
        OpenPhaseSeeker();
    }
    return 0;
}
