// The graph widget, headless: traces, cursors, delayed deletion, pictures, printing, text
// and annotation plots, and the mouse and cursor events it hands to its control.
#include "platform/ui/graph_widget.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using ui::GraphWidget;

// Scans every pixel for a strong red with little green and blue, the colour squares() draws in,
// and stops at the first match.
bool hasReddish(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    return false;
}

// Samples every other pixel in each direction and counts distinct values, enough to tell a drawn
// picture from one of a single colour.
int colourCount(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

class GraphWidgetTest : public ::testing::Test {
protected:
    // The widget under test is a member, so each test gets a fresh one, sized and shown in SetUp.
    GraphWidget graph;
    // Every event the widget hands to its sink, with the position it gave, in arrival order.
    std::vector<std::pair<int, QPoint>> events;
    // The event code the sink answers with 1 instead of 0; it is 0 unless a test sets it, so
    // nothing is swallowed by default.
    int swallowEvent = 0;

    void SetUp() override {
        // Showing the widget and running events gives the plot surface a real size, which pixelOf
        // and grab depend on.
        graph.resize(640, 480);
        graph.show();
        QCoreApplication::processEvents();
        // The sink's return value is how a test swallows an event: 1 for swallowEvent, 0 for every
        // other code.
        graph.setEventSink([this](int event, QPoint position) {
            events.emplace_back(event, position);
            return event == swallowEvent ? 1 : 0;
        });
    }

    // A trace of n points: y = x^2 over x = 0..n-1, or descending x when asked.
    int squares(int n, bool descending = false) {
        // With descending set and n = 4, x runs 3, 2, 1, 0 and y runs 9, 4, 1, 0.
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = descending ? n - 1 - i : i;
            y[i] = x[i] * x[i];
        }
        // Red at thickness 3 is wide enough for hasReddish to find the trace on screen.
        return graph.plot(x.data(), y.data(), n, {.color = 0xFF0000, .thickness = 3});
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* surface = graph.plotSurface();
        // surface->pos() is relative to the surface's parent, so subtracting it gives surface
        // coordinates when that parent is the graph widget.
        QPointF local = at - QPointF(surface->pos());
        // A release reports the button that changed but no buttons still held; a press or move
        // reports the button as held.
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, local, surface->mapToGlobal(local), button, held, modifiers);
        QCoreApplication::sendEvent(surface, &e);
    }

    std::vector<int> eventCodes() const {
        std::vector<int> codes;
        for (const auto& e : events)
            codes.push_back(e.first);
        return codes;
    }
};

TEST_F(GraphWidgetTest, PlotsAMillionPointsAndGivesThemBackInPlottingOrder) {
    const int n = 1'000'000;
    std::vector<float> y(n);
    for (int i = 0; i < n; ++i)
        y[i] = float(std::sin(i * 0.001) * 1000.0);
    // With no x array, y is plotted against its index, so the autoscaled x range runs from 0 to n
    // - 1 = 999999.
    int handle = graph.plot({}, y.data(), n, {});
    ASSERT_GT(handle, 0);
    auto plots = graph.plots();
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].pointCount, n);
    EXPECT_EQ(plots[0].kind, ui::PlotKind::Trace);

    ui::AxisScaling scaling;
    double lo, hi;
    graph.getAxisRange(ui::X_AXIS, scaling, lo, hi);
    EXPECT_EQ(scaling, ui::AXIS_AUTOSCALE);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, n - 1.0);

    // Descending and unordered x come back in the order they were given.
    std::vector<double> xs = {5, 4, 3, 2, 1}, ys = {50, 40, 30, 20, 10};
    // Unordered x with a repeat at 1; both arrays must come back unchanged, the repeat included.
    std::vector<double> xu = {3, 1, 2, 1}, yu = {30, 10, 20, 11};
    for (auto* in : {&xs, &xu}) {
        auto* yin = in == &xs ? &ys : &yu;
        int h = graph.plot(in->data(), yin->data(), int(in->size()), {});
        std::vector<double> xo, yo;
        ASSERT_EQ(graph.plotData(h, xo, yo), ui::UIE_OK);
        EXPECT_EQ(xo, *in);
        EXPECT_EQ(yo, *yin);
    }
    // A null y array, zero points and an unknown plot style are each refused.
    EXPECT_EQ(graph.plot({}, static_cast<const float*>(nullptr), 3, {}), ui::UIE_INVALID_ARGUMENT);
    EXPECT_EQ(graph.plot({}, y.data(), 0, {}), ui::UIE_INVALID_ARGUMENT);
    EXPECT_EQ(graph.plot({}, y.data(), 3, {.plotStyle = 99}), ui::UIE_INVALID_ARGUMENT);
}

