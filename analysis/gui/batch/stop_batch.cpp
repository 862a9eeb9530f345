#include "analysis/gui/batch/stop_batch.h"

#include "analysis/batch/batch_globals.h"
#include "analysis/panels/batch/batch.h"
#include "analysis/panels/batch_panels.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <string>

int StopBatch_Callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The run's workers start no file while the question is open; the status says so, and the
    // progress goes on counting the files under way as they end.
    const bool shows = ui::isValidPanel(panel) && ui::panelIdOf(panel) == BATCH;
    std::string status;
    if (shows) {
        ui::getCtrlString(panel, BATCH_MESSAGE, status);
        ui::setCtrlVal(panel, BATCH_MESSAGE,
                       std::string("Paused: no further file is started; the files under way finish."));
    }
    BatchPauseFlag = true;
    BatchStopFlag = ui::confirmPopup("Are you sure you want to stop batch processing?", "Check yes or no.");
    BatchPauseFlag = false;
    if (shows && ui::isValidPanel(panel))
        ui::setCtrlVal(panel, BATCH_MESSAGE, status);
    return 0;
}
