// Text, line, point and annotation plots of the graph widget.
#include "platform/ui/graph_widget.h"
#include "platform/ui/graph_widget_private.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace ui {

using namespace graph_detail;

namespace {

// Starts from the application font. An empty family or a non-positive size keeps the
// application's, while the four style flags are always applied.
QFont makeFont(const TextOptions& o) {
    QFont font = QApplication::font();
    if (!o.font.empty())
        font.setFamily(QString::fromStdString(o.font));
    if (o.pointSize > 0)
        font.setPointSize(o.pointSize);
    font.setBold(o.bold);
    font.setItalic(o.italic);
    font.setUnderline(o.underline);
    font.setStrikeOut(o.strikeout);
    return font;
}

} // namespace

// Shared by plotText and addAnnotation, which set the position. NoPen draws no frame; a
// transparent background gives no brush. The item goes on the items layer above the traces.
QCPItemText* GraphWidget::Impl::makeText(const std::string& text, const TextOptions& o) {
    auto* t = new QCPItemText(plot); // owned by the plot
    t->setText(QString::fromStdString(text));
    t->setFont(makeFont(o));
    t->setColor(toQColor(o.color));
    t->setBrush(toBrush(o.backColor));
    t->setPen(Qt::NoPen);
    t->setSelectable(false);
    t->setLayer(itemLayer);
    return t;
}

// The text's bottom-left corner sits on (x, y) in plot coordinates. With keepInPlotArea,
// placeLabels moves it after every layout, reading p.x and p.y as its anchor. Only the text colour
// is kept in options; the background colour is not stored.
int GraphWidget::plotText(double x, double y, const std::string& text, const TextOptions& options) {
    if (!validColor(options.color) || !validColor(options.backColor))
        return UIE_INVALID_ARGUMENT;
    QCPItemText* t = d->makeText(text, options);
    t->position->setType(QCPItemPosition::ptPlotCoords);
    t->position->setCoords(x, y);
    t->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    Plot p;
    p.kind = PlotKind::Text;
    // The text must be the first item: placeLabels and plots() cast items.front() to a text item.
    p.items = {t};
    p.options.color = options.color;
    p.text = text;
    p.x = x;
    p.y = y;
    p.keepInPlotArea = options.keepInPlotArea;
    return d->add(std::move(p));
}

// Line style is checked here because validOptions is not used. The first end is kept as the plot's
// x and y. The pen comes from applyItemColor with the options' thickness, at least 1.
int GraphWidget::plotLine(double x1, double y1, double x2, double y2, int color, int lineStyle) {
    if (!validColor(color) || lineStyle < LINE_SOLID || lineStyle > LINE_DASH_DOT_DOT)
        return UIE_INVALID_ARGUMENT;
    auto* line = new QCPItemLine(d->plot); // owned by the plot
    line->start->setType(QCPItemPosition::ptPlotCoords);
    line->end->setType(QCPItemPosition::ptPlotCoords);
    line->start->setCoords(x1, y1);
    line->end->setCoords(x2, y2);
    line->setSelectable(false);
    line->setLayer(d->itemLayer);
    Plot p;
    p.kind = PlotKind::Line;
    p.items = {line};
    p.options.color = color;
    p.options.lineStyle = lineStyle;
    p.x = x1;
    p.y = y1;
    d->applyItemColor(p);
    return d->add(std::move(p));
}

// A one-point graph checked by validOptions together with the default options. Being a graph, it
// counts in autoscaling. applyTraceStyle draws no line for it and a dot marker when POINT_NONE is
// given.
int GraphWidget::plotPoint(double x, double y, int pointStyle, int color) {
    PlotOptions options;
    options.pointStyle = pointStyle;
    options.color = color;
    if (!validOptions(options))
        return UIE_INVALID_ARGUMENT;
    Plot p;
    p.kind = PlotKind::Point;
    p.options = options;
    p.x = x;
    p.y = y;
    p.graph = d->plot->addGraph();
    p.graph->setData(QVector<double>{x}, QVector<double>{y}, true);
    d->applyTraceStyle(p);
    return d->add(std::move(p));
}

