/*
 * Dispatches the parent menu's items to the process, analyze, recalibrate and exit commands; the
 * menu bar, callback data and panel arguments are unused.
 */
#include "analysis/workbench/menu_callback.h"

#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/workbench/analyze_callback.h"
#include "analysis/workbench/peak_panels.h"
#include "analysis/workbench/recalibrate_special.h"
#include "analysis/workbench/spectrum_menu_commands.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

void MenuCallback(int /*menuBar*/, int itemId, void* /*callbackData*/, int /*panel*/) {
    switch (itemId) {
    case PARENTMENU_FILE_EXIT:
        ui::quitUserInterface(0);
        break;
    case PARENTMENU_PROCESS_OPTIONS:
        ShowProcessOptions();
        break;
    case PARENTMENU_PROCESS_ZEROOUT:
        ZeroOutCurrentSpectrum();
        break;
    case PARENTMENU_PROCESS_GO:
        ProcessCurrentSpectrum();
        break;
    case PARENTMENU_ANALYZE_OPTIONS:
        ShowPeakSearchOptions();
        break;
    case PARENTMENU_ANALYZE_PEAKS:
        FindPeaksCommand();
        break;
    case PARENTMENU_ANALYZE_RECALIBRATE:
        // Recalibrate only shows the panel held in RecalspecPanelHandle rather than running a
        // command here.
        ui::displayPanel(RecalspecPanelHandle);
        break;
    default: // commands without a case do nothing
        break;
    }
}
