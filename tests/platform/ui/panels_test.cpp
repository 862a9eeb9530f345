// Loading and discarding panels, control values and attributes, callbacks and events.
#include "platform/ui/control_access.h"
#include "platform/ui/menus.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"
#include "support/gui/ui_test_resource.h"
#include "support/gui/wheel_notch.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Last control or panel event that reached a record callback, with a running count; control stays
// 0 for panel events.
struct Recorded {
    int panel = 0, control = 0, event = 0, data1 = 0, data2 = 0;
    void* callbackData = nullptr;
    int calls = 0;
};
Recorded g_last;

// Returns 7 so a test can see callCtrlCallback hand back the callback's own result.
int recordCtrl(int panel, int control, int event, void* data, int d1, int d2) {
    g_last = {panel, control, event, d1, d2, data, g_last.calls + 1};
    return 7;
}

// Panel callbacks take no control id; this one returns 0.
int recordPanel(int panel, int event, void* data, int d1, int d2) {
    g_last = {panel, 0, event, d1, d2, data, g_last.calls + 1};
    return 0;
}

// Each test works on a freshly loaded main panel; TearDown discards it only while the handle is
// still valid, since some tests discard it themselves.
class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_last = {};
        panel = ui::loadPanel(0, kTestUir, TP_MAIN);
        ASSERT_GT(panel, 0);
    }
    void TearDown() override {
        if (ui::isValidPanel(panel))
            ui::discardPanel(panel);
    }
    int panel = 0;
};

TEST_F(PanelsTest, LoadsFreshInstancesAndDetectsStaleHandles) {
    int second = ui::loadPanel(0, kTestUir, TP_MAIN);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, panel);
    // Setting the second instance leaves the first at its loaded value 5.
    ASSERT_EQ(ui::setCtrlVal(second, TP_NUMERIC_INT, 9), ui::UIE_OK);
    int value = 0;
    ui::getCtrlInt(panel, TP_NUMERIC_INT, value);
    EXPECT_EQ(value, 5) << "instances share no values";

    int page = 0;
    // Tab page 0 has a panel handle of its own, and the new instance comes with its own menu bar
    // holding item 2.
    ASSERT_EQ(ui::getPanelHandleFromTabPage(second, TP_TAB, 0, page), ui::UIE_OK);
    EXPECT_TRUE(ui::isValidPanel(page));
    int bar = ui::getPanelMenuBar(second);
    EXPECT_TRUE(ui::menuItemExists(bar, 2));

    EXPECT_EQ(ui::discardPanel(second), ui::UIE_OK);
    EXPECT_FALSE(ui::isValidPanel(second));
    EXPECT_FALSE(ui::isValidPanel(page)) << "tab pages go with their panel";
    EXPECT_FALSE(ui::menuItemExists(bar, 2)) << "the panel's menu bar goes with it";
    // Once discarded, the handle is rejected by discard, setCtrlVal and callCtrlCallback alike,
    // and the widget lookup returns nullptr.
    EXPECT_EQ(ui::discardPanel(second), ui::UIE_INVALID_PANEL);
    EXPECT_EQ(ui::setCtrlVal(second, TP_NUMERIC_INT, 1), ui::UIE_INVALID_PANEL);
    // A valid panel with an unknown control id reports an invalid control, not an invalid panel.
    EXPECT_EQ(ui::setCtrlVal(panel, 999, 1), ui::UIE_INVALID_CONTROL);
    EXPECT_EQ(ui::callCtrlCallback(second, TP_BUTTON, ui::EVENT_COMMIT), ui::UIE_INVALID_PANEL);
    EXPECT_EQ(ui::detail::panelWidget(second), nullptr);
    // panelIdOf gives the resource's panel id for a live handle and -1 for a discarded one.
    EXPECT_EQ(ui::panelIdOf(panel), TP_MAIN);
    EXPECT_EQ(ui::panelIdOf(second), -1);
    // A missing resource file and a missing panel id in an existing file give different codes; a
    // discarded parent handle makes the load fail as an invalid panel.
    EXPECT_EQ(ui::loadPanel(0, "missing.uir", 1), ui::UIE_RESOURCE_NOT_FOUND);
    EXPECT_EQ(ui::loadPanel(0, kTestUir, 99), ui::UIE_PANEL_NOT_FOUND);
    EXPECT_EQ(ui::loadPanel(second, kTestUir, TP_CHILD), ui::UIE_INVALID_PANEL);
}

TEST_F(PanelsTest, ChildPanelLivesInsideItsParentAndGoesWithIt) {
    // Loaded with a parent, the child is a widget inside the parent's window rather than a window
    // of its own, and discarding the parent invalidates the child's handle.
    int child = ui::loadPanel(panel, kTestUir, TP_CHILD);
    ASSERT_GT(child, 0);
    QWidget* childWidget = ui::detail::panelWidget(child);
    ASSERT_NE(childWidget, nullptr);
    EXPECT_FALSE(childWidget->isWindow());
    EXPECT_TRUE(ui::detail::panelWidget(panel)->isAncestorOf(childWidget));
    ui::discardPanel(panel);
    EXPECT_FALSE(ui::isValidPanel(child));
}

// One row of the table below: the value to set, the value getCtrlVal must then return, and the
// status setCtrlVal must return.
struct ValueCase {
    int control;
    ui::Value set;
    ui::Value expected;
    int status;
};