TEST_F(GraphWidgetTest, FreeAndSnappedCursors) {
    // Cursors are numbered from 1, so with 4 of them both 0 and 5 are out of range.
    ASSERT_EQ(graph.setAttr(ui::GraphAttr::NumCursors, 4), ui::UIE_OK);
    double x, y;
    ASSERT_EQ(graph.setCursorPosition(3, 12.25, -4.5), ui::UIE_OK);
    graph.cursorPosition(3, x, y);
    EXPECT_EQ(x, 12.25);
    EXPECT_EQ(y, -4.5);
    int plot = 0, index = 0;
    // A free cursor keeps any position it is given and belongs to no plot, so it has no point
    // index.
    EXPECT_EQ(graph.cursorIndex(3, plot, index), ui::UIE_INVALID_PLOT); // free cursor
    EXPECT_EQ(graph.setCursorPosition(5, 0, 0), ui::UIE_INVALID_CURSOR);
    EXPECT_EQ(graph.setCursorPosition(0, 0, 0), ui::UIE_INVALID_CURSOR);

    struct Case {
        bool descending;
        double x, y;
        double expectX;
        int expectIndex;
    };
    // Snapping on y = x squared: 10.4 goes to the nearer x of 10 and 10.6 to 11; in the descending
    // trace x = 10 sits at index 99 - 10 = 89; 500 lies past the end and takes the last point, x
    // 99.
    for (const Case& c : {Case{false, 10.4, 0, 10, 10}, Case{false, 10.6, 0, 11, 11},
                          Case{true, 10.4, 0, 10, 89}, Case{false, 500, 0, 99, 99}}) {
        // Clearing every plot first leaves each case a single trace for cursor 1 to snap to.
        graph.deletePlot(-1, true);
        int handle = squares(100, c.descending);
        graph.setCursorAttr(1, ui::CursorAttr::Mode, ui::CURSOR_SNAP);
        ASSERT_EQ(graph.setCursorPosition(1, c.x, c.y), ui::UIE_OK);
        graph.cursorPosition(1, x, y);
        EXPECT_EQ(x, c.expectX);
        EXPECT_EQ(y, c.expectX * c.expectX);
        ASSERT_EQ(graph.cursorIndex(1, plot, index), ui::UIE_OK);
        EXPECT_EQ(plot, handle);
        EXPECT_EQ(index, c.expectIndex);
    }

    // Two points at one x (a min/max pair): the one nearer in y is chosen.
    graph.deletePlot(-1, true);
    std::vector<double> px = {1, 2, 2, 3}, py = {0, -5, 7, 0};
    graph.plot(px.data(), py.data(), 4, {});
    // The nearest x to 2.1 is 2, held by two points; y 6 is nearer 7 than -5, so the point at
    // index 2 is chosen.
    graph.setCursorPosition(1, 2.1, 6);
    graph.cursorPosition(1, x, y);
    EXPECT_EQ(y, 7);
    graph.cursorIndex(1, plot, index);
    EXPECT_EQ(index, 2);
}

