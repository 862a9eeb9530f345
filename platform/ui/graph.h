// The graph control of the panel run time: plots with int handles (> 0), text, line, point
// and arrow-annotation plots, four cursors (free or snapped to a plot), axes, colours,
// built-in zoom and pan, extended mouse events, printing and saving a picture. Every
// function addresses the graph by panel and control handle and returns an int status:
// 0 or a handle on success, negative on error (a stale panel or control handle gives
// UIE_INVALID_PANEL or UIE_INVALID_CONTROL, a control that is no graph UIE_TYPE_MISMATCH).
//
// Mouse events reach the control's callback: EVENT_LEFT_CLICK, EVENT_RIGHT_CLICK and
// EVENT_LEFT_DOUBLE_CLICK always; EVENT_MOUSE_POINTER_MOVE, EVENT_LEFT_CLICK_UP and
// EVENT_RIGHT_CLICK_UP while extended mouse events are enabled. eventData1/eventData2 are the
// mouse y/x in panel pixels; getGraphMousePosition gives the position in axis values. A
// cursor dragged by the user sends EVENT_VAL_CHANGED while it moves and EVENT_COMMIT when it
// is released. A callback that returns non-zero for a click swallows it (no cursor move).
#pragma once

#include "platform/ui/panels.h"

#include <string>
#include <vector>