TEST_F(PanelsTest, EachControlKindSetsAndGetsItsValue) {
    // The rows run in order on one panel, so a rejected set leaves the previous value: the string
    // "x" keeps -100.0 from the row before, and 5 on the string control keeps "hello".
    const ValueCase cases[] = {
        {TP_NUMERIC_INT, 7, 7, ui::UIE_OK},
        {TP_NUMERIC_INT, 42, 10, ui::UIE_OK},         // clamped to the range
        {TP_NUMERIC_INT, 3.6, 4, ui::UIE_OK},         // converted to int
        {TP_NUMERIC_DBL, 2, 2.0, ui::UIE_OK},         // converted to double
        {TP_NUMERIC_DBL, -500.0, -100.0, ui::UIE_OK}, // clamped
        {TP_NUMERIC_DBL, std::string("x"), -100.0, ui::UIE_TYPE_MISMATCH},
        {TP_STRING, std::string("hello"), std::string("hello"), ui::UIE_OK},
        {TP_STRING, 5, std::string("hello"), ui::UIE_TYPE_MISMATCH},
        {TP_TEXTMSG, std::string("infinity"), std::string("infinity"), ui::UIE_OK},
        {TP_TEXTBOX, std::string("a\nb"), std::string("a\nb"), ui::UIE_OK},
        {TP_RING, 2, 2, ui::UIE_OK},
        {TP_RING, 5, 2, ui::UIE_INDEX_OUT_OF_RANGE}, // no item has that value
        {TP_TEXT_RING, std::string("l"), std::string("l"), ui::UIE_OK},
        {TP_SWITCH, 1, 1, ui::UIE_OK},
        {TP_CHECK, 3, 1, ui::UIE_OK},
        {TP_LED, 1, 1, ui::UIE_OK},
        {TP_SLIDE, 33.5, 33.5, ui::UIE_OK},
        {TP_PROGRESS, 60, 50, ui::UIE_OK},
        {TP_TAB, 1, 1, ui::UIE_OK},
        {TP_TAB, 2, 1, ui::UIE_INDEX_OUT_OF_RANGE},
    };
    for (const ValueCase& c : cases) {
        // Puts the control id into any failure message from this pass.
        SCOPED_TRACE(c.control);
        EXPECT_EQ(ui::setCtrlVal(panel, c.control, c.set), c.status);
        ui::Value out;
        ASSERT_EQ(ui::getCtrlVal(panel, c.control, out), ui::UIE_OK);
        EXPECT_EQ(out, c.expected);
    }
    double d = 0;
    // The integer box still holds 4 from the 3.6 row, and getCtrlDouble reads it as 4.0.
    EXPECT_EQ(ui::getCtrlDouble(panel, TP_NUMERIC_INT, d), ui::UIE_OK);
    EXPECT_EQ(d, 4.0);
    int i = 0;
    ui::setCtrlVal(panel, TP_NUMERIC_DBL, -2.7);
    // -2.7 reads back as -2: getCtrlInt truncates toward zero, while setCtrlVal on the integer box
    // turned 3.6 into 4.
    EXPECT_EQ(ui::getCtrlInt(panel, TP_NUMERIC_DBL, i), ui::UIE_OK);
    EXPECT_EQ(i, -2);
    std::string s;
    // A number is not converted to a string; the call reports a type mismatch.
    EXPECT_EQ(ui::getCtrlString(panel, TP_NUMERIC_INT, s), ui::UIE_TYPE_MISMATCH);
    // defaultCtrl puts back the value the panel was loaded with, 5.
    EXPECT_EQ(ui::defaultCtrl(panel, TP_NUMERIC_INT), ui::UIE_OK);
    ui::getCtrlInt(panel, TP_NUMERIC_INT, i);
    EXPECT_EQ(i, 5);
    auto* combo = qobject_cast<QComboBox*>(ui::detail::controlWidget(panel, TP_RING));
    ASSERT_NE(combo, nullptr);
    // The ring's value 2, set in the rows above, shows as the combo box's current text.
    EXPECT_EQ(combo->currentText(), "Hamming") << "the widget shows the model";
}

TEST_F(PanelsTest, NumericBoxesLeaveRoomBeyondTheirWidestValue) {
    // Shown first, so the line edits are laid out and have their real widths.
    ui::displayPanel(panel);
    for (const auto& [control, widest] :
         {std::pair{TP_NUMERIC_INT, "10"}, std::pair{TP_NUMERIC_DBL, "-100.0000"}}) {
        SCOPED_TRACE(widest);
        auto* edit = ui::detail::controlWidget(panel, control)->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        const QFontMetrics metrics = edit->fontMetrics();
        // Each box must be at least as wide as the text of its widest value plus two digit widths:
        // "10" is the integer box's maximum and "-100.0000" the double box's minimum, as the value
        // test shows.
        EXPECT_GE(edit->width(), metrics.horizontalAdvance(widest) + 2 * metrics.horizontalAdvance('0'));
    }
}

