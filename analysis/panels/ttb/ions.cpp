/*
 * Builds the IONS panel of TTB.UIR for one theoretical transient: a sample-count ring, bandwidth
 * and coefficient inputs, an ion table with polynomial-fit columns, fill helpers, file and go
 * controls, jitter and coadd options, and a graph. Two local helpers cut repetition: doubleRing
 * makes a ring of labelled double values, and shown makes a read-only numeric with a zero default.
 * The default coefficients come from batch_study.h. The panel itself gets PanelTTB_callback, and
 * the controls get callbacks from ttb_panel.h.
 */
#include "analysis/panels/ttb/ions.h"

#include "analysis/gui/tools/ttb_panel.h"
#include "analysis/panels/ttb_panels.h"
#include "analysis/tools/transient/batch_study.h"
#include "platform/ui/resource_builders.h"

namespace {

// The first item's value becomes the default, so the list must hold at least one item. An empty
// list would dereference its end.
ui::ControlDef doubleRing(int id, const char* name, const char* label,
                          std::initializer_list<std::pair<const char*, double>> items, int top, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Ring, label, top, left);
    c.type = ui::ValueType::Double;
    for (const auto& [l, v] : items)
        c.items.push_back({l, v});
    // For both rings this makes "Random" (0) the default.
    c.value = items.begin()->second;
    c.width = 150;
    return c;
}

// Used for computed outputs: the indicator flag makes the control display-only.
ui::ControlDef shown(int id, const char* name, const char* label, int precision, int top, int left) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, 0.0, precision, top, left);
    c.indicator = true;
    c.width = 120;
    return c;
}

