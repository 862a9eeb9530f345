#include "analysis/batch/batch_globals.h"

#include "platform/ui/panels.h"

int BatchSilentFlag = 0;
int BatchPanelHandle = -1;
int QuietBatchPanelHandle = -1;

void LeaveSilentBatchRun() {
    BatchSilentFlag = 0;
    if (ui::isValidPanel(BatchPanelHandle))
        ui::displayPanel(BatchPanelHandle);
    if (ui::isValidPanel(QuietBatchPanelHandle))
        ui::discardPanel(QuietBatchPanelHandle);
    QuietBatchPanelHandle = -1;
}
