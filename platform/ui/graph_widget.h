// The widget behind a graph control: a plotting surface with plots addressed by int handles,
// four cursors, axes, colours, built-in zoom and pan, mouse events, printing and pictures.
// The panel-addressed functions of graph.h forward to it.
#pragma once

#include "platform/ui/graph.h"
#include "platform/ui/resources.h"

#include <QWidget>

#include <functional>
#include <memory>

class QPrinter;

namespace ui {

class GraphWidget : public QWidget {
    Q_OBJECT
public:
    // `def` (optional) gives the axis titles, the number of cursors and indicator mode.
    explicit GraphWidget(QWidget* parent = nullptr, const ControlDef* def = nullptr);
    ~GraphWidget() override;
    QSize sizeHint() const override;

    // One array of samples, float or double; both null: the point index.
    struct Samples {
        const float* f = nullptr;
        const double* d = nullptr;
        Samples() = default;
        Samples(const float* p) : f(p) {}
        Samples(const double* p) : d(p) {}
    };

    int plot(Samples x, Samples y, int n, const PlotOptions& options);
    int plotText(double x, double y, const std::string& text, const TextOptions& options);
    int plotLine(double x1, double y1, double x2, double y2, int color, int lineStyle);
    int plotPoint(double x, double y, int pointStyle, int color);
    int plotIntensity(const double* z, int xPoints, int yPoints, const std::vector<ColorMapEntry>& colors,
                      int aboveColor, bool interpolateColors);
    int addAnnotation(double x, double y, const std::string& text, const TextOptions& options,
                      int offsetX = 30, int offsetY = -30);
    int deletePlot(int plot, bool immediateRedraw); // -1: every plot
    void refresh();
    // True while a delayed deletion has not been redrawn yet.
    bool redrawPending() const;
    // Redraws now if a redraw was asked for while redraws were held.
    void releaseHeldRedraw();
    std::vector<PlotInfo> plots() const;
    int plotData(int plot, std::vector<double>& x, std::vector<double>& y) const;
    int setPlotAttr(int plot, PlotAttr attr, int value);
    int getPlotAttr(int plot, PlotAttr attr, int& value) const;

    int setAxisRange(Axis axis, AxisScaling scaling, double min, double max);
    int getAxisRange(Axis axis, AxisScaling& scaling, double& min, double& max) const;
    int setAttr(GraphAttr attr, const Value& value);
    int getAttr(GraphAttr attr, Value& value) const;

    int setCursorAttr(int cursor, CursorAttr attr, int value);
    int getCursorAttr(int cursor, CursorAttr attr, int& value) const;
    int setCursorPosition(int cursor, double x, double y);
    int cursorPosition(int cursor, double& x, double& y) const;
    int cursorIndex(int cursor, int& plot, int& index) const;

    // Last mouse position over the plot, in axis values.
    void mousePosition(double& x, double& y) const;
    // MouseModifier bits held at the last mouse event.
    int mouseModifiers() const;
    // The plot area in this widget's coordinates.
    QRect plotArea() const;
    // Pixel position (this widget's coordinates) of an axis point, and back.
    QPointF pixelOf(double x, double y) const;
    QPointF axisValueOf(QPointF pixel) const;
    // The child that receives the mouse (for synthetic events in tests).
    QWidget* plotSurface() const;

    // format: "BMP", "JPG"/"JPEG", "PNG"; empty: from the file's extension.
    int savePicture(const std::string& path, const std::string& format);
    // Draws the graph scaled to the printer's page with the plot's own painter.
    bool print(QPrinter& printer);

    // Receives the mouse and cursor events: event code and position in this widget's
    // coordinates; a non-zero result swallows a click.
    using EventSink = std::function<int(int event, QPoint position)>;
    void setEventSink(EventSink sink);

    // Panel and control handles this widget was bound to (0 until bound).
    int boundPanel() const;
    int boundControl() const;
    void setBinding(int panel, int control);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ui
