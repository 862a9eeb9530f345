/*
 * Defines the Preference dialog and its tab pages for the vuvarazi resource. The dialog panel
 * holds a tab control whose page list names the page panels by id, with labels in the same order,
 * and each page is built by its own builder and registered separately below. Each of the General,
 * Settings and Graph pages sends its controls to one page callback, while the dialog's Apply, OK
 * and Cancel buttons share PreftabCallback. The two Petro pages are empty panels made by one
 * function with different ids and titles.
 */
#include "analysis/panels/vuvarazi/preftab.h"

#include "analysis/gui/shell/preference_dialog.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

using ui::CtrlCallback;

// Thin wrapper so the page builders read alike; it adds nothing to makeCheckBox.
ui::ControlDef check(int id, const char* name, const char* label, int top, int left, CtrlCallback cb) {
    return ui::makeCheckBox(id, name, label, top, left, cb);
}

// Ring whose starting value is its first item's value. The items must not be empty, since front()
// on an empty vector is undefined, and the first value must hold an int, or std::get throws
// std::bad_variant_access. For colours() this picks Red, 0xFF0000.
ui::ControlDef ring(int id, const char* name, const char* label, std::vector<ui::ItemDef> items, int top,
                    int left, CtrlCallback cb) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Ring, label, top, left);
    c.items = std::move(items);
    c.value = std::get<int>(c.items.front().value);
    c.callback = cb;
    return c;
}

// Editable string field 300 wide; its type is set to String so that it matches the std::string
// value.
ui::ControlDef textBox(int id, const char* name, const char* label, const char* value, int top, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::String, label, top, left);
    c.type = ui::ValueType::String;
    c.value = std::string(value);
    c.width = 300;
    return c;
}

ui::PanelDef buildPreftab() {
    ui::PanelDef p = ui::makePanel(PREFTAB, "PREFTAB", "Preference", 470, 400);
    p.sizable = false;
    p.callback = &PreftabPanelCallback;
    ui::ControlDef tab = ui::makeControl(PREFTAB_TAB, "PREFTAB_TAB", ui::CtrlKind::Tab, "", 10, 10);
    // pages and pageLabels pair up by position: PREFTAB_GENERAL gets "General", and so on, so both
    // lists must change together.
    tab.pages = {PREFTAB_GENERAL, PREFTAB_SETTINGS, PREFTAB_GRAPH, PREFTAB_PETRO1, PREFTAB_PETRO2};
    tab.pageLabels = {"General", "Settings", "Graph", "Petro Update 1", "Petro Update 2"};
    tab.width = 450;
    tab.height = 340;
    p.controls.push_back(tab);
    p.controls.push_back(
        ui::makeButton(PREFTAB_APPLY, "PREFTAB_APPLY", "__Apply", 360, 150, &PreftabCallback));
    p.controls.push_back(ui::makeButton(PREFTAB_OK, "PREFTAB_OK", "__OK", 360, 250, &PreftabCallback));
    p.controls.push_back(
        ui::makeButton(PREFTAB_CANCEL, "PREFTAB_CANCEL", "__Cancel", 360, 350, &PreftabCallback));
    return p;
}

