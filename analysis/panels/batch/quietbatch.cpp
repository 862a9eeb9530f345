/*
 * Defines the silent-batch progress panel and registers its builder under kBatchUir during static
 * initialisation. buildQuietBatchPanel stacks a read-only notice, four file counters in two
 * columns, two progress bars (Scans starts hidden) and a Cancel button. The counters and bars are
 * indicators, so the user cannot edit them.
 */
#include "analysis/panels/batch/quietbatch.h"

#include "analysis/gui/batch/batch_callbacks.h"
#include "analysis/panels/batch_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

// Counters start at 0 and accept 0 to 1000000000. As indicators they are read-only to the user.
ui::ControlDef count(int id, const char* name, const char* label, int top, int left) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, 0, 0, 1000000000, top, left);
    c.indicator = true;
    return c;
}

// Bars span 0 to 1, so progress is set as a fraction: 0.5 is half done. Left 15 and width 370
// match the text box above.
ui::ControlDef slide(int id, const char* name, const char* label, int top) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::ProgressBar, label, top, 15);
    c.min = 0;
    c.max = 1;
    c.value = 0;
    c.indicator = true;
    c.width = 370;
    return c;
}

ui::PanelDef buildQuietBatchPanel() {
    ui::PanelDef p = ui::makePanel(QUIETBATCH, "QUIETBATCH", "Batch File Processing", 400, 330);
    p.sizable = false;
    ui::ControlDef box =
        ui::makeControl(QUIETBATCH_TEXTBOX, "QUIETBATCH_TEXTBOX", ui::CtrlKind::TextBox, "", 10, 15);
    box.type = ui::ValueType::String;
    box.value =
        std::string("Vantorix Analysis is batch processing files in silent mode.  It will exit once "
                    "completes, when there is an error or when the Cancel button has been pressed. Once "
                    "the processing completes an indicator message will popup.");
    box.indicator = true;
    box.width = 370;
    box.height = 80;
    p.controls.push_back(box);
    p.controls.push_back(count(QUIETBATCH_LEFT, "QUIETBATCH_LEFT", "Files to be processed", 120, 15));
    p.controls.push_back(count(QUIETBATCH_TOTAL, "QUIETBATCH_TOTAL", "Total files", 120, 200));
    p.controls.push_back(count(QUIETBATCH_FAILED, "QUIETBATCH_FAILED", "Failed files", 170, 15));
    p.controls.push_back(count(QUIETBATCH_PASSED, "QUIETBATCH_PASSED", "Successful files", 170, 200));
    // Scans is built hidden, so only Progress shows until code makes Scans visible.
    ui::ControlDef scans = slide(QUIETBATCH_SCANS, "QUIETBATCH_SCANS", "Scans", 220);
    scans.visible = false;
    p.controls.push_back(scans);
    p.controls.push_back(slide(QUIETBATCH_PROGRESS, "QUIETBATCH_PROGRESS", "Progress", 260));
    // Cancel is the only control on this panel that has a callback.
    p.controls.push_back(
        ui::makeButton(QUIETBATCH_CANCEL, "QUIETBATCH_CANCEL", "__Cancel", 295, 160, QuietBatchCallback));
    return p;
}

ui::PanelRegistrar reg(kBatchUir, &buildQuietBatchPanel);

} // namespace
