/*
 * Builds three panels and registers each with kPhaseOptimizeUir. PHASEOPT, the peak phase
 * optimisation panel, holds the phase step settings in degrees with their radian indicators, the
 * result indicators, the m/z range and scoring, and option check boxes. It also has a hidden
 * progress bar, a row of action buttons sharing OptimizePhaseSingle_Callback, the filter settings
 * and three graphs stacked in a right-hand column. MEXCITE collects manual excite conditions
 * behind Done and Cancel, and TALK is two side-by-side absorption graphs with no callbacks.
 */
#include "analysis/panels/phase/phaseopt.h"

#include "analysis/gui/phase/phase_optimize_panel.h"
#include "analysis/panels/phase_panels.h"
#include "platform/ui/resource_builders.h"

#include <string>
#include <tuple>

namespace {

// Double numeric with an optional callback, defaulting to none and width 110.
ui::ControlDef dnum(int id, const char* name, const char* label, double v, int prec, int top, int left,
                    ui::CtrlCallback cb = nullptr, int width = 110) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, v, prec, top, left);
    c.callback = cb;
    c.width = width;
    return c;
}

// Integer numeric bounded to [lo, hi], with an optional callback and default width 90.
ui::ControlDef inum(int id, const char* name, const char* label, int v, int lo, int hi, int top, int left,
                    ui::CtrlCallback cb = nullptr, int width = 90) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, v, lo, hi, top, left);
    c.callback = cb;
    c.width = width;
    return c;
}

// Unlike the check helpers of the other panel files, the callback is passed straight to
// makeCheckBox and the initial value is mandatory.
ui::ControlDef check(int id, const char* name, const char* label, int value, int top, int left,
                     ui::CtrlCallback cb = nullptr) {
    ui::ControlDef c = ui::makeCheckBox(id, name, label, top, left, cb);
    c.value = value;
    return c;
}

// Graph control sized w by h. Every graph built here is 340x200 on PHASEOPT or 390x280 on TALK.
ui::ControlDef graph(int id, const char* name, const char* label, int top, int left, int w, int h) {
    ui::ControlDef g = ui::makeControl(id, name, ui::CtrlKind::Graph, label, top, left);
    g.width = w;
    g.height = h;
    return g;
}