TEST_F(GraphWidgetTest, DelayedDeletionKeepsTheTraceOnScreenUntilTheNextRedraw) {
    int handle = squares(200);
    // The trace must be painted before it is deleted for the later grabs to show a difference.
    QCoreApplication::processEvents();
    EXPECT_TRUE(hasReddish(graph.grab().toImage()));

    // Deleting with false drops the plot from the list but leaves its pixels until refresh redraws
    // the widget.
    ASSERT_EQ(graph.deletePlot(handle, false), ui::UIE_OK);
    EXPECT_TRUE(graph.plots().empty());
    EXPECT_TRUE(graph.redrawPending());
    EXPECT_TRUE(hasReddish(graph.grab().toImage()));

    graph.refresh();
    EXPECT_FALSE(graph.redrawPending());
    EXPECT_FALSE(hasReddish(graph.grab().toImage()));

    // The handle is already gone, so deleting it again is an error, while -1 deletes every
    // remaining plot and succeeds.
    EXPECT_EQ(graph.deletePlot(handle, true), ui::UIE_INVALID_PLOT);
    squares(10);
    squares(20);
    EXPECT_EQ(graph.deletePlot(-1, true), ui::UIE_OK);
    EXPECT_TRUE(graph.plots().empty());
    EXPECT_FALSE(hasReddish(graph.grab().toImage()));
}

TEST_F(GraphWidgetTest, SavesPicturesByExtensionAndPrints) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    squares(1000);
    // The format follows the extension in either case, as the upper-case JPG shows; each picture
    // has the plot surface's size and shows the red trace.
    for (const char* name : {"graph.png", "graph.bmp", "graph.JPG"}) {
        std::string path = dir.filePath(name).toStdString();
        ASSERT_EQ(graph.savePicture(path, ""), ui::UIE_OK) << name;
        QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), graph.plotSurface()->size()) << name;
        EXPECT_GT(colourCount(image), 1) << name;
        EXPECT_TRUE(hasReddish(image)) << name;
    }
    std::string forced = dir.filePath("graph.dat").toStdString();
    // An extension that names no picture format is refused unless a format is passed, which then
    // decides the file's format.
    EXPECT_EQ(graph.savePicture(forced, ""), ui::UIE_INVALID_ARGUMENT);
    EXPECT_EQ(graph.savePicture(forced, "BMP"), ui::UIE_OK);
    EXPECT_FALSE(QImage(QString::fromStdString(forced), "BMP").isNull());
    // A directory that does not exist fails with a file error rather than an argument error.
    EXPECT_EQ(graph.savePicture(dir.filePath("missing/graph.png").toStdString(), ""), ui::UIE_FILE_ERROR);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QString pdf = dir.filePath("graph.pdf");
    printer.setOutputFileName(pdf);
    // Printing goes to a PDF file; a size above 1000 bytes is taken as the sign that the graph was
    // drawn into it.
    ASSERT_TRUE(graph.print(printer));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(GraphWidgetTest, TextLinePointAndAnnotationPlotsAreListed) {
    int trace = squares(10);
    int text = graph.plotText(2, 4, "centroid", {.font = "Sans", .pointSize = 12, .bold = true});
    int line = graph.plotLine(0, 1, 9, 1, 0x0000FF, ui::LINE_DASH);
    int point = graph.plotPoint(3, 9, ui::POINT_EMPTY_SQUARE, 0x00FF00);
    int note = graph.addAnnotation(5, 25, "peak", {.color = 0x0000FF});
    // Handles rise in creation order, and plots() lists them in that order, which the index checks
    // below rely on.
    for (int h : {text, line, point, note})
        EXPECT_GT(h, trace);
    auto plots = graph.plots();
    ASSERT_EQ(plots.size(), 5u);
    EXPECT_EQ(plots[1].kind, ui::PlotKind::Text);
    EXPECT_EQ(plots[1].text, "centroid");
    EXPECT_EQ(plots[1].x, 2);
    EXPECT_EQ(plots[2].kind, ui::PlotKind::Line);
    EXPECT_EQ(plots[3].kind, ui::PlotKind::Point);
    EXPECT_EQ(plots[4].kind, ui::PlotKind::Annotation);
    EXPECT_EQ(plots[4].text, "peak");
    EXPECT_EQ(plots[4].color, 0x0000FF);

    // Attributes: a trace takes every one, a text only its colour.
    int v = 0;
    // kColorTransparent is accepted as a colour, while 0x2000000 is refused as out of range.
    EXPECT_EQ(graph.setPlotAttr(trace, ui::PlotAttr::Color, ui::kColorTransparent), ui::UIE_OK);
    graph.getPlotAttr(trace, ui::PlotAttr::Color, v);
    EXPECT_EQ(v, ui::kColorTransparent);
    EXPECT_EQ(graph.setPlotAttr(trace, ui::PlotAttr::PlotStyle, ui::PLOT_FAT_LINE), ui::UIE_OK);
    EXPECT_EQ(graph.setPlotAttr(text, ui::PlotAttr::Color, 0x123456), ui::UIE_OK);
    // Thickness applies to traces only, so a text plot refuses it.
    EXPECT_EQ(graph.setPlotAttr(text, ui::PlotAttr::Thickness, 3), ui::UIE_INVALID_ARGUMENT);
    EXPECT_EQ(graph.setPlotAttr(trace, ui::PlotAttr::Color, 0x2000000), ui::UIE_INVALID_ARGUMENT);
    // 99 is no plot's handle here.
    EXPECT_EQ(graph.setPlotAttr(99, ui::PlotAttr::Color, 0), ui::UIE_INVALID_PLOT);

    ASSERT_EQ(graph.deletePlot(text, true), ui::UIE_OK);
    EXPECT_EQ(graph.plots().size(), 4u);
}

