/*
 * Builds two panel definitions, MPHASE (manual phasing control) and PHASEMAN (phase manual), and
 * pairs each with kPhaseUir through a PanelRegistrar at static initialisation. Small helpers wrap
 * the library's numeric, slide and check-box makers and set the callback and width on the returned
 * definition. buildMphase lays out three coefficient rows (A, B, C), each a slide plus a row of
 * four digit boxes. Beside them runs a column of chirp conditions, calculated coefficients and
 * action buttons. Each builder appends to the PanelDef's control list in order and returns the
 * panel by value.
 */
#include "analysis/panels/phase/mphase.h"

#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/panels/phase_panels.h"
#include "platform/ui/resource_builders.h"

#include <string>
#include <tuple>

namespace {

// Double numeric with its callback and width set. Callers pass nullptr for boxes that need no
// handler, such as A and the chirp column.
ui::ControlDef num(int id, const char* name, const char* label, double value, int precision, int top,
                   int left, ui::CtrlCallback cb, int width = 110) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, value, precision, top, left);
    c.callback = cb;
    c.width = width;
    return c;
}

// Integer numeric bounded to [lo, hi]. Its default width of 60 is narrower than num's 110 because
// the digit and exponent boxes are small.
ui::ControlDef inum(int id, const char* name, const char* label, int value, int lo, int hi, int top, int left,
                    ui::CtrlCallback cb, int width = 60) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, value, lo, hi, top, left);
    c.callback = cb;
    c.width = width;
    return c;
}

// Mantissa slide for one coefficient. It starts at 0.0, shows three places and is 300 wide. It
// always reports to ManualPhase_Callback, unlike the digit rows, whose handler differs from row to
// row.
ui::ControlDef slide(int id, const char* name, const char* label, double lo, double hi, int top, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Slide, label, top, left);
    c.type = ui::ValueType::Double;
    c.value = 0.0;
    c.min = lo;
    c.max = hi;
    c.precision = 3;
    c.width = 300;
    c.callback = ManualPhase_Callback;
    return c;
}

// A row of four digit boxes (integer, tenths, hundredths, thousandths) at (top, left).
void digits(ui::PanelDef& p, const int ids[4], const char* const names[4], int top, int left,
            ui::CtrlCallback cb) {
    // The integer box takes -999..999 and the three fractional boxes take -9..9. The boxes are 80
    // apart and 70 wide, so with left 20 they sit at 20, 100, 180 and 260 and the row ends at 330.
    const char* labels[4] = {"Integer", "Tenths", "Hundredths", "Thousandths"};
    for (int k = 0; k < 4; ++k)
        p.controls.push_back(inum(ids[k], names[k], labels[k], 0, k == 0 ? -999 : -9, k == 0 ? 999 : 9, top,
                                  left + 80 * k, cb, 70));
}

ui::ControlDef check(int id, const char* name, const char* label, int top, int left) {
    return ui::makeCheckBox(id, name, label, top, left);
}

