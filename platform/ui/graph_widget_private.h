// The private side of the graph widget: the plotting surface over QCustomPlot, the plots and
// cursors it holds, and the widget's implementation. Included only by the graph widget's own
// sources, so QCustomPlot stays out of the public headers.
#pragma once

#include "platform/ui/graph_widget.h"

#include <qcustomplot.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace ui {

namespace graph_detail {

constexpr int kMaxCursors = 4;

bool validColor(int c);
QColor toQColor(int c);
int fromQColor(const QColor& c);
QBrush toBrush(int c);
bool validOptions(const PlotOptions& o);

// The mouse handlers of the plotting surface, implemented by the widget.
class MouseHooks {
public:
    virtual ~MouseHooks() = default;
    // Returns false when the widget was destroyed by a callback.
    virtual bool pressed(QMouseEvent* e) = 0;
    virtual bool moved(QMouseEvent* e) = 0;
    virtual void released(QMouseEvent* e) = 0;
    virtual void doubleClicked(QMouseEvent* e) = 0;
    virtual void wheeled(QWheelEvent* e) = 0;
};

class PlotSurface : public QCustomPlot {
public:
    explicit PlotSurface(QWidget* parent) : QCustomPlot(parent) {}
    MouseHooks* hooks = nullptr;
    // Lays the axes and everything placed by pixel out now, as a redraw does before drawing.
    void layoutNow() { updateLayout(); }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

struct Plot {
    PlotKind kind = PlotKind::Trace;
    QCPGraph* graph = nullptr;           // traces and points
    QCPColorMap* colorMap = nullptr;     // intensity plots
    std::vector<QCPAbstractItem*> items; // texts, lines, annotations
    std::vector<int> order;              // sorted position -> plotting index; empty: identity
    PlotOptions options;
    std::string text;
    double x = 0, y = 0;
    bool keepInPlotArea = false; // texts: TextOptions::keepInPlotArea
    // Extent of the data, found once when it is plotted (the data never changes).
    bool hasKeys = false, hasValues = false;
    QCPRange keys, values;
};

struct Cursor {
    QCPItemStraightLine* vertical = nullptr;
    QCPItemStraightLine* horizontal = nullptr;
    double x = 0, y = 0;
    int color = 0x000000;
    bool enabled = true;
    int mode = CURSOR_FREE;
    int snapPlot = 0;
    int style = CURSOR_CROSSHAIR;
};

struct AxisState {
    AxisScaling scaling = AXIS_AUTOSCALE;
    int format = AXIS_FORMAT_AUTO;
    int precision = -1; // -1: the format's own default
};

} // namespace graph_detail

struct GraphWidget::Impl : graph_detail::MouseHooks {
    using Plot = graph_detail::Plot;
    using Cursor = graph_detail::Cursor;

    GraphWidget* q = nullptr;
    graph_detail::PlotSurface* plot = nullptr;
    QCPLayer* cursorLayer = nullptr;
    QCPLayer* itemLayer = nullptr; // texts, lines and annotations, above the traces
    std::map<int, Plot> plots;
    int nextHandle = 1;
    std::array<Cursor, graph_detail::kMaxCursors> cursors;
    int numCursors = 0;
    int activeCursor = 1;
    int dragging = 0; // cursor being dragged by the user, 0 none
    std::array<graph_detail::AxisState, 2> axes;
    int plotAreaColor = 0xFFFFFF;
    int frameColor = 0xFFFFFF;
    bool zoomPan = false;
    bool extendedMouse = false;
    bool indicator = false;
    bool pending = false;
    bool heldRedraw = false; // a redraw asked for while redraws are held
    double mouseX = 0, mouseY = 0;
    int modifiers = 0;
    EventSink sink;
    int panel = 0, control = 0;

    QCPAxis* axis(Axis a) const { return a == X_AXIS ? plot->xAxis : plot->yAxis; }

    Plot* find(int handle) {
        auto it = plots.find(handle);
        return it == plots.end() ? nullptr : &it->second;
    }
    const Plot* find(int handle) const {
        auto it = plots.find(handle);
        return it == plots.end() ? nullptr : &it->second;
    }

    // --- plots (graph_widget.cpp) --------------------------------------------------------
    int add(Plot p);
    static void findExtent(Plot& p);
    void autoscale();
    void redraw();
    // Whether redraws are held (GraphRedrawHold); when they are, the graph is noted for one
    // redraw at the end of the hold and true is returned.
    bool holdRedraw();
    void removePlot(Plot& p);

    // --- styles (graph_style.cpp) --------------------------------------------------------
    void applyTraceStyle(Plot& p);
    void applyItemColor(Plot& p);

    // --- items (graph_items.cpp) ---------------------------------------------------------
    QCPItemText* makeText(const std::string& text, const TextOptions& o);
    // Places the texts kept in the plot area for the current axes (after each layout).
    void placeLabels();

    // --- axes (graph_axes.cpp) -----------------------------------------------------------
    void applyFormat(Axis a);

    // --- cursors (graph_cursors.cpp) -----------------------------------------------------
    const Plot* snapTarget(const Cursor& c) const;
    int handleOf(const Plot* p) const;
    static bool nearest(const Plot& p, double x, double y, int& position);
    void placeCursor(int k, double x, double y);
    void updateCursorItems(int k);
    void redrawCursors();
    int pickCursor(QPointF pos) const;
    void moveCursorToPixel(int k, QPointF pos);

    // --- mouse (graph_mouse.cpp) ---------------------------------------------------------
    void noteMouse(QPointF pos, Qt::KeyboardModifiers keys);
    int deliver(int event, QPointF pos, bool& alive);
    bool pressed(QMouseEvent* e) override;
    bool moved(QMouseEvent* e) override;
    void released(QMouseEvent* e) override;
    void doubleClicked(QMouseEvent* e) override;
    void wheeled(QWheelEvent* e) override;
};

} // namespace ui
