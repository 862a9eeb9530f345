/*
 * Builds the fixed-size "Zoom Range" dialog with two four-decimal cursor fields and the OK, Zoom
 * and Cancel buttons, all routed to ManualZoomCallback. A fourth button, "In All", routes to
 * CurrentZoom_callback instead. The builder is registered under the plotting resource file.
 */
#include "analysis/panels/plotting/manualzoom.h"

#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/panels/plotting_panels.h"
#include "platform/ui/resource_builders.h"

#include <tuple>

namespace {

ui::PanelDef buildManualZoomPanel() {
    ui::PanelDef p = ui::makePanel(MANUALZOOM, "MANUALZOOM", "Zoom Range", 300, 130);
    p.sizable = false;
    // Both cursor fields carry ManualZoomCallback as well, so edits to them reach the same handler
    // as the buttons.
    ui::ControlDef left =
        ui::makeDoubleNumeric(MANUALZOOM_LEFT_CURSOR, "MANUALZOOM_LEFT_CURSOR", "Left Cursor", 0, 4, 25, 15);
    left.callback = ManualZoomCallback;
    left.width = 130;
    p.controls.push_back(left);
    ui::ControlDef right = ui::makeDoubleNumeric(MANUALZOOM_RIGHT_CURSOR, "MANUALZOOM_RIGHT_CURSOR",
                                                 "Right Cursor", 0, 4, 25, 155);
    right.callback = ManualZoomCallback;
    right.width = 130;
    p.controls.push_back(right);
    // The three buttons share row 85 at lefts 15, 85 and 155; at width 65 each leaves a 5-pixel
    // gap before the next.
    for (auto [id, name, label, at] : {std::tuple{MANUALZOOM_OK, "MANUALZOOM_OK", "OK", 15},
                                       std::tuple{MANUALZOOM_ZOOM, "MANUALZOOM_ZOOM", "Zoom", 85},
                                       std::tuple{MANUALZOOM_CANCEL, "MANUALZOOM_CANCEL", "Cancel", 155}}) {
        ui::ControlDef b = ui::makeButton(id, name, label, 85, at, ManualZoomCallback);
        b.width = 65;
        p.controls.push_back(b);
    }
    // The Zoom menu's "In All" in the dialog: the cursors' interval applied to every spectrum.
    ui::ControlDef current =
        ui::makeButton(MANUALZOOM_CURRENT, "MANUALZOOM_CURRENT", "In All", 85, 228, CurrentZoom_callback);
    current.width = 60;
    p.controls.push_back(current);
    return p;
}

ui::PanelRegistrar reg(kPlottingUir, &buildManualZoomPanel);

} // namespace