ui::PanelDef buildPhaseopt() {
    ui::PanelDef p = ui::makePanel(PHASEOPT, "PHASEOPT", "Peak Phase Optimization Panel", 1060, 700);
    p.sizable = false;
    p.callback = PhaseOptCallback;
    int top = 30;
    // Steps, initial phase and final phase share UpdateSinglePhase_Callback. With the defaults of
    // 360 steps over 0..359 degrees, the step is about one degree, and 0.0174 is close to π/180 ≈
    // 0.01745 radians.
    p.controls.push_back(inum(PHASEOPT_NUMSTEPS, "PHASEOPT_NUMSTEPS", "Number of Steps", 360, 1, 20000, top,
                              20, UpdateSinglePhase_Callback));
    p.controls.push_back(
        dnum(PHASEOPT_FREQ, "PHASEOPT_FREQ", "Frequency of peak of interest", 0, 3, top, 190));
    ui::ControlDef dp = dnum(PHASEOPT_DELTAPHASE, "PHASEOPT_DELTAPHASE", "Change in Phase per Step (rads)",
                             0.0174, 6, top, 400);
    dp.indicator = true;
    p.controls.push_back(dp);
    top += 60;
    p.controls.push_back(dnum(PHASEOPT_INITIALPHASE_D, "PHASEOPT_INITIALPHASE_D", "Initial Phase (degrees)",
                              0, 3, top, 20, UpdateSinglePhase_Callback));
    p.controls.push_back(dnum(PHASEOPT_FINALPHASE_D, "PHASEOPT_FINALPHASE_D", "Final Phase (degrees)", 359, 3,
                              top, 190, UpdateSinglePhase_Callback));
    // Radian indicators with five places. The final default 6.27 is near 359 degrees in radians
    // (359·π/180 ≈ 6.266).
    for (auto [id, name, label, v, left] :
         {std::tuple{PHASEOPT_INITIALPHASE_R, "PHASEOPT_INITIALPHASE_R", "Initial Phase (rads)", 0.0, 400},
          std::tuple{PHASEOPT_FINALPHASE_R, "PHASEOPT_FINALPHASE_R", "Final Phase (rads)", 6.27, 560}}) {
        ui::ControlDef c = dnum(id, name, label, v, 5, top, left);
        c.indicator = true;
        p.controls.push_back(c);
    }
    top += 60;
    for (auto [id, name, label, left] :
         {std::tuple{PHASEOPT_BESTPHASE, "PHASEOPT_BESTPHASE", "Phase at Maximium Abundance", 20},
          std::tuple{PHASEOPT_MAXABUN, "PHASEOPT_MAXABUN", "Maximum Fitted Abundance", 230},
          std::tuple{PHASEOPT_SLOPE, "PHASEOPT_SLOPE", "First Order (slope)", 440}}) {
        ui::ControlDef c = dnum(id, name, label, 0, 5, top, left, nullptr, 150);
        c.indicator = true;
        p.controls.push_back(c);
    }
    top += 60;
    p.controls.push_back(inum(PHASEOPT_BEGINMZ, "PHASEOPT_BEGINMZ", "Begin m/z", 300, 1, 100000, top, 20));
    p.controls.push_back(inum(PHASEOPT_ENDMZ, "PHASEOPT_ENDMZ", "End m/z", 700, 1, 100000, top, 140));
    // The fit parameter is clamped to 0..1 and starts at 0.05.
    ui::ControlDef fit = dnum(PHASEOPT_FIT, "PHASEOPT_FIT", "Fit Parameter", 0.05, 3, top, 260, nullptr, 90);
    fit.min = 0;
    fit.max = 1;
    p.controls.push_back(fit);
    ui::ControlDef method =
        ui::makeControl(PHASEOPT_METHOD, "PHASEOPT_METHOD", ui::CtrlKind::Ring, "Scoring", top, 380);
    // Scoring starts at value 1, "Squares above fit".
    method.items = {{"Sum of strong points", 0}, {"Squares above fit", 1}};
    method.value = 1;
    method.width = 180;
    p.controls.push_back(method);
    // A hidden integer with no label and range -1..INT_MAX, so the user never sees or edits it.
    ui::ControlDef han = inum(PHASEOPT_GRAPH2HAN, "PHASEOPT_GRAPH2HAN", "", 0, -1, 2147483647, top, 580);
    han.visible = false;
    p.controls.push_back(han);
    top += 55;
    const int c1 = 20, c2 = 250, c3 = 480;
    p.controls.push_back(
        check(PHASEOPT_SILENT, "PHASEOPT_SILENT", "SIlent - No graphical display", 1, top, c1));
    p.controls.push_back(
        check(PHASEOPT_ALLPOINTS, "PHASEOPT_ALLPOINTS", "Phase every point in spectrum", 1, top, c2));
    p.controls.push_back(check(PHASEOPT_UNWRAP, "PHASEOPT_UNWRAP", "Unwrap data", 0, top, c3));
    top += 26;
    p.controls.push_back(check(PHASEOPT_VISUALIZE, "PHASEOPT_VISUALIZE", "Visualize Fit", 0, top, c1));
    p.controls.push_back(
        check(PHASEOPT_VISUALIZE2, "PHASEOPT_VISUALIZE2", "Visualize Final Fit", 0, top, c2));
    p.controls.push_back(check(PHASEOPT_SAVEBMP, "PHASEOPT_SAVEBMP", "Save Iterations to File", 0, top, c3));
    top += 26;
    p.controls.push_back(check(PHASEOPT_SHORTCUT, "PHASEOPT_SHORTCUT", "Shortcut", 1, top, c1));
    p.controls.push_back(check(PHASEOPT_ADAPTIVE, "PHASEOPT_ADAPTIVE", "Adaptive", 1, top, c2));
    p.controls.push_back(
        check(PHASEOPT_MANEXCITE, "PHASEOPT_MANEXCITE", "Manual Excite", 0, top, c3, ManExcite_callback));
    top += 26;
    p.controls.push_back(
        check(PHASEOPT_PHASESEEK, "PHASEOPT_PHASESEEK", "Phase Seek", 0, top, c1, PhaseSeekGo_callback));
    p.controls.push_back(check(PHASEOPT_APPLYCLOSE, "PHASEOPT_APPLYCLOSE",
                               "Apply Phase and Close Panel on Completion", 1, top, c2));
    // The Cancelled box is an indicator, so it only displays a state and takes no clicks.
    ui::ControlDef cancelled = check(PHASEOPT_CANCEL2, "PHASEOPT_CANCEL2", "Cancelled", 0, top, 580);
    cancelled.indicator = true;
    p.controls.push_back(cancelled);
    top += 35;
    // The progress bar is 640 wide and created hidden.
    ui::ControlDef peaks = ui::makeControl(PHASEOPT_PEAKS, "PHASEOPT_PEAKS", ui::CtrlKind::ProgressBar,
                                           "Peaks / points completed", top, 20);
    peaks.width = 640;
    peaks.visible = false;
    p.controls.push_back(peaks);
    top += 45;
    int left = 20;
    // Each button is placed at the running left and left then grows by 110, or by 140 after Batch
    // Calculate alt. The lefts come out as 20, 130, 240, 350, 490 and 600, leaving a wider gap
    // before Apply Phase.
    for (auto [id, name, label] : {std::tuple{PHASEOPT_CALCULATE, "PHASEOPT_CALCULATE", "Calculate"},
                                   std::tuple{PHASEOPT_REFINE, "PHASEOPT_REFINE", "Refine by Ten"},
                                   std::tuple{PHASEOPT_BATCHCAL2, "PHASEOPT_BATCHCAL2", "Batch Calculate"},
                                   std::tuple{PHASEOPT_BATCHCAL, "PHASEOPT_BATCHCAL", "Batch Calculate alt"},
                                   std::tuple{PHASEOPT_APPLYPHASE, "PHASEOPT_APPLYPHASE", "Apply Phase"},
                                   std::tuple{PHASEOPT_CANCEL, "PHASEOPT_CANCEL", "Cancel"}}) {
        p.controls.push_back(ui::makeButton(id, name, label, top, left, OptimizePhaseSingle_Callback));
        left += id == PHASEOPT_BATCHCAL ? 140 : 110;
    }
    top += 40;
    // The results button alone uses SavePhaseSingle_Callback rather than the row's shared handler.
    p.controls.push_back(ui::makeButton(PHASEOPT_CSV, "PHASEOPT_CSV", "Save Batch Optimization Results", top,
                                        20, SavePhaseSingle_Callback));
    top += 55;
    // Filter Transition starts at 2000 with no upper limit below INT_MAX. Frequency Sections
    // starts at 1 within 0..100.
    p.controls.push_back(inum(PHASEOPT_LOWFIL, "PHASEOPT_LOWFIL", "Filter Transition", 2000, 0, 2147483647,
                              top, 20, nullptr, 110));
    p.controls.push_back(
        inum(PHASEOPT_FREQSEC, "PHASEOPT_FREQSEC", "Frequency Sections", 1, 0, 100, top, 160));
    // Flip Filter starts checked and sits 20 lower than the numerics so that it lines up with
    // their boxes rather than their labels.
    p.controls.push_back(check(PHASEOPT_FLIP, "PHASEOPT_FLIP", "Flip Filter", 1, top + 20, 290));
    // The three graphs stack at top 30, 250 and 470, each 200 high with 20 between them. At left
    // 700 and width 340 they end at 1040, inside the 1060-wide panel.
    p.controls.push_back(graph(PHASEOPT_GRAPH, "PHASEOPT_GRAPH", "", 30, 700, 340, 200));
    p.controls.push_back(graph(PHASEOPT_GRAPH2, "PHASEOPT_GRAPH2", "", 250, 700, 340, 200));
    p.controls.push_back(graph(PHASEOPT_GRAPH3, "PHASEOPT_GRAPH3", "", 470, 700, 340, 200));
    return p;
}

