#include "analysis/gui/batch/stop_batch.h"

#include "analysis/batch/batch_globals.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"

int StopBatch_Callback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        BatchStopFlag =
            ui::confirmPopup("Are you sure you want to stop batch processing?", "Check yes or no.");
    return 0;
}
