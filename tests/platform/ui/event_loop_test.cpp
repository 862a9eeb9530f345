// The event loop, its helpers and the timer control.
#include "platform/ui/events.h"
#include "platform/ui/panels.h"
#include "support/gui/ui_test_resource.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

int g_ticks = 0;
int g_nested = 0;

int countTicks(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_TIMER_TICK)
        ++g_ticks;
    return 0;
}

TEST(EventLoop, QuitBeforeTheLoopStartsReturnsAtOnce) {
    ui::quitUserInterface(-2);
    EXPECT_EQ(ui::runUserInterface(), -2);
    // The next loop runs until it is told to quit.
    QTimer::singleShot(10, [] { ui::quitUserInterface(0); });
    EXPECT_EQ(ui::runUserInterface(), 0);
}

// Runs the event loop until `done` (a generous bound only keeps a broken build from hanging;
// how long it takes is never asserted).
template <class Done> bool processUntil(Done done) {
    for (int i = 0; i < 1000 && !done(); ++i)
        ui::delay(0.01);
    return done();
}

TEST(EventLoop, TimerTicksWhileEnabled) {
    int panel = ui::loadPanel(0, kTestUir, TP_MAIN);
    ui::installCtrlCallback(panel, TP_TIMER, countTicks, nullptr);
    g_ticks = 0;
    ui::delay(0.1);
    EXPECT_EQ(g_ticks, 0) << "the resource starts it disabled";
    ui::setCtrlAttr(panel, TP_TIMER, ui::Attr::Enabled, 1);
    EXPECT_TRUE(processUntil([] { return g_ticks >= 3; }));
    ui::setCtrlAttr(panel, TP_TIMER, ui::Attr::Enabled, 0);
    int stopped = g_ticks;
    ui::delay(0.05);
    EXPECT_EQ(g_ticks, stopped);
    ui::discardPanel(panel);
}

TEST(EventLoop, DelayKeepsTheInterfaceRunning) {
    // A timer due within the delay fires during it, before the delay returns.
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    ui::delay(0.2);
    EXPECT_TRUE(fired);
}

TEST(EventLoop, NestedProcessingReturnsAtOnce) {
    g_nested = 0;
    QTimer::singleShot(0, [] {
        ++g_nested;
        ui::processSystemEvents(); // guarded: must not run the second timer from here
        EXPECT_EQ(g_nested, 1);
    });
    QTimer::singleShot(0, [] { ++g_nested; });
    ui::processSystemEvents();
    EXPECT_EQ(g_nested, 2);
    ui::setWaitCursor(true);
    ui::setWaitCursor(true);
    ui::setWaitCursor(false);
}

} // namespace
