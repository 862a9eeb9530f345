/*
 * Builds the PHASE panel ("Phasing the Data") and registers it with kPhaseUir. Two rings and four
 * numerics come first. Below them run two columns of check boxes at left 20 and 270, stepped 26
 * pixels down from top 140, then a row of utility buttons and the two Go buttons.
 * ManualPanelButton is the only handler defined here: it opens the manual phasing panels when the
 * user commits its button.
 */
#include "analysis/panels/phase/phase.h"

#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/panels/phase_panels.h"
#include "platform/ui/events.h"
#include "platform/ui/resource_builders.h"

namespace {

// Check box that starts unchecked unless value is given. Zero DC Offset, Apodize Before Phasing
// and Close Panel ? pass 1 to start checked.
ui::ControlDef check(int id, const char* name, const char* label, int top, int left, int value = 0) {
    ui::ControlDef c = ui::makeCheckBox(id, name, label, top, left);
    c.value = value;
    return c;
}

// Every ring built here is 200 wide. The item list is moved into makeRing rather than copied.
ui::ControlDef ring(int id, const char* name, const char* label, std::vector<ui::ItemDef> items, int value,
                    int top, int left) {
    return ui::makeRing(id, name, label, std::move(items), value, top, left, 200);
}

// Reacts only to EVENT_COMMIT, ignoring focus and other events, and returns 0 in every case.
int ManualPanelButton(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ShowManualPhasePanels();
    return 0;
}

ui::PanelDef buildPhasePanel() {
    ui::PanelDef p = ui::makePanel(PHASE, "PHASE", "Phasing the Data", 580, 510);
    p.sizable = false;
    p.callback = PhasePanelCallback;
    // The default value 2 selects "FFT (absorption)".
    p.controls.push_back(ring(PHASE_PROCESS, "PHASE_PROCESS", "Process Control",
                              {{"None", 0},
                               {"FFT (magnitude)", 1},
                               {"FFT (absorption)", 2},
                               {"FFT - Complex Division", 3},
                               {"FFT - Complex Division Alternate", 3},
                               {"FFT - Transfer Function", 4}},
                              2, 25, 20));
    p.controls.push_back(ring(PHASE_APOD, "PHASE_APOD", "Apodization",
                              {{"None", 0}, {"Hanning", 1}, {"Hamming", 2}, {"Blackman-Harris", 3}}, 0, 25,
                              280));
    // Truncations and zerofills both range 0..10 and start at 0.
    p.controls.push_back(ui::makeIntNumeric(PHASE_TRUNC, "PHASE_TRUNC", "Truncations", 0, 0, 10, 85, 20));
    p.controls.push_back(ui::makeIntNumeric(PHASE_FILLS, "PHASE_FILLS", "Zerofills", 0, 0, 10, 85, 150));
    ui::ControlDef xd =
        ui::makeDoubleNumeric(PHASE_XTRA_DATA, "PHASE_XTRA_DATA", "Extra Time (ms)", 0, 6, 85, 280);
    ui::ControlDef xe =
        ui::makeDoubleNumeric(PHASE_XTRA_EXCITE, "PHASE_XTRA_EXCITE", "Extra Excite Time", 0, 6, 85, 400);
    // Both extra-time boxes share width 100 and six places, so they fit at left 280 and 400 in the
    // 510-wide panel.
    xd.width = xe.width = 100;
    p.controls.push_back(xd);
    p.controls.push_back(xe);
    const int c1 = 20, c2 = 270;
    // Each of the check-box rows below adds 26 to top. The last, Close Panel ?, lands at 348, and
    // the button rows follow at 388 and 428.
    int top = 140;
    p.controls.push_back(check(PHASE_BASELINE, "PHASE_BASELINE", "Zero DC Offset", top, c1, 1));
    p.controls.push_back(check(PHASE_APODFIRST, "PHASE_APODFIRST", "Apodize Before Phasing", top, c2, 1));
    top += 26;
    p.controls.push_back(check(PHASE_ESWITCH, "PHASE_ESWITCH", "Exclude Excite from Apod", top, c1));
    p.controls.push_back(check(PHASE_ROLLCORRECT, "PHASE_ROLLCORRECT", "Correct Baseline Roll", top, c2));
    top += 26;
    p.controls.push_back(check(PHASE_AUTOZERO_DET, "PHASE_AUTOZERO_DET", "Auto Zero Data File", top, c1));
    p.controls.push_back(check(PHASE_AUTOZERO_EX, "PHASE_AUTOZERO_EX", "Auto Zero Excite File", top, c2));
    top += 26;
    p.controls.push_back(check(PHASE_ANALYTICAL, "PHASE_ANALYTICAL", "Analytical Solution Only", top, c1));
    p.controls.push_back(
        check(PHASE_PROCESSEXCITE, "PHASE_PROCESSEXCITE", "Zoom to Excite Conditions", top, c2));
    top += 26;
    p.controls.push_back(check(PHASE_DISPERSION, "PHASE_DISPERSION", "Display Dispersion Data", top, c1));
    // The only check box with a callback. It reports to PhasingCallback, the same handler as both
    // Go buttons.
    ui::ControlDef base = check(PHASE_BASEFILE, "PHASE_BASEFILE", "Subtract Background File", top, c2);
    base.callback = PhasingCallback;
    p.controls.push_back(base);
    top += 26;
    p.controls.push_back(check(PHASE_PELKSWAY, "PHASE_PELKSWAY", "Pelk's Algorithm", top, c1));
    p.controls.push_back(check(PHASE_PELKSCTERM, "PHASE_PELKSCTERM", "Pelk's Polarity", top, c2));
    top += 26;
    p.controls.push_back(check(PHASE_PLUSONE, "PHASE_PLUSONE", "+1us", top, c1));
    // +10us sits at left 110, between the two columns, so that +1us and +10us share the first
    // column's slot.
    p.controls.push_back(check(PHASE_PLUSTEN, "PHASE_PLUSTEN", "+10us", top, 110));
    p.controls.push_back(check(PHASE_SPECIAL, "PHASE_SPECIAL", "Special", top, c2));
    p.controls.push_back(check(PHASE_NSPEEDY, "PHASE_NSPEEDY", "Full Scan (Phase Scores)", top, 380));
    top += 26;
    p.controls.push_back(check(PHASE_TEST, "PHASE_TEST", "Ask Missing Parameters", top, c1));
    p.controls.push_back(check(PHASE_TEST_2, "PHASE_TEST_2", "Always Ask Parameters", top, c2));
    top += 26;
    p.controls.push_back(check(PHASE_MANUAL, "PHASE_MANUAL", "Manual Phasing", top, c1));
    p.controls.push_back(check(PHASE_INVERSE, "PHASE_INVERSE", "Inverse", top, c2));
    // The Batch box is created hidden, so the user never sees or sets it from this panel.
    ui::ControlDef batch = check(PHASE_BATCH, "PHASE_BATCH", "Batch", top, 370);
    batch.visible = false;
    p.controls.push_back(batch);
    top += 26;
    p.controls.push_back(check(PHASE_CLOSE, "PHASE_CLOSE", "Close Panel ?", top, c1, 1));
    top += 40;
    p.controls.push_back(
        ui::makeButton(PHASE_ZEROSPEC, "PHASE_ZEROSPEC", "Zero Spectrum", top, c1, ZeroSpectrum_callback));
    p.controls.push_back(
        ui::makeButton(PHASE_ZEROEXCITE, "PHASE_ZEROEXCITE", "Zero Second", top, 140, ZeroExcite_callback));
    p.controls.push_back(
        ui::makeButton(PHASE_FLIPDATA, "PHASE_FLIPDATA", "Flip Data", top, c2, FlipData_callback));
    p.controls.push_back(ui::makeButton(PHASE_MANUALPANEL, "PHASE_MANUALPANEL", "Manual Phasing...", top, 370,
                                        ManualPanelButton));
    top += 40;
    // The two runs differ only in the extra-point switch: with it the delay of the chirp model
    // loses one sample period (1 / bandwidth), as on files recorded with the extra point. A
    // record's stored phase block sets the switch itself, whichever button runs it.
    ui::ControlDef go2 =
        ui::makeButton(PHASE_GO2, "PHASE_GO2", "Go (without the extra point)", top, c1, PhasingCallback);
    go2.tooltip = "Run with the extra-point switch off: the chirp model takes the whole delay, for files "
                  "recorded without the extra point.\nOn a file recorded with it the constant comes out "
                  "360 degrees x f / bandwidth too large.";
    ui::ControlDef go =
        ui::makeButton(PHASE_GO, "PHASE_GO", "Go (with the extra point)", top, c2, PhasingCallback);
    go.tooltip = "Run with the extra-point switch on: the delay loses one sample period (1 / bandwidth), "
                 "for files recorded with the extra point (the usual case).\nReturn runs it.";
    // Both Go buttons are 230 wide. At left 20 and 270 they end at 250 and 500, inside the
    // 510-wide panel.
    go2.width = go.width = 230;
    p.controls.push_back(go2);
    p.controls.push_back(go);
    // PHASE_GO is the default button, so Return runs the extra-point variant.
    p.defaultButton = PHASE_GO;
    return p;
}

ui::PanelRegistrar reg(kPhaseUir, &buildPhasePanel);

} // namespace