TEST_F(PanelsTest, AttributesOfControlsAndPanels) {
    using ui::Attr;
    struct AttrCase {
        int control;
        Attr attr;
        ui::Value value;
    };
    // Every attribute is set and read back equal, in the order listed.
    const AttrCase cases[] = {
        {TP_NUMERIC_DBL, Attr::Dimmed, 1},
        {TP_NUMERIC_DBL, Attr::Visible, 0},
        {TP_NUMERIC_DBL, Attr::Label, std::string("Low m/z")},
        {TP_NUMERIC_DBL, Attr::Top, 40},
        {TP_NUMERIC_DBL, Attr::Left, 12},
        {TP_NUMERIC_DBL, Attr::Width, 90},
        {TP_NUMERIC_DBL, Attr::Height, 22},
        {TP_NUMERIC_DBL, Attr::Precision, 6},
        {TP_NUMERIC_DBL, Attr::Min, -5.0},
        {TP_NUMERIC_DBL, Attr::Max, 5.0},
        {TP_SWITCH, Attr::Indicator, 1},
        {TP_STRING, Attr::TextColor, 0xFF0000},
        {TP_STRING, Attr::BackColor, 0x00FF00},
        {TP_TIMER, Attr::Interval, 0.5},
        {TP_TIMER, Attr::Enabled, 1},
        {TP_LIST, Attr::CheckMode, 0},
        {TP_TAB, Attr::ActivePage, 1},
        {TP_BUTTON, Attr::Label, std::string("__Stop")},
    };
    for (const AttrCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attr));
        ASSERT_EQ(ui::setCtrlAttr(panel, c.control, c.attr, c.value), ui::UIE_OK);
        ui::Value out;
        ASSERT_EQ(ui::getCtrlAttr(panel, c.control, c.attr, out), ui::UIE_OK);
        EXPECT_EQ(out, c.value);
    }
    QWidget* w = ui::detail::controlWidget(panel, TP_NUMERIC_DBL);
    // The rectangle is (Left, Top, Width, Height) from the values set above: 12, 40, 90 and 22.
    EXPECT_EQ(w->geometry(), QRect(12, 40, 90, 22));
    // Dimmed disables the widget and Visible 0 hides it.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(w->isHidden());
    // The label "__Stop" shows on the button with Qt's & mnemonic marker.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(ui::detail::controlWidget(panel, TP_BUTTON))->text(), "&Stop");
    // A narrowed range clamps the value.
    double d = 0;
    ui::getCtrlDouble(panel, TP_NUMERIC_DBL, d);
    // The loaded value 1.5 lies inside the range -5 to 5 set above, so it is kept; lowering Max to
    // 1.0 pulls it down to 1.0.
    EXPECT_EQ(d, 1.5);
    ui::setCtrlAttr(panel, TP_NUMERIC_DBL, Attr::Max, 1.0);
    ui::getCtrlDouble(panel, TP_NUMERIC_DBL, d);
    EXPECT_EQ(d, 1.0);

    ui::Value out;
    ASSERT_EQ(ui::setPanelAttr(panel, Attr::Title, std::string("Peaks Found")), ui::UIE_OK);
    ui::getPanelAttr(panel, Attr::Title, out);
    EXPECT_EQ(out, ui::Value(std::string("Peaks Found")));
    // Size and position set on a hidden panel read back as set.
    ui::setPanelAttr(panel, Attr::Width, 500);
    ui::setPanelAttr(panel, Attr::Height, 320);
    ui::setPanelAttr(panel, Attr::Top, 60);
    ui::getPanelAttr(panel, Attr::Width, out);
    EXPECT_EQ(out, ui::Value(500));
    ui::getPanelAttr(panel, Attr::Top, out);
    EXPECT_EQ(out, ui::Value(60));
    // The Visible attribute follows displayPanel and hidePanel.
    ui::displayPanel(panel);
    ui::getPanelAttr(panel, Attr::Visible, out);
    EXPECT_EQ(out, ui::Value(1));
    ui::hidePanel(panel);
    ui::getPanelAttr(panel, Attr::Visible, out);
    EXPECT_EQ(out, ui::Value(0));
}

TEST_F(PanelsTest, SyntheticEventsReachCallbacksButValuesSetByCodeDoNot) {
    static int data = 0;
    ASSERT_EQ(ui::installCtrlCallback(panel, TP_NUMERIC_INT, recordCtrl, &data), ui::UIE_OK);
    // A value set by code and a narrowed range that clamps the value both leave the callback
    // unrun.
    ui::setCtrlVal(panel, TP_NUMERIC_INT, 3);
    ui::setCtrlAttr(panel, TP_NUMERIC_INT, ui::Attr::Max, 2.0);
    EXPECT_EQ(g_last.calls, 0);

    // The event and the two data values pass through unchanged, and the callback's result 7 is
    // returned.
    EXPECT_EQ(ui::callCtrlCallback(panel, TP_NUMERIC_INT, ui::EVENT_COMMIT, 4, 5), 7);
    EXPECT_EQ(g_last.calls, 1);
    EXPECT_EQ(g_last.panel, panel);
    EXPECT_EQ(g_last.control, TP_NUMERIC_INT);
    EXPECT_EQ(g_last.event, ui::EVENT_COMMIT);
    EXPECT_EQ(g_last.callbackData, &data);
    EXPECT_EQ(g_last.data1, 4);
    EXPECT_EQ(g_last.data2, 5);
    EXPECT_EQ(ui::callCtrlCallback(panel, TP_STRING, ui::EVENT_COMMIT), 0) << "no callback installed";

    ui::installPanelCallback(panel, recordPanel, nullptr);
    // callPanelCallback delivers the event with the panel's handle to the panel callback.
    ui::callPanelCallback(panel, ui::EVENT_PANEL_SIZE);
    EXPECT_EQ(g_last.event, ui::EVENT_PANEL_SIZE);
    EXPECT_EQ(g_last.panel, panel);
}

TEST_F(PanelsTest, UserActionsRaiseEvents) {
    ui::installCtrlCallback(panel, TP_BUTTON, recordCtrl, nullptr);
    ui::displayPanel(panel);
    auto* button = qobject_cast<QAbstractButton*>(ui::detail::controlWidget(panel, TP_BUTTON));
    // A click on the shown button reaches its callback as EVENT_COMMIT.
    button->click();
    EXPECT_EQ(g_last.control, TP_BUTTON);
    EXPECT_EQ(g_last.event, ui::EVENT_COMMIT);

    ui::installCtrlCallback(panel, TP_CHECK, recordCtrl, nullptr);
    // Clicking the check box also commits and turns it on.
    qobject_cast<QAbstractButton*>(ui::detail::controlWidget(panel, TP_CHECK))->click();
    EXPECT_EQ(g_last.event, ui::EVENT_COMMIT);
    int on = 0;
    ui::getCtrlInt(panel, TP_CHECK, on);
    EXPECT_EQ(on, 1);
}

