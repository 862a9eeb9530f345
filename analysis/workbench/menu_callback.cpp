#include "analysis/workbench/menu_callback.h"

#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/workbench/spectrum_menu_commands.h"
#include "platform/ui/events.h"

void MenuCallback(int /*menuBar*/, int itemId, void * /*callbackData*/, int /*panel*/) {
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
    default: // commands without a case do nothing
        break;
    }
}
