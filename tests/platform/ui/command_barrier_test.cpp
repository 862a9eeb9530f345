// Exceptions from callbacks stop the command, reach the user as a message and never the
// event loop.
#include "platform/runtime/popups.h"
#include "platform/ui/control_access.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "support/gui/ui_test_resource.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QMenuBar>

#include <functional>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

std::function<void()> g_throw;
int g_after = 0;

int throwingCtrl(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        g_throw();
    return 0;
}

void throwingMenu(int, int, void*, int) {
    g_throw();
}

struct CommandBarrier : ::testing::Test {
    ui::ScopedScriptedResponder popups;
    int panel = ui::loadPanel(0, kTestUir, TP_MAIN);
    void SetUp() override { g_after = 0; }
    void TearDown() override { ui::discardPanel(panel); }
};

TEST_F(CommandBarrier, EachKindOfFailureIsReportedAndGivesTheErrorStatus) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* title;
        const char* text;
    } cases[] = {
        {"allocation", [] { throw std::bad_alloc(); }, "Out of Memory",
         "There is not enough memory for this command. It was stopped."},
        {"library error", [] { throw std::length_error("FFT size too large"); }, "Program Error",
         "This command was stopped by an unexpected error:\nFFT size too large"},
        {"anything else", [] { throw 42; }, "Program Error",
         "This command was stopped by an unexpected error."},
    };
    ui::installCtrlCallback(panel, TP_BUTTON, throwingCtrl, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popups->records.clear();
        g_throw = c.fail;
        EXPECT_EQ(ui::callCtrlCallback(panel, TP_BUTTON, ui::EVENT_COMMIT), ui::UIE_CALLBACK_FAILED);
        ASSERT_EQ(popups->records.size(), 1u);
        EXPECT_TRUE(popups->shown(c.title, c.text));
    }
}

TEST_F(CommandBarrier, UserActionsThatThrowLeaveTheProgramRunning) {
    // From the event loop: a button click and a menu choice, as the user makes them.
    g_throw = [] { throw std::runtime_error("button"); };
    ui::installCtrlCallback(panel, TP_BUTTON, throwingCtrl, nullptr);
    auto* button = qobject_cast<QAbstractButton*>(ui::detail::controlWidget(panel, TP_BUTTON));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(popups->shown("Program Error", "This command was stopped by an unexpected error:\nbutton"));

    const int bar = ui::getPanelMenuBar(panel);
    ui::installMenuCallback(bar, 13, throwingMenu, nullptr);
    auto* window = qobject_cast<QMainWindow*>(ui::detail::panelWidget(panel));
    auto* qbar = qobject_cast<QMenuBar*>(window->menuWidget());
    ASSERT_NE(qbar, nullptr);
    g_throw = [] { throw std::bad_alloc(); };
    qbar->actions()[1]->trigger(); // Plot, a command without items
    EXPECT_TRUE(
        popups->shown("Out of Memory", "There is not enough memory for this command. It was stopped."));
    EXPECT_EQ(ui::callMenuCallback(bar, 13, panel), ui::UIE_CALLBACK_FAILED);

    // The run time still works: a plain callback runs and the wait cursor was released.
    g_throw = [] { ++g_after; };
    button->click();
    EXPECT_EQ(g_after, 1);
}

TEST_F(CommandBarrier, AFailureInsideACommandStopsTheWholeCommand) {
    // The outer command calls another control's callback, which throws: the outer command
    // must not go on as if the inner part had merely returned an error.
    g_throw = [] { throw std::runtime_error("inner"); };
    ui::installCtrlCallback(panel, TP_BUTTON, throwingCtrl, nullptr);
    ui::installCtrlCallback(
        panel, TP_PICTURE,
        [](int p, int, int event, void*, int, int) {
            if (event != ui::EVENT_COMMIT)
                return 0;
            ui::callCtrlCallback(p, TP_BUTTON, ui::EVENT_COMMIT);
            ++g_after;
            return 0;
        },
        nullptr);
    EXPECT_EQ(ui::callCtrlCallback(panel, TP_PICTURE, ui::EVENT_COMMIT), ui::UIE_CALLBACK_FAILED);
    EXPECT_EQ(g_after, 0);
    EXPECT_EQ(popups->ofKind("message").size(), 1u) << "reported once, by the outer command";
}

} // namespace
