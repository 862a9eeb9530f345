// Menu bars: depth-first ids, removal and insertion, attributes and callbacks.
#include "platform/ui/control_access.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "support/gui/ui_test_resource.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// Captures the arguments of the last menu callback that recordMenu received, plus a running count
// of its runs, so a test can check what the bar passed on and how often.
struct MenuCall {
    int bar = 0, item = 0, panel = 0, calls = 0;
    void* data = nullptr;
};
// Reset in SetUp, so every test starts with calls at zero and no recorded bar, item, panel or
// data.
MenuCall g_call;

// Holds the shape of the application's override cursor as seen from inside a menu command; -1
// means none was set at that moment.
int g_cursorDuringCommand = -1;

// Matches the menu callback signature (bar, item, callback data, panel); it reads the old count
// before replacing the whole record, so calls keeps climbing across runs.
void recordMenu(int bar, int item, void* data, int panel) {
    g_call = {bar, item, panel, g_call.calls + 1, data};
}

// Each test gets a freshly loaded menu bar and drops it afterwards, together with any popup
// chooser the test installed, so a chooser cannot reach later tests.
class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_call = {};
        // Loaded with no owning panel (0 as the first argument); a handle of zero or less means
        // loading failed, and the test stops there.
        bar = ui::loadMenuBar(0, kTestUir, TM_MENU);
        ASSERT_GT(bar, 0);
    }
    void TearDown() override {
        ui::discardMenuBar(bar);
        ui::setPopupMenuChooser(nullptr);
    }
    int bar = 0;
};

using Items = std::vector<std::pair<int, std::string>>;

TEST_F(MenusTest, IdsAreDepthFirstWithSubmenusAfterTheirItems) {
    // File 2, Open 3 (its submenu 4), the submenu's items from 5, Phase 7 with submenu 8 and
    // its item 9, then Close, a separator, Exit, and the next menus.
    Items expected = {{2, "__File"},
                      {3, "__Open"},
                      {5, "__Vantorix File..."},
                      {6, "__Odyssey File..."},
                      {7, "Phase Vantorix Data"},
                      {9, "SED"},
                      {10, "Close"},
                      {11, ""},
                      {12, "E__xit"},
                      {13, "__Plot"},
                      {14, "__Help"},
                      {15, "__About..."}};
    // menuItems lists only labelled items as (id, label) pairs in depth-first order, with the
    // double underscores kept as stored and a separator as an empty label; the submenu ids 4 and 8
    // are absent from it yet still exist.
    EXPECT_EQ(ui::menuItems(bar), expected);
    EXPECT_TRUE(ui::menuItemExists(bar, 4)) << "the Open submenu";
    EXPECT_TRUE(ui::menuItemExists(bar, 8)) << "the Phase submenu";
}

TEST_F(MenusTest, RemovedItemsGoWithTheirSubmenusAndOthersKeepTheirIds) {
    // Removing Phase (7) also takes its submenu 8 and that submenu's item 9; the ids left behind
    // do not shift, so Close stays 10.
    ASSERT_EQ(ui::discardMenuItem(bar, 7), ui::UIE_OK);
    EXPECT_FALSE(ui::menuItemExists(bar, 7));
    EXPECT_FALSE(ui::menuItemExists(bar, 8));
    EXPECT_FALSE(ui::menuItemExists(bar, 9));
    // 14 is the Help menu, so its item About (15) goes with it.
    ASSERT_EQ(ui::discardMenuItem(bar, 14), ui::UIE_OK) << "a whole menu";
    Items expected = {{2, "__File"},
                      {3, "__Open"},
                      {5, "__Vantorix File..."},
                      {6, "__Odyssey File..."},
                      {10, "Close"},
                      {11, ""},
                      {12, "E__xit"},
                      {13, "__Plot"}};
    EXPECT_EQ(ui::menuItems(bar), expected);
    // Removing the same id again reports an invalid control, while calling the callback of an item
    // that went with its parent reports an invalid menu: the two calls use different codes.
    EXPECT_EQ(ui::discardMenuItem(bar, 7), ui::UIE_INVALID_CONTROL);
    EXPECT_EQ(ui::callMenuCallback(bar, 9, 0), ui::UIE_INVALID_MENU);
}

TEST_F(MenusTest, InsertedItemsTakeNewIdsAndRunTheirCallbacks) {
    // Both go into the File menu (2) before Exit (12); an empty label makes a separator, and new
    // ids continue after the highest loaded id 15, giving 16 and then 17.
    int sep = ui::newMenuItem(bar, 2, "", 12, nullptr, nullptr);
    int recent = ui::newMenuItem(bar, 2, "1 run1.dat", 12, recordMenu, &g_call);
    EXPECT_EQ(sep, 16);
    EXPECT_EQ(recent, 17);
    // A position of -1 appends to the Open submenu (4); in the depth-first list it lands after
    // SED, the last item under Phase, and before Close.
    int last = ui::newMenuItem(bar, 4, "Last", -1, nullptr, nullptr);
    EXPECT_EQ(last, 18);
    Items file;
    // Keeping ids up to 12 and from 16 drops Plot, Help and About (13 to 15), leaving only the
    // File menu with the inserted items.
    for (auto& item : ui::menuItems(bar))
        if (item.first <= 12 || item.first >= 16)
            file.push_back(item);
    Items expected = {{2, "__File"},
                      {3, "__Open"},
                      {5, "__Vantorix File..."},
                      {6, "__Odyssey File..."},
                      {7, "Phase Vantorix Data"},
                      {9, "SED"},
                      {18, "Last"},
                      {10, "Close"},
                      {11, ""},
                      {16, ""},
                      {17, "1 run1.dat"},
                      {12, "E__xit"}};
    EXPECT_EQ(file, expected);
    // 99 is no menu of this bar, so nothing is inserted and the invalid-menu code comes back in
    // place of an id.
    EXPECT_EQ(ui::newMenuItem(bar, 99, "x", -1, nullptr, nullptr), ui::UIE_INVALID_MENU);

    // The third argument reaches the callback as its panel argument, alongside the bar, the item
    // id and the data pointer given when the item was inserted.
    EXPECT_EQ(ui::callMenuCallback(bar, recent, 42), ui::UIE_OK);
    EXPECT_EQ(g_call.bar, bar);
    EXPECT_EQ(g_call.item, recent);
    EXPECT_EQ(g_call.panel, 42);
    EXPECT_EQ(g_call.data, &g_call);
}

