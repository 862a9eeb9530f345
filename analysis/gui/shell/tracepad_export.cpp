#include "analysis/gui/shell/tracepad_export.h"

#include "analysis/workbench/settings/preferences.h"
#include "platform/process/launch.h"
#include "platform/runtime/popups.h"

void ExportToTracepad() {
    if (!ui::confirmPopup("Print",
                          "Quarn analysis use tracepad to export spectrum.Just select Edit | Paste in "
                          "tracepad and the spectrum will be transfered.\n\nDo you want to lanch "
                          "tracepad now?"))
        return;
    // A failure to start is not reported: the user sees whether the window came up.
    launch::startDetached(preferences.PlotProgramPath, {});
}
