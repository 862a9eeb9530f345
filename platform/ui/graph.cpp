// The panel-addressed graph functions: each finds the graph widget of (panel, control)
// through the run time, binds the widget to that address so its events reach the control's
// callback, and forwards the call.
#include "platform/ui/graph.h"

#include "platform/ui/control_access.h"
#include "platform/ui/graph_widget.h"
#include "platform/ui/panel_window.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

namespace {

// The widget whose coordinates are panel coordinates: the panel's content area below its
// menu bar, as for the events of every other control.
QWidget* panelArea(int panel) {
    // A panel shown in a `PanelWindow` has a menu bar above its controls, so coordinates are taken
    // relative to its content widget. Any other panel widget is used as it is.
    QWidget* w = detail::panelWidget(panel);
    if (auto* window = dynamic_cast<detail::PanelWindow*>(w))
        return window->content();
    return w;
}

} // namespace

namespace detail {

QWidget* createGraphWidget(QWidget* parent, const ControlDef& def) {
    return new GraphWidget(parent, &def); // owned by its parent, the panel
}

void attachGraphWidget(QWidget* graph, int panel, int control) {
    auto* w = qobject_cast<GraphWidget*>(graph);
    // When the widget is already bound to this address, the call returns at once. This keeps
    // `resolve`, which runs on every graph call, from reinstalling the sink each time.
    if (!w || (w->boundPanel() == panel && w->boundControl() == control))
        return;
    w->setBinding(panel, control);
    // The sink checks the guard before mapping a position, so it does not map through a graph
    // widget that has been destroyed.
    QPointer<GraphWidget> guard(w);
    w->setEventSink([panel, control, guard](int event, QPoint position) {
        // Events carry panel coordinates when the graph sits on its panel.
        QWidget* panelWidget = panelArea(panel);
        if (guard && panelWidget && panelWidget->isAncestorOf(guard))
            position = guard->mapTo(panelWidget, position);
        // The callback gets y before x, matching eventData1 = y and eventData2 = x. Its return
        // value goes back to the widget, where a non-zero result swallows a click.
        return callCtrlCallback(panel, control, event, position.y(), position.x());
    });
}

} // namespace detail

namespace {

// The graph widget of a control, or the status that says why there is none.
int resolve(int panel, int control, GraphWidget*& graph) {
    // The output is cleared first, so a caller never sees a widget left over from an earlier call
    // when an error status is returned.
    graph = nullptr;
    if (!isValidPanel(panel))
        return UIE_INVALID_PANEL;
    QWidget* w = detail::controlWidget(panel, control);
    if (!w)
        return UIE_INVALID_CONTROL;
    graph = qobject_cast<GraphWidget*>(w);
    // The control's widget may wrap the graph rather than be it, so the first `GraphWidget` among
    // its descendants is used instead.
    if (!graph)
        graph = w->findChild<GraphWidget*>();
    if (!graph)
        return UIE_TYPE_MISMATCH;
    // The binding is made here, on whichever function first reaches the widget, so mouse events
    // flow without a separate attach step.
    detail::attachGraphWidget(graph, panel, control);
    return UIE_OK;
}

// A negative status from `resolve` is returned unchanged, without calling `f`. Otherwise the
// result of `f` (a status, handle or count) becomes the function's result.
template <class F> int withGraph(int panel, int control, F&& f) {
    GraphWidget* graph = nullptr;
    if (int status = resolve(panel, control, graph); status < 0)
        return status;
    return f(*graph);
}

} // namespace

int plotY(int panel, int control, const float* y, int n, const PlotOptions& options) {
    // An empty x argument makes the widget plot y against the point index 0..n-1.
    return withGraph(panel, control, [&](GraphWidget& g) { return g.plot({}, y, n, options); });
}
int plotY(int panel, int control, const double* y, int n, const PlotOptions& options) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.plot({}, y, n, options); });
}
int plotXY(int panel, int control, const double* x, const double* y, int n, const PlotOptions& options) {
    // Null x is rejected before the panel and control are resolved, so it reports
    // `UIE_INVALID_ARGUMENT` even when the handles are also stale. A null y is left to the widget.
    if (!x)
        return UIE_INVALID_ARGUMENT;
    return withGraph(panel, control, [&](GraphWidget& g) { return g.plot(x, y, n, options); });
}
int plotXY(int panel, int control, const double* x, const float* y, int n, const PlotOptions& options) {
    if (!x)
        return UIE_INVALID_ARGUMENT;
    return withGraph(panel, control, [&](GraphWidget& g) { return g.plot(x, y, n, options); });
}
int plotXY(int panel, int control, const float* x, const float* y, int n, const PlotOptions& options) {
    if (!x)
        return UIE_INVALID_ARGUMENT;
    return withGraph(panel, control, [&](GraphWidget& g) { return g.plot(x, y, n, options); });
}
int plotXY(int panel, int control, const float* x, const double* y, int n, const PlotOptions& options) {
    if (!x)
        return UIE_INVALID_ARGUMENT;
    return withGraph(panel, control, [&](GraphWidget& g) { return g.plot(x, y, n, options); });
}

int plotText(int panel, int control, double x, double y, const std::string& text,
             const TextOptions& options) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.plotText(x, y, text, options); });
}

int plotLine(int panel, int control, double x1, double y1, double x2, double y2, int color, int lineStyle) {
    return withGraph(panel, control,
                     [&](GraphWidget& g) { return g.plotLine(x1, y1, x2, y2, color, lineStyle); });
}

