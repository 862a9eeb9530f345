/*
 * Builds the Petro Panels window: a tab control holding the five table pages, with three rows of
 * results and commands below it. The rows are laid out upward from the panel's minimum height.
 * Most analysis commands and all four results start hidden, and Save starts dimmed, so at first
 * only exit, calibration and the formula calculator are usable. PetroKendrickCallback serves
 * Label, Labels Off, Exit and both calibrate buttons, so it must tell them apart by id.
 */
#include "analysis/panels/petro/petro.h"

#include "analysis/gui/petro/error_plot_callbacks.h"
#include "analysis/gui/petro/ink_blot_callbacks.h"
#include "analysis/gui/petro/petro_forwarded_callbacks.h"
#include "analysis/gui/petro/petro_table_callbacks.h"
#include "analysis/panels/petro_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

// Wraps makeButton only to set a width, which is 120 unless one is given.
ui::ControlDef button(int id, const char* name, const char* label, int top, int left, ui::CtrlCallback cb,
                      int width = 120) {
    ui::ControlDef b = ui::makeButton(id, name, label, top, left, cb);
    b.width = width;
    return b;
}

// A control the series assignment shows once it has run.
ui::ControlDef hidden(ui::ControlDef c) {
    c.visible = false;
    return c;
}

// A result is a read-only double with three decimals, starting at 0.0, hidden and 100 wide. The
// lefts 10, 165, 280 and 405 keep each box clear of the next.
ui::ControlDef result(int id, const char* name, const char* label, int top, int left) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, 0.0, 3, top, left);
    c.indicator = true;
    c.visible = false;
    c.width = 100;
    return c;
}

ui::PanelDef buildPetroPanel() {
    const int h = kPetroPanelMinHeight;
    ui::PanelDef p = ui::makePanel(PETRO, "PETRO", "Petro Panels", kPetroPanelWidth, h);
    p.callback = Petropanel_callback;

    // Page ids and labels are listed in tab order, matching PetroPage indices 0 to 4. The tab
    // spans tops 10 to 505 and is 1080 wide (1130 - 50), which leaves room on the right for the
    // check box.
    ui::ControlDef tab = ui::makeControl(PETRO_TAB, "PETRO_TAB", ui::CtrlKind::Tab, "", 10, 10);
    tab.pages = {CARBONNUM, CLASS, DBENUM, PROCESSED, KENDRICK2};
    tab.pageLabels = {"C Distribution", "Class", " DBE Distribution", "Processed", "Filename"};
    tab.width = kPetroPanelWidth - 50;
    tab.height = 495;
    p.controls.push_back(tab);

    // Upper row of commands (height - 72).
    const int upper = h - 72;
    // Label and Labels Off share the same spot, left 10 and width 90.
    p.controls.push_back(
        hidden(button(PETRO_LABEL, "PETRO_LABEL", "Label", upper, 10, PetroKendrickCallback, 90)));
    p.controls.push_back(hidden(
        button(PETRO_KILL_LABEL, "PETRO_KILL_LABEL", "Labels Off", upper, 10, PetroKendrickCallback, 90)));
    p.controls.push_back(hidden(button(PETRO_CHECKFORMULA, "PETRO_CHECKFORMULA", "CheckFormula", upper, 110,
                                       CheckFormulaCallback, 110)));
    p.controls.push_back(hidden(button(PETRO_FIXNOHITMAN, "PETRO_FIXNOHITMAN", "Fix No Hits Manual", upper,
                                       230, FixNoHitManualCallback, 140)));
    p.controls.push_back(hidden(button(PETRO_FIXNOHITAUTO, "PETRO_FIXNOHITAUTO", "Fix No Hits Auto", upper,
                                       380, FixNoHitAutoCallback, 140)));
    // Min Number is an integer with default 2 and range 0 to 1000000, placed at the right end of
    // the upper row.
    ui::ControlDef minLimit =
        ui::makeIntNumeric(PETRO_MINLIMIT, "PETRO_MINLIMIT", "Min Number", 2, 0, 1000000, upper, 530);
    minLimit.width = 70;
    p.controls.push_back(hidden(minLimit));
    // The results of the series assignment in a row of their own above the commands, each
    // caption clear of the next.
    const int results = h - 108;
    p.controls.push_back(result(PETRO_RMS, "PETRO_RMS", "RMS error - assigned", results, 10));
    p.controls.push_back(result(PETRO_RMS_OUTLIER, "PETRO_RMS_OUTLIER", "RMS outlier", results, 165));
    p.controls.push_back(result(PETRO_PERCENT, "PETRO_PERCENT", "% abun assigned", results, 280));
    p.controls.push_back(result(PETRO_PERCENT2, "PETRO_PERCENT2", "% abun assigned (series)", results, 405));
    // Unlike the four results, the assigned count is not hidden. Its range reaches 1 << 30, which
    // is 1073741824.
    ui::ControlDef assigned =
        ui::makeIntNumeric(PETRO_ASSIGNED, "PETRO_ASSIGNED", "Number Assigned", 0, 0, 1 << 30, results, 615);
    assigned.indicator = true;
    assigned.width = 50;
    p.controls.push_back(assigned);

    // Lower row (height - 35): exit, save, calibration and the petroleum commands.
    const int lower = h - 35;
    p.controls.push_back(button(PETRO_CLOSE, "PETRO_CLOSE", "__Exit", lower, 10, PetroKendrickCallback, 80));
    ui::ControlDef save = button(PETRO_SAVE, "PETRO_SAVE", "__Save...", lower, 95, SavePetroCallback, 80);
    save.dimmed = true;
    p.controls.push_back(save);
    p.controls.push_back(
        button(PETRO_CALIBRATE, "PETRO_CALIBRATE", "__Calibrate", lower, 180, PetroKendrickCallback, 100));
    p.controls.push_back(button(PETRO_ACALIBRATE, "PETRO_ACALIBRATE", "Calibrate __Ref File", lower, 285,
                                PetroKendrickCallback, 140));
    p.controls.push_back(button(PETRO_FORMLA_CALCULATOR, "PETRO_FORMLA_CALCULATOR", "__Formula Calculator",
                                lower, 430, formulacal_callback, 150));
    p.controls.push_back(hidden(
        button(PETRO_PROCESS, "PETRO_PROCESS", "__Process Petro", lower, 585, ProcessPetro_Callback, 120)));
    p.controls.push_back(hidden(button(PETRO_MASSERROR, "PETRO_MASSERROR", "Plo__t Error vs. Mass", lower,
                                       710, MassError_Callback, 140)));
    p.controls.push_back(hidden(
        button(PETRO_SNERROR, "PETRO_SNERROR", "Pl__ot Error vs SN", lower, 855, SNError_Callback, 130)));
    p.controls.push_back(hidden(button(PETRO_MAKEEYECHART, "PETRO_MAKEEYECHART", "__Make Eye Chart", lower,
                                       990, CallEyePanel_Callback, 120)));
    // Beside the tab control, clear of the results below.
    ui::ControlDef petroCheck = ui::makeCheckBox(PETRO_PETROCHECK, "PETRO_PETROCHECK", "", 12,
                                                 kPetroPanelWidth - 35, petrocheck_callback);
    petroCheck.width = 20;
    p.controls.push_back(petroCheck);
    return p;
}

// A namespace-scope registrar, constructed during static initialisation, that passes
// buildPetroPanel with kPetroUir.
ui::PanelRegistrar reg(kPetroUir, &buildPetroPanel);

} // namespace
