/*
 * Builds the ADD panel's definition and registers the builder for kBatchUir through a
 * namespace-scope PanelRegistrar, which is constructed during static initialization.
 */
#include "analysis/panels/batch/add.h"

#include "analysis/gui/batch/co_add_commands.h"
#include "analysis/panels/batch_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::ControlDef list(int id, const char* name, const char* label, int top) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::ListBox, label, top, 15);
    c.width = 470;
    c.height = 110;
    return c;
}

ui::PanelDef buildAddPanel() {
    ui::PanelDef p = ui::makePanel(ADD, "ADD", "Co-Adding Spectra", 500, 380);
    ui::ControlDef finished =
        ui::makeControl(ADD_FINISHED, "ADD_FINISHED", ui::CtrlKind::ProgressBar, "Files Finished", 25, 15);
    // The bar's range is 0 to 1, so any value shown on it has to be a fraction of the files
    // handled.
    finished.min = 0;
    finished.max = 1;
    finished.value = 0;
    finished.indicator = true;
    finished.width = 470;
    p.controls.push_back(finished);
    p.controls.push_back(list(ADD_GOODFILES, "ADD_GOODFILES", "Files Added", 80));
    p.controls.push_back(list(ADD_BADFILES, "ADD_BADFILES", "Files Skipped", 215));
    // Stop and Close share one row at top 340, at lefts 120 and 300, and both report to
    // AddProgressCallback.
    p.controls.push_back(ui::makeButton(ADD_STOP, "ADD_STOP", "__Stop", 340, 120, AddProgressCallback));
    p.controls.push_back(ui::makeButton(ADD_CLOSE, "ADD_CLOSE", "__Close", 340, 300, AddProgressCallback));
    return p;
}

ui::PanelRegistrar reg(kBatchUir, &buildAddPanel);

} // namespace
