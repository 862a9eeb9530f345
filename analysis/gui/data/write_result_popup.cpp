/*
 * Pops up a failed write's titled message and returns the write status.
 */
#include "analysis/gui/data/write_result_popup.h"

#include "platform/runtime/popups.h"

int ShowWriteResult(const WriteResult& result) {
    if (!result.ok() && !result.title.empty())
        ui::messagePopup(result.title, result.message);
    return result.status;
}