// Under a display hold a panel that may not show stays loaded and off the screen while it counts
// as shown to the code that displayed it; the panels the hold lets through show as ever, and
// when the hold ends the held panels are hidden.
TEST_F(PanelsTest, APanelDisplayedUnderAHoldStaysOutOfSight) {
    const int shown = ui::loadPanel(0, kTestUir, TP_MAIN);
    // onScreen reads the Qt window's visibility; visible reads the Visible attribute that code
    // sees, staying -1 if the getter fails.
    const auto onScreen = [](int handle) { return ui::detail::findPanel(handle)->window->isVisible(); };
    const auto visible = [](int handle) {
        ui::Value v = -1;
        ui::getPanelAttr(handle, ui::Attr::Visible, v);
        return std::get<int>(v);
    };
    {
        // The hold lets through only panels its predicate accepts, here only the second panel.
        ui::PanelDisplayHold hold([shown](int handle) { return handle == shown; });
        ASSERT_EQ(ui::displayPanel(panel), ui::UIE_OK);
        ASSERT_EQ(ui::displayPanel(shown), ui::UIE_OK);
        // The held panel is off the screen while its Visible attribute reads 1.
        EXPECT_FALSE(onScreen(panel));
        EXPECT_EQ(visible(panel), 1);
        EXPECT_TRUE(onScreen(shown));
        // During the hold, hidePanel and displayPanel still update the attribute.
        ui::hidePanel(panel);
        EXPECT_EQ(visible(panel), 0);
        ui::displayPanel(panel);
        ui::setCtrlVal(panel, TP_NUMERIC_INT, 7);
        EXPECT_EQ(ui::ctrlInt(panel, TP_NUMERIC_INT), 7) << "a held panel works as a shown one";
    }
    // Ending the hold hides the held panel, so its attribute reads 0 although its last call was a
    // display; the let-through panel stays on screen.
    EXPECT_FALSE(onScreen(panel));
    EXPECT_EQ(visible(panel), 0);
    EXPECT_TRUE(onScreen(shown));
    ui::displayPanel(panel);
    EXPECT_TRUE(onScreen(panel)) << "without a hold the panel shows";
    ui::discardPanel(shown);
}

// The wheel steps a numeric box, a ring or a slide only while it has the keyboard focus; over
// one without the focus it passes on to the panel (which scrolls where its controls do).
TEST_F(PanelsTest, TheWheelStepsOnlyTheControlWithTheFocus) {
    // Values away from the ends of their ranges, so a step either way would show.
    ui::setCtrlVal(panel, TP_NUMERIC_DBL, 5.0);
    ui::setCtrlIndex(panel, TP_RING, 1);
    ui::setCtrlVal(panel, TP_SLIDE, 50.0);
    ui::displayPanel(panel);
    QWidget* window = ui::detail::panelWidget(panel);
    // Activating the window and processing events lets it take keyboard focus later.
    window->activateWindow();
    QCoreApplication::processEvents();
    for (const int control : {TP_NUMERIC_DBL, TP_RING, TP_SLIDE}) {
        ui::Value before, after;
        ui::getCtrlVal(panel, control, before);
        QWidget* widget = ui::detail::controlWidget(panel, control);
        // Without the focus, wheel events over the control must change neither its value nor the
        // focus.
        widget->clearFocus();
        testsupport::wheelOver(widget, -3);
        ui::getCtrlVal(panel, control, after);
        EXPECT_EQ(after, before) << "control " << control << " changed without the focus";
        EXPECT_FALSE(widget->hasFocus()) << "control " << control << " took the focus from the wheel";
    }
    QWidget* numeric = ui::detail::controlWidget(panel, TP_NUMERIC_DBL);
    numeric->setFocus();
    QCoreApplication::processEvents();
    if (!numeric->hasFocus())
        GTEST_SKIP() << "the platform gives no keyboard focus here";
    // With the focus, the same wheel events step the double box away from 5.0.
    EXPECT_TRUE(testsupport::wheelOver(numeric, 1));
    EXPECT_NE(ui::ctrlDouble(panel, TP_NUMERIC_DBL), 5.0) << "the control with the focus is stepped";
}

// A button whose callback discards its own panel, as the Exit buttons of tool panels do.
int discardOwnPanel(int panel, int, int event, void*, int, int) {
    // Only a commit discards the panel; other events just return 0.
    if (event == ui::EVENT_COMMIT)
        ui::discardPanel(panel);
    return 0;
}

TEST_F(PanelsTest, CallbackMayDiscardItsOwnPanel) {
    ui::installCtrlCallback(panel, TP_BUTTON, discardOwnPanel, nullptr);
    ui::displayPanel(panel);
    qobject_cast<QAbstractButton*>(ui::detail::controlWidget(panel, TP_BUTTON))->click();
    // The handle is invalid as soon as the click returns, so TearDown skips discarding it.
    EXPECT_FALSE(ui::isValidPanel(panel));
    // Runs pending deferred deletions now, while the test is still running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PanelsTest, CloseBoxGoesToThePanelCallback) {
    ui::displayPanel(panel);
    QWidget* window = ui::detail::panelWidget(panel);
    ui::installPanelCallback(panel, recordPanel, nullptr);
    // With a panel callback installed, closing the window delivers EVENT_CLOSE and leaves it
    // shown.
    window->close();
    EXPECT_EQ(g_last.event, ui::EVENT_CLOSE);
    EXPECT_TRUE(window->isVisible()) << "the callback decides";
    // Installing nullptr removes the panel callback.
    ui::installPanelCallback(panel, nullptr, nullptr);
    window->close();
    EXPECT_FALSE(window->isVisible()) << "without a callback the panel hides";
    // Without a callback, closing only hides the window; the handle stays valid.
    EXPECT_TRUE(ui::isValidPanel(panel));
}