// Labels of the data crowded into a few pixels of a wide axis (the peaks of a whole spectrum):
// the ones that find room stand inside the plot area and clear of each other, the first drawn
// first; the others are hidden until a zoom spreads their anchors out.
TEST_F(GraphWidgetTest, CrowdedLabelsFindRoomOrAreHidden) {
    // At 100000 units across a 640-pixel widget, the anchors from x 500 to 1090 fall within a few
    // pixels of each other.
    graph.setAxisRange(ui::X_AXIS, ui::AXIS_MANUAL, 0, 100000);
    graph.setAxisRange(ui::Y_AXIS, ui::AXIS_MANUAL, 0, 100);
    std::vector<int> labels;
    for (int k = 0; k < 60; ++k)
        labels.push_back(graph.plotText(500 + 10 * k, 90 - k % 7, "label " + std::to_string(k),
                                        {.color = 0x0000FF, .keepInPlotArea = true}));
    // Returns the shown labels in plots() order after checking that each box lies inside the
    // view's x range and the y range 0 to 100, and overlaps no box before it on both axes at once.
    const auto check = [&](const char* view, double x0, double x1) {
        std::vector<ui::PlotInfo> shown;
        for (const ui::PlotInfo& t : graph.plots()) {
            if (!t.shown)
                continue;
            EXPECT_GE(t.boxLeft, x0) << view << ": " << t.text;
            EXPECT_LE(t.boxRight, x1) << view << ": " << t.text;
            EXPECT_GE(t.boxBottom, 0) << view << ": " << t.text;
            EXPECT_LE(t.boxTop, 100) << view << ": " << t.text;
            for (const ui::PlotInfo& o : shown)
                EXPECT_FALSE(t.boxLeft < o.boxRight && o.boxLeft < t.boxRight && t.boxBottom < o.boxTop &&
                             o.boxBottom < t.boxTop)
                    << view << ": " << t.text << " over " << o.text;
            shown.push_back(t);
        }
        return shown;
    };
    const auto crowded = check("whole axis", 0, 100000);
    ASSERT_FALSE(crowded.empty());
    EXPECT_LT(crowded.size(), labels.size()) << "a 480-pixel column cannot hold 60 labels";
    EXPECT_EQ(crowded.front().text, "label 0") << "the first drawn keeps its place";

    // Narrowing the x axis to 490..1100 spreads the anchors across the width, so more labels find
    // room.
    graph.setAxisRange(ui::X_AXIS, ui::AXIS_MANUAL, 490, 1100);
    EXPECT_GT(check("zoomed", 490, 1100).size(), crowded.size());
}

