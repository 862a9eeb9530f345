/*
 * Builds the "Batch TTB" panel of TTB.UIR as a control list and registers its builder. The
 * check-box grid comes from kColumns: each inner array becomes one column laid out top-down, and
 * the columns are placed side by side. Below the grid sit a row of numeric inputs for the mass
 * range and signal settings, a directory field with its load button, two option boxes, a status
 * line, and Go/Stop/Cancel buttons. The control callbacks come from ttb_batch.h, and Stop starts
 * dimmed.
 */
#include "analysis/panels/ttb/batchttb.h"

#include "analysis/gui/tools/ttb_batch.h"
#include "analysis/panels/ttb_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

// One grid check box: its control id, its resource constant name as text, and the caption shown
// beside it.
struct Box {
    int id;
    const char* name;
    const char* label;
};

// Seven columns of at most eight boxes each. Aggregate initialization zero-fills the unused slots
// of shorter columns, and that zero id is the end marker the builder stops on. Column order and
// lengths (4, 5, 2, 8, 5, 4, 5) must stay in step with kBatchTtbDimensionStart and
// kBatchTtbDimensionSize in the header. A column with more than eight boxes needs the inner bound
// raised.
const Box kColumns[][8] = {
    {{BATCHTTB_MAG7, "BATCHTTB_MAG7", "7T Magnet"},
     {BATCHTTB_MAG9, "BATCHTTB_MAG9", "9.4T Magnet"},
     {BATCHTTB_MAG15, "BATCHTTB_MAG15", "15T Magnet"},
     {BATCHTTB_MAG21, "BATCHTTB_MAG21", "21T Magnet"}},
    {{BATCHTTB_DAMP90, "BATCHTTB_DAMP90", "10% Damped"},
     {BATCHTTB_DAMP75, "BATCHTTB_DAMP75", "25% Damped"},
     {BATCHTTB_DAMP50, "BATCHTTB_DAMP50", "50% Damped"},
     {BATCHTTB_DAMP10, "BATCHTTB_DAMP10", "90% Damped"},
     {BATCHTTB_DAMP5, "BATCHTTB_DAMP5", "95% Damped"}},
    {{BATCHTTB_MAGNITUDE, "BATCHTTB_MAGNITUDE", "Magnitude Mode"},
     {BATCHTTB_ABSORBANCE, "BATCHTTB_ABSORBANCE", "Absorbance Mode"}},
    {{BATCHTTB_POINTS_256, "BATCHTTB_POINTS_256", "256 KPoints"},
     {BATCHTTB_POINTS_512, "BATCHTTB_POINTS_512", "512 KPoints"},
     {BATCHTTB_POINTS_1024, "BATCHTTB_POINTS_1024", "1MPoint"},
     {BATCHTTB_POINTS_2048, "BATCHTTB_POINTS_2048", "2 MPoint"},
     {BATCHTTB_POINTS_4096, "BATCHTTB_POINTS_4096", "4 MPoint"},
     {BATCHTTB_POINTS_8192, "BATCHTTB_POINTS_8192", "8 MPoint"},
     {BATCHTTB_POINTS_16384, "BATCHTTB_POINTS_16384", "16 MPoint"},
     {BATCHTTB_POINTS_32768, "BATCHTTB_POINTS_32768", "32 MPoint"}},
    {{BATCHTTB_SPACING1, "BATCHTTB_SPACING1", "1mDa Spacing"},
     {BATCHTTB_SPACING2, "BATCHTTB_SPACING2", "2.4mDa Spacing"},
     {BATCHTTB_SPACING6, "BATCHTTB_SPACING6", "6mDa Spacing"},
     {BATCHTTB_SPACING12, "BATCHTTB_SPACING12", "12mDa Spacing"},
     {BATCHTTB_SPACING18, "BATCHTTB_SPACING18", "18mDa Spacing"}},
    {{BATCHTTB_CHARGE0, "BATCHTTB_CHARGE0", "0 charge state"},
     {BATCHTTB_CHARGE1, "BATCHTTB_CHARGE1", "+1 charge state"},
     {BATCHTTB_CHARGE2, "BATCHTTB_CHARGE2", "+2 charge state"},
     {BATCHTTB_CHARGE3, "BATCHTTB_CHARGE3", "+3 charge state"}},
    {{BATCHTTB_RATIO1_0, "BATCHTTB_RATIO1_0", "Ratio 1:0"},
     {BATCHTTB_RATIO1_1, "BATCHTTB_RATIO1_1", "Ratio 1:1"},
     {BATCHTTB_RATIO2_1, "BATCHTTB_RATIO2_1", "Ratio 2:1"},
     {BATCHTTB_RATIO5_1, "BATCHTTB_RATIO5_1", "Ratio 5:1"},
     {BATCHTTB_RATIO10_1, "BATCHTTB_RATIO10_1", "Ratio 10:1"}},
};

