/*
 * Runs the handler listed for a chosen menu item; unknown or pending items do nothing.
 */
#include "analysis/gui/shell/menu_callback.h"

#include "analysis/gui/shell/menu_commands.h"

void MenuCallback(int /*menuBar*/, int itemId, void* /*callbackData*/, int /*panel*/) {
    if (MenuCommand run = FindMenuCommand(itemId))
        run();
}
