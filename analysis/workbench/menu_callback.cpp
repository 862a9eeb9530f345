#include "analysis/workbench/menu_callback.h"

#include "analysis/panels/vuvarazi/parentmenu.h"
#include "platform/ui/events.h"

void MenuCallback(int /*menuBar*/, int itemId, void * /*callbackData*/, int /*panel*/) {
    switch (itemId) {
    case PARENTMENU_FILE_EXIT:
        ui::quitUserInterface(0);
        break;
    default: // commands without a case do nothing
        break;
    }
}