TEST_F(GraphWidgetTest, AxesAndGraphAttributes) {
    squares(11);
    ui::AxisScaling scaling;
    double lo, hi;
    ASSERT_EQ(graph.setAxisRange(ui::Y_AXIS, ui::AXIS_MANUAL, -1, 1), ui::UIE_OK);
    // A manual range set before a new plot survives it, while x stays autoscaled to 0..10 from the
    // first 11-point trace.
    squares(5); // a later plot leaves a manual axis alone
    graph.getAxisRange(ui::Y_AXIS, scaling, lo, hi);
    EXPECT_EQ(scaling, ui::AXIS_MANUAL);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 1);
    // A range whose ends are equal is refused and leaves the earlier autoscaled x range in place.
    EXPECT_EQ(graph.setAxisRange(ui::X_AXIS, ui::AXIS_MANUAL, 2, 2), ui::UIE_INVALID_ARGUMENT);
    graph.getAxisRange(ui::X_AXIS, scaling, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);

    ui::Value v;
    EXPECT_EQ(graph.setAttr(ui::GraphAttr::XName, std::string("m/z")), ui::UIE_OK);
    graph.getAttr(ui::GraphAttr::XName, v);
    EXPECT_EQ(std::get<std::string>(v), "m/z");
    // XName holds a string, so an int is a type mismatch.
    EXPECT_EQ(graph.setAttr(ui::GraphAttr::XName, 3), ui::UIE_TYPE_MISMATCH);

    // Gaps and infinities in the data leave autoscaling to the finite points.
    graph.deletePlot(-1, true);
    // Y goes back to autoscale so the data below decides its range.
    graph.setAxisRange(ui::Y_AXIS, ui::AXIS_AUTOSCALE, 0, 0);
    // Each axis scales to the finite values of its own array, even where the other coordinate is
    // NaN or infinite: x 1, 2, 4 give 1..4, and y 1, -3, 5, 2 give -3..5.
    std::vector<double> gx = {NAN, 1, 2, INFINITY, 4}, gy = {1, NAN, -3, 5, 2};
    ASSERT_GT(graph.plot(gx.data(), gy.data(), 5, {}), 0);
    graph.getAxisRange(ui::X_AXIS, scaling, lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 4);
    graph.getAxisRange(ui::Y_AXIS, scaling, lo, hi);
    EXPECT_EQ(lo, -3);
    EXPECT_EQ(hi, 5);
    EXPECT_EQ(graph.setAttr(ui::GraphAttr::PlotAreaColor, 0x000080), ui::UIE_OK);
    graph.getAttr(ui::GraphAttr::PlotAreaColor, v);
    EXPECT_EQ(std::get<int>(v), 0x000080);
    EXPECT_EQ(graph.setAttr(ui::GraphAttr::YLabelFormat, ui::AXIS_FORMAT_SCIENTIFIC), ui::UIE_OK);
    // Four cursors were accepted earlier; five are refused.
    EXPECT_EQ(graph.setAttr(ui::GraphAttr::NumCursors, 5), ui::UIE_INVALID_ARGUMENT);
}