TEST_F(MenusTest, AttributesAndTheQtMenuFollowTheModel) {
    using ui::MenuAttr;
    // Dims the File menu, checks Close and relabels Plot, so the Qt menu built below can be
    // compared with the model.
    ASSERT_EQ(ui::setMenuBarAttr(bar, 2, MenuAttr::Dimmed, 1), ui::UIE_OK);
    ASSERT_EQ(ui::setMenuBarAttr(bar, 10, MenuAttr::Checked, 1), ui::UIE_OK);
    ASSERT_EQ(ui::setMenuBarAttr(bar, 13, MenuAttr::Label, std::string("__Graph")), ui::UIE_OK);
    // Each getter returns the same alternative of ui::Value that was set: an int for Dimmed and
    // Checked, a std::string for Label.
    ui::Value v;
    ui::getMenuBarAttr(bar, 2, MenuAttr::Dimmed, v);
    EXPECT_EQ(v, ui::Value(1));
    ui::getMenuBarAttr(bar, 10, MenuAttr::Checked, v);
    EXPECT_EQ(v, ui::Value(1));
    ui::getMenuBarAttr(bar, 13, MenuAttr::Label, v);
    EXPECT_EQ(v, ui::Value(std::string("__Graph")));
    // An unknown item id in an attribute setter reports an invalid control, unlike newMenuItem's
    // invalid-menu code.
    EXPECT_EQ(ui::setMenuBarAttr(bar, 99, MenuAttr::Dimmed, 1), ui::UIE_INVALID_CONTROL);

    int panel = ui::loadPanel(0, kTestUir, TP_CHILD);
    // Attaching the bar gives the panel's QMainWindow a QMenuBar, read back below through
    // menuWidget.
    ASSERT_EQ(ui::setPanelMenuBar(panel, bar), ui::UIE_OK);
    EXPECT_EQ(ui::getPanelMenuBar(panel), bar);
    auto* window = qobject_cast<QMainWindow*>(ui::detail::panelWidget(panel));
    auto* qbar = qobject_cast<QMenuBar*>(window->menuWidget());
    ASSERT_NE(qbar, nullptr);
    QList<QAction*> menus = qbar->actions();
    // Three top-level actions: File, Plot (now Graph) and Help.
    ASSERT_EQ(menus.size(), 3);
    // The double underscore of the label turns into Qt's & mnemonic marker, and the Dimmed
    // attribute on menu 2 disables the action.
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_FALSE(menus[0]->isEnabled());
    EXPECT_EQ(menus[1]->text(), "&Graph");
    EXPECT_EQ(menus[1]->menu(), nullptr) << "a menu without items is a command";

    // Choosing the command from the bar runs its callback with the panel, under the wait
    // cursor, which goes again when the command is done.
    ui::installMenuCallback(
        bar, 13,
        [](int b, int item, void* data, int p) {
            recordMenu(b, item, data, p);
            // Read while the command runs, so it shows whether a wait cursor was set around it; -1
            // if no override cursor is set.
            g_cursorDuringCommand =
                QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
        },
        nullptr);
    // trigger() runs the action at once, so the callback has already run when the next line checks
    // the cursor.
    menus[1]->trigger();
    EXPECT_EQ(g_cursorDuringCommand, Qt::WaitCursor);
    // Once the command returns, no override cursor is left set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        ui::DialogCursor arrow; // no command runs: nothing to show over
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(g_call.item, 13);
    // The panel the callback receives is the one the bar is attached to.
    EXPECT_EQ(g_call.panel, panel);

    // Passing 0 detaches the bar from the panel.
    ui::setPanelMenuBar(panel, 0);
    EXPECT_EQ(ui::getPanelMenuBar(panel), 0);
    EXPECT_TRUE(ui::menuItemExists(bar, 2)) << "a detached bar stays loaded";
    // Discarding the panel after detaching leaves the bar loaded, unlike a bar still attached to a
    // panel when that panel is discarded.
    ui::discardPanel(panel);
    EXPECT_TRUE(ui::menuItemExists(bar, 2));
}

TEST_F(MenusTest, PopupMenuRunsTheChosenItem) {
    ui::installMenuCallback(bar, 15, recordMenu, nullptr);
    // The chooser decides the result in place of a person: for menu 14 it picks About (15), for
    // any other menu 0, meaning nothing was chosen.
    ui::setPopupMenuChooser([](int, int menu) { return menu == 14 ? 15 : 0; });
    // runPopupMenu returns the chosen item's id and runs that item's callback.
    EXPECT_EQ(ui::runPopupMenu(bar, 14, 0, 10, 10), 15);
    EXPECT_EQ(g_call.item, 15);
    // A choice of 0 returns 0 and runs no callback, so the count from the first popup stays at 1.
    EXPECT_EQ(ui::runPopupMenu(bar, 2, 0, 10, 10), 0);
    EXPECT_EQ(g_call.calls, 1);
}

} // namespace
