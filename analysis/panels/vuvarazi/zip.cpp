/*
 * Defines the QUARN packing panel: a checkable file list, a progress bar and a Stop button that
 * reports to StopZip.
 */
#include "analysis/panels/vuvarazi/zip.h"

#include "analysis/gui/data/zip_commands.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::PanelDef buildZipPanel() {
    ui::PanelDef p = ui::makePanel(ZIP, "ZIP", "Zipping Up QUARN Files", 520, 330);
    p.sizable = false;

    ui::ControlDef list =
        ui::makeControl(ZIP_FILELIST, "ZIP_FILELIST", ui::CtrlKind::ListBox, "Files", 25, 15);
    list.checkMode = true;
    list.width = 490;
    // The list spans top 25 to 245, leaving room for the progress row at 265.
    list.height = 220;
    p.controls.push_back(list);

    ui::ControlDef finished =
        ui::makeControl(ZIP_FINISHED, "ZIP_FINISHED", ui::CtrlKind::ProgressBar, "Finished", 265, 15);
    finished.indicator = true;
    finished.min = 0;
    // Range 0 to 1 as built. The bar is 380 wide from left 15, so it ends at 395, clear of Stop at
    // 420.
    finished.max = 1;
    finished.width = 380;
    p.controls.push_back(finished);

    ui::ControlDef stop =
        ui::makeControl(ZIP_STOP, "ZIP_STOP", ui::CtrlKind::CommandButton, "Stop", 262, 420);
    stop.callback = StopZip;
    p.controls.push_back(stop);
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildZipPanel);

} // namespace
