/*
 * Builds the two panels of kRemoteUir, DROVANE and CUSTOMP, and registers both builders. Small
 * helpers in the anonymous namespace each wrap a ui:: factory call and then set the value type,
 * start value, width or bound that these panels need. buildDrovane appends every control to one
 * vector, group by group: job folders, processing, elemental limits, peak picking, error limits
 * and calibration, allowed classes, switches and a button grid. DrovaneDefaultDrive fills the
 * Local Drive text from the environment, and the header's folder constants fill the three
 * directory fields. The callbacks named here are only attached, never called.
 */
#include "analysis/panels/remote/drovane.h"

#include "analysis/gui/batch/drovane_callbacks.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/panels/remote_panels.h"
#include "platform/ui/resource_builders.h"

#include <cstdlib>
#include <initializer_list>
#include <string>

// Returns HOME when it is set and non-empty, otherwise "/", so the Local Drive field never starts
// empty; HOME unset and HOME set to "" both give "/". The pointer comes from getenv, so the caller
// must not free it.
const char* DrovaneDefaultDrive() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

namespace {

// Integer field for one elemental limit. Every Minimum and Maximum passes -1 and 1000 after its
// start value. Width 70 lets the Minimum at left 380 and the Maximum at left 500 share one row.
ui::ControlDef limit(int id, const char* name, const char* label, int value, int top, int left) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, value, -1, 1000, top, left);
    c.width = 70;
    return c;
}

// Editable string field that holds the given text. Its width defaults to 320; Test Class passes
// 130 and the custom class box 110.
ui::ControlDef text(int id, const char* name, const char* label, std::string value, int top, int left,
                    int width = 320) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::String, label, top, left);
    c.type = ui::ValueType::String;
    c.value = std::move(value);
    c.width = width;
    return c;
}

// A ring of items with their values; `index` is the item shown at load.
ui::ControlDef ring(int id, const char* name, const char* label, std::initializer_list<ui::ItemDef> items,
                    int index, int top, int left, int width = 150) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Ring, label, top, left);
    c.items.assign(items.begin(), items.end());
    // The ring's value is the chosen item's own value, not its position. Analysis Mode with index
    // 0 starts at 2 (Absorption), and Phase Method with index 0 starts at 1. index must name an
    // existing item, because it indexes the vector directly.
    c.value = c.items[static_cast<std::size_t>(index)].value;
    c.width = width;
    return c;
}

// Rings whose items "0" to "4" count halvings or doublings.
ui::ControlDef countRing(int id, const char* name, const char* label, int index, int top, int left) {
    // Each item's value equals its position, so Zero Fills with index 1 starts at 1 and
    // Truncations with index 0 starts at 0.
    return ring(id, name, label, {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}}, index, top, left, 100);
}

ui::ControlDef real(int id, const char* name, const char* label, double value, int top, int left,
                    double min = -1e300) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, value, 2, top, left);
    // min replaces whatever the factory set. The default -1e300 applies to the phases, masses and
    // the Kendrick, mass assign and 3 term errors; the two thresholds and both auto cal errors
    // pass 0.0 instead.
    c.min = min;
    c.width = 90;
    return c;
}

ui::ControlDef frame(int id, const char* name, const char* label, int top, int left, int width, int height) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Decoration, label, top, left);
    c.width = width;
    c.height = height;
    return c;
}

ui::ControlDef check(int id, const std::string& name, const std::string& label, int top, int left,
                     bool on = false, ui::CtrlCallback cb = nullptr) {
    // The control stores the int 1 when on is true and 0 otherwise; cb, when given, is handed to
    // makeCheckBox.
    ui::ControlDef c = ui::makeCheckBox(id, name, label, top, left, cb);
    c.value = on ? 1 : 0;
    return c;
}

