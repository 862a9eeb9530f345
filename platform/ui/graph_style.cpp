// Colours, pens and point markers of the graph's plots: conversions between the control's
// colour and style codes and QCustomPlot's pens, brushes and scatter styles.
#include "platform/ui/graph_widget_private.h"

#include <algorithm>

namespace ui {

namespace graph_detail {

// Accepts 24-bit RGB from 0x000000 to 0xFFFFFF, or the transparent code.
bool validColor(int c) {
    return (c >= 0 && c <= 0xFFFFFF) || c == kColorTransparent;
}

QColor toQColor(int c) {
    if (c == kColorTransparent)
        return QColor(Qt::transparent);
    // 0xRRGGBB: for example, 0x3366CC gives red 0x33, green 0x66 and blue 0xCC.
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// The inverse of toQColor. Any colour of zero alpha becomes the transparent code, and any other
// alpha is dropped.
int fromQColor(const QColor& c) {
    if (c.alpha() == 0)
        return kColorTransparent;
    return (c.red() << 16) | (c.green() << 8) | c.blue();
}

// Transparent means no brush at all rather than a transparent fill.
QBrush toBrush(int c) {
    return c == kColorTransparent ? QBrush(Qt::NoBrush) : QBrush(toQColor(c));
}

// Checks every code against its range, a thickness of 1 to 100, a point frequency of at least 1,
// and the colour.
bool validOptions(const PlotOptions& o) {
    return o.plotStyle >= PLOT_THIN_LINE && o.plotStyle <= PLOT_FAT_STEP && o.pointStyle >= POINT_NONE &&
           o.pointStyle <= POINT_DOT && o.lineStyle >= LINE_SOLID && o.lineStyle <= LINE_DASH_DOT_DOT &&
           o.pointFrequency >= 1 && o.thickness >= 1 && o.thickness <= 100 && validColor(o.color);
}

} // namespace graph_detail

using namespace graph_detail;

namespace {

// Unknown codes draw a solid line.
Qt::PenStyle penStyle(int lineStyle) {
    switch (lineStyle) {
    case LINE_DASH:
        return Qt::DashLine;
    case LINE_DOT:
        return Qt::DotLine;
    case LINE_DASH_DOT:
        return Qt::DashDotLine;
    case LINE_DASH_DOT_DOT:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Markers are 6 pixels. Only the solid square needs an explicit brush, since the disc shape is
// already filled. POINT_NONE and unknown codes map to no marker.
QCPScatterStyle scatterStyle(int pointStyle, const QColor& color) {
    QCPScatterStyle::ScatterShape shape = QCPScatterStyle::ssNone;
    bool filled = false;
    switch (pointStyle) {
    case POINT_EMPTY_SQUARE:
        shape = QCPScatterStyle::ssSquare;
        break;
    case POINT_SOLID_SQUARE:
        shape = QCPScatterStyle::ssSquare, filled = true;
        break;
    case POINT_EMPTY_CIRCLE:
        shape = QCPScatterStyle::ssCircle;
        break;
    case POINT_SOLID_CIRCLE:
        shape = QCPScatterStyle::ssDisc;
        break;
    case POINT_CROSS:
        shape = QCPScatterStyle::ssCross;
        break;
    case POINT_PLUS:
        shape = QCPScatterStyle::ssPlus;
        break;
    case POINT_EMPTY_DIAMOND:
        shape = QCPScatterStyle::ssDiamond;
        break;
    case POINT_EMPTY_TRIANGLE:
        shape = QCPScatterStyle::ssTriangle;
        break;
    case POINT_DOT:
        shape = QCPScatterStyle::ssDot;
        break;
    default:
        break;
    }
    QCPScatterStyle style(shape, 6);
    style.setPen(QPen(color));
    style.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
    return style;
}

} // namespace

// Fat styles triple the pen width: thickness 2 gives 6. A transparent colour removes both the pen
// and the markers.
void GraphWidget::Impl::applyTraceStyle(Plot& p) {
    const PlotOptions& o = p.options;
    QColor color = toQColor(o.color);
    bool fat = o.plotStyle == PLOT_FAT_LINE || o.plotStyle == PLOT_FAT_STEP;
    QPen pen(color, fat ? 3 * o.thickness : o.thickness, penStyle(o.lineStyle));
    if (o.color == kColorTransparent)
        pen = QPen(Qt::NoPen);
    p.graph->setPen(pen);
    QCPGraph::LineStyle line = QCPGraph::lsLine;
    if (o.plotStyle == PLOT_SCATTER)
        line = QCPGraph::lsNone;
    else if (o.plotStyle == PLOT_VERTICAL_BAR)
        line = QCPGraph::lsImpulse;
    else if (o.plotStyle == PLOT_THIN_STEP || o.plotStyle == PLOT_FAT_STEP)
        line = QCPGraph::lsStepLeft;
    if (p.kind == PlotKind::Point)
        line = QCPGraph::lsNone;
    p.graph->setLineStyle(line);
    int point = o.pointStyle;
    bool needsMarker =
        o.plotStyle == PLOT_SCATTER || o.plotStyle == PLOT_CONNECTED_POINTS || p.kind == PlotKind::Point;
    // Scatter, connected-point and point plots always show markers: POINT_NONE becomes a dot for
    // points and a solid circle otherwise. The stored option keeps POINT_NONE, so getPlotAttr
    // still reports it.
    if (point == POINT_NONE && needsMarker)
        point = p.kind == PlotKind::Point ? POINT_DOT : POINT_SOLID_CIRCLE;
    p.graph->setScatterStyle(o.color == kColorTransparent ? QCPScatterStyle() : scatterStyle(point, color));
    // A point frequency of 3 skips 2, so every third point gets a marker.
    p.graph->setScatterSkip(o.pointFrequency - 1);
}

// Colours text items and gives line items a pen of the options' colour, style and thickness (at
// least 1). A text item's background is left as it was.
void GraphWidget::Impl::applyItemColor(Plot& p) {
    QColor color = toQColor(p.options.color);
    for (QCPAbstractItem* item : p.items) {
        if (auto* t = qobject_cast<QCPItemText*>(item))
            t->setColor(color);
        else if (auto* l = qobject_cast<QCPItemLine*>(item))
            l->setPen(QPen(color, std::max(1, p.options.thickness), penStyle(p.options.lineStyle)));
    }
}

} // namespace ui
