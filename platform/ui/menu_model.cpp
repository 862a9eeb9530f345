/*
 * Builds and edits the flat, depth-first node list of a menu bar. fromDef gives each top-level
 * menu the next id with parent 1, and addItems recurses through its items and submenus. remove and
 * insert then edit the list while keeping every node after its parent, which remove's single pass
 * and insert's search for the end of a menu both rely on. find returns a pointer into nodes, so
 * any later insert or remove can leave it dangling.
 */
#include "platform/ui/menu_model.h"

#include "platform/ui/panels.h"

#include <algorithm>

namespace ui::detail {

namespace {

// Appends items under node `menu` in definition order, taking ids from nextId. An item with a
// submenu is followed at once by a Submenu node and then by that submenu's items: for an item
// given id 5, the submenu gets 6 and its first item 7.
void addItems(MenuModel& model, const std::vector<MenuItemDef>& items, int menu) {
    for (const MenuItemDef& def : items) {
        MenuNode node;
        node.id = model.nextId++;
        node.parent = menu;
        node.name = def.name;
        node.label = def.label;
        node.callback = def.callback;
        node.dimmed = def.dimmed;
        node.checked = def.checked;
        node.kind = def.separator || (def.label.empty() && def.submenu.empty()) ? MenuNodeKind::Separator
                                                                                : MenuNodeKind::Item;
        // The item is updated through its index, not a pointer, because pushing the submenu node
        // may reallocate nodes.
        std::size_t at = model.nodes.size();
        model.nodes.push_back(node);
        if (!def.submenu.empty()) {
            MenuNode sub;
            sub.id = model.nextId++;
            sub.kind = MenuNodeKind::Submenu;
            sub.parent = node.id;
            model.nodes[at].submenu = sub.id;
            model.nodes.push_back(sub);
            addItems(model, def.submenu, sub.id);
        }
    }
}

} // namespace

MenuModel MenuModel::fromDef(const MenuBarDef& def) {
    MenuModel model;
    for (const MenuItemDef& menuDef : def.menus) {
        MenuNode menu;
        menu.id = model.nextId++;
        menu.kind = MenuNodeKind::Menu;
        menu.parent = 1;
        menu.name = menuDef.name;
        menu.label = menuDef.label;
        menu.callback = menuDef.callback;
        menu.dimmed = menuDef.dimmed;
        menu.checked = menuDef.checked;
        menu.command = menuDef.submenu.empty();
        model.nodes.push_back(menu);
        addItems(model, menuDef.submenu, menu.id);
    }
    return model;
}

MenuNode* MenuModel::find(int id) {
    auto it = std::find_if(nodes.begin(), nodes.end(), [id](const MenuNode& n) { return n.id == id; });
    return it == nodes.end() ? nullptr : &*it;
}

// Submenu nodes are skipped, so for an item with a submenu this returns nothing; its entries are
// listed under the Submenu node's id. childrenOf(1) lists the top-level menus.
std::vector<int> MenuModel::childrenOf(int menu) const {
    std::vector<int> ids;
    for (const MenuNode& n : nodes)
        if (n.parent == menu && n.kind != MenuNodeKind::Submenu)
            ids.push_back(n.id);
    return ids;
}

bool MenuModel::remove(int id) {
    if (!find(id))
        return false;
    std::vector<int> doomed{id};
    // Nodes come depth-first, so one pass collects every descendant.
    for (const MenuNode& n : nodes)
        if (std::find(doomed.begin(), doomed.end(), n.parent) != doomed.end())
            doomed.push_back(n.id);
    std::erase_if(nodes, [&](const MenuNode& n) {
        return std::find(doomed.begin(), doomed.end(), n.id) != doomed.end();
    });
    return true;
}

int MenuModel::insert(int menu, const std::string& label, int before, MenuItemCallback cb, void* data) {
    // Only the bar (1), a Menu or a Submenu node can take new entries; an Item, even one with a
    // submenu, is refused before any id is taken.
    MenuNode* holder = menu == 1 ? nullptr : find(menu);
    if (menu != 1 &&
        (!holder || (holder->kind != MenuNodeKind::Menu && holder->kind != MenuNodeKind::Submenu)))
        return UIE_INVALID_MENU;
    MenuNode node;
    node.id = nextId++;
    node.parent = menu;
    node.label = label;
    node.callback = cb;
    node.callbackData = data;
    node.kind = menu == 1 ? MenuNodeKind::Menu : label.empty() ? MenuNodeKind::Separator : MenuNodeKind::Item;
    node.command = menu == 1;
    if (before == -1) {
        // After the last node that lies below this menu.
        std::size_t at = 0;
        std::vector<int> below{menu};
        // For example, with nodes [2 Menu, 3 Item under 2, 4 Menu], inserting into 2 sets at to 1
        // at node 2 and to 2 at its child 3, then leaves it at node 4, so the new item lands
        // before menu 4.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].id == menu)
                at = i + 1;
            if (std::find(below.begin(), below.end(), nodes[i].parent) != below.end()) {
                below.push_back(nodes[i].id);
                at = i + 1;
            }
        }
        if (menu == 1)
            at = nodes.size();
        nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at), node);
        return node.id;
    }
    auto it = std::find_if(nodes.begin(), nodes.end(),
                           [&](const MenuNode& n) { return n.id == before && n.parent == menu; });
    if (it == nodes.end()) {
        // Gives back the id taken above, so a failed insert leaves nextId as it was.
        --nextId;
        return UIE_INVALID_MENU;
    }
    nodes.insert(it, node);
    return node.id;
}

} // namespace ui::detail