ui::PanelDef buildMphase() {
    // The panel callback is ManPhase_callback, a different function from the ManualPhase_Callback
    // used by most of its controls.
    ui::PanelDef p = ui::makePanel(MPHASE, "MPHASE", "Manual Phasing Control", 920, 620);
    p.sizable = false;
    p.callback = ManPhase_callback;
    // The chirp solution's column, clear of the terms' column and of the A box.
    const int c2 = 490;
    // Second order (A): mantissa slide, exponent, digits.
    p.controls.push_back(slide(MPHASE_SECOND, "MPHASE_SECOND", "Second Order (A)", -10, 10, 30, 20));
    // A's exponent starts at -9 within -30..30. It sits at left 340, just right of the digit row,
    // which ends at 330.
    p.controls.push_back(
        inum(MPHASE_EXP_2, "MPHASE_EXP_2", "Exponent", -9, -30, 30, 30, 340, ManualPhase_Callback));
    const int sIds[4] = {MPHASE_SINTEGER, MPHASE_STENTHS, MPHASE_SHUNDREDTHS, MPHASE_STHOUSANDTHS};
    const char* const sNames[4] = {"MPHASE_SINTEGER", "MPHASE_STENTHS", "MPHASE_SHUNDREDTHS",
                                   "MPHASE_STHOUSANDTHS"};
    // Each coefficient's digit row gets its own handler: A uses Base2Update_Callback, B uses
    // BaseUpdate_Callback and C uses RadsUpdate_Callback.
    digits(p, sIds, sNames, 85, 20, Base2Update_Callback);
    // A little apart from the thousandths box, so that its caption does not run into theirs.
    ui::ControlDef a = num(MPHASE_A, "MPHASE_A", "A", 0, 12, 85, 356, nullptr, 118);
    a.indicator = true;
    p.controls.push_back(a);
    // First order (B).
    p.controls.push_back(slide(MPHASE_FIRST, "MPHASE_FIRST", "First Order (B)", -10, 10, 150, 20));
    // B's exponent starts at -6, three decades above A's -9.
    p.controls.push_back(
        inum(MPHASE_EXP, "MPHASE_EXP", "Exponent", -6, -30, 30, 150, 340, ManualPhase_Callback));
    const int fIds[4] = {MPHASE_FINTEGER, MPHASE_FTENTHS, MPHASE_FHUNDREDTHS, MPHASE_FTHOUSANDTHS};
    const char* const fNames[4] = {"MPHASE_FINTEGER", "MPHASE_FTENTHS", "MPHASE_FHUNDREDTHS",
                                   "MPHASE_FTHOUSANDTHS"};
    digits(p, fIds, fNames, 205, 20, BaseUpdate_Callback);
    // Zero order (C), radians.
    p.controls.push_back(slide(MPHASE_ZERO, "MPHASE_ZERO", "Zero Order (C)", -6.283, 6.283, 270, 20));
    const int zIds[4] = {MPHASE_ZINTEGER, MPHASE_ZTENTHS, MPHASE_ZHUNDREDTHS, MPHASE_ZTHOUSANDTHS};
    const char* const zNames[4] = {"MPHASE_ZINTEGER", "MPHASE_ZTENTHS", "MPHASE_ZHUNDREDTHS",
                                   "MPHASE_ZTHOUSANDTHS"};
    digits(p, zIds, zNames, 325, 20, RadsUpdate_Callback);
    // Reference point, mode, window.
    p.controls.push_back(
        inum(MPHASE_ZEROVAL, "MPHASE_ZEROVAL", "Reference Point", 0, 0, 2147483647, 390, 20, nullptr, 110));
    p.controls.push_back(ui::makeButton(MPHASE_GETLOCK, "MPHASE_GETLOCK", "__Use Cross to set zero term", 408,
                                        140, GetZeroTerm_Callback));
    ui::ControlDef mode = ui::makeControl(MPHASE_MODE, "MPHASE_MODE", ui::CtrlKind::Ring, "Mode", 390, 350);
    // Items "0" to "4" each carry a value equal to their label, so the ring's value is the mode
    // number itself. It starts at 1.
    for (int m = 0; m <= 4; ++m)
        mode.items.push_back({std::to_string(m), m});
    mode.value = 1;
    mode.width = 80;
    mode.callback = ManualPhase_Callback;
    p.controls.push_back(mode);
    p.controls.push_back(
        inum(MPHASE_PROCESS1, "MPHASE_PROCESS1", "Process 1", 0, 0, 2147483647, 450, 20, nullptr, 110));
    p.controls.push_back(
        inum(MPHASE_PROCESS2, "MPHASE_PROCESS2", "Process 2", 0, 0, 2147483647, 450, 150, nullptr, 110));
    p.controls.push_back(check(MPHASE_LIMIT, "MPHASE_LIMIT", "Limit", 468, 280));
    p.controls.push_back(num(MPHASE_BLSHIFT, "MPHASE_BLSHIFT", "Shift Value", 0, 3, 510, 20, nullptr));
    p.controls.push_back(check(MPHASE_NOPHASE, "MPHASE_NOPHASE", "Do Not Phase Data", 528, 150));
    p.controls.push_back(check(MPHASE_SHIFT, "MPHASE_SHIFT", "Shift data", 528, 310));
    p.controls.push_back(check(MPHASE_FLIP, "MPHASE_FLIP", "Force Data Flip", 555, 150));
    p.controls.push_back(
        ui::makeButton(MPHASE_MFLIP, "MPHASE_MFLIP", "Flip Data Now", 580, 20, FlipData_callback));
    p.controls.push_back(
        ui::makeButton(MPHASE_RECAL, "MPHASE_RECAL", "__Recalculate", 580, 150, ManualPhase_Callback));
    p.controls.push_back(
        ui::makeButton(MPHASE_OPTIMIZE, "MPHASE_OPTIMIZE", "__Optimize", 580, 280, ManualPhase_Callback));
    p.controls.push_back(
        ui::makeButton(MPHASE_CLOSE_B, "MPHASE_CLOSE_B", "__Close", 580, 370, ManualPhase_Callback));
    // The chirp solution.
    int top = 30;
    // cond captures top by reference, so each call lands on whatever row top holds at that moment.
    // The top += lines between calls step the rows 60 apart.
    auto cond = [&](int id, const char* name, const char* label, double v, int prec, int left) {
        p.controls.push_back(num(id, name, label, v, prec, top, left, nullptr, 120));
    };
    // The three columns sit at 490, 630 and 770. Each is 120 wide, so the last ends at 890, inside
    // the 920-wide panel.
    cond(MPHASE_INITFREQ, "MPHASE_INITFREQ", "Init Freq (KHz)", 1500, 3, c2);
    cond(MPHASE_FINALFREQ, "MPHASE_FINALFREQ", "Final Freq (KHz)", 92, 3, c2 + 140);
    cond(MPHASE_BANDWIDTH, "MPHASE_BANDWIDTH", "Bandwidth (KHz)", 1500, 3, c2 + 280);
    top += 60;
    cond(MPHASE_DELAY, "MPHASE_DELAY", "Delay (ms)", 3.5, 4, c2);
    cond(MPHASE_EXTIME, "MPHASE_EXTIME", "ExciteTime (ms)", 0, 4, c2 + 140);
    cond(MPHASE_SWEEP, "MPHASE_SWEEP", "Sweep Rate (Hz / us)", 62.495, 4, c2 + 280);
    top += 60;
    for (auto [id, name, label, left] :
         {std::tuple{MPHASE_ACALC, "MPHASE_ACALC", "A Calculated", c2},
          std::tuple{MPHASE_BCALC, "MPHASE_BCALC", "B Calculated", c2 + 140},
          std::tuple{MPHASE_CCALC, "MPHASE_CCALC", "C Calculated", c2 + 280}}) {
        // A is of the order of pi / S (1e-8 and below): enough places to show it.
        ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, 0, id == MPHASE_ACALC ? 12 : 6, top, left);
        // A Calculated is widened to 132 to fit its 12 decimal places. B and C keep 120.
        c.width = id == MPHASE_ACALC ? 132 : 120;
        p.controls.push_back(c);
    }
    top += 50;
    p.controls.push_back(check(MPHASE_DELAYF, "MPHASE_DELAYF", "Use Delayf", top, c2));
    top += 35;
    p.controls.push_back(
        ui::makeButton(MPHASE_USESWEEP, "MPHASE_USESWEEP", "Use Sweep", top, c2, UseSweepTime_callback));
    p.controls.push_back(ui::makeButton(MPHASE_USEEXTIME, "MPHASE_USEEXTIME", "Use Ex Time", top, c2 + 140,
                                        UseExciteTime_callback));
    p.controls.push_back(
        ui::makeButton(MPHASE_FILL, "MPHASE_FILL", "Fill panel", top, c2 + 280, FillPanel_callback));
    top += 40;
    p.controls.push_back(ui::makeButton(MPHASE_APPLYPHASE, "MPHASE_APPLYPHASE", "Apply Solution", top, c2,
                                        ApplyPhase_callback));
    p.controls.push_back(ui::makeButton(MPHASE_APPLYPHASE2, "MPHASE_APPLYPHASE2", "Apply2", top, c2 + 140,
                                        ApplyPhase2_callback));
    // The timer fires every 1/60 s, about 16.7 ms. It is created disabled, so ManualPhase_Callback
    // receives no ticks from it until something enables it. The position and label are irrelevant
    // for a timer.
    ui::ControlDef timer = ui::makeControl(MPHASE_REDRAW, "MPHASE_REDRAW", ui::CtrlKind::Timer, "", 0, 0);
    timer.interval = 1.0 / 60;
    timer.enabled = false;
    timer.callback = ManualPhase_Callback;
    p.controls.push_back(timer);
    return p;
}