// Controls fall into a left column (lefts 10 to 20), a middle column (370 to 560) and a right
// column (740 onward), with two rows of buttons across the bottom at tops 695 and 730.
ui::PanelDef buildDrovane() {
    ui::PanelDef p = ui::makePanel(DROVANE, "DROVANE", "Remote Petro Analysis Version 1.3", 1080, 770);
    p.callback = Drovanepanel_callback;
    auto& cs = p.controls;

    // Folders, operator profile and the job.
    cs.push_back(frame(DROVANE_FOLDERS, "DROVANE_FOLDERS", "Job Folders", 28, 10, 340, 395));
    cs.push_back(text(DROVANE_LOCALDR, "DROVANE_LOCALDR", "Local Drive", DrovaneDefaultDrive(), 55, 20));
    ui::ControlDef remote = text(DROVANE_REMOTEDR, "DROVANE_REMOTEDR", "Remote Drive", "", 100, 20);
    // Remote Drive is the only folder field given a control callback.
    remote.callback = ChangeDrive_callback;
    cs.push_back(remote);
    cs.push_back(text(DROVANE_INPUTDIR, "DROVANE_INPUTDIR", "Input Directory", kDrovaneInputDir, 145, 20));
    cs.push_back(
        text(DROVANE_OUTPUTDIR, "DROVANE_OUTPUTDIR", "Output Directory", kDrovaneOutputDir, 190, 20));
    cs.push_back(text(DROVANE_FAILDIR, "DROVANE_FAILDIR", "Fail Directory", kDrovaneFailDir, 235, 20));
    cs.push_back(ring(DROVANE_USER, "DROVANE_USER", "USER", {{"General", 0}}, 0, 280, 20));
    cs.push_back(text(DROVANE_FILENAME, "DROVANE_FILENAME", "Filename", "", 325, 20));
    cs.push_back(text(DROVANE_EMAIL, "DROVANE_EMAIL", "Email Address", "", 370, 20));

    // Processing before the transform and phasing.
    ui::ControlDef mode = ring(DROVANE_MODE, "DROVANE_MODE", "Analysis Mode",
                               {{"Absorption Mode", 2}, {"Magnitude Mode", 1}}, 0, 455, 20, 145);
    mode.callback = Drovanemode_callback;
    cs.push_back(mode);
    cs.push_back(ring(DROVANE_PHASEMETHOD, "DROVANE_PHASEMETHOD", "Phase Method",
                      {{"Iterative by Regions (faster)", 1}, {"Fixed Step Size (slower)", 0}}, 0, 455, 170,
                      195));
    cs.push_back(countRing(DROVANE_TRUNC, "DROVANE_TRUNC", "Truncations", 0, 500, 20));
    cs.push_back(countRing(DROVANE_FILLS, "DROVANE_FILLS", "Zero Fills", 1, 500, 130));
    cs.push_back(ring(DROVANE_APOD, "DROVANE_APOD", "Apodization",
                      {{"None", 0}, {"Half Hanning", 1}, {"Full Hanning (Bell)", 2}}, 1, 545, 20));
    cs.push_back(ring(DROVANE_BASELINE, "DROVANE_BASELINE", "Remove DC Offset",
                      {{"None", 0}, {"Remove DC Offset", 1}}, 0, 545, 180));
    cs.push_back(real(DROVANE_STARTPHASE, "DROVANE_STARTPHASE", "Start Phase (degrees)", 0.0, 590, 20));
    cs.push_back(real(DROVANE_ENDPHASE, "DROVANE_ENDPHASE", "End Phase (degrees)", 359.0, 590, 185));
    // Built with makeIntNumeric directly rather than limit, so it gets its own 0 and 360 instead
    // of limit's -1 and 1000.
    ui::ControlDef steps =
        ui::makeIntNumeric(DROVANE_STEPS, "DROVANE_STEPS", "Phase Resoution (degrees)", 360, 0, 360, 635, 20);
    steps.width = 90;
    cs.push_back(steps);

    // Elemental limits ("12 C", "1 H", "14 N", "16 0", "32 S") and the ion type.
    cs.push_back(
        frame(DROVANE_CONSTRAINTS, "DROVANE_CONSTRAINTS", "Elemental Constraints", 28, 370, 250, 245));
    cs.push_back(limit(DROVANE_CMIN, "DROVANE_CMIN", "12 C Minimum", 0, 55, 380));
    cs.push_back(limit(DROVANE_CMAX, "DROVANE_CMAX", "Maximum", -1, 55, 500));
    cs.push_back(limit(DROVANE_HMIN, "DROVANE_HMIN", "1 H Minimum", 5, 100, 380));
    cs.push_back(limit(DROVANE_HMAX, "DROVANE_HMAX", "Maximum", -1, 100, 500));
    cs.push_back(limit(DROVANE_NMIN, "DROVANE_NMIN", "14 N Minimum", 0, 145, 380));
    cs.push_back(limit(DROVANE_NMAX, "DROVANE_NMAX", "Maximum", 2, 145, 500));
    cs.push_back(limit(DROVANE_OMIN, "DROVANE_OMIN", "16 0 Minimum", 0, 190, 380));
    cs.push_back(limit(DROVANE_OMAX, "DROVANE_OMAX", "Maximum", 6, 190, 500));
    cs.push_back(limit(DROVANE_SMIN, "DROVANE_SMIN", "32 S Minimum", 0, 235, 380));
    cs.push_back(limit(DROVANE_SMAX, "DROVANE_SMAX", "Maximum", 2, 235, 500));
    cs.push_back(ring(DROVANE_IONTYPE, "DROVANE_IONTYPE", "Ionization Mode",
                      {{"ESI Positive ", 0}, {"ESI Negative", 1}, {"APPI Positive", 2}, {"APPI Negative", 3}},
                      1, 300, 380));

    // Peak picking.
    cs.push_back(real(DROVANE_STARTMASS, "DROVANE_STARTMASS", "Start Mass", 300.0, 345, 380));
    cs.push_back(real(DROVANE_ENDMASS, "DROVANE_ENDMASS", "End Mass", 700.0, 345, 500));
    cs.push_back(real(DROVANE_THRESH, "DROVANE_THRESH", "Abs Peak Thresh", 1.0, 390, 380, 0.0));
    cs.push_back(real(DROVANE_NOISE, "DROVANE_NOISE", "Abs Shoulder Thresh", 0.5, 390, 500, 0.0));
    // A binary switch whose items map Absolute to 0 and S/N to 1. SNabs_callback receives its
    // changes.
    ui::ControlDef sn = ui::makeControl(DROVANE_SNREL, "DROVANE_SNREL", ui::CtrlKind::BinarySwitch,
                                        "Peak Picking Mode", 435, 380);
    sn.items = {{"Absolute", 0}, {"S/N", 1}};
    sn.callback = SNabs_callback;
    cs.push_back(sn);

    // Error limits and the calibration type.
    cs.push_back(real(DROVANE_AUTOCALERR, "DROVANE_AUTOCALERR", "Auto Cal Error", 10.0, 490, 380, 0.0));
    cs.push_back(real(DROVANE_AUTOCALERR2, "DROVANE_AUTOCALERR2", "Walking Cal Error", 1.0, 490, 500, 0.0));
    cs.push_back(real(DROVANE_KENDRICKERR, "DROVANE_KENDRICKERR", "Kendrick Error", 0.5, 535, 380));
    cs.push_back(real(DROVANE_MASSIGNERR, "DROVANE_MASSIGNERR", "Mass Assign Error", 1.0, 535, 500));
    cs.push_back(real(DROVANE_3TERMERR, "DROVANE_3TERMERR", "3 Term Error", 1.0, 580, 380));
    ui::ControlDef cal = ring(DROVANE_CALMAIN, "DROVANE_CALMAIN", "Calibration Type",
                              {{"Normal", 0},
                               {"Walking Calibration 2 point", 1},
                               {"Walking Calibration 3 point", 2},
                               {"***Walking Calibration 2 point plus 3 term Abundance Correct", 3},
                               {"***Walking Calibration 3 point plus 3 term Abundance Correct", 4}},
                              2, 625, 380, 330);
    // Calibration Type starts at index 2, value 2 (Walking Calibration 3 point).
    cal.callback = Caltype_callback;
    cs.push_back(cal);
    ui::ControlDef fit = ring(DROVANE_FIT, "DROVANE_FIT", "Fit",
                              {{"SVD", 0},
                               {"Givens", 1},
                               {"Givens 2", 2},
                               {"Householder", 3},
                               {"LU Decomposition", 4},
                               {"Cholesky", 5}},
                              0, 670, 380);
    fit.dimmed = true; // the default calibration type is not abundance-corrected
    cs.push_back(fit);
    ui::ControlDef minNum =
        ui::makeIntNumeric(DROVANE_MIN_NUM, "DROVANE_MIN_NUM", "Min Num FIt", 4, 2, 100, 670, 560);
    minNum.width = 70;
    cs.push_back(minNum);

    // Allowed classes of the most abundant series recalibration.
    ui::ControlDef classes =
        ui::makeControl(DROVANE_CLASSES, "DROVANE_CLASSES", ui::CtrlKind::TextMessage, "", 20, 740);
    classes.type = ui::ValueType::String;
    classes.value = std::string("Allowed Class Assignments for \nMost Abundant Series Recalibration");
    cs.push_back(classes);
    const std::pair<int, const char*> firstClasses[] = {{DROVANE_HC, "HC"}, {DROVANE_S1, "S1"},
                                                        {DROVANE_S2, "S2"}, {DROVANE_S1O1, "S1O1"},
                                                        {DROVANE_N1, "N1"}, {DROVANE_N1O2, "N1O2"}};
    int row = 0;
    // The six named classes fill one column at left 740, 24 apart, because row++ advances after
    // each use. HC sits at top 60 and N1O2 at 60 + 24*5 = 180.
    for (const auto& [id, name] : firstClasses)
        cs.push_back(check(id, std::string("DROVANE_") + name, name, 60 + 24 * row++, 740));
    for (int k = 0; k < 16; ++k) {
        const std::string name = "O" + std::to_string(k + 1);
        // O1 to O16 take consecutive ids starting at DROVANE_O1 and fill two columns of eight. k%8
        // picks the row and k/8 the column, so O9 (k=8) lands at top 60, left 910. Only O2 (k==1)
        // starts checked.
        cs.push_back(
            check(DROVANE_O1 + k, "DROVANE_" + name, name, 60 + 24 * (k % 8), 830 + 80 * (k / 8), k == 1));
    }
    // N4V1O4 and N4Ni continue the first column at rows 6 and 7 (tops 204 and 228), just under
    // N1O2.
    cs.push_back(check(DROVANE_N4V1O4, "DROVANE_N4V1O4", "N4V1O4", 60 + 24 * 6, 740));
    cs.push_back(check(DROVANE_N4NI1, "DROVANE_N4NI1", "N4Ni", 60 + 24 * 7, 740));

    // Formula search switches and the class filter.
    cs.push_back(
        check(DROVANE_VPORPHORIN, "DROVANE_VPORPHORIN", "Allow N4V104", 270, 740, false, Vanadium_callback));
    cs.push_back(
        check(DROVANE_NIPORPHORIN, "DROVANE_NIPORPHORIN", "Allow N4Ni", 294, 740, false, Nickel_callback));
    cs.push_back(check(DROVANE_HALVORNFILTER, "DROVANE_HALVORNFILTER", "Use Halvorn Filter", 318, 740));
    cs.push_back(text(DROVANE_TESTCLASS, "DROVANE_TESTCLASS", "Test Class", "N4V1O4", 365, 740, 130));
    // The test button sits at top 363, level with the Test Class field at 365, which starts with
    // N4V1O4.
    ui::ControlDef test = ui::makeButton(DROVANE_TESTHALVORN, "DROVANE_TESTHALVORN", "__Test Halvorn FIlter",
                                         363, 880, Halvorn_callback);
    test.width = 170;
    cs.push_back(test);
    cs.push_back(check(DROVANE_METHOD1, "DROVANE_METHOD1", "Method 1", 400, 740, true));

    // Output switches and the daemon's own switches.
    const std::pair<int, const char*> outputs[] = {{DROVANE_PLISTSAVE, "Save Peak List"},
                                                   {DROVANE_KENDRICKSAVE, "Save Kendrick"},
                                                   {DROVANE_SAVE3, "Save 3 (Rare)"},
                                                   {DROVANE_SAVEASSIGNED, "Save Assigned "},
                                                   {DROVANE_SAVEMEP, "Save Mass vs Error Data "},
                                                   {DROVANE_SAVESNEP, "Save SN vs Error Data "}};
    // outputNames is indexed by the same row counter as outputs. The two arrays must keep the same
    // length and order, or a switch is built under another switch's name.
    const char* outputNames[] = {"DROVANE_PLISTSAVE",    "DROVANE_KENDRICKSAVE", "DROVANE_SAVE3",
                                 "DROVANE_SAVEASSIGNED", "DROVANE_SAVEMEP",      "DROVANE_SAVESNEP"};
    row = 0;
    for (const auto& [id, label] : outputs) {
        // Only Save Assigned starts checked. The tops run from 440 to 440 + 24*5 = 560, above the
        // Bypass switch at 590.
        cs.push_back(check(id, outputNames[row], label, 440 + 24 * row, 740, id == DROVANE_SAVEASSIGNED));
        ++row;
    }
    cs.push_back(check(DROVANE_BYPASSDEBUG, "DROVANE_BYPASSDEBUG", "Always Bypass Text File (Debug Only)",
                       590, 740, false, Bypassdebug_callback));
    cs.push_back(check(DROVANE_KILLDAEMON, "DROVANE_KILLDAEMON", "Kill Daemon", 614, 740));

    // Buttons.
    struct Button {
        int id;
        const char* name;
        const char* label;
        ui::CtrlCallback cb;
    };
    // GO and Bypass Txt File share GoRemoteTest_callback, so that callback receives events from
    // both ids.
    const Button buttons[] = {
        {DROVANE_GO, "DROVANE_GO", "__GO", GoRemoteTest_callback},
        {DROVANE_BYPASS, "DROVANE_BYPASS", "__Bypass Txt File", GoRemoteTest_callback},
        {DROVANE_LOADFILE, "DROVANE_LOADFILE", "__Load File", Loaddat_callback},
        {DROVANE_SUBMIT, "DROVANE_SUBMIT", "__Submit Job", Submit_callback},
        {DROVANE_STORE, "DROVANE_STORE", "__Parameter Store", Storeuir_callback},
        {DROVANE_LOADPARAMS, "DROVANE_LOADPARAMS", "__Retrieve Parameters", Loaduir_callback},
        {DROVANE_DEFAULT, "DROVANE_DEFAULT", "__Default Parameters", Defaultuir_callback},
        {DROVANE_CUSTOM, "DROVANE_CUSTOM", "Custom Ref Series", Custom_callback},
        {DROVANE_PRINT, "DROVANE_PRINT", "Print", Print_callback},
        {DROVANE_EXIT, "DROVANE_EXIT", "__Exit", Drovaneexit_callback},
    };
    int k = 0;
    for (const Button& b : buttons) {
        // Five buttons per row: k/5 picks the row (top 695 or 730), and k%5 picks the column in
        // steps of 210. Each button is 200 wide, which leaves a 10 gap between buttons. For
        // example, Custom Ref Series (k=7) goes to top 730, left 440.
        ui::ControlDef c =
            ui::makeButton(b.id, b.name, b.label, 695 + 35 * (k / 5), 20 + 210 * (k % 5), b.cb);
        c.width = 200;
        cs.push_back(c);
        ++k;
    }
    cs.push_back(
        check(DROVANE_CUSTOMCHECK, "DROVANE_CUSTOMCHECK", "Custom Class", 660, 850, false, Customcheck_callback));
    cs.push_back(text(DROVANE_CUSTOMCLASS, "DROVANE_CUSTOMCLASS", "", "", 658, 960, 110));
    return p;
}