ui::PanelDef buildIonsPanel() {
    ui::PanelDef p = ui::makePanel(IONS, "IONS", "Theoretical Transient Builder v1.0.1", 1010, 720);
    p.callback = PanelTTB_callback;

    // The ring's values are counts of samples, each a power of two.
    ui::ControlDef count =
        ui::makeControl(IONS_DATACOUNT, "IONS_DATACOUNT", ui::CtrlKind::Ring, "Number of Samples", 20, 20);
    // Exponents 6 to 25 give 20 entries, from 64 up to 33554432.
    for (int e = 6; e <= 25; ++e) {
        const int n = 1 << e;
        // Below 2^10 the label is the plain count (64 to 512). Below 2^20 it is the count shifted
        // by 10 plus " KB", so e=13 gives 8192>>10 = "8 KB". From 2^20 up it is the count shifted
        // by 20 plus " MB", up to "32 MB".
        const std::string label = e < 10   ? std::to_string(n)
                                  : e < 20 ? std::to_string(n >> 10) + " KB"
                                           : std::to_string(n >> 20) + " MB";
        count.items.push_back({label, n});
    }
    // 1<<20 is the value of the "1 MB" entry (e=20).
    count.value = 1 << 20;
    count.width = 110;
    count.callback = Datacount_callback;
    p.controls.push_back(count);

    // The default is 1.0 MHz shown with 6 decimals, and the minimum is 0.
    ui::ControlDef bw = ui::makeDoubleNumeric(IONS_BW, "IONS_BW", "Bandwidth (MHz)", 1.0, 6, 20, 150);
    bw.min = 0;
    bw.width = 135;
    p.controls.push_back(bw);
    // The A default is MagnetCoefficient(7), and the B default is kBatchCoefficientB, both from
    // batch_study.h.
    p.controls.push_back(
        ui::makeDoubleNumeric(IONS_A, "IONS_A", "A Coeffieicent", MagnetCoefficient(7), 4, 20, 290));
    p.controls.push_back(
        ui::makeDoubleNumeric(IONS_B, "IONS_B", "B Coeffieicent", kBatchCoefficientB, 4, 20, 460));
    // Int numeric with default 1 and range 1 to 100000. Per the header it sets the number of table
    // rows.
    ui::ControlDef ions = ui::makeIntNumeric(IONS_IONS, "IONS_IONS", "Ion Types", 1, 1, 100000, 20, 630);
    ions.callback = Ion_Callback;
    p.controls.push_back(ions);

    ui::ControlDef table =
        ui::makeControl(IONS_TABLE, "IONS_TABLE", ui::CtrlKind::Table, "Ion Properties", 80, 20);
    // Each entry is caption, value type, width and decimal count.
    table.columns = {{"Amplitude", ui::ValueType::Double, 90, 4}, {"Tau", ui::ValueType::Double, 100, 6},
                     {"A", ui::ValueType::Double, 80, 4},         {"B", ui::ValueType::Double, 80, 4},
                     {"C", ui::ValueType::Double, 80, 4},         {"D", ui::ValueType::Double, 120, 4},
                     {"E", ui::ValueType::Double, 80, 4}};
    // Starts with one row, matching the Ion Types default of 1.
    table.rows = 1;
    table.width = 700;
    table.height = 200;
    table.callback = Table_callback;
    p.controls.push_back(table);
    ui::ControlDef fit =
        ui::makeControl(IONS_TEXTMSG, "IONS_TEXTMSG", ui::CtrlKind::TextMessage, "", 285, 20);
    fit.type = ui::ValueType::String;
    // Names the columns A to E as coefficients of a quartic in t.
    fit.value = std::string("Fit function = A (t) 4 + B (t) 3 + C (t) 2 + D (t) + E");
    p.controls.push_back(fit);

    // Zero stands for "Random". The other values are the listed final amplitudes as fractions,
    // e.g. 90% as 0.9.
    p.controls.push_back(doubleRing(IONS_TAUFILL, "IONS_TAUFILL", "Tau Fill",
                                    {{"Random", 0},
                                     {"Final Amp = 90%", 0.9},
                                     {"Final Amp = 75%", 0.75},
                                     {"Final Amp = 50%", 0.5},
                                     {"Final Amp = 25%", 0.25},
                                     {"Final Amp = 10%", 0.1},
                                     {"Final Amp = 5%", 0.05},
                                     {"Final Amp = 1%", 0.01}},
                                    80, 740));
    // Zero again stands for "Random", and the other entries are fixed amplitudes.
    p.controls.push_back(doubleRing(
        IONS_AMPFILL, "IONS_AMPFILL", "Amp Fill",
        {{"Random", 0}, {"Amp = 1", 1}, {"Amp = .5", 0.5}, {"Amp = 0.25", 0.25}, {"Amp = 0.10", 0.1}}, 135,
        740));
    p.controls.push_back(ui::makeButton(IONS_FILL, "IONS_FILL", "Fill Table", 185, 740, Fill_callback));
    p.controls.push_back(ui::makeButton(IONS_FILL_2, "IONS_FILL_2", "Fill Tau", 185, 840, Fill2_callback));
    // Three display-only outputs, all shown with 6 decimals.
    p.controls.push_back(shown(IONS_TAU_N50, "IONS_TAU_N50", "Tau Needed 50%", 6, 230, 740));
    p.controls.push_back(shown(IONS_TAU_N25, "IONS_TAU_N25", "Tau Needed 25%", 6, 230, 870));
    p.controls.push_back(shown(IONS_TAU_R, "IONS_TAU_R", "Tau Return Amp", 6, 285, 740));

    ui::ControlDef name =
        ui::makeControl(IONS_FILENAME, "IONS_FILENAME", ui::CtrlKind::String, "Filename", 320, 20);
    name.type = ui::ValueType::String;
    name.value = std::string();
    name.width = 560;
    p.controls.push_back(name);
    p.controls.push_back(ui::makeButton(IONS_LOAD, "IONS_LOAD", "__Load Filename", 338, 600, Load_callback));
    p.controls.push_back(ui::makeButton(IONS_GO, "IONS_GO", "__Go", 338, 740, GoTTB_callback));
    p.controls.push_back(ui::makeButton(IONS_JPEG, "IONS_JPEG", "Save Picture", 338, 820, TTB_Jpeg_callback));

    // Jitter check box with Scramble_callback. The jitter, coadds and per-scan display controls
    // next to it all start dimmed.
    p.controls.push_back(
        ui::makeCheckBox(IONS_SCRAMBLE, "IONS_SCRAMBLE", "Jitter", 390, 20, Scramble_callback));
    // Per the header the unit is µs. The default is 1.0 with 3 decimals.
    ui::ControlDef jitter =
        ui::makeDoubleNumeric(IONS_JITTER, "IONS_JITTER", "Max Jitter (us)", 1.0, 3, 380, 100);
    jitter.dimmed = true;
    jitter.width = 125;
    p.controls.push_back(jitter);
    // Defaults to 4 coadds, with a range of 1 to 100000.
    ui::ControlDef coadds = ui::makeIntNumeric(IONS_COADDS, "IONS_COADDS", "Coadds", 4, 1, 100000, 380, 230);
    coadds.dimmed = true;
    p.controls.push_back(coadds);
    ui::ControlDef display = ui::makeCheckBox(IONS_DISPLAY, "IONS_DISPLAY", "Show each scan", 390, 340);
    display.dimmed = true;
    p.controls.push_back(display);
    p.controls.push_back(shown(IONS_OFFSET, "IONS_OFFSET", "Offset (ms)", 6, 380, 480));
    // Hidden int with range 0 to 31 and default 0.
    ui::ControlDef slot = ui::makeIntNumeric(IONS_PANEL, "IONS_PANEL", "Slot", 0, 0, 31, 380, 620);
    slot.visible = false;
    p.controls.push_back(slot);
    p.controls.push_back(ui::makeCheckBox(IONS_SILENT, "IONS_SILENT", "Silent", 390, 740));

    ui::ControlDef graph = ui::makeControl(IONS_GRAPH, "IONS_GRAPH", ui::CtrlKind::Graph, "", 430, 20);
    graph.width = 940;
    graph.height = 280;
    // The x axis is captioned "Time (ms)" and the y axis is left blank.
    graph.graph = {"Time (ms)", "", 0};
    p.controls.push_back(graph);
    return p;
}

// Registered under kTtbUir alongside the batch panel.
ui::PanelRegistrar reg(kTtbUir, &buildIonsPanel);

} // namespace
