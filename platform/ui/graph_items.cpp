// Text, line, point and annotation plots of the graph widget.
#include "platform/ui/graph_widget.h"
#include "platform/ui/graph_widget_private.h"

#include <QApplication>

namespace ui {

using namespace graph_detail;

namespace {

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

QCPItemText* GraphWidget::Impl::makeText(const std::string& text, const TextOptions& o) {
    auto* t = new QCPItemText(plot); // owned by the plot
    t->setText(QString::fromStdString(text));
    t->setFont(makeFont(o));
    t->setColor(toQColor(o.color));
    t->setBrush(toBrush(o.backColor));
    t->setPen(Qt::NoPen);
    t->setSelectable(false);
    return t;
}

int GraphWidget::plotText(double x, double y, const std::string& text, const TextOptions& options) {
    if (!validColor(options.color) || !validColor(options.backColor))
        return UIE_INVALID_ARGUMENT;
    QCPItemText* t = d->makeText(text, options);
    t->position->setType(QCPItemPosition::ptPlotCoords);
    t->position->setCoords(x, y);
    t->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    Plot p;
    p.kind = PlotKind::Text;
    p.items = {t};
    p.options.color = options.color;
    p.text = text;
    p.x = x;
    p.y = y;
    return d->add(std::move(p));
}

int GraphWidget::plotLine(double x1, double y1, double x2, double y2, int color, int lineStyle) {
    if (!validColor(color) || lineStyle < LINE_SOLID || lineStyle > LINE_DASH_DOT_DOT)
        return UIE_INVALID_ARGUMENT;
    auto* line = new QCPItemLine(d->plot); // owned by the plot
    line->start->setType(QCPItemPosition::ptPlotCoords);
    line->end->setType(QCPItemPosition::ptPlotCoords);
    line->start->setCoords(x1, y1);
    line->end->setCoords(x2, y2);
    line->setSelectable(false);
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

int GraphWidget::addAnnotation(double x, double y, const std::string& text, const TextOptions& options,
                               int offsetX, int offsetY) {
    if (!validColor(options.color) || !validColor(options.backColor))
        return UIE_INVALID_ARGUMENT;
    auto* arrow = new QCPItemLine(d->plot); // owned by the plot
    arrow->end->setType(QCPItemPosition::ptPlotCoords);
    arrow->end->setCoords(x, y);
    arrow->setHead(QCPLineEnding::esSpikeArrow);
    arrow->setSelectable(false);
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
    p.items = {t, arrow};
    p.options.color = options.color;
    p.text = text;
    p.x = x;
    p.y = y;
    d->applyItemColor(p);
    return d->add(std::move(p));
}

} // namespace ui
