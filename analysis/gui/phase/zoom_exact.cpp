#include "analysis/gui/phase/zoom_exact.h"

#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/gui/workbench/plot_zoom_state.h"
#include "analysis/panels/plotting/float.h"
#include "analysis/panels/plotting/manualzoom.h"
#include "analysis/workbench/display/zoom.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

// The zoom goes through the "Zoom Range" dialog on the given slot, which is made current for
// it in every x unit (the dialog acts on the current slot), and the new range becomes the
// slot's home range.
int Zoomexact(double high, double low, SpectrumSlot& slot, int index) {
    slot.new_panel = 0;
    const ManualZoomBounds bounds = ExactZoomBounds(slot, high, low);
    if (index >= 0 && index < kSlotCount)
        SetCurrentSlot(index);
    LoadPlotPanels(ui::mainPanel());
    ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_LEFT_CURSOR, bounds.left);
    ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_RIGHT_CURSOR, bounds.right);
    ApplyManualZoom(ManualZoomPanelHandle, MANUALZOOM_ZOOM, nullptr, OutsideBounds::Clamp);
    FloatMenuCallback(FloatMenuHandle, FLOAT_MENU_FULL_SET, nullptr, 0);
    return 0;
}
