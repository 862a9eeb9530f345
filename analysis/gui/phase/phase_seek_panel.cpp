/*
 * Drives the phase-seek panel. GO reads the panel into a SeekSettings and checks that the phased
 * slot holds a complex spectrum. It then either plots the model and integrated first-order phases
 * side by side, or runs RunPhaseSeek over the sweep-by-delay grid, showing progress and the best
 * point. DISPLAY redraws the absorption from the optimum fields, and SAVE writes those fields as a
 * .phd coefficient file beside the data. STOP and CANCEL raise the two global stop flags, which
 * the grid callback checks after pumping UI events at each step.
 */
#include "analysis/gui/phase/phase_seek_panel.h"

#include "analysis/data/slot_table.h"
#include "analysis/panels/phase/phaseseek.h"
#include "analysis/panels/phase_panels.h"
#include "analysis/phase/phase_arrays.h"
#include "analysis/phase/phase_file.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/phase/phase_seeker.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Stays -1 until PhaseseekPanel loads the panel, which it does again whenever this handle is no
// longer a valid panel.
int PhaseseekPanelHandle = -1;
// STOP and CANCEL set both flags, and each GO clears them. The progress callback copies either one
// into the seek's own stop flag.
std::atomic<int> PhaseSeekStopFlag{0};
std::atomic<int> PhaseSeekStopFlag2{0};

