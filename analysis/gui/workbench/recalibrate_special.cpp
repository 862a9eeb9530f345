/*
 * Handles the Recalibrate Special panel. On APPLY it reads the source and target slot numbers and
 * hides the panel, then copies the source's calibration into the target spectrum and redraws the
 * target as the current slot.
 */
#include "analysis/gui/workbench/recalibrate_special.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/panels/vuvarazi/recalspec.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

int RecalspecPanelHandle = -1;

int RecalSpecial_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    if (control == RECALSPEC_CANCEL) {
        ui::hidePanel(panel);
        return 0;
    }
    if (control != RECALSPEC_APPLY)
        return 0;
    int source = 0, target = 0;
    ui::getCtrlInt(panel, RECALSPEC_SOURCE, source);
    ui::getCtrlInt(panel, RECALSPEC_TARGET, target);
    ui::hidePanel(panel);
    // Equal slot numbers return 0 with nothing done, before any range check.
    if (source == target)
        return 0;
    if (source < 0 || source >= kSlotCount || target < 0 || target >= kSlotCount) {
        ui::messagePopup("Panel not Available", "Panel choice is too large");
        return -1;
    }
    if (!panels[source].in_use || !panels[target].in_use) {
        ui::messagePopup("Panel not available.", "Specified panel is not active.");
        return -1;
    }
    const SpectrumRecord& from = panels[source].spectrum;
    SpectrumRecord& to = panels[target].spectrum;
    // Only cal_a, cal_b and cal_law are copied; every other field of the target stays as it was.
    // The target then becomes current and is redrawn.
    to.cal_a = from.cal_a;
    to.cal_b = from.cal_b;
    to.cal_law = from.cal_law;
    SetCurrentSlot(target);
    Update_Display(target);
    return 0;
}