TEST_F(PanelsTest, TabPagesHaveTheirOwnHandlesAndCanBeDeleted) {
    int count = 0;
    ui::getNumTabPages(panel, TP_TAB, count);
    EXPECT_EQ(count, 2);
    int a = 0, b = 0;
    ui::getPanelHandleFromTabPage(panel, TP_TAB, 0, a);
    ui::getPanelHandleFromTabPage(panel, TP_TAB, 1, b);
    int value = 0;
    // PAGE_VALUE on page 1 holds TP_PAGE_B, showing that handle b belongs to the second page.
    ui::getCtrlInt(b, PAGE_VALUE, value);
    EXPECT_EQ(value, TP_PAGE_B);
    // Deleting page 1 invalidates its handle and keeps page 0's; index 1 is then out of range.
    EXPECT_EQ(ui::deleteTabPage(panel, TP_TAB, 1, -1), ui::UIE_OK);
    ui::getNumTabPages(panel, TP_TAB, count);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(ui::isValidPanel(b));
    EXPECT_TRUE(ui::isValidPanel(a));
    EXPECT_EQ(ui::getPanelHandleFromTabPage(panel, TP_TAB, 1, b), ui::UIE_INDEX_OUT_OF_RANGE);
}

} // namespace

namespace {

TEST(MainWindow, ChildPanelsOfTheMainPanelBecomeChildWindows) {
    int main = ui::loadPanel(0, kTestUir, TP_CHILD);
    // Once the panel is the main window, panels loaded with it as parent become sub-windows of an
    // MDI area in it.
    ASSERT_EQ(ui::setMainPanel(main), ui::UIE_OK);
    EXPECT_EQ(ui::mainPanel(), main);
    int plot1 = ui::loadPanel(main, kTestUir, TP_CHILD);
    int plot2 = ui::loadPanel(main, kTestUir, TP_CHILD);
    auto* area = ui::detail::panelWidget(main)->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->subWindowList().size(), 2);
    ui::displayPanel(main);
    ui::displayPanel(plot1);
    ui::displayPanel(plot2);
    ui::setPanelAttr(plot2, ui::Attr::Top, 70);
    ui::setPanelAttr(plot2, ui::Attr::Left, 20);
    ui::Value top;
    ui::getPanelAttr(plot2, ui::Attr::Top, top);
    // Top reads back 70, the value set.
    EXPECT_EQ(top, ui::Value(70));
    EXPECT_EQ(ui::cascadeChildWindows(), ui::UIE_OK);
    // Discarding a child removes its sub-window; discarding the main panel invalidates the
    // remaining child and resets mainPanel to 0.
    ui::discardPanel(plot1);
    EXPECT_EQ(area->subWindowList().size(), 1);
    ui::discardPanel(main);
    EXPECT_FALSE(ui::isValidPanel(plot2));
    EXPECT_EQ(ui::mainPanel(), 0);
}

TEST(MainWindow, ChildWindowsLoadedWhileTheMainWindowIsHiddenStayHiddenWhenItComesBack) {
    int main = ui::loadPanel(0, kTestUir, TP_CHILD);
    ASSERT_EQ(ui::setMainPanel(main), ui::UIE_OK);
    ui::displayPanel(main);
    const int shown = ui::loadPanel(main, kTestUir, TP_CHILD);
    ui::displayPanel(shown);
    // The shown child was displayed before the main window was hidden; the next one is loaded
    // after and never displayed.
    ui::hidePanel(main);
    // Loaded, never displayed, while the main window is away (as the daemon's jobs load theirs).
    const int unshown = ui::loadPanel(main, kTestUir, TP_CHILD);
    // Showing the main window again shows the child displayed before, not the one never displayed.
    ui::displayPanel(main);
    ui::Value visible = -1;
    ui::getPanelAttr(unshown, ui::Attr::Visible, visible);
    EXPECT_EQ(visible, ui::Value(0));
    ui::getPanelAttr(shown, ui::Attr::Visible, visible);
    EXPECT_EQ(visible, ui::Value(1));
    ui::discardPanel(main);
}

} // namespace

