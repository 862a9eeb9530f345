/*
 * Builds five panels of the batch phase seek resource: two queue windows and three scoring-region
 * editors. buildQueue lays out both queue windows from a QueueDefaults record. Its khz flag picks
 * ids, names, labels and decimal places in the first two columns and moves the optimiser rings and
 * the search-mode switch; every other control id is shared by both windows. BatchPsPanel_callback
 * handles the panel events of all five panels. buildRegions makes the region editors, which differ
 * only in whether the table holds single m/z values or low-high ranges.
 */
#include "analysis/panels/phase/batchphaseseek.h"

#include "analysis/gui/phase/batch_phase_seek_panel.h"
#include "platform/ui/resource_builders.h"

namespace {

// A double numeric with the given number of decimals. The width defaults to 120, and the control
// is editable unless indicator is true, which column 3 passes for its running values.
ui::ControlDef dbl(int id, const char* name, const char* label, double value, int precision, int top,
                   int left, bool indicator = false, int width = 120) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, value, precision, top, left);
    c.width = width;
    c.indicator = indicator;
    return c;
}

// An integer numeric with the given start value and range, always 120 wide.
ui::ControlDef num(int id, const char* name, const char* label, int value, int min, int max, int top,
                   int left) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, value, min, max, top, left);
    c.width = 120;
    return c;
}

// A check box that starts unticked unless value is given; Iterate Constant Term passes 1. The
// callback defaults to none; only the use-ranges boxes pass one.
ui::ControlDef check(int id, const char* name, const char* label, int top, int left, int value = 0,
                     ui::CtrlCallback cb = nullptr) {
    ui::ControlDef c = ui::makeCheckBox(id, name, label, top, left, cb);
    c.value = value;
    return c;
}

// A ring with the given items and start value, fixed at 180 wide.
ui::ControlDef ring(int id, const char* name, const char* label, std::vector<ui::ItemDef> items, int value,
                    int top, int left) {
    return ui::makeRing(id, name, label, std::move(items), value, top, left, 180);
}

// The start values that differ between the two queue windows. khz selects the BATCH_PS2 layout.
// The sweep and delay bounds and point counts fill the grid in column 1, fit seeds Fit Parameter,
// and initFreq and finalFreq seed the excite frequencies.
struct QueueDefaults {
    bool khz;
    double sweepLow, sweepHigh;
    int sweepPts;
    double delayLow, delayHigh;
    int delayPts;
    double fit, initFreq, finalFreq;
};