int plotIntensity(int panel, int control, const double* z, int xPoints, int yPoints,
                  const std::vector<ColorMapEntry>& colors, int aboveColor, bool interpolateColors) {
    return withGraph(panel, control, [&](GraphWidget& g) {
        return g.plotIntensity(z, xPoints, yPoints, colors, aboveColor, interpolateColors);
    });
}

int plotPoint(int panel, int control, double x, double y, int pointStyle, int color) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.plotPoint(x, y, pointStyle, color); });
}

int addGraphAnnotation(int panel, int control, double x, double y, const std::string& text,
                       const TextOptions& options, int offsetX, int offsetY) {
    return withGraph(panel, control,
                     [&](GraphWidget& g) { return g.addAnnotation(x, y, text, options, offsetX, offsetY); });
}

int deleteGraphPlot(int panel, int control, int plot, bool immediateRedraw) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.deletePlot(plot, immediateRedraw); });
}

int paintGraphNow(int panel, int control) {
    return withGraph(panel, control, [](GraphWidget& g) {
        // A hidden graph is not painted but still returns `UIE_OK`. `repaint` paints synchronously
        // instead of queuing an update.
        if (g.isVisible())
            g.repaint();
        return UIE_OK;
    });
}

int refreshGraph(int panel, int control) {
    return withGraph(panel, control, [](GraphWidget& g) {
        g.refresh();
        return UIE_OK;
    });
}

std::vector<PlotInfo> graphPlots(int panel, int control) {
    std::vector<PlotInfo> out;
    // The status of `withGraph` is discarded, so a stale handle or a control that is no graph also
    // yields an empty list, indistinguishable from a graph without plots.
    withGraph(panel, control, [&](GraphWidget& g) {
        out = g.plots();
        return UIE_OK;
    });
    return out;
}

int getPlotData(int panel, int control, int plot, std::vector<double>& x, std::vector<double>& y) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.plotData(plot, x, y); });
}

int setPlotAttr(int panel, int control, int plot, PlotAttr attr, int value) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.setPlotAttr(plot, attr, value); });
}
int getPlotAttr(int panel, int control, int plot, PlotAttr attr, int& value) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.getPlotAttr(plot, attr, value); });
}

int setAxisRange(int panel, int control, Axis axis, AxisScaling scaling, double min, double max) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.setAxisRange(axis, scaling, min, max); });
}
int getAxisRange(int panel, int control, Axis axis, AxisScaling& scaling, double& min, double& max) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.getAxisRange(axis, scaling, min, max); });
}

int setGraphAttr(int panel, int control, GraphAttr attr, const Value& value) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.setAttr(attr, value); });
}
int getGraphAttr(int panel, int control, GraphAttr attr, Value& value) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.getAttr(attr, value); });
}

int getGraphMousePosition(int panel, int control, double& x, double& y) {
    return withGraph(panel, control, [&](GraphWidget& g) {
        g.mousePosition(x, y);
        return UIE_OK;
    });
}

int getGraphMouseModifiers(int panel, int control, int& modifiers) {
    return withGraph(panel, control, [&](GraphWidget& g) {
        modifiers = g.mouseModifiers();
        return UIE_OK;
    });
}

int getPlotArea(int panel, int control, int& left, int& top, int& width, int& height) {
    return withGraph(panel, control, [&](GraphWidget& g) {
        QRect area = g.plotArea();
        QWidget* panelWidget = panelArea(panel);
        if (panelWidget && panelWidget->isAncestorOf(&g))
            area.moveTopLeft(g.mapTo(panelWidget, area.topLeft()));
        left = area.left();
        top = area.top();
        width = area.width();
        height = area.height();
        return UIE_OK;
    });
}

int setCursorAttr(int panel, int control, int cursor, CursorAttr attr, int value) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.setCursorAttr(cursor, attr, value); });
}
int getCursorAttr(int panel, int control, int cursor, CursorAttr attr, int& value) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.getCursorAttr(cursor, attr, value); });
}
int setGraphCursor(int panel, int control, int cursor, double x, double y) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.setCursorPosition(cursor, x, y); });
}
int getGraphCursor(int panel, int control, int cursor, double& x, double& y) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.cursorPosition(cursor, x, y); });
}
int getGraphCursorIndex(int panel, int control, int cursor, int& plot, int& index) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.cursorIndex(cursor, plot, index); });
}

int saveGraphPicture(int panel, int control, const std::string& path, const std::string& format) {
    return withGraph(panel, control, [&](GraphWidget& g) { return g.savePicture(path, format); });
}

int printGraph(int panel, int control, bool showDialog) {
    return withGraph(panel, control, [&](GraphWidget& g) {
        QPrinter printer(QPrinter::HighResolution);
        // `exec` runs a nested event loop in which the panel, and with it `g`, can be destroyed.
        // The guard detects this before `g` is used again.
        QPointer<GraphWidget> guard(&g);
        if (showDialog) {
            QPrintDialog dialog(&printer, &g);
            if (dialog.exec() != QDialog::Accepted)
                return int(UIE_CANCELLED);
            if (!guard) // the panel went away while the dialog was open
                return int(UIE_INVALID_PANEL);
        }
        // Success returns 1 rather than `UIE_OK`.
        return g.print(printer) ? 1 : int(UIE_FILE_ERROR);
    });
}

} // namespace ui
