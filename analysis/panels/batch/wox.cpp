/*
 * Defines the Wox Special panel, with the settings and progress of cutting a transient into equal
 * segments, and registers its builder under kBatchUir during static initialisation. Small helpers
 * each stamp one look onto a ControlDef: rings 150 wide, check boxes wired to WoxDisplay_CallBack,
 * read-only integer indicators, ring items numbered by position, and a width override.
 * buildWoxPanel appends controls in the order shown. The segment-size rings, the skip count and
 * the Browse, Process, Stop and Cancel buttons report to Wox_Callback, while panel events go to
 * WoxPanel_Callback.
 */
#include "analysis/panels/batch/wox.h"

#include "analysis/gui/batch/wox_special.h"
#include "analysis/panels/batch_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::ControlDef ring(int id, const char* name, const char* label, int top, int left, ui::CtrlCallback cb) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Ring, label, top, left);
    c.callback = cb;
    c.width = 150;
    return c;
}

// Only check boxes made through this helper get WoxDisplay_CallBack, and value 1 starts them
// checked.
ui::ControlDef check(int id, const char* name, const char* label, int value, int top, int left) {
    ui::ControlDef c = ui::makeCheckBox(id, name, label, top, left, WoxDisplay_CallBack);
    c.value = value;
    return c;
}

// Read-only integer display over the whole ±2147483647 range, starting at 0.
ui::ControlDef indicator(int id, const char* name, const char* label, int top, int left) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, 0, -2147483647, 2147483647, top, left);
    c.indicator = true;
    c.width = 110;
    return c;
}

// Items get values 0, 1, 2 and so on in list order, and value picks the starting item by that
// number. The Filetype list with value 1 starts on its second entry.
ui::ControlDef textItems(ui::ControlDef c, std::initializer_list<const char*> items, int value) {
    int v = 0;
    for (const char* item : items)
        c.items.push_back({item, v++});
    c.value = value;
    return c;
}

// Overrides only the width of an already built control, for example the 50-wide browse button.
ui::ControlDef sized(ui::ControlDef c, int width) {
    c.width = width;
    return c;
}