namespace ui {

// Statuses of the graph functions beyond those of panels.h.
enum GraphStatus {
    UIE_INVALID_PLOT = -30,     // no plot with that handle on this graph
    UIE_INVALID_CURSOR = -31,   // cursor number outside 1..number of cursors
    UIE_INVALID_ARGUMENT = -32, // null data, a count below 1, an unknown style or axis
    UIE_CANCELLED = -33,        // the print dialog was cancelled
};

// Colours are 0xRRGGBB; this value draws nothing.
constexpr int kColorTransparent = 0x1000000;

enum PlotStyle {
    PLOT_THIN_LINE = 0,
    PLOT_CONNECTED_POINTS = 1, // line with a marker at every point
    PLOT_SCATTER = 2,          // markers only
    PLOT_VERTICAL_BAR = 3,     // a bar from zero to each point
    PLOT_THIN_STEP = 4,
    PLOT_FAT_LINE = 5,
    PLOT_FAT_STEP = 6,
};

enum PointStyle {
    POINT_NONE = 0,
    POINT_EMPTY_SQUARE = 1,
    POINT_SOLID_SQUARE = 2,
    POINT_EMPTY_CIRCLE = 3,
    POINT_SOLID_CIRCLE = 4,
    POINT_CROSS = 5,
    POINT_PLUS = 6,
    POINT_EMPTY_DIAMOND = 7,
    POINT_EMPTY_TRIANGLE = 8,
    POINT_DOT = 9,
};

enum LineStyle { LINE_SOLID = 0, LINE_DASH = 1, LINE_DOT = 2, LINE_DASH_DOT = 3, LINE_DASH_DOT_DOT = 4 };

struct PlotOptions {
    int plotStyle = PLOT_THIN_LINE;
    int pointStyle = POINT_NONE;
    int lineStyle = LINE_SOLID;
    int pointFrequency = 1; // a marker on every n-th point
    int color = 0xFF0000;
    int thickness = 1; // pixels of a thin line; fat styles draw thicker
};

struct TextOptions {
    std::string font{}; // typeface; empty: the application's font
    int pointSize = 0;  // 0: the application's size
    bool bold = false, italic = false, underline = false, strikeout = false;
    int color = 0x000000;
    int backColor = kColorTransparent;
    // A label of the data: the text stays readable wherever the axes are moved. At every
    // redraw it is placed inside the plot area (moved down from the top edge, left from the
    // right edge, up from the bottom edge) and clear of the other such labels (moved the least
    // distance up or down); it is hidden while its anchor's x lies outside the shown x range,
    // and while the labels drawn before it leave it no room in its column.
    bool keepInPlotArea = false;
};

enum class PlotKind { Trace, Text, Line, Point, Annotation, Intensity };

// What a graph holds, for lists and tests.
struct PlotInfo {
    int handle = 0;
    PlotKind kind = PlotKind::Trace;
    std::string text;    // text and annotation plots
    double x = 0, y = 0; // where a text, point or annotation sits; a line's start
    int pointCount = 0;  // traces
    int color = 0;
    // Text plots: whether the text is drawn, and the box it is drawn in, in axis values.
    bool shown = true;
    double boxLeft = 0, boxRight = 0, boxBottom = 0, boxTop = 0;
};

// --- plots -----------------------------------------------------------------------------
// y against the point index 0..n-1, or against x. Return the new plot's handle (> 0).
int plotY(int panel, int control, const float* y, int n, const PlotOptions& options = {});
int plotY(int panel, int control, const double* y, int n, const PlotOptions& options = {});
int plotXY(int panel, int control, const double* x, const double* y, int n, const PlotOptions& options = {});
int plotXY(int panel, int control, const double* x, const float* y, int n, const PlotOptions& options = {});
int plotXY(int panel, int control, const float* x, const float* y, int n, const PlotOptions& options = {});
int plotXY(int panel, int control, const float* x, const double* y, int n, const PlotOptions& options = {});
// One entry of an intensity plot's colour map: cells of `value` are drawn in `color`.
struct ColorMapEntry {
    double value = 0;
    int color = 0;
};
// An intensity map of `xPoints` columns by `yPoints` rows, cell (c, r) = z[r * xPoints + c]
// centred on (c, r). Colours come from `colors` (ascending values), blended between entries
// when `interpolateColors`; cells above the last entry are drawn in `aboveColor`, cells below
// the first in the first entry's colour. Cells are drawn as blocks, never smoothed.
int plotIntensity(int panel, int control, const double* z, int xPoints, int yPoints,
                  const std::vector<ColorMapEntry>& colors, int aboveColor, bool interpolateColors);
// Text with its bottom-left corner at (x, y).
int plotText(int panel, int control, double x, double y, const std::string& text,
             const TextOptions& options = {});
int plotLine(int panel, int control, double x1, double y1, double x2, double y2, int color,
             int lineStyle = LINE_SOLID);
int plotPoint(int panel, int control, double x, double y, int pointStyle, int color);
// Text placed `offsetX`/`offsetY` pixels from (x, y) with an arrow pointing at (x, y).
int addGraphAnnotation(int panel, int control, double x, double y, const std::string& text,
                       const TextOptions& options = {}, int offsetX = 30, int offsetY = -30);
// plot -1 deletes every plot. With immediateRedraw false the graph keeps showing what it
// showed until the next redraw (refreshGraph, or any later plot).
int deleteGraphPlot(int panel, int control, int plot, bool immediateRedraw);
int refreshGraph(int panel, int control);

// Paints the graph on the screen now, without waiting for the event loop (a graph just drawn
// shows before the work that follows it in the same command).
int paintGraphNow(int panel, int control);

// While one lives, the graphs' renderings wait: every graph changed meanwhile is rendered once
// when the last hold ends (its axes, plots and cursors change at once as without the hold). A
// command that builds and styles a plot window in many steps renders it once, not per step.
class GraphRedrawHold {
public:
    GraphRedrawHold();
    ~GraphRedrawHold();
    GraphRedrawHold(const GraphRedrawHold&) = delete;
    GraphRedrawHold& operator=(const GraphRedrawHold&) = delete;
};
std::vector<PlotInfo> graphPlots(int panel, int control);
// A trace's points in the order they were plotted.
int getPlotData(int panel, int control, int plot, std::vector<double>& x, std::vector<double>& y);

enum class PlotAttr {
    Color,          // int 0xRRGGBB or kColorTransparent
    PlotStyle,      // PlotStyle
    PointStyle,     // PointStyle
    LineStyle,      // LineStyle
    Thickness,      // int pixels
    PointFrequency, // int
};
int setPlotAttr(int panel, int control, int plot, PlotAttr attr, int value);
int getPlotAttr(int panel, int control, int plot, PlotAttr attr, int& value);

// --- axes and the graph ------------------------------------------------------------------
enum Axis { X_AXIS = 0, Y_AXIS = 1 };
enum AxisScaling { AXIS_MANUAL = 0, AXIS_AUTOSCALE = 1 };
enum AxisFormat { AXIS_FORMAT_AUTO = 0, AXIS_FORMAT_FLOAT = 1, AXIS_FORMAT_SCIENTIFIC = 2 };

// Manual scaling shows [min, max]; autoscaling fits every trace at each change of the plots.
int setAxisRange(int panel, int control, Axis axis, AxisScaling scaling, double min, double max);
// The range shown now (also under autoscaling, and after the user zoomed or panned).
int getAxisRange(int panel, int control, Axis axis, AxisScaling& scaling, double& min, double& max);

enum class GraphAttr {
    XName,
    YName, // string axis titles
    XGrid,
    YGrid, // int 0/1 grid lines
    XLabelFormat,
    YLabelFormat, // AxisFormat
    XPrecision,
    YPrecision,          // int digits of the axis labels
    PlotAreaColor,       // int colour inside the axes
    FrameColor,          // int colour around them
    ZoomPan,             // int 0/1: Ctrl+drag zooms a rectangle, Shift+drag pans, the wheel zooms
    ExtendedMouseEvents, // int 0/1: pointer moves and button releases reach the callback
    NumCursors,          // int 0..4
    ActiveCursor,        // int: the cursor a click in the plot area moves when none is near
};
int setGraphAttr(int panel, int control, GraphAttr attr, const Value& value);
int getGraphAttr(int panel, int control, GraphAttr attr, Value& value);

// The last mouse position over the graph, in axis values.
int getGraphMousePosition(int panel, int control, double& x, double& y);
// The modifier keys held at the last mouse event over the graph (MOUSE_SHIFT | MOUSE_CTRL).
enum MouseModifier { MOUSE_SHIFT = 1, MOUSE_CTRL = 2 };
int getGraphMouseModifiers(int panel, int control, int& modifiers);
// The plot area (inside the axes) in panel pixels.
int getPlotArea(int panel, int control, int& left, int& top, int& width, int& height);

// --- cursors (numbered from 1) -----------------------------------------------------------
enum CursorMode { CURSOR_FREE = 0, CURSOR_SNAP = 1 };
enum CursorStyle { CURSOR_CROSSHAIR = 0, CURSOR_VERTICAL_LINE = 1, CURSOR_HORIZONTAL_LINE = 2 };
enum class CursorAttr {
    Color,    // int colour; kColorTransparent hides the cursor
    Enabled,  // int 0/1: the user can move it
    Mode,     // CursorMode
    SnapPlot, // int plot handle a snapped cursor follows; 0: the newest trace
    Style,    // CursorStyle
};
int setCursorAttr(int panel, int control, int cursor, CursorAttr attr, int value);
int getCursorAttr(int panel, int control, int cursor, CursorAttr attr, int& value);
// A snapped cursor moves to the point of its trace nearest to x (then nearest to y).
int setGraphCursor(int panel, int control, int cursor, double x, double y);
int getGraphCursor(int panel, int control, int cursor, double& x, double& y);
// The trace and point index (in plotting order) under a snapped cursor; UIE_INVALID_PLOT
// for a free cursor or when there is no trace.
int getGraphCursorIndex(int panel, int control, int cursor, int& plot, int& index);

// --- output ------------------------------------------------------------------------------
// BMP, JPEG or PNG chosen by the file's extension (or by `format`: "BMP", "JPG", "PNG"),
// at screen resolution.
int saveGraphPicture(int panel, int control, const std::string& path, const std::string& format = {});
// Prints on the default printer, or after the print dialog when showDialog (1 printed,
// UIE_CANCELLED when the dialog is cancelled).
int printGraph(int panel, int control, bool showDialog);

} // namespace ui
