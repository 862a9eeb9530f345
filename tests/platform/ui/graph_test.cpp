// The graph functions addressed by panel and control: handle checks, plotting through the
// panel run time, and mouse events reaching the control's callback in panel coordinates.
#include "platform/ui/control_access.h"
#include "platform/ui/graph.h"
#include "platform/ui/graph_widget.h"
#include "support/gui/ui_test_resource.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Holds one callback call; the field order matches the push in graphCallback, so d1 lands in y and
// d2 in x.
struct Heard {
    int panel = 0, control = 0, event = 0, y = 0, x = 0;
};
// Shared with graphCallback, which gets no user data here; SetUp clears both so each test starts
// with nothing heard.
std::vector<Heard> g_heard;
bool g_discardOnClick = false;

// Logs every event and, when g_discardOnClick is set, discards the panel from inside its own
// left-click callback; it always returns 0.
int graphCallback(int panel, int control, int event, void*, int d1, int d2) {
    g_heard.push_back({panel, control, event, d1, d2});
    if (g_discardOnClick && event == ui::EVENT_LEFT_CLICK)
        ui::discardPanel(panel);
    return 0;
}

class GraphControlTest : public ::testing::Test {
protected:
    int panel = 0;

    // Loads and shows the main panel, then runs pending events so the graph has its layout before
    // any pixel position is computed.
    void SetUp() override {
        g_heard.clear();
        g_discardOnClick = false;
        panel = ui::loadPanel(0, kTestUir, TP_MAIN);
        ASSERT_GT(panel, 0);
        ui::displayPanel(panel);
        QCoreApplication::processEvents();
    }
    // A test may already have discarded the panel, so only a handle that is still valid is
    // discarded here.
    void TearDown() override {
        if (ui::isValidPanel(panel))
            ui::discardPanel(panel);
    }

    ui::GraphWidget* widget() const {
        return qobject_cast<ui::GraphWidget*>(ui::detail::controlWidget(panel, TP_GRAPH));
    }

    // Takes a point in graph-widget coordinates, maps it into the plot surface and sends the press
    // straight to the surface, so the graph's mouse handling runs without a real pointer.
    void press(QPointF at, Qt::MouseButton button) {
        QWidget* surface = widget()->plotSurface();
        QPointF local = surface->mapFrom(widget(), at.toPoint());
        QMouseEvent e(QEvent::MouseButtonPress, local, surface->mapToGlobal(local), button, button,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &e);
    }
};

TEST_F(GraphControlTest, StaleAndWrongHandlesAreRefused) {
    const float y[3] = {1, 2, 3};
    // Each wrong part of the address gets its own error: a panel handle no panel owns, a control
    // id not on the panel, and a control of another type.
    EXPECT_EQ(ui::plotY(panel + 1000, TP_GRAPH, y, 3), ui::UIE_INVALID_PANEL);
    EXPECT_EQ(ui::plotY(panel, 999, y, 3), ui::UIE_INVALID_CONTROL);
    EXPECT_EQ(ui::plotY(panel, TP_NUMERIC_INT, y, 3), ui::UIE_TYPE_MISMATCH);
    double x0, y0;
    EXPECT_EQ(ui::getGraphCursor(panel, TP_GRAPH, 1, x0, y0), ui::UIE_INVALID_CURSOR); // no cursors here
    // Once discarded, the old handle is refused by every call, and graphPlots answers with an
    // empty list rather than an error.
    ui::discardPanel(panel);
    EXPECT_EQ(ui::plotY(panel, TP_GRAPH, y, 3), ui::UIE_INVALID_PANEL);
    EXPECT_EQ(ui::deleteGraphPlot(panel, TP_GRAPH, -1, true), ui::UIE_INVALID_PANEL);
    EXPECT_TRUE(ui::graphPlots(panel, TP_GRAPH).empty());
}