namespace {

TEST(MainWindow, TopLevelPanelsOpenInsideTheMainWindowsClientArea) {
    // As in the program: the options panel is loaded before the main window is set and shown.
    const int options = ui::loadPanel(0, kTestUir, TP_CHILD);
    const int main = ui::loadPanel(0, kTestUir, TP_MAIN); // with a menu bar
    ASSERT_EQ(ui::setMainPanel(main), ui::UIE_OK);
    // The main window at left 150, top 100, so screen and client coordinates differ.
    ui::setPanelAttr(main, ui::Attr::Top, 100);
    ui::setPanelAttr(main, ui::Attr::Left, 150);
    ui::displayPanel(main);
    ui::displayPanel(options);
    auto* mainWindow = qobject_cast<QMainWindow*>(ui::detail::panelWidget(main));
    // The client area's origin in screen coordinates: the central widget's top left.
    const QPoint client = mainWindow->centralWidget()->mapToGlobal(QPoint(0, 0));
    const QWidget* menu = mainWindow->menuWidget();
    ASSERT_NE(menu, nullptr);
    QWidget* window = ui::detail::panelWidget(options);
    // The resource places the panel at 30, 30 from the client origin.
    EXPECT_EQ(window->geometry().topLeft(), client + QPoint(30, 30)) << "where its resource places it";
    // It lies below the main window's menu bar.
    EXPECT_GT(window->geometry().top(), menu->mapToGlobal(QPoint(0, menu->height())).y());
    ui::Value at;
    ui::getPanelAttr(options, ui::Attr::Top, at);
    // Top reads back 30, relative to the client area; setting Left to 10 moves the window to 10
    // from the client origin.
    EXPECT_EQ(at, ui::Value(30));
    ui::setPanelAttr(options, ui::Attr::Left, 10);
    EXPECT_EQ(window->geometry().left(), client.x() + 10);
    ui::getPanelAttr(options, ui::Attr::Left, at);
    EXPECT_EQ(at, ui::Value(10));
    ui::discardPanel(options);
    ui::discardPanel(main);
}

// A shown main window of the given size at the screen's top left, with a plot window in the
// corner of its client area.
struct MainWithPlot {
    int main = 0, plot = 0;
    // The plot's frame in screen coordinates; it is the rectangle other panels must stay clear of.
    QRect plotOnScreen;
};

// Sets up the main window at 0, 0 with the given size, then shows a plot child and moves it to the
// top left of the client area.
MainWithPlot showMainWithPlot(int width, int height) {
    MainWithPlot m;
    m.main = ui::loadPanel(0, kTestUir, TP_MAIN);
    EXPECT_EQ(ui::setMainPanel(m.main), ui::UIE_OK);
    ui::setPanelAttr(m.main, ui::Attr::Top, 0);
    ui::setPanelAttr(m.main, ui::Attr::Left, 0);
    ui::setPanelAttr(m.main, ui::Attr::Width, width);
    ui::setPanelAttr(m.main, ui::Attr::Height, height);
    ui::displayPanel(m.main);
    m.plot = ui::loadPanel(m.main, kTestUir, TP_CHILD);
    ui::displayPanel(m.plot);
    ui::setPanelAttr(m.plot, ui::Attr::Top, 0);
    ui::setPanelAttr(m.plot, ui::Attr::Left, 0);
    // The parent of the plot's panel widget is its frame, read after the move.
    QWidget* plotFrame = ui::detail::panelWidget(m.plot)->parentWidget();
    m.plotOnScreen = QRect(plotFrame->mapToGlobal(QPoint(0, 0)), plotFrame->size());
    return m;
}

// A top-level panel of the given size whose resource places it at (top, left), shown.
int showPanelAt(QSize size, int top, int left) {
    // Size and place are set before display, so the placement at display sees the final rectangle.
    const int p = ui::loadPanel(0, kTestUir, TP_CHILD);
    ui::setPanelAttr(p, ui::Attr::Width, size.width());
    ui::setPanelAttr(p, ui::Attr::Height, size.height());
    ui::setPanelAttr(p, ui::Attr::Top, top);
    ui::setPanelAttr(p, ui::Attr::Left, left);
    ui::displayPanel(p);
    return p;
}

TEST(MainWindow, PanelsOpenBesideThePlotWindowsAndOnTheScreen) {
    const auto [main, plot, plotOnScreen] = showMainWithPlot(500, 400);

    // Its resource places the options panel over the plot window.
    const int options = showPanelAt(QSize(200, 100), 30, 30);
    QWidget* window = ui::detail::panelWidget(options);
    // The resource place 30, 30 would overlap the plot in the client corner; the panel opens clear
    // of it and inside the screen's available area.
    EXPECT_FALSE(window->geometry().intersects(plotOnScreen)) << "opens over the plot";
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->geometry())) << "opens off the screen";

    // Where it covers no plot it opens where its resource places it.
    ui::discardPanel(plot);
    const int other = showPanelAt(QSize(100, 50), 40, 60);
    ui::Value at;
    ui::getPanelAttr(other, ui::Attr::Top, at);
    EXPECT_EQ(at, ui::Value(40));
    ui::discardPanel(other);
    ui::discardPanel(options);
    ui::discardPanel(main);
}

// A panel first shown before any plot, hidden, then shown again once a plot shows where it lies,
// is placed clear of the plot as a panel first shown then is; shown again with nothing in its
// way, it stays where it was.
TEST(MainWindow, APanelPlacedBeforeAnyPlotIsPlacedAgainClearOfAPlotShownSince) {
    const auto [main, plot, plotOnScreen] = showMainWithPlot(500, 400);
    ui::hidePanel(plot);
    const int options = showPanelAt(QSize(200, 100), 30, 30);
    QWidget* window = ui::detail::panelWidget(options);
    // With the plot hidden, the panel takes its resource place, which lies where the plot is.
    ASSERT_TRUE(window->geometry().intersects(plotOnScreen)) << "placed as its resource asks";
    ui::hidePanel(options);

    ui::displayPanel(plot);
    ui::displayPanel(options);
    // Shown again after the plot reappeared, the whole frame, title bar included, lies clear of
    // the plot.
    EXPECT_FALSE(window->frameGeometry().intersects(plotOnScreen)) << "shown again over the plot";
    const QRect clear = window->geometry();
    ui::hidePanel(options);
    ui::displayPanel(options);
    // Redisplayed with nothing new in the way, it keeps its rectangle.
    EXPECT_EQ(window->geometry(), clear);
    ui::discardPanel(options);
    ui::discardPanel(plot);
    ui::discardPanel(main);
}

