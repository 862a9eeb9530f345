/*
 * Builds the definition of the fixed-size "Phase Seeker" panel and hands its builder to a
 * registrar under the phaseseek resource file. Controls are laid out in rows whose vertical
 * position `top` advances after each row, across columns at fixed left offsets, with the graph to
 * the right of them. The rows hold the sweep-rate and delay ranges with their point counts, the
 * center point and spreads, the fit and frequency settings, and the constant-term options.
 * Read-only indicators show the current and optimal sweep, delay, score and constant term. Every
 * button routes to PhaseSeek_callback.
 */
#include "analysis/panels/phase/phaseseek.h"

#include "analysis/gui/phase/phase_seek_panel.h"
#include "analysis/panels/phase_panels.h"
#include "platform/ui/resource_builders.h"

#include <string>
#include <tuple>

namespace {

// Wraps makeDoubleNumeric and fixes the width at 120 so that all numerics line up in their
// columns; passing `indicator` true makes a read-only display for results.
ui::ControlDef dnum(int id, const char* name, const char* label, double v, int prec, int top, int left,
                    bool indicator = false) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, v, prec, top, left);
    c.width = 120;
    c.indicator = indicator;
    return c;
}

// The integer counterpart of dnum, which passes the lo..hi range through to makeIntNumeric; it has
// no indicator parameter.
ui::ControlDef inum(int id, const char* name, const char* label, int v, int lo, int hi, int top, int left) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, v, lo, hi, top, left);
    c.width = 120;
    return c;
}

