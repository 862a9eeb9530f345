#include "analysis/panels/plotting/manualzoom.h"

#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/panels/plotting_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::PanelDef buildManualZoomPanel() {
    ui::PanelDef p = ui::makePanel(MANUALZOOM, "MANUALZOOM", "Zoom Range", 300, 130);
    p.sizable = false;
    ui::ControlDef left =
        ui::makeDoubleNumeric(MANUALZOOM_LEFT_CURSOR, "MANUALZOOM_LEFT_CURSOR", "Left Cursor", 0, 4, 25, 15);
    left.callback = ManualZoomCallback;
    p.controls.push_back(left);
    ui::ControlDef right = ui::makeDoubleNumeric(MANUALZOOM_RIGHT_CURSOR, "MANUALZOOM_RIGHT_CURSOR",
                                                 "Right Cursor", 0, 4, 25, 155);
    right.callback = ManualZoomCallback;
    p.controls.push_back(right);
    p.controls.push_back(ui::makeButton(MANUALZOOM_OK, "MANUALZOOM_OK", "OK", 85, 15, ManualZoomCallback));
    p.controls.push_back(
        ui::makeButton(MANUALZOOM_ZOOM, "MANUALZOOM_ZOOM", "Zoom", 85, 85, ManualZoomCallback));
    p.controls.push_back(
        ui::makeButton(MANUALZOOM_CANCEL, "MANUALZOOM_CANCEL", "Cancel", 85, 155, ManualZoomCallback));
    ui::ControlDef current =
        ui::makeButton(MANUALZOOM_CURRENT, "MANUALZOOM_CURRENT", "", 85, 240, CurrentZoom_callback);
    current.width = 40;
    p.controls.push_back(current);
    return p;
}

ui::PanelRegistrar reg(kPlottingUir, &buildManualZoomPanel);

} // namespace