// PHASEMAN has no panel callback. Only its mode ring and its four buttons carry
// PhasingManual_callback; the numeric boxes have no handler.
ui::PanelDef buildPhaseman() {
    ui::PanelDef p = ui::makePanel(PHASEMAN, "PHASEMAN", "Phase Manual", 460, 330);
    p.sizable = false;
    int top = 30;
    auto row = [&](int id, const char* name, const char* label, double v, int prec, int left) {
        ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, v, prec, top, left);
        c.width = 120;
        p.controls.push_back(c);
    };
    row(PHASEMAN_INITFREQ, "PHASEMAN_INITFREQ", "Init Freq (KHz)", 1500, 3, 20);
    row(PHASEMAN_FINALFREQ, "PHASEMAN_FINALFREQ", "Final Freq (KHz)", 92, 3, 160);
    // PHASEMAN's bandwidth is in Hz with one place and starts at 0, whereas MPHASE's is in kHz and
    // starts at 1500.
    row(PHASEMAN_BANDWIDTH, "PHASEMAN_BANDWIDTH", "Bandwidth (Hz)", 0, 1, 300);
    top += 60;
    row(PHASEMAN_DELAY, "PHASEMAN_DELAY", "Delay (ms)", 3.5, 4, 20);
    row(PHASEMAN_EXTIME, "PHASEMAN_EXTIME", "ExciteTime (ms)", 22.53, 4, 160);
    row(PHASEMAN_SWEEP, "PHASEMAN_SWEEP", "Sweep Rate (Hz / us)", 62.495, 4, 300);
    top += 60;
    row(PHASEMAN_ACALC, "PHASEMAN_ACALC", "A Calculated", 0, 12, 20);
    // back() is the A Calculated box just pushed by row, widened to 132 for its 12 places as on
    // MPHASE.
    p.controls.back().width = 132;
    row(PHASEMAN_BCALC, "PHASEMAN_BCALC", "B Calculated", 0, 6, 160);
    row(PHASEMAN_CCALC, "PHASEMAN_CCALC", "C Iterated", 0, 6, 300);
    top += 55;
    ui::ControlDef mode =
        ui::makeControl(PHASEMAN_MODE, "PHASEMAN_MODE", ui::CtrlKind::Ring, "Mode", top, 20);
    mode.items = {{"Use Time", 0}, {"Use Sweeprate", 1}};
    mode.value = 1;
    mode.width = 130;
    mode.callback = PhaseManual_callback;
    p.controls.push_back(mode);
    p.controls.push_back(check(PHASEMAN_DELAYF, "PHASEMAN_DELAYF", "Use Delayf", top + 18, 180));
    top += 60;
    int left = 20;
    // The buttons land at left 20, 125, 230 and 335, and all four share PhasingManual_callback.
    for (auto [id, name, label] : {std::tuple{PHASEMAN_LOAD, "PHASEMAN_LOAD", "Load"},
                                   std::tuple{PHASEMAN_CALCULATE, "PHASEMAN_CALCULATE", "Calculate"},
                                   std::tuple{PHASEMAN_OPTIMIZE, "PHASEMAN_OPTIMIZE", "Optimize"},
                                   std::tuple{PHASEMAN_CLOSE, "PHASEMAN_CLOSE", "Close"}}) {
        p.controls.push_back(ui::makeButton(id, name, label, top, left, PhaseManual_callback));
        left += 105;
    }
    return p;
}

// Both panels register under the same resource name.
ui::PanelRegistrar regMphase(kPhaseUir, &buildMphase);
ui::PanelRegistrar regPhaseman(kPhaseUir, &buildPhaseman);

} // namespace
