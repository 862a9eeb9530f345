/*
 * Phases the current slot's transient in place with simple_phase and, on success, makes that slot
 * the phased slot and shows it against m/z. Each refusal or failure ends in a popup and returns
 * before phased_data is set.
 */
#include "analysis/gui/phase/quick_phase_command.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/phase/excite_conditions.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/phase/simple_phase.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

void QuickAbsorptionPhaseCommand() {
    const int slot = CurrentSlotIndex;
    if (slot < 0 || slot >= kSlotCount || !panels[slot].in_use) {
        ui::messagePopup("Quick Absorption Phase", "Open a transient first.");
        return;
    }
    SpectrumRecord& r = panels[slot].spectrum;
    // The chirp is read from the experiment script only for a transient that has neither a phase
    // block nor a positive sweep rate. The !(x > 0) form also sends a NaN sweep rate to the
    // script. Other domains go straight to simple_phase, which reports through res.message.
    if (r.domain == DOMAIN_TRANSIENT && r.has_phase_block == 0 && !(r.sweep_rate > 0)) {
        ReadReport report;
        if (GetExciteTime3(r, report) < 0) {
            std::string text;
            // All reader messages are joined, one per line; with no message a fixed text is shown
            // instead.
            for (const auto& m : report.messages)
                text += m.text + "\n";
            ui::messagePopup("Quick Absorption Phase",
                             text.empty() ? "The chirp of the experiment script could not be read." : text);
            return;
        }
    }
    ui::setWaitCursor(true);
    const SimplePhaseResult res = simple_phase(r);
    ui::setWaitCursor(false);
    if (res.status != 0) {
        ui::messagePopup("Quick Absorption Phase", res.message);
        return;
    }
    // The slot becomes phased_data only after a successful phasing, so a failed run leaves the
    // earlier phased slot in place.
    phased_data = slot;
    SetCurrentSlot(slot);
    ShowSlotInMz(slot);
    Update_Display(slot);
}