ui::PanelDef buildPhaseseek() {
    ui::PanelDef p = ui::makePanel(PHASESEEK, "PHASESEEK", "Phase Seeker", 1000, 560);
    p.sizable = false;
    // Column lefts are 145 pixels apart, so a 120-wide control leaves a 25-pixel gap before the
    // next column.
    const int c[4] = {20, 165, 310, 455};
    // Each numeric row sits 60 pixels below the previous one, so the first row is at 30, the
    // second at 90 and the third at 150.
    int top = 30;
    p.controls.push_back(
        dnum(PHASESEEK_LOWERSWEEP, "PHASESEEK_LOWERSWEEP", "Lower SR (Hz/us)", 52.242, 4, top, c[0]));
    p.controls.push_back(
        dnum(PHASESEEK_UPPERSWEEP, "PHASESEEK_UPPERSWEEP", "Upper Sweep", 52.244, 4, top, c[1]));
    p.controls.push_back(
        inum(PHASESEEK_SWEEPPTS, "PHASESEEK_SWEEPPTS", "Sweep Pts", 10, 1, 100000, top, c[2]));
    top += 60;
    p.controls.push_back(
        dnum(PHASESEEK_LOWERDELAY, "PHASESEEK_LOWERDELAY", "Lower Delay (ms)", 4.997, 5, top, c[0]));
    p.controls.push_back(
        dnum(PHASESEEK_UPPERDELAY, "PHASESEEK_UPPERDELAY", "Upper Delay", 5.001, 5, top, c[1]));
    p.controls.push_back(
        inum(PHASESEEK_DELAYPTS, "PHASESEEK_DELAYPTS", "Delay Pts", 20, 1, 100000, top, c[2]));
    top += 60;
    // The upper limit 2147483647 is the largest 32-bit int, so only the lower bound constrains
    // these three fields.
    p.controls.push_back(inum(PHASESEEK_CENTERPOINT, "PHASESEEK_CENTERPOINT", "Center Point", 3845455, 0,
                              2147483647, top, c[0]));
    p.controls.push_back(
        inum(PHASESEEK_LOWER, "PHASESEEK_LOWER", "Lower Spread", 1000000, 100, 2147483647, top, c[1]));
    p.controls.push_back(
        inum(PHASESEEK_UPPER, "PHASESEEK_UPPER", "Upper Spread", 1000000, 100, 2147483647, top, c[2]));
    top += 60;
    // The fit parameter alone gets an explicit range of 0.001 to 100, set after the builder
    // returns; the other double fields keep whatever range dnum leaves them.
    ui::ControlDef fit = dnum(PHASESEEK_FIT, "PHASESEEK_FIT", "Fit Parameter", 0.05, 3, top, c[0]);
    fit.min = 0.001;
    fit.max = 100;
    p.controls.push_back(fit);
    p.controls.push_back(
        dnum(PHASESEEK_INITFREQ, "PHASESEEK_INITFREQ", "Initial Excite Frequency", 596070.40, 2, top, c[1]));
    p.controls.push_back(
        dnum(PHASESEEK_FINALFREQ, "PHASESEEK_FINALFREQ", "Final Excite Frequency", 74217.34, 2, top, c[2]));
    top += 60;
    // The constant term starts at 0 degrees and is limited to -4..4.
    p.controls.push_back(
        inum(PHASESEEK_INIT_C, "PHASESEEK_INIT_C", "Initial Constant Deg", 0, -4, 4, top, c[0]));
    // The checkboxes sit 18 pixels below the row's top, and the "Compare Phase Only" box sits 45
    // below; value 1 starts a box checked.
    ui::ControlDef it =
        ui::makeCheckBox(PHASESEEK_ITERATE_C, "PHASESEEK_ITERATE_C", "Iterate Constant Term", top + 18, c[1]);
    it.value = 1;
    p.controls.push_back(it);
    ui::ControlDef vis =
        ui::makeCheckBox(PHASESEEK_VISUALIZE, "PHASESEEK_VISUALIZE", "Visualize data", top + 18, c[2] + 20);
    vis.value = 1;
    p.controls.push_back(vis);
    p.controls.push_back(
        ui::makeCheckBox(PHASESEEK_PLOTPHASE, "PHASESEEK_PLOTPHASE", "Compare Phase Only", top + 45, c[1]));
    // This row step is 85 rather than 60 because the checkbox row extends to top + 45.
    top += 85;
    // These displays are created as indicators; both score displays start at -1.
    p.controls.push_back(
        dnum(PHASESEEK_CURRSWEEP, "PHASESEEK_CURRSWEEP", "Current Sweep", 0, 4, top, c[0], true));
    p.controls.push_back(
        dnum(PHASESEEK_CURRDELAY, "PHASESEEK_CURRDELAY", "Current Delay", 0, 5, top, c[1], true));
    p.controls.push_back(
        dnum(PHASESEEK_CURRSCORE, "PHASESEEK_CURRSCORE", "Current Score", -1, 2, top, c[2], true));
    top += 60;
    p.controls.push_back(
        dnum(PHASESEEK_OPTSWEEP, "PHASESEEK_OPTSWEEP", "Optimal Sweep", 0, 4, top, c[0], true));
    p.controls.push_back(
        dnum(PHASESEEK_OPTDELAY, "PHASESEEK_OPTDELAY", "Optimal Delay", 0, 5, top, c[1], true));
    p.controls.push_back(
        dnum(PHASESEEK_MAXSCORE, "PHASESEEK_MAXSCORE", "Maximum Score", -1, 2, top, c[2], true));
    top += 60;
    p.controls.push_back(
        dnum(PHASESEEK_OPTCTERM, "PHASESEEK_OPTCTERM", "Optimal Constant Term", 0, 5, top, c[0], true));
    // This is an integer indicator with a range of ±100000; indicator is set afterwards because
    // inum takes no such flag.
    ui::ControlDef deg = inum(PHASESEEK_OPTCTERM_2, "PHASESEEK_OPTCTERM_2", "Optimal Constant Deg", 0,
                              -100000, 100000, top, c[1]);
    deg.indicator = true;
    p.controls.push_back(deg);
    ui::ControlDef prog = ui::makeControl(PHASESEEK_PROGRESS, "PHASESEEK_PROGRESS", ui::CtrlKind::ProgressBar,
                                          "Progress", top, c[2]);
    prog.width = 140;
    p.controls.push_back(prog);
    top += 60;
    int left = 20;
    // The five buttons share one row, and `left` advances by 90 except after "Display Optimum",
    // which is followed by a 140 step; the lefts come out as 20, 110, 200, 290 and 430.
    for (auto [id, name, label] :
         {std::tuple{PHASESEEK_GO, "PHASESEEK_GO", "Go"},
          std::tuple{PHASESEEK_STOP, "PHASESEEK_STOP", "Halt"},
          std::tuple{PHASESEEK_CANCEL, "PHASESEEK_CANCEL", "Cancel"},
          std::tuple{PHASESEEK_DISPLAY, "PHASESEEK_DISPLAY", "Display Optimum"},
          std::tuple{PHASESEEK_SAVE, "PHASESEEK_SAVE", "Save to Modified QUARN file"}}) {
        p.controls.push_back(ui::makeButton(id, name, label, top, left, PhaseSeek_callback));
        left += id == PHASESEEK_DISPLAY ? 140 : 90;
    }
    // The graph starts at left 590 and is 390 wide, so its right edge at 980 stays inside the
    // panel's 1000 width.
    ui::ControlDef g = ui::makeControl(PHASESEEK_GRAPH, "PHASESEEK_GRAPH", ui::CtrlKind::Graph, "", 30, 590);
    g.width = 390;
    g.height = 460;
    p.controls.push_back(g);
    return p;
}

// This namespace-scope object is constructed during static initialisation and receives a pointer
// to the builder, not a built panel.
ui::PanelRegistrar reg(kPhaseseekUir, &buildPhaseseek);

} // namespace