// CUSTOMP holds four integer counts, four check boxes, Final and Initial reals that start at 1200
// and 200, a Class text that starts at HC, and GO and Cancel buttons made without a callback.
ui::PanelDef buildCustomp() {
    ui::PanelDef p = ui::makePanel(CUSTOMP, "CUSTOMP", "Custom Ref Builder", 360, 300);
    auto& cs = p.controls;
    cs.push_back(ui::makeIntNumeric(CUSTOMP_DBE, "CUSTOMP_DBE", "DBE", 0, 0, 100, 30, 20));
    cs.push_back(ui::makeIntNumeric(CUSTOMP_NUMS, "CUSTOMP_NUMS", "S", 0, 0, 100, 30, 110));
    cs.push_back(ui::makeIntNumeric(CUSTOMP_NUMO, "CUSTOMP_NUMO", "O", 0, 0, 100, 30, 200));
    cs.push_back(ui::makeIntNumeric(CUSTOMP_NUMN, "CUSTOMP_NUMN", "N", 0, 0, 100, 75, 20));
    cs.push_back(check(CUSTOMP_NEGATIVE, "CUSTOMP_NEGATIVE", "Negative", 120, 20));
    cs.push_back(check(CUSTOMP_POSITIVE, "CUSTOMP_POSITIVE", "Positive", 120, 120));
    cs.push_back(check(CUSTOMP_PROTON, "CUSTOMP_PROTON", "Proton", 145, 20));
    cs.push_back(check(CUSTOMP_RADICAL, "CUSTOMP_RADICAL", "Radical", 145, 120));
    cs.push_back(real(CUSTOMP_FINAL, "CUSTOMP_FINAL", "Final", 1200.0, 190, 20));
    cs.push_back(real(CUSTOMP_INITIAL, "CUSTOMP_INITIAL", "Initial", 200.0, 190, 130));
    cs.push_back(text(CUSTOMP_CLASS, "CUSTOMP_CLASS", "Class", "HC", 235, 20, 120));
    cs.push_back(ui::makeButton(CUSTOMP_GO, "CUSTOMP_GO", "__GO", 260, 170));
    cs.push_back(ui::makeButton(CUSTOMP_CANCEL, "CUSTOMP_CANCEL", "__Cancel", 260, 260));
    return p;
}

// Namespace-scope registrars are initialised in definition order within this file, so buildDrovane
// is registered under kRemoteUir before buildCustomp.
ui::PanelRegistrar reg(kRemoteUir, &buildDrovane);
ui::PanelRegistrar regCustom(kRemoteUir, &buildCustomp);

} // namespace
