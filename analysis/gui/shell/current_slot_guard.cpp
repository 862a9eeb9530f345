/*
 * Returns the current slot when its index lies inside the slot table, else refuses with a popup.
 */
#include "analysis/gui/shell/current_slot_guard.h"

#include "platform/runtime/popups.h"

SpectrumSlot* CurrentSlotOrRefuse() {
    if (CurrentSlotIndex >= 0 && CurrentSlotIndex < kSlotCount)
        return &panels[CurrentSlotIndex];
    ui::messagePopup("Operator Error", "No Spectrum Chosen");
    return nullptr;
}
