/*
 * Defines three hd.uir panels as data: the lookup list of targets with its row of buttons, a
 * temporary panel of six parallel list columns, and a dialog for adding one target. Each builder
 * returns a PanelDef and is passed to its own registrar at static initialization. The panel and
 * button callbacks are declared in the HD lookup GUI header.
 */
#include "analysis/panels/hd/lookup.h"

#include "analysis/gui/batch/hd_lookup.h"
#include "analysis/panels/hd_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

using ui::CtrlKind;

ui::PanelDef buildLookupPanel() {
    ui::PanelDef p = ui::makePanel(LOOKUP, "LOOKUP", "Batch HD Lookup Table", 900, 420);
    p.callback = LookupCallback;
    ui::ControlDef list = ui::makeControl(LOOKUP_LIST, "LOOKUP_LIST", CtrlKind::ListBox, "", 25, 10);
    // checkMode gives each line a check mark; the empty, 30-wide first heading leaves room for it.
    list.checkMode = true;
    // Each target line shows its comma-separated fields under these headings, after the
    // check marks' column.
    list.fieldSeparator = ',';
    // Each entry gives a heading, a value type and a width. The widths sum to 850, which fits the
    // 880-wide list. The entries must stay in the order of the fields within each line.
    list.columns = {
        {"", ui::ValueType::String, 30, 0},         {"Min m/z", ui::ValueType::Double, 100, 4},
        {"Max m/z", ui::ValueType::Double, 100, 4}, {"Min Z", ui::ValueType::Int, 70, 0},
        {"Max Z", ui::ValueType::Int, 70, 0},       {"Tolerance (%)", ui::ValueType::Double, 100, 2},
        {"N term.", ui::ValueType::Int, 70, 0},     {"C term.", ui::ValueType::Int, 70, 0},
        {"Label", ui::ValueType::String, 240, 0}};
    list.type = ui::ValueType::String;
    list.width = 880;
    list.height = 320;
    p.controls.push_back(list);
    // buttons, names and widths are parallel arrays read with the same index i. An entry added or
    // moved in one must be matched in the other two.
    const std::pair<int, const char*> buttons[] = {{LOOKUP_ADDLINE, "Add Search Group"},
                                                   {LOOKUP_DELLINE, "Delete Selected Items"},
                                                   {LOOKUP_CLEAR, "Remove All Items from List"},
                                                   {LOOKUP_IMPORTFILE, "Import File"},
                                                   {LOOKUP_CANCEL, "Cancel"},
                                                   {LOOKUP_DONE, "Finished"}};
    const char* names[] = {"LOOKUP_ADDLINE",    "LOOKUP_DELLINE", "LOOKUP_CLEAR",
                           "LOOKUP_IMPORTFILE", "LOOKUP_CANCEL",  "LOOKUP_DONE"};
    const int widths[] = {140, 160, 200, 120, 100, 100};
    int left = 10, i = 0;
    // Lays the buttons out left to right with 10 between them: lefts 10, 160, 330, 540, 670 and
    // 780, with the last ending at 880. Every button shares ScanCallback, which must tell them
    // apart by id.
    for (const auto& [id, label] : buttons) {
        ui::ControlDef b = ui::makeButton(id, names[i], label, 365, left, ScanCallback);
        b.width = widths[i++];
        p.controls.push_back(b);
        left += b.width + 10;
    }
    return p;
}

// Column helper: a list box 120 wide and 330 tall at top 25, holding one value type.
ui::ControlDef column(int id, const char* name, const char* label, ui::ValueType type, int left) {
    ui::ControlDef c = ui::makeControl(id, name, CtrlKind::ListBox, label, 25, left);
    c.type = type;
    c.width = 120;
    c.height = 330;
    return c;
}

