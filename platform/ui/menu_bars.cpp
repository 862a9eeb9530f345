// Loaded menu bars: the item tree (menu_model.h) shown as a QMenuBar, rebuilt after every
// change of its structure; item callbacks run when the user chooses an item.
#include "platform/ui/menus.h"

#include "platform/ui/events.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"

#include <QCursor>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <optional>

namespace ui::detail {

namespace {

// One loaded bar: its handle, the panel it is attached to (0 when none), the item tree, the Qt
// widget and the live action of each item.
struct MenuBar {
    int handle = 0;
    int panel = 0;
    MenuModel model;
    // QPointer becomes null if the widget is deleted, which rebuild and attachMenuBarWidget check.
    QPointer<QMenuBar> bar;
    // Refilled by each rebuild. Popup menus built by runPopupMenu never add entries here.
    std::map<int, QPointer<QAction>> actions;
};

struct MenuStore {
    std::map<int, std::unique_ptr<MenuBar>> bars;
    // Handles start at 1 and are never reused, so 0 can mean no menu bar.
    int nextHandle = 1;
    // When set, runPopupMenu takes the chosen id from it instead of showing a QMenu.
    PopupMenuChooser chooser = nullptr;
};

MenuStore& menuStore() {
    static MenuStore s;
    return s;
}

MenuBar* findBar(int handle) {
    auto it = menuStore().bars.find(handle);
    return it == menuStore().bars.end() ? nullptr : it->second.get();
}

// The menu bar and item a call names, or the status that refuses the call.
struct ItemRef {
    MenuBar* bar = nullptr;
    MenuNode* node = nullptr;
    int status = UIE_OK;
};

// The bar is looked up first: an unknown bar gives UIE_INVALID_MENU, an unknown item
// UIE_INVALID_CONTROL.
ItemRef findItem(int menuBar, int itemId) {
    ItemRef ref;
    ref.bar = findBar(menuBar);
    if (!ref.bar) {
        ref.status = UIE_INVALID_MENU;
        return ref;
    }
    ref.node = ref.bar->model.find(itemId);
    if (!ref.node)
        ref.status = UIE_INVALID_CONTROL;
    return ref;
}

void deleteWidget(QWidget* w) {
    if (!w)
        return;
    w->hide();
    // While callbackDepth reports a running callback, deletion is deferred with deleteLater, so a
    // widget whose signal is still being delivered is not destroyed under it.
    if (callbackDepth() > 0)
        w->deleteLater();
    else
        delete w;
}

int runItem(int bar, int id, int panel, Origin origin) {
    MenuBar* mb = findBar(bar);
    MenuNode* node = mb ? mb->model.find(id) : nullptr;
    if (!node)
        return UIE_INVALID_MENU;
    // Callback and data are copied out of the node before the call, so the call does not read
    // through a node that the callback may discard.
    MenuItemCallback callback = node->callback;
    void* data = node->callbackData;
    // An item without a callback succeeds at once, without the busy check.
    if (!callback)
        return UIE_OK;
    // Only user choices pass the userMayAct gate and may be refused with UIE_BUSY. Only user
    // choices also hold a CommandCursor while the callback runs.
    if (origin == Origin::User && !userMayAct(0, id, EVENT_COMMIT))
        return UIE_BUSY;
    runCommandPrologue(0, id);
    std::optional<CommandCursor> waiting;
    if (origin == Origin::User)
        waiting.emplace();
    return runCallback(
        origin,
        [&] {
            callback(bar, id, data, panel);
            return UIE_OK;
        },
        panel);
}

void applyState(QAction* action, const MenuNode& node) {
    action->setEnabled(!node.dimmed);
    // An action is checkable only while checked, so an unchecked item shows no check box.
    action->setCheckable(node.checked);
    action->setChecked(node.checked);
    // Separators get no text.
    if (node.kind != MenuNodeKind::Separator)
        action->setText(mnemonicText(node.label));
}

void onTriggered(int bar, int id) {
    MenuBar* mb = findBar(bar);
    if (!mb)
        return;
    // The check mark belongs to the program, not to the click.
    if (MenuNode* node = mb->model.find(id); node && mb->actions[id])
        applyState(mb->actions[id], *node);
    runItem(bar, id, mb->panel, Origin::User);
}

void fillMenu(MenuBar& mb, QMenu* menu, int menuId, bool connect) {
    // Children come in model order. An item with a submenu recurses into that submenu's id. Plain
    // items store their id as action data, which runPopupMenu reads back.
    for (int id : mb.model.childrenOf(menuId)) {
        MenuNode* node = mb.model.find(id);
        QAction* action = nullptr;
        if (node->kind == MenuNodeKind::Separator) {
            action = menu->addSeparator();
        } else if (node->submenu != 0) {
            QMenu* sub = menu->addMenu(mnemonicText(node->label));
            fillMenu(mb, sub, node->submenu, connect);
            action = sub->menuAction();
        } else {
            action = menu->addAction(mnemonicText(node->label));
            action->setData(id);
            // Popups pass connect false: their actions are neither connected nor recorded, and the
            // choice is read from exec's return.
            if (connect) {
                int handle = mb.handle;
                QObject::connect(action, &QAction::triggered, action,
                                 [handle, id] { onTriggered(handle, id); });
            }
        }
        applyState(action, *node);
        if (connect)
            mb.actions[id] = action;
    }
}

void rebuild(MenuBar& mb) {
    if (!mb.bar)
        return;
    // The QMenus the previous rebuild parented to the bar are deleted explicitly, so each rebuild
    // starts from an empty bar.
    mb.bar->clear();
    for (QMenu* old : mb.bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete old;
    mb.actions.clear();
    // Top-level entries are the children of item 1. Command items become actions directly on the
    // bar; the others become drop-down menus.
    for (int id : mb.model.childrenOf(1)) {
        MenuNode* node = mb.model.find(id);
        QAction* action = nullptr;
        if (node->command) {
            action = mb.bar->addAction(mnemonicText(node->label));
            int handle = mb.handle;
            QObject::connect(action, &QAction::triggered, action, [handle, id] { onTriggered(handle, id); });
        } else {
            auto* menu = new QMenu(mnemonicText(node->label), mb.bar);
            fillMenu(mb, menu, id, true);
            mb.bar->addMenu(menu);
            action = menu->menuAction();
        }
        applyState(action, *node);
        mb.actions[id] = action;
    }
}

// Takes the bar out of the panel window without deleting it.
void detachFromPanel(MenuBar& mb) {
    Panel* panel = findPanel(mb.panel);
    // The panel's reference is cleared only if it still names this bar.
    if (panel && panel->menuBar == mb.handle)
        panel->menuBar = 0;
    if (mb.bar && mb.bar->parentWidget()) {
        // Hidden before setParent(nullptr), which makes it a parentless top-level widget, so it
        // does not appear as a window of its own.
        mb.bar->hide();
        mb.bar->setParent(nullptr);
    }
    mb.panel = 0;
}

} // namespace

void discardPanelMenuBars(int panel) {
    // Handles are collected first because discardMenuBar erases from the map being walked.
    std::vector<int> doomed;
    for (auto& [handle, bar] : menuStore().bars)
        if (bar->panel == panel)
            doomed.push_back(handle);
    for (int handle : doomed)
        discardMenuBar(handle);
}

void attachMenuBarWidget(int panel) {
    Panel* p = findPanel(panel);
    MenuBar* mb = p ? findBar(p->menuBar) : nullptr;
    if (!mb || !mb->bar || !p->window)
        return;
    p->window->setMenuWidget(mb->bar);
    mb->bar->show();
}

} // namespace ui::detail

namespace ui {

using detail::MenuBar;
using detail::MenuNode;

int loadMenuBar(int panel, const std::string& resourceFile, int menuBarId) {
    // Panel 0 loads a bar without attaching it to any panel.
    if (panel != 0 && !detail::findPanel(panel))
        return UIE_INVALID_PANEL;
    const ResourceDef* resource = findResource(resourceFile);
    if (!resource)
        return UIE_RESOURCE_NOT_FOUND;
    const MenuBarDef* def = nullptr;
    // The loop does not stop early, so if two menu bars share the id, the last one is used.
    for (const MenuBarDef& m : resource->menuBars)
        if (m.id == menuBarId)
            def = &m;
    if (!def)
        return UIE_INVALID_MENU;
    auto mb = std::make_unique<MenuBar>();
    // A handle is consumed only after the definition is found.
    int handle = detail::menuStore().nextHandle++;
    mb->handle = handle;
    mb->model = detail::MenuModel::fromDef(*def);
    mb->bar = new QMenuBar;
    mb->bar->setObjectName(QString::fromStdString(def->name));
    // Keeps the bar inside the window rather than in a platform-wide menu bar.
    mb->bar->setNativeMenuBar(false);
    detail::menuStore().bars[handle] = std::move(mb);
    // Looked up again because mb was moved into the store.
    detail::rebuild(*detail::findBar(handle));
    if (panel != 0)
        setPanelMenuBar(panel, handle);
    return handle;
}

int getPanelMenuBar(int panel) {
    detail::Panel* p = detail::findPanel(panel);
    return p ? p->menuBar : 0;
}

int setPanelMenuBar(int panel, int menuBar) {
    detail::Panel* p = detail::findPanel(panel);
    if (!p)
        return UIE_INVALID_PANEL;
    // menuBar 0 only detaches the panel's current bar.
    MenuBar* mb = menuBar ? detail::findBar(menuBar) : nullptr;
    if (menuBar && !mb)
        return UIE_INVALID_MENU;
    // The panel's old bar is detached unless it is the one being set.
    if (MenuBar* old = detail::findBar(p->menuBar); old && old != mb)
        detail::detachFromPanel(*old);
    if (!mb)
        return UIE_OK;
    // A bar attached elsewhere is first detached from that panel, which clears that panel's
    // reference.
    if (mb->panel != panel)
        detail::detachFromPanel(*mb);
    mb->panel = panel;
    p->menuBar = menuBar;
    detail::attachMenuBarWidget(panel);
    return UIE_OK;
}

int discardMenuBar(int menuBar) {
    auto& bars = detail::menuStore().bars;
    auto it = bars.find(menuBar);
    if (it == bars.end())
        return UIE_INVALID_MENU;
    // Removed from the store before its widget is deleted, so findBar no longer returns it. The
    // model and actions go with the unique_ptr on return.
    std::unique_ptr<MenuBar> mb = std::move(it->second);
    bars.erase(it);
    detail::Panel* panel = detail::findPanel(mb->panel);
    if (panel && panel->menuBar == menuBar)
        panel->menuBar = 0;
    detail::deleteWidget(mb->bar);
    return UIE_OK;
}

int setMenuBarAttr(int menuBar, int itemId, MenuAttr attr, const Value& value) {
    detail::ItemRef ref = detail::findItem(menuBar, itemId);
    if (ref.status != UIE_OK)
        return ref.status;
    MenuBar* mb = ref.bar;
    MenuNode* node = ref.node;
    // Dimmed and Checked need an int, and any nonzero value counts as true. Label needs a string.
    // Any other attribute is a type mismatch.
    auto* text = std::get_if<std::string>(&value);
    auto* number = std::get_if<int>(&value);
    switch (attr) {
    case MenuAttr::Dimmed:
    case MenuAttr::Checked:
        if (!number)
            return UIE_TYPE_MISMATCH;
        (attr == MenuAttr::Dimmed ? node->dimmed : node->checked) = *number != 0;
        break;
    case MenuAttr::Label:
        if (!text)
            return UIE_TYPE_MISMATCH;
        node->label = *text;
        break;
    default:
        return UIE_TYPE_MISMATCH;
    }
    // Items with no recorded action change only in the model, and a later rebuild or popup shows
    // the new state.
    if (QAction* action = mb->actions[itemId])
        detail::applyState(action, *node);
    return UIE_OK;
}

int getMenuBarAttr(int menuBar, int itemId, MenuAttr attr, Value& out) {
    detail::ItemRef ref = detail::findItem(menuBar, itemId);
    if (ref.status != UIE_OK)
        return ref.status;
    MenuNode* node = ref.node;
    switch (attr) {
    case MenuAttr::Dimmed:
        out = node->dimmed ? 1 : 0;
        return UIE_OK;
    case MenuAttr::Checked:
        out = node->checked ? 1 : 0;
        return UIE_OK;
    case MenuAttr::Label:
        out = node->label;
        return UIE_OK;
    default:
        return UIE_TYPE_MISMATCH;
    }
}

int installMenuCallback(int menuBar, int itemId, MenuItemCallback cb, void* callbackData) {
    detail::ItemRef ref = detail::findItem(menuBar, itemId);
    if (ref.status != UIE_OK)
        return ref.status;
    MenuNode* node = ref.node;
    node->callback = cb;
    node->callbackData = callbackData;
    return UIE_OK;
}

int discardMenuItem(int menuBar, int itemId) {
    MenuBar* mb = detail::findBar(menuBar);
    if (!mb)
        return UIE_INVALID_MENU;
    if (!mb->model.remove(itemId))
        return UIE_INVALID_CONTROL;
    // Removal changes the tree's structure, so the whole bar is rebuilt.
    detail::rebuild(*mb);
    return UIE_OK;
}

bool menuItemExists(int menuBar, int itemId) {
    MenuBar* mb = detail::findBar(menuBar);
    return mb && mb->model.find(itemId);
}

int newMenuItem(int menuBar, int menuId, const std::string& label, int beforeItemId, MenuItemCallback cb,
                void* callbackData) {
    MenuBar* mb = detail::findBar(menuBar);
    if (!mb)
        return UIE_INVALID_MENU;
    // A non-positive result from insert is returned as is and leaves the widgets untouched.
    int id = mb->model.insert(menuId, label, beforeItemId, cb, callbackData);
    if (id > 0)
        detail::rebuild(*mb);
    return id;
}

int callMenuCallback(int menuBar, int itemId, int panel) {
    // Origin::Code skips the busy gate and the CommandCursor.
    return detail::runItem(menuBar, itemId, panel, detail::Origin::Code);
}

int runPopupMenu(int menuBar, int menuId, int panel, int top, int left) {
    detail::ItemRef ref = detail::findItem(menuBar, menuId);
    if (ref.status != UIE_OK)
        return ref.status;
    MenuBar* mb = ref.bar;
    MenuNode* node = ref.node;
    // A node with a submenu shows that submenu's children; otherwise the node's own children are
    // shown.
    int menuHolder = node->submenu != 0 ? node->submenu : menuId;
    int chosen = 0;
    if (auto chooser = detail::menuStore().chooser) {
        chosen = chooser(menuBar, menuId);
    } else {
        QMenu popup;
        detail::fillMenu(*mb, &popup, menuHolder, false);
        detail::Panel* p = detail::findPanel(panel);
        // top and left are relative to the panel's content. Without a panel window the menu opens
        // at the cursor.
        QPoint at = p && p->window ? p->window->content()->mapToGlobal(QPoint(left, top)) : QCursor::pos();
        QAction* action = popup.exec(at);
        // Only plain items carry an id, so a separator, a submenu entry or a dismissed menu yields
        // 0.
        chosen = action ? action->data().toInt() : 0;
    }
    // Existence is checked again because a chooser can return any id. The item runs as code,
    // without the busy gate.
    if (chosen > 0 && menuItemExists(menuBar, chosen))
        detail::runItem(menuBar, chosen, panel, detail::Origin::Code);
    // A negative choice is reported as 0.
    return chosen > 0 ? chosen : 0;
}

std::vector<std::pair<int, std::string>> menuItems(int menuBar) {
    std::vector<std::pair<int, std::string>> items;
    MenuBar* mb = detail::findBar(menuBar);
    if (!mb)
        return items;
    // Submenu nodes are left out. Separators are listed with an empty label.
    for (const MenuNode& node : mb->model.nodes)
        if (node.kind != detail::MenuNodeKind::Submenu)
            items.emplace_back(node.id, node.kind == detail::MenuNodeKind::Separator ? "" : node.label);
    return items;
}

void setPopupMenuChooser(PopupMenuChooser chooser) {
    detail::menuStore().chooser = chooser;
}

} // namespace ui