// Several panels whose resources place them over a plot that fills the main window, opened one
// after another: each takes a free place beside the main window, where the ones already open
// stay in sight, never over the plot, the main window's menu bar or off the screen.
TEST(MainWindow, PanelsOpenedOneAfterAnotherAllStayInSight) {
    const auto [main, plot, plotOnScreen] = showMainWithPlot(450, 400);
    auto* mainWindow = qobject_cast<QMainWindow*>(ui::detail::panelWidget(main));
    const QWidget* menu = mainWindow->menuWidget();
    ASSERT_NE(menu, nullptr);
    // The menu bar's rectangle in screen coordinates.
    const QRect menuOnScreen(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    const QRect desk = mainWindow->screen()->availableGeometry();

    std::vector<int> panels;
    std::vector<QRect> placed;
    // Four panels of different sizes, all asking for the resource place 40, 40.
    for (const QSize size : {QSize(200, 150), QSize(180, 120), QSize(220, 100), QSize(150, 150)}) {
        const int p = showPanelAt(size, 40, 40);
        const QRect at = ui::detail::panelWidget(p)->geometry();
        EXPECT_FALSE(at.intersects(plotOnScreen)) << "panel " << panels.size() << " over the plot";
        EXPECT_FALSE(at.intersects(menuOnScreen)) << "panel " << panels.size() << " over the menu bar";
        EXPECT_TRUE(desk.contains(at)) << "panel " << panels.size() << " off the screen";
        // Each new panel is checked against every panel placed before it.
        for (std::size_t i = 0; i < placed.size(); ++i)
            EXPECT_FALSE(at.intersects(placed[i])) << "panel " << panels.size() << " covers panel " << i;
        panels.push_back(p);
        placed.push_back(at);
    }
    for (int p : panels)
        ui::discardPanel(p);
    ui::discardPanel(plot);

    // Without plots, a panel whose resource place lies over a panel already open (as the form
    // that adds rows to a list opens over that list) takes a free place beside it.
    const int list = showPanelAt(QSize(200, 150), 20, 20);
    // The form's place 44, 44 overlaps the 200 by 150 list at 20, 20.
    const int form = showPanelAt(QSize(200, 150), 44, 44);
    const QRect listAt = ui::detail::panelWidget(list)->geometry();
    const QRect formAt = ui::detail::panelWidget(form)->geometry();
    // The list, opened first, keeps its resource place.
    EXPECT_EQ(listAt.topLeft(), mainWindow->centralWidget()->mapToGlobal(QPoint(20, 20)));
    EXPECT_FALSE(formAt.intersects(listAt)) << "the form covers the list";
    EXPECT_FALSE(formAt.intersects(menuOnScreen)) << "the form is over the menu bar";
    EXPECT_TRUE(desk.contains(formAt)) << "the form is off the screen";
    ui::discardPanel(form);
    ui::discardPanel(list);

    // Once the screen holds no free place, still no panel opens exactly over another.
    std::vector<int> pile;
    std::vector<QPoint> corners;
    // Ten 300 by 250 panels at the same place; once no free place is left they may overlap, but no
    // two top-left corners may match.
    for (int i = 0; i < 10; ++i) {
        pile.push_back(showPanelAt(QSize(300, 250), 20, 20));
        const QPoint corner = ui::detail::panelWidget(pile.back())->geometry().topLeft();
        EXPECT_EQ(std::count(corners.begin(), corners.end(), corner), 0) << "panel " << i;
        corners.push_back(corner);
    }
    for (int p : pile)
        ui::discardPanel(p);
    ui::discardPanel(main);
}

// A panel opened by a command of another panel (a button on it) opens beside that panel, not
// over it, even where every place beside it covers some of the plot: the main window and its
// plot fill the screen's left, the first panel the column beside them.
int g_openedByCommand = 0;
// A panel callback that displays the stored panel, so the display happens while the opener's event
// is being handled.
int openThePanelOfTheCommand(int, int, void*, int, int) {
    ui::displayPanel(g_openedByCommand);
    return 0;
}

TEST(MainWindow, APanelOpenedFromAnotherOpensBesideIt) {
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    const auto [main, plot, cornerPlot] = showMainWithPlot(450, desk.height() - 60);
    // The plot fills the main window's client area.
    ui::setPanelAttr(plot, ui::Attr::Width, 420);
    ui::setPanelAttr(plot, ui::Attr::Height, desk.height() - 160);
    QWidget* plotFrame = ui::detail::panelWidget(plot)->parentWidget();
    const QRect plotOnScreen(plotFrame->mapToGlobal(QPoint(0, 0)), plotFrame->size());
    // The room right of the main window's frame, keeping 24 pixels from the screen's edge.
    const int width = desk.right() - ui::detail::panelWidget(main)->frameGeometry().right() - 24;
    ASSERT_GT(width, 150) << "room beside the main window";
    // The opener fills that column at almost full height, so any place beside it lies over the
    // main window or the plot.
    const int opener = showPanelAt(QSize(width, desk.height() - 120), 40, 40);
    const QRect openerAt = ui::detail::panelWidget(opener)->frameGeometry();
    ASSERT_FALSE(openerAt.intersects(plotOnScreen));

    g_openedByCommand = ui::loadPanel(0, kTestUir, TP_CHILD);
    ui::setPanelAttr(g_openedByCommand, ui::Attr::Width, width - 40);
    ui::setPanelAttr(g_openedByCommand, ui::Attr::Height, 150);
    ui::setPanelAttr(g_openedByCommand, ui::Attr::Top, 40);
    ui::setPanelAttr(g_openedByCommand, ui::Attr::Left, 40);
    // Sets the callback directly in the panel's record and fires a commit from code, so the second
    // panel is displayed inside the opener's command.
    ui::detail::findPanel(opener)->callback = openThePanelOfTheCommand;
    ui::detail::firePanel(opener, ui::EVENT_COMMIT, 0, 0, ui::detail::Origin::Code);
    const QRect openedAt = ui::detail::panelWidget(g_openedByCommand)->frameGeometry();
    // It must not cover the opener, though it may cover the plot.
    EXPECT_FALSE(openedAt.intersects(openerAt)) << "opens over the panel it came from";
    EXPECT_TRUE(desk.contains(openedAt)) << "off the screen";
    ui::discardPanel(g_openedByCommand);
    ui::discardPanel(opener);
    ui::discardPanel(plot);
    ui::discardPanel(main);
}

std::vector<int> g_panelEvents;
// Records events in order; for a file drop it also records d2, which this test expects to be 2 for
// two files.
int recordPanelEvents(int, int event, void*, int, int d2) {
    g_panelEvents.push_back(event);
    if (event == ui::EVENT_FILESDROPPED)
        g_panelEvents.push_back(d2);
    return 0;
}

TEST(PanelEvents, UserResizeAndDroppedFilesReachThePanel) {
    int panel = ui::loadPanel(0, kTestUir, TP_CHILD);
    ui::installPanelCallback(panel, recordPanelEvents, nullptr);
    ui::displayPanel(panel);
    g_panelEvents.clear();
    // A size set by attribute raises no size event; resizing the widget, as a person would, raises
    // exactly one.
    ui::setPanelAttr(panel, ui::Attr::Width, 333);
    EXPECT_EQ(std::count(g_panelEvents.begin(), g_panelEvents.end(), ui::EVENT_PANEL_SIZE), 0)
        << "a size set by code raises no event";
    ui::detail::panelWidget(panel)->resize(350, 260);
    EXPECT_EQ(std::count(g_panelEvents.begin(), g_panelEvents.end(), ui::EVENT_PANEL_SIZE), 1);

    // Drops reach the panel only after AcceptDrops is set.
    ui::setPanelAttr(panel, ui::Attr::AcceptDrops, 1);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/data/run1.dat"), QUrl::fromLocalFile("/data/run2.dat")});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    g_panelEvents.clear();
    // As a real drag does: the window accepts the entering drag, then receives the drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so acceptance can be checked before the drop is sent.
    QCoreApplication::sendEvent(ui::detail::panelWidget(panel), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QCoreApplication::sendEvent(ui::detail::panelWidget(panel), &drop);
    EXPECT_EQ(g_panelEvents, (std::vector<int>{ui::EVENT_FILESDROPPED, 2}));
    // droppedFiles returns the local paths in the order they were dropped.
    EXPECT_EQ(ui::droppedFiles(panel), (std::vector<std::string>{"/data/run1.dat", "/data/run2.dat"}));
    ui::discardPanel(panel);
}

// A child window shown while another is maximised is maximised as it shows; its panel hears of
// that size, once the code that showed it is done.
TEST(PanelEvents, ChildWindowMaximisedAsItShowsReachesThePanel) {
    const int main = ui::loadPanel(0, kTestUir, TP_MAIN);
    ASSERT_EQ(ui::setMainPanel(main), ui::UIE_OK);
    ui::displayPanel(main);
    // Enlarged so a maximised child differs in size from a loaded one.
    ui::detail::panelWidget(main)->resize(900, 700);
    const int first = ui::loadPanel(main, kTestUir, TP_CHILD);
    ui::displayPanel(first);
    // The first child is maximised through its QMdiSubWindow frame.
    qobject_cast<QMdiSubWindow*>(ui::detail::panelWidget(first)->parentWidget())->showMaximized();
    const int second = ui::loadPanel(main, kTestUir, TP_CHILD);
    ui::installPanelCallback(second, recordPanelEvents, nullptr);
    // The size before display, compared once events are processed.
    const QSize loaded = ui::detail::panelWidget(second)->size();
    g_panelEvents.clear();
    ui::displayPanel(second);
    // The size event waits for the event loop, so it comes only after processEvents.
    EXPECT_EQ(std::count(g_panelEvents.begin(), g_panelEvents.end(), ui::EVENT_PANEL_SIZE), 0)
        << "not while the code that shows it runs";
    QCoreApplication::processEvents();
    ASSERT_NE(ui::detail::panelWidget(second)->size(), loaded);
    // Exactly one size event once the child is maximised.
    EXPECT_EQ(std::count(g_panelEvents.begin(), g_panelEvents.end(), ui::EVENT_PANEL_SIZE), 1);
    ui::discardPanel(main);
}

// A panel prepared ahead shows as an unprepared one does, and being prepared raises no event
// and shows nothing.
TEST(PanelEvents, PreparedPanelShowsAsAnUnpreparedOneSilently) {
    // An unprepared panel to compare the prepared one with.
    const int plain = ui::loadPanel(0, kTestUir, TP_CHILD);
    const int prepared = ui::loadPanel(0, kTestUir, TP_CHILD);
    ui::installPanelCallback(prepared, recordPanelEvents, nullptr);
    g_panelEvents.clear();
    // Preparing raises no event and leaves the widget hidden.
    EXPECT_EQ(ui::preparePanel(prepared), ui::UIE_OK);
    EXPECT_TRUE(g_panelEvents.empty());
    EXPECT_FALSE(ui::detail::panelWidget(prepared)->isVisible());
    ui::displayPanel(plain);
    ui::displayPanel(prepared);
    EXPECT_TRUE(ui::detail::panelWidget(prepared)->isVisible());
    // Once shown, it has the same size as the unprepared panel and raised no size event.
    EXPECT_EQ(ui::detail::panelWidget(prepared)->size(), ui::detail::panelWidget(plain)->size());
    EXPECT_EQ(std::count(g_panelEvents.begin(), g_panelEvents.end(), ui::EVENT_PANEL_SIZE), 0);
    // A negative handle is rejected as an invalid panel.
    EXPECT_EQ(ui::preparePanel(-5), ui::UIE_INVALID_PANEL);
    ui::discardPanel(plain);
    ui::discardPanel(prepared);
}

} // namespace