TEST_F(GraphControlTest, PlotsReadBackAndDelayedDeletion) {
    const double x[4] = {4, 3, 2, 1};
    const float y[4] = {10, 20, 30, 40};
    // The x values descend; getPlotData must hand them back in the order given, not sorted.
    int trace = ui::plotXY(panel, TP_GRAPH, x, y, 4, {.color = 0x00FF00});
    ASSERT_GT(trace, 0);
    int label = ui::plotText(panel, TP_GRAPH, 2, 30, "label");
    // Handles rise with each new plot, so the text plot's handle is above the trace's.
    ASSERT_GT(label, trace);
    std::vector<double> xo, yo;
    ASSERT_EQ(ui::getPlotData(panel, TP_GRAPH, trace, xo, yo), ui::UIE_OK);
    EXPECT_EQ(xo, (std::vector<double>{4, 3, 2, 1}));
    EXPECT_EQ(yo, (std::vector<double>{10, 20, 30, 40}));

    // With false the trace leaves the plot list at once but stays on screen until a redraw, which
    // refreshGraph performs; deleting it again then finds no such plot.
    ASSERT_EQ(ui::deleteGraphPlot(panel, TP_GRAPH, trace, false), ui::UIE_OK);
    EXPECT_TRUE(widget()->redrawPending());
    ASSERT_EQ(ui::graphPlots(panel, TP_GRAPH).size(), 1u);
    EXPECT_EQ(ui::graphPlots(panel, TP_GRAPH)[0].text, "label");
    ASSERT_EQ(ui::refreshGraph(panel, TP_GRAPH), ui::UIE_OK);
    EXPECT_FALSE(widget()->redrawPending());
    EXPECT_EQ(ui::deleteGraphPlot(panel, TP_GRAPH, trace, true), ui::UIE_INVALID_PLOT);
}

TEST_F(GraphControlTest, MouseEventsReachTheCallbackInPanelCoordinates) {
    ASSERT_EQ(ui::installCtrlCallback(panel, TP_GRAPH, graphCallback, nullptr), ui::UIE_OK);
    const double y[3] = {0, 10, 20};
    ui::plotY(panel, TP_GRAPH, y, 3);
    ui::setGraphAttr(panel, TP_GRAPH, ui::GraphAttr::ExtendedMouseEvents, 1);
    QCoreApplication::processEvents();

    int left, top, width, height;
    ASSERT_EQ(ui::getPlotArea(panel, TP_GRAPH, left, top, width, height), ui::UIE_OK);
    EXPECT_GT(width, 0);
    // pixelOf gives the widget pixel of data point (1, 10), the middle sample of the plotY trace.
    QPointF at = widget()->pixelOf(1, 10);
    press(at, Qt::RightButton);
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].panel, panel);
    EXPECT_EQ(g_heard[0].control, TP_GRAPH);
    EXPECT_EQ(g_heard[0].event, ui::EVENT_RIGHT_CLICK);
    // The plot area's panel position and the click's agree on where the click was.
    QPoint inArea = at.toPoint() - widget()->plotArea().topLeft();
    // The callback's coordinates are relative to the panel; taking away getPlotArea's left and top
    // must give the click's offset from the widget's plot area.
    EXPECT_EQ(g_heard[0].x - left, inArea.x());
    EXPECT_EQ(g_heard[0].y - top, inArea.y());
    double mx, my;
    // Read back in data units; the tolerances allow for the press landing on a whole pixel.
    ui::getGraphMousePosition(panel, TP_GRAPH, mx, my);
    EXPECT_NEAR(mx, 1, 0.05);
    EXPECT_NEAR(my, 10, 0.5);

    // A callback that discards the panel on a click ends the event quietly.
    g_discardOnClick = true;
    // The callback discards the panel while the press is still being handled; the test checks the
    // panel is gone afterwards and the click was recorded.
    press(at, Qt::LeftButton);
    EXPECT_FALSE(ui::isValidPanel(panel));
    EXPECT_EQ(g_heard.back().event, ui::EVENT_LEFT_CLICK);
}

} // namespace
