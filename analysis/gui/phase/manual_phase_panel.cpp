#include "analysis/gui/phase/manual_phase_panel.h"

#include "platform/runtime/popups.h"

// The panel belongs to the phase tools; until they define it, nothing is shown and the presets
// have nowhere to go.
int MphasePanelHandle = -1;

int ManualPhase_Callback(int, int, int, void*, int, int) {
    return 0;
}

void SetManualPhaseZero(double) {}
void SetManualPhaseFirst(double, int) {}
void SetManualPhaseZeroVal(int) {}
void ShowManualPhaseAndRecalculate() {
    ui::messagePopup("Manual Phasing", "Manual phasing is not available in this version: the manual phase "
                                       "panels are not built. The SED data are shown as stored.");
}