ui::PanelDef buildLookup2Panel() {
    ui::PanelDef p = ui::makePanel(LOOKUP_2, "LOOKUP_2", "Temporary Batch HD Lookup Table", 770, 360);
    // Columns step 125 to the right, from left 10 to left 635. Max Z comes before Min Z, following
    // the enum order.
    p.controls.push_back(column(LOOKUP_2_MINMZ, "LOOKUP_2_MINMZ", "Min m/z", ui::ValueType::Double, 10));
    p.controls.push_back(column(LOOKUP_2_MAXMZ, "LOOKUP_2_MAXMZ", "Max m/z", ui::ValueType::Double, 135));
    p.controls.push_back(
        column(LOOKUP_2_ERROR, "LOOKUP_2_ERROR", "Tolerance (%)", ui::ValueType::Double, 260));
    p.controls.push_back(column(LOOKUP_2_MAXZ, "LOOKUP_2_MAXZ", "Max Z", ui::ValueType::Int, 385));
    p.controls.push_back(column(LOOKUP_2_MINZ, "LOOKUP_2_MINZ", "Min Z", ui::ValueType::Int, 510));
    p.controls.push_back(
        column(LOOKUP_2_SEQUENCE, "LOOKUP_2_SEQUENCE", "Sequence", ui::ValueType::String, 635));
    return p;
}

ui::PanelDef buildAddLookupPanel() {
    ui::PanelDef p = ui::makePanel(ADDLOOKUP, "ADDLOOKUP", "Add item to Lookup Table", 560, 200);
    p.callback = AddlookuppanelCallback;
    // Local helpers used only by this panel: 120-wide fields, with integers ranged 0 to 100000.
    auto dbl = [](int id, const char* name, const char* label, double v, int prec, int top, int left) {
        ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, v, prec, top, left);
        c.width = 120;
        return c;
    };
    auto integer = [](int id, const char* name, const char* label, int v, int top, int left) {
        ui::ControlDef c = ui::makeIntNumeric(id, name, label, v, 0, 100000, top, left);
        c.width = 120;
        return c;
    };
    // The defaults of 400 to 410 m/z, charge 1 to 1 and 0.5 % match the target defaults of the
    // batch panel.
    p.controls.push_back(dbl(ADDLOOKUP_MIN_MZ, "ADDLOOKUP_MIN_MZ", "minimum m/z", 400, 4, 25, 10));
    p.controls.push_back(dbl(ADDLOOKUP_MAX_MZ, "ADDLOOKUP_MAX_MZ", "maximum m/z", 410, 4, 25, 145));
    p.controls.push_back(integer(ADDLOOKUP_MINCHARGE, "ADDLOOKUP_MINCHARGE", "minimum charge", 1, 25, 280));
    p.controls.push_back(integer(ADDLOOKUP_MAXCHARGE, "ADDLOOKUP_MAXCHARGE", "maximum charge", 1, 25, 415));
    p.controls.push_back(dbl(ADDLOOKUP_TOL, "ADDLOOKUP_TOL", "Mass Error (%)", 0.5, 2, 85, 10));
    p.controls.push_back(integer(ADDLOOKUP_NTERM, "ADDLOOKUP_NTERM", "N terminus", 1, 85, 145));
    p.controls.push_back(integer(ADDLOOKUP_CTERM, "ADDLOOKUP_CTERM", "C terminus", 1, 85, 280));
    ui::ControlDef label =
        ui::makeControl(ADDLOOKUP_LABEL, "ADDLOOKUP_LABEL", CtrlKind::String, "File Label", 85, 415);
    label.type = ui::ValueType::String;
    label.value = std::string();
    label.width = 130;
    p.controls.push_back(label);
    // Add Items and Finished both call AddlookupCallback, which tells them apart by id. Events on
    // the panel itself go to AddlookuppanelCallback.
    p.controls.push_back(
        ui::makeButton(ADDLOOKUP_ADD, "ADDLOOKUP_ADD", "Add Items", 150, 10, AddlookupCallback));
    p.controls.push_back(
        ui::makeButton(ADDLOOKUP_DONE, "ADDLOOKUP_DONE", "Finished", 150, 145, AddlookupCallback));
    return p;
}

// Three namespace-scope registrars, constructed at static initialization, each pairing hd.uir with
// one builder.
ui::PanelRegistrar reg1(kHdUir, &buildLookupPanel);
ui::PanelRegistrar reg2(kHdUir, &buildLookup2Panel);
ui::PanelRegistrar reg3(kHdUir, &buildAddLookupPanel);

} // namespace
