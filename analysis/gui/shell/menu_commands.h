// The main menu's commands by item id: the one table MenuCallback dispatches through. An item
// whose command is not part of the program yet has no handler; it is dimmed on the menu bar and
// a direct call does nothing.
#pragma once

using MenuCommand = void (*)();

struct MenuCommandEntry {
    int itemId;
    MenuCommand run; // null: not available yet
};

// The handler of an item, or null when the item has none or is not available.
MenuCommand FindMenuCommand(int itemId);
// True when the item is listed but its command is not available yet.
bool IsMenuCommandPending(int itemId);
// Dims every listed item whose command is not available yet.
void DimUnbuiltMenuItems(int menuBar);