// Positions are given as top then left, in the units the ui builders take. The grid fills the area
// above top 270, and the other controls are placed in rows below it.
ui::PanelDef buildBatchTtbPanel() {
    ui::PanelDef p = ui::makePanel(BATCHTTB, "BATCHTTB", "Batch TTB", 970, 470);
    p.top = 110; // below the ion panel's table, so both are in sight
    p.left = 90;
    // Each column shifts right by 135, so columns start at left 15, 150, 285, 420, 555, 690 and
    // 825.
    int left = 15;
    for (const auto& column : kColumns) {
        int top = 15;
        for (const Box& b : column) {
            // Zero marks the end of a short column. The points column fills all eight slots, so
            // its loop ends at the array end instead.
            if (b.id == 0)
                break;
            p.controls.push_back(ui::makeCheckBox(b.id, b.name, b.label, top, left));
            // With 28 per row, the eight-box column runs from top 15 to 211 and stays clear of the
            // numeric row at 270.
            top += 28;
        }
        left += 135;
    }
    // The arguments after the label are the default value and the decimal count. LoMass defaults
    // to 400 and HiMass to 410, both with 0 decimals.
    p.controls.push_back(
        ui::makeDoubleNumeric(BATCHTTB_LOMASS, "BATCHTTB_LOMASS", "LoMass", 400, 0, 270, 15));
    p.controls.push_back(
        ui::makeDoubleNumeric(BATCHTTB_HIMASS, "BATCHTTB_HIMASS", "HiMass", 410, 0, 270, 140));
    // The increment defaults to 5 with 0 decimals.
    p.controls.push_back(ui::makeDoubleNumeric(BATCHTTB_MASSINCREMENT, "BATCHTTB_MASSINCREMENT",
                                               "MassIncrement", 5, 0, 270, 265));
    // Bandwidth is in Hz, per the header, and defaults to 1000000 shown with one decimal.
    p.controls.push_back(
        ui::makeDoubleNumeric(BATCHTTB_BW, "BATCHTTB_BW", "Bandwidth", 1000000, 1, 270, 390));
    p.controls.push_back(
        ui::makeDoubleNumeric(BATCHTTB_AMP, "BATCHTTB_AMP", "Signal Amplitude Vp-p", 1, 4, 270, 515));
    p.controls.push_back(
        ui::makeDoubleNumeric(BATCHTTB_TRAP, "BATCHTTB_TRAP", "Trap Voltage", 1, 4, 270, 680));

    // The type and an empty string value are both set on the control. Its width of 600 ends at
    // left 615, just short of the load button at 630.
    ui::ControlDef dir =
        ui::makeControl(BATCHTTB_DIRNAME, "BATCHTTB_DIRNAME", ui::CtrlKind::String, "", 330, 15);
    dir.type = ui::ValueType::String;
    dir.value = std::string();
    dir.width = 600;
    p.controls.push_back(dir);
    p.controls.push_back(
        ui::makeButton(BATCHTTB_DIRLOAD, "BATCHTTB_DIRLOAD", "__Load Directory", 328, 630, DirLoad_callback));
    // Both option boxes share the row at top 375, with no callbacks.
    p.controls.push_back(ui::makeCheckBox(BATCHTTB_SILENT, "BATCHTTB_SILENT", "Silent", 375, 15));
    p.controls.push_back(
        ui::makeCheckBox(BATCHTTB_CLOSEPRED, "BATCHTTB_CLOSEPRED", "Close Vantorix Panels", 375, 120));
    // Per the header, the status line shows the experiment and test mass being built.
    ui::ControlDef status =
        ui::makeControl(BATCHTTB_STATUS, "BATCHTTB_STATUS", ui::CtrlKind::TextMessage, "", 410, 15);
    status.type = ui::ValueType::String;
    status.value = std::string();
    status.width = 560;
    p.controls.push_back(status);
    p.controls.push_back(ui::makeButton(BATCHTTB_GO, "BATCHTTB_GO", "__Go", 420, 600, GoBatchTTB_callback));
    ui::ControlDef stop =
        ui::makeButton(BATCHTTB_STOP, "BATCHTTB_STOP", "__Stop", 420, 680, StopBatchTTB_callback);
    // Stop starts dimmed. Per the header it ends a running study between test masses.
    stop.dimmed = true;
    p.controls.push_back(stop);
    // The id and its name string keep the spelling "Canacel", matching the header enum.
    p.controls.push_back(
        ui::makeButton(BATCHTTB_Canacel, "BATCHTTB_Canacel", "__Cancel", 420, 770, CancelBatchTTB_callback));
    return p;
}

// A namespace-scope registrar, so the builder is registered under kTtbUir when this translation
// unit's statics are initialized.
ui::PanelRegistrar reg(kTtbUir, &buildBatchTtbPanel);

} // namespace