ui::PanelDef buildGeneralPage() {
    ui::PanelDef p = ui::makePanel(PREFTAB_GENERAL, "PREFERENCE", "General", 440, 320);
    const CtrlCallback cb = &PreferenceCallback;
    // Id 1 lies outside PreferenceControl, whose values start at 2, so this heading has no enum
    // name.
    ui::ControlDef heading = ui::makeControl(1, "PREFERENCE_HEADING", ui::CtrlKind::TextMessage, "", 10, 15);
    heading.type = ui::ValueType::String;
    heading.value = std::string("File type for Drag and Drop Use");
    heading.width = 300;
    p.controls.push_back(heading);
    p.controls.push_back(check(PREFERENCE_QUARN, "PREFERENCE_QUARN", "Quarn", 35, 20, cb));
    p.controls.push_back(check(PREFERENCE_ODYSSEY, "PREFERENCE_ODYSSEY", "Odyssey", 35, 140, cb));
    p.controls.push_back(check(PREFERENCE_BRUKER, "PREFERENCE_BRUKER", "Bruker", 35, 260, cb));
    p.controls.push_back(check(PREFERENCE_DIS_ZOOM, "PREFERENCE_DIS_ZOOM",
                               "Disable Quick (right click down + drag + right click up)", 75, 15, cb));
    p.controls.push_back(check(PREFERENCE_THRASHWINDOW, "PREFERENCE_THRASHWINDOW",
                               "View Results of THRASH During Calculation (slower)", 105, 15, cb));
    p.controls.push_back(check(PREFERENCE_FFTSPEED, "PREFERENCE_FFTSPEED", "Check FFT Speed", 135, 15, cb));
    p.controls.push_back(
        check(PREFERENCE_ADDCURSOR, "PREFERENCE_ADDCURSOR", "Add Horizontal Cursor", 165, 15, cb));
    p.controls.push_back(check(PREFERENCE_PROCESSQUARN, "PREFERENCE_PROCESSQUARN",
                               "Process Quarn Automatically", 195, 15, cb));
    p.controls.push_back(check(PREFERENCE_MASSRANGE, "PREFERENCE_MASSRANGE", "Mass Range", 235, 15, cb));
    // The elements of an initializer_list are const, so each one is copied into c, then given the
    // page callback, dimmed and widened before it is pushed. Both fields sit on row 235 beside the
    // Mass Range check box.
    for (ui::ControlDef c :
         {ui::makeDoubleNumeric(PREFERENCE_LEFTRANGE, "PREFERENCE_LEFTRANGE", "Left", 0.0, 6, 235, 130),
          ui::makeDoubleNumeric(PREFERENCE_RIGHTRANGE, "PREFERENCE_RIGHTRANGE", "Right", 0.0, 6, 235, 290)}) {
        c.callback = cb;
        c.dimmed = true;
        c.width = 130;
        p.controls.push_back(c);
    }
    return p;
}

ui::PanelDef buildSettingsPage() {
    ui::PanelDef p = ui::makePanel(PREFTAB_SETTINGS, "SETTINGS", "Settings", 440, 320);
    const CtrlCallback cb = &SettingsPrefCallback;
    p.controls.push_back(
        textBox(SETTINGS_TRACEPAD, "SETTINGS_TRACEPAD", "Tracepad:", "tracepad.exe", 20, 15));
    // Sits just right of the Tracepad box, which runs from 15 to 315. It reports to OpenPlot
    // rather than to the page callback.
    p.controls.push_back(ui::makeButton(SETTINGS_OPENPLOT, "SETTINGS_OPENPLOT", "...", 20, 330, &OpenPlot));
    p.controls.push_back(textBox(SETTINGS_FILENAME, "SETTINGS_FILENAME", "Preference File:", "", 80, 15));
    p.controls.push_back(ui::makeButton(SETTINGS_SAVE, "SETTINGS_SAVE", "__Save", 130, 15, cb));
    p.controls.push_back(ui::makeButton(SETTINGS_LOAD, "SETTINGS_LOAD", "__Load", 130, 115, cb));
    p.controls.push_back(check(SETTINGS_DEFAULTLOAD, "SETTINGS_DEFAULTLOAD", "Load as default", 180, 15, cb));
    p.controls.push_back(check(SETTINGS_AUTOSAVE, "SETTINGS_AUTOSAVE", "Save automatically", 210, 15, cb));
    return p;
}

// Item values are 0xRRGGBB colour numbers; both colour rings start on Red, the first entry.
std::vector<ui::ItemDef> colours() {
    return {{"Red", 0xFF0000},   {"Green", 0x00FF00},     {"Blue", 0x0000FF},      {"Black", 0x000000},
            {"White", 0xFFFFFF}, {"Yellow", 0xFFFF00},    {"Cyan", 0x00FFFF},      {"Magenta", 0xFF00FF},
            {"Gray", 0x808080},  {"Dark Blue", 0x000080}, {"Light Gray", 0xC0C0C0}};
}

