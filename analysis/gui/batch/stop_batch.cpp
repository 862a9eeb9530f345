#include "analysis/gui/batch/stop_batch.h"

#include "analysis/batch/batch_globals.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"

int StopBatch_Callback(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The run's workers start no file while the question is open.
    BatchPauseFlag = true;
    BatchStopFlag = ui::confirmPopup("Are you sure you want to stop batch processing?", "Check yes or no.");
    BatchPauseFlag = false;
    return 0;
}