ui::PanelDef buildWoxPanel() {
    ui::PanelDef p = ui::makePanel(WOX, "WOX", "Wox Special", 560, 615);
    p.callback = WoxPanel_Callback;
    ui::ControlDef text = ui::makeControl(WOX_TEXT, "WOX_TEXT", ui::CtrlKind::TextBox, "", 10, 15);
    text.type = ui::ValueType::String;
    text.value =
        std::string("Cuts the current transient into segments of equal length taken at a fixed step, "
                    "to follow how a signal's frequency drifts during the transient. Each segment can be "
                    "shown, processed, zoomed and saved; the m/z of its highest peak, its centre of "
                    "frequency and the sweep rate can be plotted against the segment number.");
    text.indicator = true;
    text.width = 530;
    text.height = 60;
    p.controls.push_back(text);
    // These three rings get no items in this definition, only Wox_Callback.
    p.controls.push_back(ring(WOX_PROCESSPTS, "WOX_PROCESSPTS", "Process Points", 100, 15, Wox_Callback));
    p.controls.push_back(ring(WOX_STEP, "WOX_STEP", "Step Size", 100, 190, Wox_Callback));
    p.controls.push_back(ring(WOX_NUMBER, "WOX_NUMBER", "Number of Files to Create", 100, 365, Wox_Callback));
    // The skip count starts at 0 and cannot go negative.
    ui::ControlDef skip =
        ui::makeIntNumeric(WOX_SKIP, "WOX_SKIP", "Initial Datapoints to Skip", 0, 0, 2147483647, 150, 15);
    skip.callback = Wox_Callback;
    p.controls.push_back(skip);
    p.controls.push_back(indicator(WOX_AVAIL, "WOX_AVAIL", "Available Points", 150, 190));
    p.controls.push_back(indicator(WOX_USED, "WOX_USED", "Required Points", 150, 320));
    // The warning LED starts off and is read-only.
    ui::ControlDef warn = ui::makeControl(WOX_WARN, "WOX_WARN", ui::CtrlKind::Led, "Warning Light", 150, 450);
    warn.value = 0;
    warn.indicator = true;
    p.controls.push_back(warn);
    p.controls.push_back(check(WOX_MAXFILES, "WOX_MAXFILES", "Create Maximum Number of Files", 0, 195, 15));
    p.controls.push_back(check(WOX_QUARN, "WOX_QUARN", "Show Files In QUARN", 1, 195, 250));
    p.controls.push_back(indicator(WOX_PANELS, "WOX_PANELS", "Available panels", 190, 420));
    p.controls.push_back(check(WOX_SAVE, "WOX_SAVE", "Save Files to Disk", 0, 235, 15));
    // Filetype, Domain and Apodization pass no callback, so choosing an item triggers nothing from
    // this definition.
    ui::ControlDef type = ring(WOX_TYPE, "WOX_TYPE", "Filetype", 280, 15, nullptr);
    p.controls.push_back(textItems(type, {"CSV spectrum", "Quarn data file"}, 1));
    ui::ControlDef name = ui::makeControl(WOX_NAME, "WOX_NAME", ui::CtrlKind::String, "Filename", 280, 190);
    name.type = ui::ValueType::String;
    name.value = std::string();
    name.width = 290;
    p.controls.push_back(name);
    // Browse sits at top 278, two above the Filename field at 280, and is narrowed to 50.
    p.controls.push_back(sized(ui::makeButton(WOX_BROWSE, "WOX_BROWSE", "...", 278, 488, Wox_Callback), 50));
    p.controls.push_back(check(WOX_PROCESS, "WOX_PROCESS", "Process Automatically", 0, 320, 15));
    ui::ControlDef domain = ring(WOX_DOMAIN, "WOX_DOMAIN", "Domain", 365, 15, nullptr);
    // Domain value 1 selects m/z.
    p.controls.push_back(textItems(domain, {"Time", "m/z", "Frequency", "Data Points"}, 1));
    ui::ControlDef apodize = ring(WOX_APODIZE, "WOX_APODIZE", "Apodization", 365, 190, nullptr);
    // Value 3 selects Hanning: None is 0, Quarter Sine 1, Hamming 2 and Hanning 3.
    p.controls.push_back(textItems(
        apodize, {"None", "Quarter Sine", "Hamming", "Hanning", "Half Hanning", "Half Hamming"}, 3));
    // Truncations and Zerofills both accept 0 to 10. Zerofill starts at 1 and truncation at 0.
    p.controls.push_back(ui::makeIntNumeric(WOX_TRUNCATE, "WOX_TRUNCATE", "Truncations", 0, 0, 10, 365, 365));
    p.controls.push_back(ui::makeIntNumeric(WOX_ZEROFILL, "WOX_ZEROFILL", "Zerofills", 1, 0, 10, 365, 450));
    // Baseline Correct, Center Of Frequency and the plot options are made with makeCheckBox
    // directly rather than check, so they are not given WoxDisplay_CallBack here. Only Baseline
    // Correct starts checked.
    ui::ControlDef baseline = ui::makeCheckBox(WOX_BASELINE, "WOX_BASELINE", "Baseline Correct", 405, 15);
    baseline.value = 1;
    p.controls.push_back(baseline);
    p.controls.push_back(ui::makeCheckBox(WOX_COF, "WOX_COF", "Center Of Frequency", 405, 190));
    p.controls.push_back(ui::makeDoubleNumeric(WOX_COFTHRESH, "WOX_COFTHRESH", "Threshold", 0, 3, 420, 365));
    p.controls.push_back(ui::makeCheckBox(WOX_PLOTCOF, "WOX_PLOTCOF", "Plot Center Of Frequency", 430, 190));
    p.controls.push_back(check(WOX_ZOOM, "WOX_ZOOM", "Zoom to specific range (Units of Domain)", 0, 465, 15));
    p.controls.push_back(
        sized(ui::makeDoubleNumeric(WOX_MIN, "WOX_MIN", "Minimum Value", 0, 4, 510, 15), 120));
    p.controls.push_back(
        sized(ui::makeDoubleNumeric(WOX_MAX, "WOX_MAX", "Maximum Value", 0, 4, 510, 150), 120));
    p.controls.push_back(
        ui::makeCheckBox(WOX_PLOT, "WOX_PLOT", "Plot Freq or m/z versus Fraction Number", 500, 285));
    p.controls.push_back(ui::makeCheckBox(WOX_SWITCH, "WOX_SWITCH", "Switch Units to Datapoints", 525, 285));
    // File Progress spans 0 to 1, so it is set as the fraction of work done.
    ui::ControlDef progress =
        ui::makeControl(WOX_PROGRESS, "WOX_PROGRESS", ui::CtrlKind::ProgressBar, "File Progress", 575, 15);
    progress.min = 0;
    progress.max = 1;
    progress.value = 0;
    progress.indicator = true;
    progress.width = 250;
    p.controls.push_back(progress);
    // Process, Stop and Cancel share Wox_Callback and differ only by control id.
    p.controls.push_back(ui::makeButton(WOX_OK, "WOX_OK", "__Process", 572, 280, Wox_Callback));
    p.controls.push_back(ui::makeButton(WOX_STOP, "WOX_STOP", "__Stop", 572, 370, Wox_Callback));
    p.controls.push_back(ui::makeButton(WOX_CANCEL, "WOX_CANCEL", "__Cancel", 572, 460, Wox_Callback));
    return p;
}

ui::PanelRegistrar reg(kBatchUir, &buildWoxPanel);

} // namespace