ui::PanelDef buildGraphPage() {
    ui::PanelDef p = ui::makePanel(PREFTAB_GRAPH, "GRAPH", "Graph", 440, 320);
    const CtrlCallback cb = &GraphPrefCallback;
    p.controls.push_back(ring(GRAPH_PLOTBG, "GRAPH_PLOTBG", "Background Color", colours(), 20, 15, cb));
    p.controls.push_back(ring(GRAPH_TRACECOLOR, "GRAPH_TRACECOLOR", "Trace Color", colours(), 20, 230, cb));
    p.controls.push_back(
        ring(GRAPH_TRACESTYLE, "GRAPH_TRACESTYLE", "Style:",
             {{"Thin Line", 0}, {"Connected Points", 1}, {"Scatter", 2}, {"Vertical Bar", 3}}, 70, 15, cb));
    // Starts at 1 and is bounded from 1 to 10. Its callback is set separately because
    // makeIntNumeric is called here without one.
    ui::ControlDef thick =
        ui::makeIntNumeric(GRAPH_THICKNESS, "GRAPH_THICKNESS", "Thickness:", 1, 1, 10, 70, 230);
    thick.callback = cb;
    p.controls.push_back(thick);
    p.controls.push_back(check(GRAPH_ZOOMPAN, "GRAPH_ZOOMPAN", "Enable Zoom & Pan", 120, 15, cb));
    p.controls.push_back(check(GRAPH_PREVIEW, "GRAPH_PREVIEW", "Preview", 120, 230, cb));
    p.controls.push_back(check(GRAPH_GRID, "GRAPH_GRID", "Display Grid", 150, 15, cb));
    p.controls.push_back(ring(GRAPH_FONTLIST, "GRAPH_FONTLIST", "Text Attributes for Peak",
                              {{"Sans", 0}, {"Serif", 1}, {"Monospace", 2}, {"Dialog", 3}}, 200, 15, cb));
    // Item values are positions, not point sizes: "14" carries 5, and "8", the first item, is the
    // default.
    p.controls.push_back(ring(GRAPH_SIZE, "GRAPH_SIZE", "Size",
                              {{"8", 0}, {"9", 1}, {"10", 2}, {"11", 3}, {"12", 4}, {"14", 5}, {"16", 6}},
                              200, 230, cb));
    // m/z labels default to 5 decimals and abundance labels to 1, each within 0 to 10. Each is
    // copied out of the const list so that the callback can be set.
    for (ui::ControlDef c :
         {ui::makeIntNumeric(GRAPH_PEAKMZ, "GRAPH_PEAKMZ", "m/z decimals", 5, 0, 10, 250, 15),
          ui::makeIntNumeric(GRAPH_PEAKABUN, "GRAPH_PEAKABUN", "Abundance decimals", 1, 0, 10, 250, 230)}) {
        c.callback = cb;
        p.controls.push_back(c);
    }
    return p;
}

// Petro pages carry no controls; only the id, name and title differ between the two.
ui::PanelDef buildPetroPage(int id, const char* name, const char* title) {
    return ui::makePanel(id, name, title, 440, 320);
}

// Each registrar adds one panel builder, and all six target the same resource.
ui::PanelRegistrar regTab(kVuvaraziUir, &buildPreftab);
ui::PanelRegistrar regGeneral(kVuvaraziUir, &buildGeneralPage);
ui::PanelRegistrar regSettings(kVuvaraziUir, &buildSettingsPage);
ui::PanelRegistrar regGraph(kVuvaraziUir, &buildGraphPage);
// The Petro builders need arguments, so lambdas supply the id, name and title.
ui::PanelRegistrar regPetro1(kVuvaraziUir,
                             [] { return buildPetroPage(PREFTAB_PETRO1, "PETRO1", "Petro Update 1"); });
ui::PanelRegistrar regPetro2(kVuvaraziUir,
                             [] { return buildPetroPage(PREFTAB_PETRO2, "PETRO2", "Petro Update 2"); });

} // namespace
