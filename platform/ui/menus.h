// Menu bars of the panel run time. Item ids are depth-first as the resource gives them
// (resources.h); items can be dimmed, checked, removed and inserted at run time.
#pragma once

#include "platform/ui/resources.h"

#include <string>
#include <utility>
#include <vector>

namespace ui {

enum class MenuAttr {
    Dimmed,  // int 0/1
    Checked, // int 0/1
    Label,   // string
    Callback // set with installMenuCallback
};

// Loads a menu bar of a resource; panel > 0 attaches it to that panel. Returns a handle > 0.
int loadMenuBar(int panel, const std::string& resourceFile, int menuBarId);
int getPanelMenuBar(int panel); // 0 when the panel has none
int setPanelMenuBar(int panel, int menuBar);
int discardMenuBar(int menuBar);
int setMenuBarAttr(int menuBar, int itemId, MenuAttr attr, const Value& value);
int getMenuBarAttr(int menuBar, int itemId, MenuAttr attr, Value& out);
int installMenuCallback(int menuBar, int itemId, MenuItemCallback cb, void* callbackData);
// Removes an item (and its submenu) or a whole menu.
int discardMenuItem(int menuBar, int itemId);
bool menuItemExists(int menuBar, int itemId);
// Inserts an item into menu or submenu `menuId` before `beforeItemId` (-1: at the end);
// an empty label makes a separator. Returns the new item's id (> every existing id).
int newMenuItem(int menuBar, int menuId, const std::string& label, int beforeItemId, MenuItemCallback cb,
                void* callbackData);
// Runs an item's callback as a user's choice would, but never refused as busy. UIE_OK, or
// UIE_CALLBACK_FAILED when the callback ended in an exception (reported to the user; inside
// another callback the exception passes on to stop that command as a whole).
int callMenuCallback(int menuBar, int itemId, int panel);
// Opens menu `menuId` of a menu bar as a pop-up at (top, left) of the panel, or at the mouse
// when panel is 0; runs the chosen item's callback and returns its id, or 0 when dismissed.
int runPopupMenu(int menuBar, int menuId, int panel, int top, int left);
// Depth-first list of (id, label) of a menu bar's menus and items, separators as empty
// labels (submenus, which carry no label, are left out), for tests.
std::vector<std::pair<int, std::string>> menuItems(int menuBar);

// Replaces the on-screen pop-up menu (tests): runPopupMenu asks `chooser` for the item id
// instead of showing the menu; 0 means dismissed. Null restores the real menu.
using PopupMenuChooser = int (*)(int menuBar, int menuId);
void setPopupMenuChooser(PopupMenuChooser chooser);

} // namespace ui