// z holds yPoints rows of xPoints values: cell (column c, row r) is z[r*xPoints + c]. The colour
// entries must rise by value.
int GraphWidget::plotIntensity(const double* z, int xPoints, int yPoints,
                               const std::vector<ColorMapEntry>& colors, int aboveColor,
                               bool interpolateColors) {
    if (!z || xPoints < 1 || yPoints < 1 || colors.empty() || !validColor(aboveColor))
        return UIE_INVALID_ARGUMENT;
    for (std::size_t k = 0; k < colors.size(); ++k)
        if (!validColor(colors[k].color) || (k > 0 && colors[k].value < colors[k - 1].value))
            return UIE_INVALID_ARGUMENT;
    // The gradient reaches the greatest finite z, but at least the last entry's value, so data
    // above the last entry get aboveColor.
    double top = colors.back().value;
    for (int i = 0; i < xPoints * yPoints; ++i)
        if (std::isfinite(z[i]))
            top = std::max(top, z[i]);
    const double bottom = colors.front().value;
    // span falls back to 1 when no data exceed the first entry, avoiding a division by zero.
    // Example: entries at 0 and 10 with data up to 20 give span 20 and stops at 0 and 0.5.
    // aboveColor then fills from just above 0.5 to 1.
    const double span = top > bottom ? top - bottom : 1.0;

    // The entries as gradient stops over [bottom, top]; above the last entry a step to
    // `aboveColor` that no blending reaches.
    QCPColorGradient gradient;
    gradient.setColorInterpolation(QCPColorGradient::ciRGB);
    QMap<double, QColor> stops;
    for (std::size_t k = 0; k < colors.size(); ++k) {
        const double at = (colors[k].value - bottom) / span;
        const QColor c = toQColor(colors[k].color);
        if (!interpolateColors && k > 0) // a step: the previous colour up to this entry
            stops[std::nextafter(at, 0.0)] = toQColor(colors[k - 1].color);
        stops[at] = c;
    }
    const double last = (colors.back().value - bottom) / span;
    if (last < 1.0) {
        stops[std::nextafter(last, 1.0)] = toQColor(aboveColor);
        stops[1.0] = toQColor(aboveColor);
    }
    gradient.setColorStops(stops);
    // The gradient is sampled into 1000 colours, so a step lands within a thousandth of the span.
    gradient.setLevelCount(1000);

    auto* map = new QCPColorMap(d->plot->xAxis, d->plot->yAxis); // owned by the plot
    map->data()->setSize(xPoints, yPoints);
    // Cell i is centred on coordinate i. Keys from -0.5 to xPoints-0.5, set below, let autoscaling
    // show whole cells.
    map->data()->setRange(QCPRange(0, xPoints - 1), QCPRange(0, yPoints - 1));
    for (int r = 0; r < yPoints; ++r)
        for (int c = 0; c < xPoints; ++c)
            map->data()->setCell(c, r, z[static_cast<std::size_t>(r) * xPoints + c]);
    map->setGradient(gradient);
    // The same [bottom, bottom+span] range that normalised the stops.
    map->setDataRange(QCPRange(bottom, bottom + span));
    map->setInterpolate(false);
    map->setTightBoundary(false);
    Plot p;
    p.kind = PlotKind::Intensity;
    p.colorMap = map;
    // The Color attribute reports the first entry's colour. The plot has no graph and no items, so
    // setPlotAttr only stores what it accepts.
    p.options.color = colors.front().color;
    p.hasKeys = p.hasValues = true;
    p.keys = QCPRange(-0.5, xPoints - 0.5);
    p.values = QCPRange(-0.5, yPoints - 0.5);
    return d->add(std::move(p));
}

// The arrow head sits on (x, y) in plot coordinates. The text is centred offsetX, offsetY pixels
// away from the head. The arrow's tail joins the text's bottom edge when offsetY is negative
// (pixels rise downward, so the text is above), else its top edge. The text is made before the
// tail is set because the tail anchors to it.
int GraphWidget::addAnnotation(double x, double y, const std::string& text, const TextOptions& options,
                               int offsetX, int offsetY) {
    if (!validColor(options.color) || !validColor(options.backColor))
        return UIE_INVALID_ARGUMENT;
    auto* arrow = new QCPItemLine(d->plot); // owned by the plot
    arrow->end->setType(QCPItemPosition::ptPlotCoords);
    arrow->end->setCoords(x, y);
    arrow->setHead(QCPLineEnding::esSpikeArrow);
    arrow->setSelectable(false);
    arrow->setLayer(d->itemLayer);
    QCPItemText* t = d->makeText(text, options);
    t->position->setType(QCPItemPosition::ptAbsolute);
    t->position->setParentAnchor(arrow->end);
    t->position->setCoords(offsetX, offsetY);
    t->setPositionAlignment(Qt::AlignCenter);
    arrow->start->setType(QCPItemPosition::ptAbsolute);
    arrow->start->setParentAnchor(offsetY < 0 ? t->bottom : t->top);
    arrow->start->setCoords(0, 0);
    Plot p;
    p.kind = PlotKind::Annotation;
    // The text comes first, and applyItemColor colours both items.
    p.items = {t, arrow};
    p.options.color = options.color;
    p.text = text;
    p.x = x;
    p.y = y;
    d->applyItemColor(p);
    return d->add(std::move(p));
}

} // namespace ui
