#include "analysis/gui/shell/menu_callback.h"

#include "analysis/gui/shell/spectrum_menu_commands.h"
#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/gui/workbench/recalibrate_special.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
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
        ui::displayPanel(RecalspecPanelHandle);
        break;
    default: // commands without a case do nothing
        break;
    }
}