ui::PanelDef buildMexcite() {
    // MEXCITE has no panel callback. Only its Done and Cancel buttons have handlers,
    // MEDone_callback and MECancel_callback.
    ui::PanelDef p = ui::makePanel(MEXCITE, "MEXCITE", "Manual Excite Conditions", 430, 250);
    p.sizable = false;
    p.controls.push_back(
        dnum(MEXCITE_LOF, "MEXCITE_LOF", "Initial Frequency", 1500001.41, 2, 30, 20, nullptr, 120));
    p.controls.push_back(
        dnum(MEXCITE_HIF, "MEXCITE_HIF", "Final Frequency", 92004.1, 2, 30, 150, nullptr, 120));
    p.controls.push_back(
        dnum(MEXCITE_SWEEP, "MEXCITE_SWEEP", "Sweep Rate (Hz/us)", 62.495, 4, 30, 280, nullptr, 120));
    p.controls.push_back(
        dnum(MEXCITE_DELAY, "MEXCITE_DELAY", "Delay between E/D (ms)", 3.5, 4, 90, 20, nullptr, 120));
    // (labels of this row are wide: the next boxes start further right)
    p.controls.push_back(dnum(MEXCITE_BW, "MEXCITE_BW", "Detect BW kHz", 1500000, 1, 90, 175, nullptr, 100));
    // Center Point is an integer from 0 up to INT_MAX, starting at 874338.
    p.controls.push_back(
        inum(MEXCITE_CENTER, "MEXCITE_CENTER", "Center Point", 874338, 0, 2147483647, 90, 295, nullptr, 110));
    p.controls.push_back(ui::makeButton(MEXCITE_DONE, "MEXCITE_DONE", "Done", 170, 20, MEDone_callback));
    p.controls.push_back(
        ui::makeButton(MEXCITE_CANCEL, "MEXCITE_CANCEL", "Cancel", 170, 150, MECancel_callback));
    return p;
}

ui::PanelDef buildTalk() {
    // TALK carries no callbacks at all, only the current and best absorption graphs side by side
    // at left 10 and 420.
    ui::PanelDef p = ui::makePanel(TALK, "TALK", "Automatic Phase Optimization", 820, 330);
    p.sizable = false;
    p.controls.push_back(graph(TALK_GRAPH, "TALK_GRAPH", "Current Absorption Data", 30, 10, 390, 280));
    p.controls.push_back(graph(TALK_GRAPH2, "TALK_GRAPH2", "Best Absorption Data", 30, 420, 390, 280));
    return p;
}

// All three panels register under the same resource name.
ui::PanelRegistrar regPhaseopt(kPhaseOptimizeUir, &buildPhaseopt);
ui::PanelRegistrar regMexcite(kPhaseOptimizeUir, &buildMexcite);
ui::PanelRegistrar regTalk(kPhaseOptimizeUir, &buildTalk);

} // namespace
