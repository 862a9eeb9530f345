/*
 * Builds HDHELPER with a check-mark list of peaks, a read-only centre-of-mass box, and Close,
 * Delete and Save buttons. All three buttons go to HDHelpCallback, and the panel's own events go
 * to HDPanelCallback.
 */
#include "analysis/panels/vuvarazi/hdhelper.h"

#include "analysis/gui/workbench/hd_helper_panel.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::PanelDef buildHdhelperPanel() {
    ui::PanelDef p = ui::makePanel(HDHELPER, "HDHELPER", "HD Helper", 720, 480);
    p.callback = HDPanelCallback;
    ui::ControlDef rows =
        ui::makeControl(HDHELPER_NUMBER, "HDHELPER_NUMBER", ui::CtrlKind::ListBox,
                        "m/z\tMass Diff to Next Peak\tFrequency\tRel Abundance\tScaled Abundance", 20, 10);
    rows.checkMode = true;
    rows.width = 700;
    rows.height = 380;
    p.controls.push_back(rows);
    p.controls.push_back(ui::makeButton(HDHELPER_CLOSE, "HDHELPER_CLOSE", "Close", 420, 10, HDHelpCallback));
    p.controls.push_back(ui::makeButton(HDHELPER_DELETE, "HDHELPER_DELETE", "__Delete selected peaks", 420,
                                        110, HDHelpCallback));
    p.controls.push_back(
        ui::makeButton(HDHELPER_SAVE, "HDHELPER_SAVE", "__Save...", 420, 290, HDHelpCallback));
    // Shown with four decimals; as an indicator it only displays a value set elsewhere.
    ui::ControlDef com =
        ui::makeDoubleNumeric(HDHELPER_COM, "HDHELPER_COM", "Center of Mass ", 0.0, 4, 420, 450);
    com.indicator = true;
    p.controls.push_back(com);
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildHdhelperPanel);

} // namespace