// Column 1 sits at left 15, column 2 at 185 and column 3 at 385, with the graph and queue block at
// 545. Rows start at t = 25 and mostly step by 50; check boxes step by 25.
ui::PanelDef buildQueue(int id, const char* name, const char* title, const QueueDefaults& d) {
    ui::PanelDef p = ui::makePanel(id, name, title, 1180, 720);
    p.callback = BatchPsPanel_callback;
    // The Load Files, Go, Break and Exit buttons all share this callback.
    auto cb = BatchPhaseSeek_callback;
    // Column 1: the grid.
    int c = 15, t = 25;
    // With khz, the sweep bounds are excite times in ms with 5 decimals, under the BATCH_PS2_*
    // ids. Otherwise they are sweep rates with 3 decimals. Both take their values from d.
    if (d.khz) {
        p.controls.push_back(
            dbl(BATCH_PS2_LOSWEEPTIME, "LOSWEEPTIME", "ShortExTime (ms)", d.sweepLow, 5, t, c));
        p.controls.push_back(
            dbl(BATCH_PS2_HISWEEPTIME, "HISWEEPTIME", "Long Ex Time (ms)", d.sweepHigh, 5, t + 50, c));
    } else {
        p.controls.push_back(dbl(BATCH_PS_LOWERSWEEP, "LOWERSWEEP", "Lower SR (Hz/us)", d.sweepLow, 3, t, c));
        p.controls.push_back(
            dbl(BATCH_PS_UPPERSWEEP, "UPPERSWEEP", "Upper Sweep", d.sweepHigh, 3, t + 50, c));
    }
    // Point counts run from 1 to 100000. The BATCH_PS defaults give a grid of 20 × 20 = 400
    // points, and BATCH_PS2 gives 6 × 4 = 24.
    p.controls.push_back(num(BATCH_PS_SWEEPPTS, "SWEEPPTS", "Sweep Pts", d.sweepPts, 1, 100000, t + 100, c));
    p.controls.push_back(
        dbl(BATCH_PS_LOWERDELAY, "LOWERDELAY", "Lower Delay (ms)", d.delayLow, 7, t + 150, c));
    p.controls.push_back(dbl(BATCH_PS_UPPERDELAY, "UPPERDELAY", "Upper Delay", d.delayHigh, 7, t + 200, c));
    p.controls.push_back(num(BATCH_PS_DELAYPTS, "DELAYPTS", "Delay Pts", d.delayPts, 1, 100000, t + 250, c));
    p.controls.push_back(dbl(BATCH_PS_FIT, "FIT", "Fit Parameter", d.fit, 2, t + 300, c));
    // The constant term's start in degrees has range -360 to 360 and starts at 0.
    p.controls.push_back(num(BATCH_PS_INIT_C, "INIT_C", "Initial Constant Deg", 0, -360, 360, t + 350, c));
    p.controls.push_back(check(BATCH_PS_ITERATE_C, "ITERATE_C", "Iterate Constant Term", t + 395, c, 1));
    p.controls.push_back(check(BATCH_PS_USEDELAYF, "USEDELAYF", "DelayF", t + 420, c));
    p.controls.push_back(check(BATCH_PS_VISUALIZE, "VISUALIZE", "Visualize data", t + 445, c));
    p.controls.push_back(check(BATCH_PS_BASELINE, "BASELINE", "Correct Roll", t + 470, c));
    p.controls.push_back(check(BATCH_PS_DEBUG, "DEBUG", "Debug", t + 495, c));
    // Column 2: window, frequencies, processing.
    c = 185;
    // Under khz, the frequencies get KHz labels and 10 decimals, which the BATCH_PS2 defaults such
    // as 96.1613001380 need; otherwise they get 2. Both fields are 160 wide, wider than the rest
    // of column 2.
    p.controls.push_back(dbl(BATCH_PS_INITFREQ, "INITFREQ",
                             d.khz ? "Initial Excite Frequency (KHz)" : "Initial Excite Frequency",
                             d.initFreq, d.khz ? 10 : 2, t, c, false, 160));
    p.controls.push_back(dbl(BATCH_PS_FINALFREQ, "FINALFREQ",
                             d.khz ? "Final Excite Frequency (KHz)" : "Final Excite Frequency", d.finalFreq,
                             d.khz ? 10 : 2, t + 50, c, false, 160));
    // The center point and both spreads may go up to 2147483647, the largest 32-bit int.
    p.controls.push_back(
        num(BATCH_PS_CENTERPOINT, "CENTERPOINT", "Center Point", 3845455, 0, 2147483647, t + 100, c));
    p.controls.push_back(num(BATCH_PS_LOWER, "LOWER", "Lower Spread", 1000000, 0, 2147483647, t + 150, c));
    p.controls.push_back(num(BATCH_PS_UPPER, "UPPER", "Upper Spread", 1000000, 0, 2147483647, t + 200, c));
    p.controls.push_back(num(BATCH_PS_TRUNC, "TRUNC", "Truncations", 0, 0, 10, t + 250, c));
    p.controls.push_back(num(BATCH_PS_FILLS, "FILLS", "Zerofills", 0, 0, 10, t + 300, c));
    p.controls.push_back(ring(BATCH_PS_APOD, "APOD", "Apodization",
                              {{"None", 0}, {"Hanning", 1}, {"Hamming", 2}, {"Blackman-Harris", 3}}, 0,
                              t + 350, c));
    // Process Control starts at value 2, "FFT (absorption)". Apodization starts at 0, "None".
    p.controls.push_back(ring(BATCH_PS_PROCESS, "PROCESS", "Process Control",
                              {{"None", 0},
                               {"FFT (magnitude)", 1},
                               {"FFT (absorption)", 2},
                               {"FFT - Complex Division", 3},
                               {"FFT - Complex Division Alternate", 3}},
                              2, t + 400, c));
    p.controls.push_back(check(BATCH_PS_USETRUNCS, "USETRUNCS", "Save Truncated Data", t + 445, c));
    // With khz, the window gets two scoring boxes (centres at 495, ranges at 520) and the Thermo
    // import button at t + 525 = 550. Otherwise it gets one ranges box at 495. All the scoring
    // boxes report to UseRanges_callback.
    if (d.khz) {
        p.controls.push_back(check(BATCH_PS2_USERANGES2, "USERANGES2", "Use m/z Centres for scoring", t + 470,
                                   c, 0, UseRanges_callback));
        p.controls.push_back(check(BATCH_PS_USERANGES3, "USERANGES3", "Use m/z Ranges for scoring", t + 495,
                                   c, 0, UseRanges_callback));
        p.controls.push_back(ui::makeButton(BATCH_PS_THERMOLOAD, "THERMOLOAD", "Load Thermo Parameters",
                                            t + 525, c, ThermoLoad_callback));
    } else {
        p.controls.push_back(check(BATCH_PS_USERANGES, "USERANGES", "Use m/z Ranges for scoring", t + 470, c,
                                   0, UseRanges_callback));
    }
    // The optimiser, and the switches of the threaded seeker's tasks: on BATCH_PS below the
    // use-ranges box, on BATCH_PS2 (whose second column ends with the Thermo import) under the
    // running values. BATCH_PS2 has no per-angle threaded grid.
    std::vector<ui::ItemDef> optimizers = {{"Sequential", kOptimizerSequential}};
    // BATCH_PS lists Sequential, Threaded and Threaded Tasks; BATCH_PS2 lists Sequential and
    // Threaded Tasks. Each item carries its kOptimizer value, so the ring's value names the
    // optimiser whatever its position.
    if (!d.khz)
        optimizers.push_back({"Threaded", kOptimizerThreadedGrid});
    optimizers.push_back({"Threaded Tasks", kOptimizerThreadedTasks});
    // BATCH_PS puts both rings at left 185 and 180 wide, with tops 530 and 580 (t + 505, t + 555),
    // under the ranges box at 495. BATCH_PS2 puts them at left 385 and 150 wide, under Compute
    // Time at 475.
    const int ringLeft = d.khz ? 385 : c, ringWidth = d.khz ? 150 : 180;
    p.controls.push_back(ui::makeRing(BATCH_PS_OPTIMIZER, "OPTIMIZER", "Optimizer", std::move(optimizers),
                                      kOptimizerSequential, t + 505, ringLeft, ringWidth));
    // The score values jump from 7 to 20, 98 and 99, so the value, not the item's position,
    // identifies the choice. The default is 4, "P2".
    p.controls.push_back(ui::makeRing(BATCH_PS_SCOREMODE, "SCOREMODE", "Score Mode",
                                      {{"P1", 0},
                                       {"P1 + N1", 1},
                                       {"|P1 / N1|", 2},
                                       {"N1", 3},
                                       {"P2", 4},
                                       {"P2 - N2", 5},
                                       {"P2 / N2", 6},
                                       {"N2", 7},
                                       {"Dispersion", 20},
                                       {"First Eight", 98},
                                       {"All Nine", 99}},
                                      4, t + 555, ringLeft, ringWidth));
    // Swap sits in column 1 at t + 520 = 545, just under Debug at 520.
    p.controls.push_back(check(BATCH_PS_SWAP, "SWAP", "Swap", t + 520, 15));
    // BATCH_PS puts the switch at top 530 and left 385, where column 3 is free. BATCH_PS2 has its
    // rings there, so the switch goes under Swap at top 575 and left 15. It starts at Sweep Major
    // Search, 0.
    ui::ControlDef mode = ui::makeControl(BATCH_PS_MODE, "MODE", ui::CtrlKind::BinarySwitch, "",
                                          d.khz ? t + 550 : t + 505, d.khz ? 15 : 385);
    mode.items = {{"Sweep Major Search", 0}, {"Delay Major Search", 1}};
    mode.value = 0;
    p.controls.push_back(mode);
    // Column 3: running values and the optimum.
    c = 385;
    // Column 3's running and optimal values start at 0, with 4 decimals for sweeps, 6 for delays
    // and 2 for scores.
    p.controls.push_back(dbl(BATCH_PS_CURRSWEEP, "CURRSWEEP", "Current Sweep", 0, 4, t, c, true));
    p.controls.push_back(dbl(BATCH_PS_CURRDELAY, "CURRDELAY", "Current Delay", 0, 6, t + 50, c, true));
    p.controls.push_back(dbl(BATCH_PS_CURRSCORE, "CURRSCORE", "Current Score", 0, 2, t + 100, c, true));
    p.controls.push_back(dbl(BATCH_PS_OPTSWEEP, "OPTSWEEP", "Optimal Sweep", 0, 4, t + 150, c, true));
    p.controls.push_back(dbl(BATCH_PS_OPTDELAY, "OPTDELAY", "Optimal Delay", 0, 6, t + 200, c, true));
    // Both windows share the id BATCH_PS_BESTSCORE, but under khz it takes the name MAXSCORE and
    // the label "Maximum Score". It starts at -1.
    p.controls.push_back(dbl(BATCH_PS_BESTSCORE, d.khz ? "MAXSCORE" : "BESTSCORE",
                             d.khz ? "Maximum Score" : "Best Score", -1, 2, t + 250, c, true));
    p.controls.push_back(dbl(BATCH_PS_OPTCTERM, "OPTCTERM", "Optimal Constant Term", 0, 4, t + 300, c, true));
    // Made with num for its integer range of -100000 to 100000, then turned into an indicator.
    ui::ControlDef deg =
        num(BATCH_PS_OPTCTERM_2, "OPTCTERM_2", "Optimal Constant Deg", 0, -100000, 100000, t + 350, c);
    deg.indicator = true;
    p.controls.push_back(deg);
    // Threads is a read-only integer starting at 1, with range 0 to 1024.
    ui::ControlDef threads = num(BATCH_PS_THREADS, "THREADS", "Threads", 1, 0, 1024, t + 400, c);
    threads.indicator = true;
    p.controls.push_back(threads);
    p.controls.push_back(dbl(BATCH_PS_TIME, "TIME", "Compute Time (s)", 0, 2, t + 450, c, true));
    // Right: the graph, the queue and its buttons.
    ui::ControlDef graph = ui::makeControl(BATCH_PS_GRAPH, "GRAPH", ui::CtrlKind::Graph, "", 10, 545);
    graph.width = 620;
    graph.height = 300;
    p.controls.push_back(graph);
    ui::ControlDef progress =
        ui::makeControl(BATCH_PS_PROGRESS, "PROGRESS", ui::CtrlKind::ProgressBar, "", 320, 545);
    progress.width = 620;
    progress.max = 1;
    progress.indicator = true;
    p.controls.push_back(progress);
    // The file list is in check mode and holds string values. The skipped files get a list of
    // their own below it.
    ui::ControlDef files = ui::makeControl(BATCH_PS_FILES, "FILES", ui::CtrlKind::ListBox, "Files", 365, 545);
    files.checkMode = true;
    files.type = ui::ValueType::String;
    files.width = 620;
    files.height = 150;
    p.controls.push_back(files);
    ui::ControlDef skipped =
        ui::makeControl(BATCH_PS_SKIPPED, "SKIPPED", ui::CtrlKind::ListBox, "Skipped files", 540, 545);
    skipped.type = ui::ValueType::String;
    skipped.width = 620;
    skipped.height = 90;
    p.controls.push_back(skipped);
    const int by = 650;
    p.controls.push_back(ui::makeButton(BATCH_PS_LOAD, "LOAD", "Load Files", by, 545, cb));
    // Go and Break start dimmed, while Load Files and Exit are enabled from the start.
    ui::ControlDef go = ui::makeButton(BATCH_PS_GO, "GO", "Go", by, 660, cb);
    go.dimmed = true;
    p.controls.push_back(go);
    ui::ControlDef brk = ui::makeButton(BATCH_PS_BREAKCTRL, "BREAKCTRL", "Break", by, 760, cb);
    brk.dimmed = true;
    p.controls.push_back(brk);
    // A separate check box, BATCH_PS_BREAK, sits beside the Break button, set 5 lower to line up
    // with the button's text.
    p.controls.push_back(check(BATCH_PS_BREAK, "BREAK", "Break", by + 5, 870));
    p.controls.push_back(ui::makeButton(BATCH_PS_CLOSE, "CLOSE", "Exit", by, 1060, cb));
    // DISPLAY and SAVE sit at the left end of the button row, at lefts 15 and 130.
    ui::ControlDef display = ui::makeButton(BATCH_PS_DISPLAY, "DISPLAY", "DISPLAY", by, 15);
    ui::ControlDef save = ui::makeButton(BATCH_PS_SAVE, "SAVE", "SAVE", by, 130);
    p.controls.push_back(display);
    p.controls.push_back(save);
    return p;
}

