/*
 * Forwards commands of the PETRO panel to the Kendrick panel and the formula tools.
 * PetroKendrickCallback maps five PETRO buttons onto their KENDRICK counterparts and runs
 * KendrickCallback with KendrickPanelHandle, so the command reads and changes the Kendrick panel,
 * not PETRO. formulacal_callback and the two no-hit callbacks run their command on commit only.
 * The panel callback handles close and resize.
 */
#include "analysis/gui/petro/petro_forwarded_callbacks.h"

#include "analysis/gui/formula/formula_calculator_commands.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/formula/no_hit_repair.h"
#include "analysis/panels/petro/petro.h"
#include "analysis/panels/vuvarazi/kendrick.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

int PetroKendrickCallback(int, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    int kendrickControl = 0;
    switch (control) {
    case PETRO_LABEL:
        kendrickControl = KENDRICK_LABEL;
        break;
    case PETRO_KILL_LABEL:
        kendrickControl = KENDRICK_KILL_LABEL;
        break;
    case PETRO_CLOSE:
        kendrickControl = KENDRICK_CLOSE;
        break;
    case PETRO_CALIBRATE:
        kendrickControl = KENDRICK_CALIBRATE;
        break;
    case PETRO_ACALIBRATE:
        kendrickControl = KENDRICK_ACALIBRATE;
        break;
    // Any other PETRO control wired to this callback is ignored.
    default:
        return 0;
    }
    // The KENDRICK panel's own command, with its own panel.
    if (KendrickPanelHandle > 0 && ui::isValidPanel(KendrickPanelHandle))
        return KendrickCallback(KendrickPanelHandle, kendrickControl, ui::EVENT_COMMIT, nullptr, 0, 0);
    // When the Kendrick panel is not loaded or is no longer valid, the button does nothing and
    // reports 0.
    return 0;
}

// The batch formula calculator has no other way in: its button opens it.
int formulacal_callback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        OpenBatchCalculator();
    return 0;
}

int CheckFormulaCallback(int, int, int, void*, int, int) {
    return 0;
}

int FixNoHitManualCallback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        FixNoHitManual();
    return 0;
}

int FixNoHitAutoCallback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        FixNoHitAuto();
    return 0;
}

// Only close and resize act here: close runs CloseKendrickWork and resize re-lays the panel out
// through PetroLayout. Other panel events are ignored.
int Petropanel_callback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        CloseKendrickWork();
    else if (event == ui::EVENT_PANEL_SIZE)
        PetroLayout(panel);
    return 0;
}