namespace {

bool inUse(int slot) {
    return slot >= 0 && slot < kSlotCount && panels[slot].in_use;
}

double dbl(int panel, int control) {
    return ui::ctrlDouble(panel, control);
}

void dim(int panel, int control, bool dimmed) {
    ui::setCtrlAttr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

SeekSettings readPanel(int p) {
    SeekSettings s;
    s.lower_sweep = dbl(p, PHASESEEK_LOWERSWEEP);
    s.upper_sweep = dbl(p, PHASESEEK_UPPERSWEEP);
    s.sweep_pts = ui::ctrlInt(p, PHASESEEK_SWEEPPTS);
    // The delay fields show 1000 times the value SeekSettings holds, and results are multiplied
    // back by 1000 when written. For example, 2.5 on the panel becomes 0.0025 here.
    s.lower_delay = dbl(p, PHASESEEK_LOWERDELAY) / 1000;
    s.upper_delay = dbl(p, PHASESEEK_UPPERDELAY) / 1000;
    s.delay_pts = ui::ctrlInt(p, PHASESEEK_DELAYPTS);
    s.centre = ui::ctrlInt(p, PHASESEEK_CENTERPOINT);
    s.lower = ui::ctrlInt(p, PHASESEEK_LOWER);
    s.upper = ui::ctrlInt(p, PHASESEEK_UPPER);
    s.fit = dbl(p, PHASESEEK_FIT);
    s.initial_frequency = dbl(p, PHASESEEK_INITFREQ);
    s.final_frequency = dbl(p, PHASESEEK_FINALFREQ);
    s.init_c = ui::ctrlInt(p, PHASESEEK_INIT_C);
    s.iterate_c = ui::ctrlInt(p, PHASESEEK_ITERATE_C) != 0;
    return s;
}

// The phased record when it holds a complex spectrum the window fits in; else null after a message.
SpectrumRecord* seekable(const SeekSettings& s) {
    if (phased_data < 0 || phased_data >= kSlotCount || !panels[phased_data].in_use) {
        ui::messagePopup("Phase Seeker", "There is no phased spectrum: open data for phasing first.");
        return nullptr;
    }
    SpectrumRecord& r = panels[phased_data].spectrum;
    // A negative point_count clamps to 0, which the n == 0 test then rejects. The size checks keep
    // the seek within both arrays, and !(bandwidth > 0) also rejects a NaN bandwidth.
    const std::size_t n = static_cast<std::size_t>(std::max(r.point_count, 0));
    if (r.phase_re.size() < n || r.phase_im.size() < n || n == 0 || !(r.bandwidth > 0)) {
        ui::messagePopup("Phase Seeker",
                         "The phased spectrum has no real and imaginary parts: run the phasing first.");
        return nullptr;
    }
    // SeekSettingsError gives a message when the settings don't fit n points, or null when they
    // do.
    if (const char* why = SeekSettingsError(s, n)) {
        ui::messagePopup("Phase Seeker", why);
        return nullptr;
    }
    return &r;
}

void plot(int p, const std::vector<float>& y, int color) {
    ui::PlotOptions o;
    o.color = color;
    ui::plotY(p, PHASESEEK_GRAPH, y.data(), static_cast<int>(y.size()), o);
}

void go(int p) {
    // Clearing both flags first means a STOP left over from an earlier run doesn't end this one on
    // its first step.
    PhaseSeekStopFlag = 0;
    PhaseSeekStopFlag2 = 0;
    ui::deleteGraphPlot(p, PHASESEEK_GRAPH, -1, true);
    // Save and Display stay dimmed while a run goes on, and Stop is live only during it.
    dim(p, PHASESEEK_SAVE, true);
    dim(p, PHASESEEK_DISPLAY, true);
    dim(p, PHASESEEK_STOP, false);
    ui::setCtrlVal(p, PHASESEEK_OPTDELAY, 0.0);
    ui::setCtrlVal(p, PHASESEEK_OPTSWEEP, 0.0);
    // MAXSCORE starts at -1, because results are written back only when the run's score is
    // non-negative.
    ui::setCtrlVal(p, PHASESEEK_MAXSCORE, -1.0);
    ui::setCtrlVal(p, PHASESEEK_OPTCTERM, 0.0);
    ui::setCtrlVal(p, PHASESEEK_OPTCTERM_2, 0);
    const SeekSettings s = readPanel(p);
    SpectrumRecord* r = seekable(s);
    if (!r)
        return;
    const std::size_t n = static_cast<std::size_t>(r->point_count);
    // This is the width of one point, for example a bandwidth of 1,000,000 over 500,000 points
    // gives 2.
    const double hz = r->bandwidth / static_cast<double>(n);
    if (ui::ctrlInt(p, PHASESEEK_PLOTPHASE) != 0) {
        // Compare mode: the model's phase and the integrated first-order phase.
        const int first = static_cast<int>(s.centre - s.lower), end = static_cast<int>(s.centre + s.upper);
        // Compare mode uses only the smaller end of each range.
        const double sMin = std::min(s.lower_sweep, s.upper_sweep),
                     dMin = std::min(s.lower_delay, s.upper_delay);
        std::vector<double> phi(static_cast<std::size_t>(end - first)), integ(phi.size());
        CalculateFirstOrderDelayAlt6(r->bandwidth, hz, first, end, phi.data(), sMin, dMin, s.final_frequency,
                                     s.initial_frequency, s.init_c, 0);
        CalculateFirstOrderDelayAlt3(r->bandwidth, static_cast<int>(n), s.centre * hz, first, end,
                                     integ.data(), sMin, dMin, s.final_frequency, s.initial_frequency,
                                     static_cast<int>(s.centre));
        // This lines the integrated curve up one above the model's first point. For example,
        // phi[0] = 3 and integ[0] = 10 give a shift of -6, so integ[0] becomes 4.
        const double shift = phi[0] + 1 - integ[0];
        for (double& v : integ)
            v += shift;
        // red keeps the default PlotOptions, and only blue sets a colour.
        ui::PlotOptions red, blue;
        blue.color = 0x0000FF;
        ui::plotY(p, PHASESEEK_GRAPH, phi.data(), static_cast<int>(phi.size()), red);
        ui::plotY(p, PHASESEEK_GRAPH, integ.data(), static_cast<int>(integ.size()), blue);
        dim(p, PHASESEEK_STOP, true);
        return;
    }
    // The maximum counts both ends of each range, so 10 sweep steps and 20 delay steps give 11 ×
    // 21 = 231.
    ui::setCtrlAttr(p, PHASESEEK_PROGRESS, ui::Attr::Max,
                    static_cast<double>((s.sweep_pts + 1) * (s.delay_pts + 1)));
    ui::setCtrlVal(p, PHASESEEK_PROGRESS, 0);
    // RunPhaseSeek checks this local flag. The callback sets it only after processSystemEvents, so
    // a STOP click handled there ends the search at the next grid point.
    std::atomic<int> stop{0};
    const SeekOptimum o =
        RunPhaseSeek(r->phase_re.data(), r->phase_im.data(), n, hz, s, &stop, [&](const SeekGridPoint& g) {
            ui::setCtrlVal(p, PHASESEEK_CURRSWEEP, g.sweep);
            ui::setCtrlVal(p, PHASESEEK_CURRDELAY, g.delay * 1000);
            ui::setCtrlVal(p, PHASESEEK_CURRSCORE, g.score);
            ui::setCtrlVal(p, PHASESEEK_PROGRESS, g.done);
            ui::processSystemEvents();
            if (PhaseSeekStopFlag || PhaseSeekStopFlag2)
                stop = 1;
        });
    if (o.score >= 0) {
        ui::setCtrlVal(p, PHASESEEK_OPTSWEEP, o.sweep);
        ui::setCtrlVal(p, PHASESEEK_OPTDELAY, o.delay * 1000);
        ui::setCtrlVal(p, PHASESEEK_OPTCTERM, o.constant);
        ui::setCtrlVal(p, PHASESEEK_MAXSCORE, o.score);
        // The second constant field is filled only when the constant was iterated.
        if (s.iterate_c)
            ui::setCtrlVal(p, PHASESEEK_OPTCTERM_2, o.constant_deg);
        if (ui::ctrlInt(p, PHASESEEK_VISUALIZE) != 0)
            plot(p,
                 SeekAbsorption(r->phase_re.data(), r->phase_im.data(), n, hz, s, o.sweep, o.delay,
                                o.constant),
                 0x0000FF);
    }
    dim(p, PHASESEEK_STOP, true);
    // Display is enabled after any run, finished or stopped. Save stays dimmed until display runs.
    dim(p, PHASESEEK_DISPLAY, false);
}

// Redraws the absorption from whatever the optimum fields hold now, including values typed by
// hand, and then enables Save.
void display(int p) {
    const SeekSettings s = readPanel(p);
    SpectrumRecord* r = seekable(s);
    if (!r)
        return;
    ui::setCtrlVal(p, PHASESEEK_PROGRESS, 0);
    const std::size_t n = static_cast<std::size_t>(r->point_count);
    ui::deleteGraphPlot(p, PHASESEEK_GRAPH, -1, true);
    plot(p,
         SeekAbsorption(r->phase_re.data(), r->phase_im.data(), n, r->bandwidth / static_cast<double>(n), s,
                        dbl(p, PHASESEEK_OPTSWEEP), dbl(p, PHASESEEK_OPTDELAY) / 1000,
                        dbl(p, PHASESEEK_OPTCTERM)),
         0xFF0000);
    dim(p, PHASESEEK_SAVE, false);
}

void save(int p) {
    dim(p, PHASESEEK_SAVE, true);
    // With no phased slot, save returns silently and leaves Save dimmed.
    if (phased_data < 0 || phased_data >= kSlotCount || !panels[phased_data].in_use)
        return;
    const SpectrumRecord& r = panels[phased_data].spectrum;
    PhaseCoefficients c;
    c.sweep_rate = dbl(p, PHASESEEK_OPTSWEEP);
    c.total_delay = dbl(p, PHASESEEK_OPTDELAY) / 1000;
    c.optimized_constant = dbl(p, PHASESEEK_OPTCTERM);
    c.final_frequency = dbl(p, PHASESEEK_FINALFREQ);
    c.initial_frequency = dbl(p, PHASESEEK_INITFREQ);
    // INIT_C is entered in degrees; the file's reader adds the initial constant in radians.
    c.initial_constant = ui::ctrlInt(p, PHASESEEK_INIT_C) * 3.14159265358979323846 / 180;
    c.use_delay_f = 0;
    c.detection_bw = r.bandwidth;
    const WriteResult w = Save_Quarn_Phase_Coeff(r.path, r.path + ".phd", c, 0);
    // The popup shows either the written path, or the writer's title and message, using a fallback
    // title when the writer gave none.
    ui::messagePopup(w.ok() ? "Phase Seeker" : (w.title.empty() ? "File Output Error" : w.title),
                     w.ok() ? "Written " + r.path + ".phd" : w.message);
}

} // namespace

int PhaseseekPanel() {
    if (!ui::isValidPanel(PhaseseekPanelHandle))
        PhaseseekPanelHandle = ui::loadPanel(0, kPhaseseekUir, PHASESEEK);
    return PhaseseekPanelHandle;
}

// Clears the progress bar and optimum fields and dims Save before showing, so an earlier run's
// numbers aren't offered for saving.
void OpenPhaseSeeker() {
    const int p = PhaseseekPanel();
    ui::setCtrlVal(p, PHASESEEK_PROGRESS, 0);
    for (int c : {PHASESEEK_OPTDELAY, PHASESEEK_OPTSWEEP, PHASESEEK_MAXSCORE, PHASESEEK_OPTCTERM})
        ui::setCtrlVal(p, c, 0.0);
    ui::setCtrlVal(p, PHASESEEK_OPTCTERM_2, 0);
    dim(p, PHASESEEK_SAVE, true);
    ui::displayPanel(p);
}

// Only commit events act. STOP and CANCEL both raise the flags. CANCEL also hides the panel and
// dims Save, while STOP enables Save only when the phased slot's source_kind is SOURCE_QUARN.
int PhaseSeek_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case PHASESEEK_GO:
        go(panel);
        break;
    case PHASESEEK_DISPLAY:
        display(panel);
        break;
    case PHASESEEK_SAVE:
        save(panel);
        break;
    case PHASESEEK_STOP:
    case PHASESEEK_CANCEL:
        PhaseSeekStopFlag = 1;
        PhaseSeekStopFlag2 = 1;
        if (control == PHASESEEK_CANCEL) {
            ui::hidePanel(panel);
            dim(panel, PHASESEEK_SAVE, true);
        } else if (inUse(phased_data) && panels[phased_data].spectrum.source_kind == SOURCE_QUARN) {
            dim(panel, PHASESEEK_SAVE, false);
        }
        dim(panel, PHASESEEK_DISPLAY, false);
        break;
    default:
        break;
    }
    return 0;
}
