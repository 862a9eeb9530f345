// "thrashpanels.uir": the isotope-cluster panels (run parameters, model settings, cluster
// table, single-cluster view, charge scores, Newmatch, silent run, sequence choice).
#include "analysis/gui/thrash/thrash_callbacks.h"
#include "analysis/panels/thrash_panels.h"
#include "platform/ui/resource_builders.h"

#include <string>
#include <tuple>

namespace {

using ui::makeButton;
using ui::makeCheckBox;
using ui::makeControl;
using ui::makeDoubleNumeric;
using ui::makeIntNumeric;
using ui::makePanel;

// A message with an empty label; the initial text goes into value, so outputs such as "Charge: "
// start with only their prefix.
ui::ControlDef text(int id, const char* name, const char* initial, int top, int left, int width) {
    ui::ControlDef c = makeControl(id, name, ui::CtrlKind::TextMessage, "", top, left);
    c.type = ui::ValueType::String;
    c.value = std::string(initial);
    c.width = width;
    return c;
}

// Stores the cursor count and the axis names in g.graph. Newmatch's top graph asks for 1 cursor,
// and every other graph asks for 0.
ui::ControlDef graph(int id, const char* name, const char* label, int top, int left, int width, int height,
                     int cursors, const char* x, const char* y) {
    ui::ControlDef g = makeControl(id, name, ui::CtrlKind::Graph, label, top, left);
    g.width = width;
    g.height = height;
    g.graph.cursors = cursors;
    g.graph.xName = x;
    g.graph.yName = y;
    return g;
}

ui::ControlDef intRing(int id, const char* name, const char* label,
                       std::initializer_list<std::pair<const char*, int>> items, int top, int left) {
    ui::ControlDef c = makeControl(id, name, ui::CtrlKind::Ring, label, top, left);
    for (const auto& [l, v] : items)
        c.items.push_back({l, v});
    // The start value is the first item's value, not a chosen index. For Fragmentation that value
    // is 0, which the blank item and the Proteolysis heading also carry, so 0 alone does not tell
    // these items apart.
    c.value = items.begin()->second;
    c.width = 140;
    return c;
}

ui::PanelDef buildChooseSeq() {
    ui::PanelDef p = makePanel(CHOOSE_SEQ, "CHOOSE_SEQ", "Choose Sequence", 420, 330);
    ui::ControlDef frag = intRing(CHOOSE_SEQ_FRAG_LIST, "CHOOSE_SEQ_FRAG_LIST", "Fragmentation",
                                  {{"Fragment Types", 0},
                                   {"CAD", 1},
                                   {"ECD", 2},
                                   {"Threshing", 9},
                                   {"", 0},
                                   {"Proteolysis", 0},
                                   {"LysC", 3},
                                   {"AspN", 4},
                                   {"Chymotrypsin", 5},
                                   {"Trypsin", 6},
                                   {"GluC", 7},
                                   {"Pepsin", 8}},
                                  20, 10);
    p.controls.push_back(frag);
    p.controls.push_back(
        makeDoubleNumeric(CHOOSE_SEQ_TOLERANCE, "CHOOSE_SEQ_TOLERANCE", "Tolerance", 10.0, 3, 20, 170));
    ui::ControlDef units =
        makeControl(CHOOSE_SEQ_UNITS, "CHOOSE_SEQ_UNITS", ui::CtrlKind::Ring, "Units", 20, 320);
    // The Units ring carries doubles, with Da as 1.0 and ppm as 0.000001, so a value of 0.000001
    // selects ppm at load.
    units.type = ui::ValueType::Double;
    units.items = {{"Da", 1.0}, {"ppm", 0.000001}};
    units.value = 0.000001;
    units.width = 80;
    p.controls.push_back(units);
    int top = 80;
    // Acetylation, Oxidised Met and Phosphorylation stack at left 10, at tops 80, 110 and 140.
    for (auto [id, name, label] : {std::tuple{CHOOSE_SEQ_ACETYL, "CHOOSE_SEQ_ACETYL", "Acetylation"},
                                   std::tuple{CHOOSE_SEQ_OXMET, "CHOOSE_SEQ_OXMET", "Oxidised Met"},
                                   std::tuple{CHOOSE_SEQ_PHOS, "CHOOSE_SEQ_PHOS", "Phosphorylation"}}) {
        p.controls.push_back(makeCheckBox(id, name, label, top, 10));
        top += 30;
    }
    // The two C-terminal boxes share Cterm_callback, and the three N-terminal boxes share
    // Nterm_callback.
    p.controls.push_back(
        makeCheckBox(CHOOSE_SEQ_FREE, "CHOOSE_SEQ_FREE", "Free Acid", 80, 170, Cterm_callback));
    p.controls.push_back(
        makeCheckBox(CHOOSE_SEQ_AMIDE, "CHOOSE_SEQ_AMIDE", "Amide", 110, 170, Cterm_callback));
    p.controls.push_back(
        makeCheckBox(CHOOSE_SEQ_NHYDROGEN, "CHOOSE_SEQ_NHYDROGEN", "Hydrogen", 80, 300, Nterm_callback));
    p.controls.push_back(
        makeCheckBox(CHOOSE_SEQ_NACETYL, "CHOOSE_SEQ_NACETYL", "N-Acetyl", 110, 300, Nterm_callback));
    p.controls.push_back(
        makeCheckBox(CHOOSE_SEQ_NFORMYL, "CHOOSE_SEQ_NFORMYL", "N-Formyl", 140, 300, Nterm_callback));
    // back() is the N-Formyl box pushed just above, so this line must stay directly after that
    // push; it sets N-Formyl off.
    p.controls.back().value = 0;
    // Starting choices are set by id once all terminal boxes exist. Free Acid and Hydrogen start
    // on. The scan runs before the buttons are appended, so it sees only the controls pushed so
    // far.
    for (auto& c : p.controls) {
        if (c.id == CHOOSE_SEQ_FREE || c.id == CHOOSE_SEQ_NHYDROGEN)
            c.value = 1;
    }
    p.controls.push_back(makeButton(CHOOSE_SEQ_OK, "CHOOSE_SEQ_OK", "OK", 270, 100, ChooseSeqCallback));
    p.controls.push_back(
        makeButton(CHOOSE_SEQ_CANCEL, "CHOOSE_SEQ_CANCEL", "Cancel", 270, 220, ChooseSeqCallback));
    return p;
}

// Spectrum Properties has a single button, OK, which goes to SpecPropsCallback. The Isotopic
// Mixture switch gets no items here.
ui::PanelDef buildSpecProps() {
    ui::PanelDef p = makePanel(SPEC_PROPS, "SPEC_PROPS", "Spectrum Properties", 360, 300);
    p.controls.push_back(intRing(SPEC_PROPS_ANALYTE, "SPEC_PROPS_ANALYTE", "Analyte",
                                 {{"Protein", 0}, {"DNA", 1}, {"RNA", 2}}, 20, 20));
    p.controls.push_back(makeControl(SPEC_PROPS_MIX, "SPEC_PROPS_MIX", ui::CtrlKind::BinarySwitch,
                                     "Isotopic Mixture", 20, 200));
    p.controls.push_back(makeIntNumeric(SPEC_PROPS_OFFSET, "SPEC_PROPS_OFFSET", "Offset", 0, 0, 99, 80, 20));
    p.controls.push_back(makeDoubleNumeric(SPEC_PROPS_RATIO, "SPEC_PROPS_RATIO", "Ratio", 1.0, 3, 80, 200));
    p.controls.push_back(
        makeDoubleNumeric(SPEC_PROPS_DELTA_MASS, "SPEC_PROPS_DELTA_MASS", "Delta Mass", 0.0, 3, 140, 20));
    p.controls.push_back(
        makeIntNumeric(SPEC_PROPS_MAXCHARGE, "SPEC_PROPS_MAXCHARGE", "Maximum Charge", 30, 1, 200, 140, 200));
    p.controls.push_back(
        makeButton(SPEC_PROPS_COMMANDBUTTON, "SPEC_PROPS_COMMANDBUTTON", "OK", 240, 140, SpecPropsCallback));
    return p;
}

ui::PanelDef buildMass() {
    ui::PanelDef p = makePanel(MASS, "MASS", "Mass", 900, 600);
    // The panel explicitly gets no panel-level callback, and its buttons go to MassCallback.
    p.callback = nullptr;
    p.controls.push_back(graph(MASS_GRAPH, "MASS_GRAPH", "", 10, 10, 560, 420, 0, "M/Z", "Abundance"));
    const struct {
        int id;
        const char* name;
        const char* initial;
    } outputs[] = {
        {MASS_CHARGE_OUTPUT, "MASS_CHARGE_OUTPUT", "Charge: "},
        {MASS_MONO_MTOZ_OUTPUT, "MASS_MONO_MTOZ_OUTPUT", "Monoisotopic M/Z: "},
        {MASS_ABUN_MTOZ_OUTPUT, "MASS_ABUN_MTOZ_OUTPUT", "Most abundant M/Z: "},
        {MASS_MONO_MASS_OUTPUT, "MASS_MONO_MASS_OUTPUT", "Monoisotopic mass: "},
        {MASS_ABUN_MASS_OUTPUT, "MASS_ABUN_MASS_OUTPUT", "Most abundant mass: "},
        {MASS_RL_OUTPUT, "MASS_RL_OUTPUT", "RL value: "},
        {MASS_ASSIGN_OUTPUT, "MASS_ASSIGN_OUTPUT", "Assignment: N/A"},
        {MASS_THEOR_MASS_OUTPUT, "MASS_THEOR_MASS_OUTPUT", "Theoretical mass: N/A"},
        {MASS_MASS_DIFF_OUTPUT, "MASS_MASS_DIFF_OUTPUT", "Mass error: N/A"},
    };
    int top = 20;
    for (const auto& o : outputs) {
        // Nine outputs stack at left 590 from top 20 in steps of 32, the last at 20 + 32*8 = 276,
        // so the Row number and Peak number fields at 330 sit below them.
        p.controls.push_back(text(o.id, o.name, o.initial, top, 590, 300));
        top += 32;
    }
    ui::ControlDef row = makeIntNumeric(MASS_ROWNUM, "MASS_ROWNUM", "Row number", 1, 1, 1000, 330, 590);
    row.indicator = true;
    p.controls.push_back(row);
    ui::ControlDef num = makeIntNumeric(MASS_PEAK_NUM, "MASS_PEAK_NUM", "Peak number", 1, 0, 1000, 330, 740);
    num.indicator = true;
    p.controls.push_back(num);
    // All six buttons share this top and MassCallback, which receives every one of them.
    const int buttons = 450;
    p.controls.push_back(makeButton(MASS_PREVIOUS, "MASS_PREVIOUS", "Previous", buttons, 20, MassCallback));
    p.controls.push_back(makeButton(MASS_NEXT, "MASS_NEXT", "Next", buttons, 130, MassCallback));
    p.controls.push_back(makeButton(MASS_DELETE, "MASS_DELETE", "Delete", buttons, 240, MassCallback));
    p.controls.push_back(makeButton(MASS_ADD, "MASS_ADD", "Add to Peaklist", buttons, 350, MassCallback));
    p.controls.push_back(
        makeButton(MASS_THRASHSTOP, "MASS_THRASHSTOP", "STOP THRASH", buttons, 500, MassCallback));
    p.controls.push_back(makeButton(MASS_CLOSE, "MASS_CLOSE", "Close", buttons, 650, MassCallback));
    // STOP THRASH, Next, Previous and Delete start hidden, so at load Add to Peaklist and Close
    // are the only visible buttons.
    for (auto& c : p.controls) {
        if (c.id == MASS_THRASHSTOP || c.id == MASS_NEXT || c.id == MASS_PREVIOUS || c.id == MASS_DELETE)
            c.visible = false;
    }
    return p;
}

ui::PanelDef buildNewmatch() {
    ui::PanelDef p = makePanel(NEWMATCH, "NEWMATCH", "Newmatch", 760, 620);
    // Two graphs 280 tall stack at tops 10 and 300. Score by Point, with one cursor, is on top,
    // and Abundance by M/Z is below.
    p.controls.push_back(
        graph(NEWMATCH_GRAPHTOP, "NEWMATCH_GRAPHTOP", "", 10, 10, 600, 280, 1, "Point", "Score"));
    p.controls.push_back(
        graph(NEWMATCH_GRAPHBOTTOM, "NEWMATCH_GRAPHBOTTOM", "", 300, 10, 600, 280, 0, "M/Z", "Abundance"));
    ui::ControlDef charge =
        makeControl(NEWMATCH_CHARGE, "NEWMATCH_CHARGE", ui::CtrlKind::Ring, "Charge", 20, 630);
    // The Charge ring starts with the single item "1", value 1. The four buttons at left 630 run
    // from top 80 to 200 in steps of 40 and all go to NewmatchCallback.
    charge.items = {{"1", 1}};
    charge.value = 1;
    charge.width = 100;
    p.controls.push_back(charge);
    p.controls.push_back(makeButton(NEWMATCH_OK, "NEWMATCH_OK", "Test Charge", 80, 630, NewmatchCallback));
    p.controls.push_back(
        makeButton(NEWMATCH_TESTPEAK, "NEWMATCH_TESTPEAK", "Test Peak", 120, 630, NewmatchCallback));
    p.controls.push_back(
        makeButton(NEWMATCH_ADD, "NEWMATCH_ADD", "Add to Peaklist", 160, 630, NewmatchCallback));
    p.controls.push_back(makeButton(NEWMATCH_CLOSE, "NEWMATCH_CLOSE", "Close", 200, 630, NewmatchCallback));
    return p;
}

// The charge defaults (1 and 20) and M/Z defaults (600 and 1800) match those of Thrash Properties.
ui::PanelDef buildNewok() {
    ui::PanelDef p = makePanel(NEWOK, "NEWOK", "Newmatch", 340, 220);
    p.controls.push_back(
        makeIntNumeric(NEWOK_BEGIN_CHARGE, "NEWOK_BEGIN_CHARGE", "Begin Charge", 1, 1, 200, 20, 20));
    p.controls.push_back(
        makeIntNumeric(NEWOK_END_CHARGE, "NEWOK_END_CHARGE", "End Charge", 20, 1, 200, 20, 180));
    p.controls.push_back(
        makeDoubleNumeric(NEWOK_BEGIN_MTOZ, "NEWOK_BEGIN_MTOZ", "Begin M/Z", 600.0, 2, 80, 20));
    p.controls.push_back(makeDoubleNumeric(NEWOK_END_MTOZ, "NEWOK_END_MTOZ", "End M/Z", 1800.0, 2, 80, 180));
    p.controls.push_back(makeButton(NEWOK_OK, "NEWOK_OK", "OK", 160, 60, NewokCallback));
    p.controls.push_back(makeButton(NEWOK_CANCEL, "NEWOK_CANCEL", "Cancel", 160, 180, NewokCallback));
    return p;
}

ui::PanelDef buildPeak() {
    ui::PanelDef p = makePanel(PEAK, "PEAK", "Peak List", 1000, 460);
    // Panel events go to PeakClose, while the buttons below go to PeakCallback.
    p.callback = PeakClose;
    ui::ControlDef table = makeControl(PEAK_PEAKLIST, "PEAK_PEAKLIST", ui::CtrlKind::Table, "", 10, 10);
    // There are ten columns. Assignment and Mass Diff hold strings, the masses, M/Z values, Theor
    // Mass and RL are doubles with 4 in the last field, and the others have 0 there.
    table.columns = {{"", ui::ValueType::Int, 40, 0},
                     {"Charge", ui::ValueType::Int, 60, 0},
                     {"Mono Mass", ui::ValueType::Double, 110, 4},
                     {"Abun Mass", ui::ValueType::Double, 110, 4},
                     {"Mono M/Z", ui::ValueType::Double, 100, 4},
                     {"Abun M/Z", ui::ValueType::Double, 100, 4},
                     {"Assignment", ui::ValueType::String, 140, 0},
                     {"Mass Diff", ui::ValueType::String, 90, 0},
                     {"Theor Mass", ui::ValueType::Double, 100, 4},
                     {"RL", ui::ValueType::Double, 70, 4}};
    table.width = 980;
    table.height = 370;
    table.indicator = true;
    // Column 1 numbers the clusters (the rows of one cluster share its number): the table's
    // own row numbers would only repeat it.
    table.rowHeaders = false;
    p.controls.push_back(table);
    int left = 10;
    for (auto [id, name, label] : {std::tuple{PEAK_SAVE, "PEAK_SAVE", "Save Peaklist"},
                                   std::tuple{PEAK_DELETE, "PEAK_DELETE", "Delete Row"},
                                   std::tuple{PEAK_PLOT, "PEAK_PLOT", "Plot Distribution"},
                                   std::tuple{PEAK_EXPORT, "PEAK_EXPORT", "Export Peaklist"},
                                   std::tuple{PEAK_ID_PROT, "PEAK_ID_PROT", "Identify Protein"},
                                   std::tuple{PEAK_CLOSE, "PEAK_CLOSE", "Close"}}) {
        // The six buttons share top 400 at lefts 10 to 810 in steps of 160. Width 140 leaves 20
        // between them, and the last one ends at 950, inside the 980-wide table.
        ui::ControlDef b = makeButton(id, name, label, 400, left, PeakCallback);
        b.width = 140;
        p.controls.push_back(b);
        left += 160;
    }
    return p;
}

// The panel starts with M/Z 600 to 1800, charges 1 to 20 with 1 and 200 passed after each, maximum
// mass 20000, peak level 10, fit threshold 0.95 and profile 1.0. Thrash! and Cancel go to
// ThrashCallback.
ui::PanelDef buildThrash() {
    ui::PanelDef p = makePanel(THRASH, "THRASH", "Thrash Properties", 380, 330);
    p.controls.push_back(
        makeDoubleNumeric(THRASH_BEGIN_MTOZ, "THRASH_BEGIN_MTOZ", "Begin M/Z", 600.0, 2, 20, 20));
    p.controls.push_back(
        makeDoubleNumeric(THRASH_END_MTOZ, "THRASH_END_MTOZ", "End M/Z", 1800.0, 2, 20, 200));
    p.controls.push_back(
        makeIntNumeric(THRASH_BEGIN_CHARGE, "THRASH_BEGIN_CHARGE", "Begin Charge", 1, 1, 200, 80, 20));
    p.controls.push_back(
        makeIntNumeric(THRASH_END_CHARGE, "THRASH_END_CHARGE", "End Charge", 20, 1, 200, 80, 200));
    p.controls.push_back(
        makeDoubleNumeric(THRASH_MAXIMUM_MASS, "THRASH_MAXIMUM_MASS", "Maximum Mass", 20000.0, 2, 140, 20));
    p.controls.push_back(
        makeDoubleNumeric(THRASH_PEAK_LEVEL, "THRASH_PEAK_LEVEL", "Peak Level", 10.0, 2, 140, 200));
    p.controls.push_back(
        makeDoubleNumeric(THRASH_FOM_THRESH, "THRASH_FOM_THRESH", "Min Fit Threshold", 0.95, 2, 200, 20));
    p.controls.push_back(
        makeDoubleNumeric(THRASH_PROFILE, "THRASH_PROFILE", "Profile Threshold", 1.0, 2, 200, 200));
    p.controls.push_back(makeButton(THRASH_OK, "THRASH_OK", "Thrash!", 270, 80, ThrashCallback));
    p.controls.push_back(makeButton(THRASH_CANCEL, "THRASH_CANCEL", "Cancel", 270, 220, ThrashCallback));
    return p;
}

// A graph of Intensity by Charge, a "Charge: " message beneath it, and four ChargeCallback buttons
// at top 370, with Close set apart at left 520.
ui::PanelDef buildCharge() {
    ui::PanelDef p = makePanel(CHARGE, "CHARGE", "Charge", 640, 420);
    p.controls.push_back(
        graph(CHARGE_GRAPH, "CHARGE_GRAPH", "Charge Graph", 10, 10, 620, 320, 0, "Charge", "Intensity"));
    p.controls.push_back(text(CHARGE_TEXT, "CHARGE_TEXT", "Charge: ", 345, 20, 160));
    p.controls.push_back(makeButton(CHARGE_FCHARGE, "CHARGE_FCHARGE", "F Charge", 370, 20, ChargeCallback));
    p.controls.push_back(makeButton(CHARGE_ACHARGE, "CHARGE_ACHARGE", "A Charge", 370, 140, ChargeCallback));
    p.controls.push_back(makeButton(CHARGE_COMBO, "CHARGE_COMBO", "Combo Charge", 370, 260, ChargeCallback));
    p.controls.push_back(makeButton(CHARGE_CLOSE, "CHARGE_CLOSE", "Close", 370, 520, ChargeCallback));
    return p;
}

ui::PanelDef buildSilent() {
    ui::PanelDef p = makePanel(SILENT, "SILENT", "THRASH (silent running)", 420, 260);
    // The hit counter passes 0, 0 and 1 << 30 (1073741824) after its label and is flagged as an
    // indicator.
    ui::ControlDef counter =
        makeIntNumeric(SILENT_COUNTER, "SILENT_COUNTER", "THRASH hits this session", 0, 0, 1 << 30, 20, 20);
    counter.indicator = true;
    p.controls.push_back(counter);
    ui::ControlDef box = makeControl(SILENT_TEXTBOX, "SILENT_TEXTBOX", ui::CtrlKind::TextBox, "", 70, 20);
    box.type = ui::ValueType::String;
    // The notice is one value built from adjacent string literals that the compiler joins. It is
    // shown in an indicator text box 380 by 110.
    box.value = std::string(
        "THRASH is running in silent mode. This mode should increase the speed in which the operations are "
        "performed; however, results are not viewable until the algorithm is stopped or completes. THRASH "
        "may "
        "also be run in normal mode by editing the vuvarazi.ini file or by editing File>>Preference "
        "setting.");
    box.width = 380;
    box.height = 110;
    box.indicator = true;
    p.controls.push_back(box);
    // STOP THRASH is the only control on this panel given a callback.
    p.controls.push_back(
        makeButton(SILENT_STOPTHRASH, "SILENT_STOPTHRASH", "STOP THRASH", 200, 140, SilentCallback));
    return p;
}

// Nine namespace-scope registrars add the builders under kThrashPanelsUir, in this definition
// order, during static initialisation.
ui::PanelRegistrar r1(kThrashPanelsUir, &buildChooseSeq);
ui::PanelRegistrar r2(kThrashPanelsUir, &buildSpecProps);
ui::PanelRegistrar r3(kThrashPanelsUir, &buildMass);
ui::PanelRegistrar r4(kThrashPanelsUir, &buildNewmatch);
ui::PanelRegistrar r5(kThrashPanelsUir, &buildNewok);
ui::PanelRegistrar r6(kThrashPanelsUir, &buildPeak);
ui::PanelRegistrar r7(kThrashPanelsUir, &buildThrash);
ui::PanelRegistrar r8(kThrashPanelsUir, &buildCharge);
ui::PanelRegistrar r9(kThrashPanelsUir, &buildSilent);

} // namespace
