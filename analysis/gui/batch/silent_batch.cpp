/*
 * Leaves silent batch mode: the silent flag is cleared, BATCH is shown again when loaded, and
 * QUIETBATCH is discarded.
 */
#include "analysis/gui/batch/silent_batch.h"

#include "analysis/batch/batch_globals.h"
#include "platform/ui/panels.h"

void LeaveSilentBatchRun() {
    BatchSilentFlag = 0;
    if (ui::isValidPanel(BatchPanelHandle))
        ui::displayPanel(BatchPanelHandle);
    if (ui::isValidPanel(QuietBatchPanelHandle))
        ui::discardPanel(QuietBatchPanelHandle);
    QuietBatchPanelHandle = -1;
}