ui::PanelDef buildBatchPs() {
    // The fit parameter starts at 0.05 of the window's largest magnitude: a threshold above 1
    // would leave every score 0 and the first grid point as the "optimum".
    return buildQueue(BATCH_PS, "BATCH_PS", "Batch Phase Seeker",
                      {false, kBatchPsSweepLow, kBatchPsSweepHigh, 20, kBatchPsDelayLow, kBatchPsDelayHigh, 20, 0.05,
                       50000.0, 250000.0});
}

// The BATCH_PS2 defaults: khz layout, sweep times 3.53 to 3.55 ms in 6 points, delays 0.499 to
// 0.501 in 4 points, and the same 0.05 fit as BATCH_PS.
ui::PanelDef buildBatchPs2() {
    return buildQueue(BATCH_PS2, "BATCH_PS2", "Batch Phase Seeker 2",
                      {true, 3.53, 3.55, 6, 0.499, 0.501, 4, 0.05, 96.1613001380, 627.1510113910});
}

// A region editor has a count at the top, then a table at 70 to 330, then Done at 350. The count
// reports to PSRegions_callback and Done to PSRegDone_callback. With pairs, the table has Low and
// High columns of 4 decimals; otherwise it has a single m/z column.
ui::PanelDef buildRegions(int id, const char* name, const char* title, bool pairs) {
    ui::PanelDef p = ui::makePanel(id, name, title, 400, 420);
    p.callback = BatchPsPanel_callback;
    ui::ControlDef regions =
        ui::makeIntNumeric(PSREG_REGIONS, "REGIONS", "Number of scoring regions", 0, 0, 10000, 20, 15);
    regions.callback = PSRegions_callback;
    p.controls.push_back(regions);
    ui::ControlDef table = ui::makeControl(PSREG_MZTABLE, "MZTABLE", ui::CtrlKind::Table,
                                           pairs ? "m/z Ranges" : "m/z Values", 70, 15);
    if (pairs)
        table.columns = {{"Low m/z", ui::ValueType::Double, 120, 4},
                         {"High m/z", ui::ValueType::Double, 120, 4}};
    else
        table.columns = {{"m/z", ui::ValueType::Double, 160, 4}};
    table.width = 320;
    table.height = 260;
    p.controls.push_back(table);
    // Only the single-value editors get an m/z width (default 0.10, 2 decimals) at left 230,
    // beside the count, and a Load Cal File button at top 350, level with Done.
    if (!pairs) {
        p.controls.push_back(ui::makeDoubleNumeric(PSREG_MZWIDTH, "MZWIDTH", "m/z Width", 0.10, 2, 20, 230));
        p.controls.push_back(
            ui::makeButton(PSREG_FILELOAD, "FILELOAD", "Load Cal File", 350, 15, PSRegLoad_callback));
    }
    p.controls.push_back(ui::makeButton(PSREG_DONE, "DONE", "Done", 350, 250, PSRegDone_callback));
    return p;
}

// PSREG and PSREG2 differ only in id, name and title; PSREG3 alone edits low-high ranges.
ui::PanelDef buildPsReg() {
    return buildRegions(PSREG, "PSREG", "PhaseSeek Regions", false);
}
ui::PanelDef buildPsReg2() {
    return buildRegions(PSREG2, "PSREG2", "PhaseSeek Regions 2", false);
}
ui::PanelDef buildPsReg3() {
    return buildRegions(PSREG3, "PSREG3", "PhaseSeek Regions 3", true);
}

// Five namespace-scope registrars, constructed during static initialisation, each pass one builder
// with kBatchPhaseSeekUir.
ui::PanelRegistrar reg1(kBatchPhaseSeekUir, &buildBatchPs);
ui::PanelRegistrar reg2(kBatchPhaseSeekUir, &buildBatchPs2);
ui::PanelRegistrar reg3(kBatchPhaseSeekUir, &buildPsReg);
ui::PanelRegistrar reg4(kBatchPhaseSeekUir, &buildPsReg2);
ui::PanelRegistrar reg5(kBatchPhaseSeekUir, &buildPsReg3);

} // namespace
