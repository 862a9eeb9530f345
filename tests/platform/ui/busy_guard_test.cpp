// While a long operation runs, what the user does is refused, except the operation's Stop.
#include "platform/runtime/busy_guard.h"
#include "platform/ui/control_access.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "support/gui/ui_test_resource.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QMenuBar>

#include <map>

#include <gtest/gtest.h>

namespace {

// Counts are keyed by control id. Key 0 counts panel close events, and menu items are stored under
// their negated id.
std::map<int, int> g_commits; // control (0: the panel's close) -> calls

int countCommit(int, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ++g_commits[control];
    return 0;
}

int countClose(int, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        ++g_commits[0];
    return 0;
}

// The item id is negated so menu counts cannot collide with control ids or the close key 0.
void countMenu(int, int item, void*, int) {
    ++g_commits[-item];
}

struct BusyGuardTest : ::testing::Test {
    // Each test gets a fresh main panel, which TearDown discards.
    int panel = ui::loadPanel(0, kTestUir, TP_MAIN);
    QAbstractButton* go = nullptr;
    QAbstractButton* stop = nullptr;
    QAction* plotMenu = nullptr;

    void SetUp() override {
        g_commits.clear();
        ui::installCtrlCallback(panel, TP_BUTTON, countCommit, nullptr);
        ui::installCtrlCallback(panel, TP_PICTURE, countCommit, nullptr);
        ui::installPanelCallback(panel, countClose, nullptr);
        // Triggering plotMenu is counted under -13, so this is the callback that the Plot action
        // reaches.
        ui::installMenuCallback(ui::getPanelMenuBar(panel), 13, countMenu, nullptr);
        go = qobject_cast<QAbstractButton*>(ui::detail::controlWidget(panel, TP_BUTTON));
        stop = qobject_cast<QAbstractButton*>(ui::detail::controlWidget(panel, TP_PICTURE));
        auto* window = qobject_cast<QMainWindow*>(ui::detail::panelWidget(panel));
        plotMenu = qobject_cast<QMenuBar*>(window->menuWidget())->actions()[1];
        ui::displayPanel(panel);
    }
    void TearDown() override { ui::discardPanel(panel); }

    // Every way the user can act on the panel, once.
    void actAsUser() {
        go->click();
        stop->click();
        plotMenu->trigger();
        // Closing the window raises the panel's close event, counted under key 0.
        ui::detail::panelWidget(panel)->close();
    }
};

TEST_F(BusyGuardTest, OnlyTheStopActsWhileBusy) {
    const int plain = ui::loadPanel(0, kTestUir, TP_CHILD); // no callback: closing hides it
    ui::displayPanel(plain);
    QWidget* plainWindow = ui::detail::panelWidget(plain);
    {
        // While the guard lives, isBusy() is true, and allowStop exempts one control of one panel
        // from the refusal.
        ui::BusyGuard busy;
        busy.allowStop(panel, TP_PICTURE);
        EXPECT_TRUE(ui::isBusy());
        actAsUser();
        // Only the allowed Stop ran; the button, the menu choice and the close were all refused.
        EXPECT_EQ(g_commits, (std::map<int, int>{{TP_PICTURE, 1}}));
        // A panel with no callback is refused too: close() returns false and the window stays
        // shown.
        EXPECT_FALSE(plainWindow->close());
        EXPECT_TRUE(plainWindow->isVisible());
        // The program's own calls are not the user's: they run.
        EXPECT_EQ(ui::callCtrlCallback(panel, TP_BUTTON, ui::EVENT_COMMIT), 0);
        EXPECT_EQ(g_commits[TP_BUTTON], 1);
    }
    EXPECT_FALSE(ui::isBusy());
    g_commits.clear();
    actAsUser();
    // Once the guard ends, each of the four user actions runs exactly once.
    EXPECT_EQ(g_commits, (std::map<int, int>{{TP_BUTTON, 1}, {TP_PICTURE, 1}, {-13, 1}, {0, 1}}));
    EXPECT_TRUE(plainWindow->close());
    ui::discardPanel(plain);
}

TEST_F(BusyGuardTest, NestedGuardsKeepTheProgramBusyUntilTheLastEnds) {
    ui::BusyGuard outer;
    // Control 0 names the panel's close, so the close box acts as this guard's Stop.
    outer.allowStop(panel, 0); // the close box stops the outer operation
    {
        ui::BusyGuard inner;
        inner.allowStop(panel, TP_PICTURE);
        actAsUser();
        // Both exemptions hold while the guards are nested: the inner Stop and the outer close
        // each ran once.
        EXPECT_EQ(g_commits, (std::map<int, int>{{TP_PICTURE, 1}, {0, 1}}));
    }
    // The inner guard is gone, but the outer one still keeps the program busy.
    EXPECT_TRUE(ui::isBusy());
    g_commits.clear();
    actAsUser();
    EXPECT_EQ(g_commits, (std::map<int, int>{{0, 1}})) << "the inner Stop ended with its operation";
}

} // namespace
