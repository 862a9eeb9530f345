// The item tree of a loaded menu bar, numbered depth-first: the bar is 1, each top-level
// menu takes the next id and then its items in order; an item with a submenu takes one id,
// its submenu the next, then the submenu's items; separators take an id too. Plain data.
#pragma once

#include "platform/ui/resources.h"

#include <vector>

namespace ui::detail {

enum class MenuNodeKind { Menu, Item, Separator, Submenu };

struct MenuNode {
    int id = 0;
    MenuNodeKind kind = MenuNodeKind::Item;
    int parent = 1;  // the menu or submenu holding it; 1 for top-level menus
    int submenu = 0; // an item's submenu id, 0 for none
    std::string name;
    std::string label;
    MenuItemCallback callback = nullptr;
    void* callbackData = nullptr;
    bool dimmed = false;
    bool checked = false;
    bool command = false; // a top-level menu without items: choosing it runs its callback
};

struct MenuModel {
    std::vector<MenuNode> nodes; // in depth-first order
    int nextId = 2;

    static MenuModel fromDef(const MenuBarDef& def);
    MenuNode* find(int id);
    // Removes a node with everything below it; false when absent.
    bool remove(int id);
    // Children of a menu or submenu, in order.
    std::vector<int> childrenOf(int menu) const;
    // Inserts a node into `menu` before `before` (-1: at the end); returns its new id, or a
    // negative status when the menu or the anchor does not exist.
    int insert(int menu, const std::string& label, int before, MenuItemCallback cb, void* data);
};

} // namespace ui::detail