TEST_F(GraphWidgetTest, DraggingACursorAndExtendedMouseEvents) {
    // 101 points, x from 0 to 100 and y = x squared.
    squares(101);
    graph.setAttr(ui::GraphAttr::NumCursors, 2);
    graph.setCursorPosition(1, 10, 100);
    graph.setCursorPosition(2, 90, 8100);
    QCoreApplication::processEvents();

    // Without extended events: the click, the cursor moving, its commit; no move or release.
    QPointF near2 = graph.pixelOf(89.5, 5000);
    QPointF to = graph.pixelOf(70, 5000);
    mouse(QEvent::MouseButtonPress, near2, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
    // The exact sequence is pinned, two value changes included, so any change in how many the drag
    // reports fails here.
    EXPECT_EQ(eventCodes(), (std::vector<int>{ui::EVENT_LEFT_CLICK, ui::EVENT_VAL_CHANGED,
                                              ui::EVENT_VAL_CHANGED, ui::EVENT_COMMIT}));
    // The event carries the widget pixel of the press, rounded by toPoint.
    EXPECT_EQ(events[0].second, near2.toPoint());
    double x, y;
    graph.cursorPosition(2, x, y); // the nearer cursor was grabbed and followed the mouse
    EXPECT_NEAR(x, 70, 1.0);
    graph.cursorPosition(1, x, y);
    EXPECT_EQ(x, 10);
    double mx, my;
    graph.mousePosition(mx, my);
    EXPECT_NEAR(mx, 70, 1.0);
    EXPECT_NEAR(my, 5000, 100);

    // Extended events: pointer moves and both button releases, right click included.
    events.clear();
    // Extended events add pointer moves and button-up events to what the sink hears.
    graph.setAttr(ui::GraphAttr::ExtendedMouseEvents, 1);
    QPointF p = graph.pixelOf(50, 2000);
    mouse(QEvent::MouseMove, p, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, p, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, p, Qt::RightButton);
    EXPECT_EQ(eventCodes(), (std::vector<int>{ui::EVENT_MOUSE_POINTER_MOVE, ui::EVENT_RIGHT_CLICK,
                                              ui::EVENT_RIGHT_CLICK_UP}));

    // A callback that swallows the click keeps the cursors where they are.
    events.clear();
    // The sink now answers the left click with 1; the click and its release are still reported,
    // but no cursor is grabbed or moved.
    swallowEvent = ui::EVENT_LEFT_CLICK;
    // Saves cursor 2's x for comparison after the swallowed click.
    graph.cursorPosition(2, x, y);
    mouse(QEvent::MouseButtonPress, graph.pixelOf(30, 900), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, graph.pixelOf(30, 900), Qt::LeftButton);
    EXPECT_EQ(eventCodes(), (std::vector<int>{ui::EVENT_LEFT_CLICK, ui::EVENT_LEFT_CLICK_UP}));
    double after;
    graph.cursorPosition(2, after, y);
    EXPECT_EQ(after, x);
}

TEST_F(GraphWidgetTest, CtrlDragZoomsBeforeTheReleaseReachesTheCallback) {
    squares(101);
    // With ZoomPan set, a left drag while Control is held draws a zoom box from a to b.
    graph.setAttr(ui::GraphAttr::ZoomPan, 1);
    graph.setAttr(ui::GraphAttr::ExtendedMouseEvents, 1);
    QCoreApplication::processEvents();
    double xAtRelease = -1;
    int modifiersAtClick = 0;
    // The sink reads the modifiers during the click and the x range during the release, showing
    // what the callback sees at each moment.
    graph.setEventSink([&](int event, QPoint) {
        if (event == ui::EVENT_LEFT_CLICK)
            modifiersAtClick = graph.mouseModifiers();
        if (event == ui::EVENT_LEFT_CLICK_UP) {
            ui::AxisScaling s;
            double lo, hi;
            graph.getAxisRange(ui::X_AXIS, s, lo, hi);
            xAtRelease = hi;
        }
        return 0;
    });
    QPointF a = graph.pixelOf(20, 1000), b = graph.pixelOf(40, 500);
    mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::ControlModifier);
    mouse(QEvent::MouseMove, b, Qt::LeftButton, Qt::ControlModifier);
    mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(modifiersAtClick, ui::MOUSE_CTRL);
    // The upper x bound already equals the drag end at 40 when the release reaches the callback,
    // and the lower bound becomes the drag start at 20.
    EXPECT_NEAR(xAtRelease, 40, 1.0);
    ui::AxisScaling s;
    double lo, hi;
    graph.getAxisRange(ui::X_AXIS, s, lo, hi);
    EXPECT_NEAR(lo, 20, 1.0);
}

} // namespace
