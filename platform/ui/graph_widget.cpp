// The graph widget over QCustomPlot: construction, trace plots, deleting plots, reading plot
// data and plot attributes. Traces are QCPGraphs fed in one bulk set of sorted data (adaptive
// sampling keeps redraws of millions of points fast); text, line and annotation plots are
// QCustomPlot items (graph_items.cpp); the cursors are straight-line items on a layer of their
// own, so moving a cursor redraws that layer only (graph_cursors.cpp).
#include "platform/ui/graph_widget.h"
#include "platform/ui/graph.h"
#include "platform/ui/graph_widget_private.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ui {

using namespace graph_detail;

namespace {

// Orders NaN keys after every number, so sorting stays a strict weak order.
bool keyLess(double a, double b) {
    // A number sorts before NaN, and NaN is never less than anything. Example: keys 3, NaN, 1 sort
    // to 1, 3, NaN.
    return a < b || (!std::isnan(a) && std::isnan(b));
}

// Redraws held while a GraphRedrawHold lives (the GUI thread only): the graphs asked to redraw
// meanwhile, each once.
int holdDepth = 0;
// QPointer entries turn null when a graph is destroyed during a hold, and the release skips them.
std::vector<QPointer<GraphWidget>>& heldGraphs() {
    static std::vector<QPointer<GraphWidget>> graphs;
    return graphs;
}

} // namespace

GraphRedrawHold::GraphRedrawHold() {
    // Holds nest; only the end of the outermost one releases the redraws.
    ++holdDepth;
}

GraphRedrawHold::~GraphRedrawHold() {
    if (--holdDepth > 0)
        return;
    // Taken out before releasing, so the shared list starts empty for the next hold.
    std::vector<QPointer<GraphWidget>> graphs;
    graphs.swap(heldGraphs());
    for (const QPointer<GraphWidget>& g : graphs)
        if (g)
            g->releaseHeldRedraw();
}

// True tells the caller to skip rendering. heldRedraw makes each graph join the list once per
// hold.
bool GraphWidget::Impl::holdRedraw() {
    if (holdDepth == 0)
        return false;
    if (!heldRedraw) {
        heldRedraw = true;
        heldGraphs().emplace_back(q);
    }
    return true;
}

void GraphWidget::releaseHeldRedraw() {
    if (!d->heldRedraw)
        return;
    d->heldRedraw = false;
    d->redraw();
}

// A graph's extent is measured once, when it is added. Handles count up from nextHandle and are
// not reused within a widget. Every add redraws, or is held.
int GraphWidget::Impl::add(Plot p) {
    if (p.graph)
        findExtent(p);
    int handle = nextHandle++;
    plots.emplace(handle, std::move(p));
    redraw();
    return handle;
}

// The finite extent of a graph's keys and values (NaN and infinities are left out).
void GraphWidget::Impl::findExtent(Plot& p) {
    // The bounds start inverted, so a graph with no finite key leaves kLo > kHi. hasKeys is then
    // false and autoscale ignores the plot on that axis; the same holds for values.
    double kLo = INFINITY, kHi = -INFINITY, vLo = INFINITY, vHi = -INFINITY;
    const auto data = p.graph->data();
    for (auto it = data->constBegin(); it != data->constEnd(); ++it) {
        if (std::isfinite(it->key)) {
            kLo = std::min(kLo, it->key);
            kHi = std::max(kHi, it->key);
        }
        if (std::isfinite(it->value)) {
            vLo = std::min(vLo, it->value);
            vHi = std::max(vHi, it->value);
        }
    }
    p.hasKeys = kLo <= kHi;
    p.hasValues = vLo <= vHi;
    p.keys = QCPRange(kLo, kHi);
    p.values = QCPRange(vLo, vHi);
}

// Only axes set to AUTOSCALE change. Each takes the union of the extents of graphs and colour
// maps, so texts, lines and annotations never widen an axis. With no finite data, the axis keeps
// its range.
void GraphWidget::Impl::autoscale() {
    for (Axis a : {X_AXIS, Y_AXIS}) {
        if (axes[a].scaling != AXIS_AUTOSCALE)
            continue;
        bool any = false;
        QCPRange range;
        for (const auto& [handle, p] : plots) {
            if (!p.graph && !p.colorMap)
                continue;
            if (!(a == X_AXIS ? p.hasKeys : p.hasValues))
                continue;
            const QCPRange& r = a == X_AXIS ? p.keys : p.values;
            range = any ? QCPRange(std::min(range.lower, r.lower), std::max(range.upper, r.upper)) : r;
            any = true;
        }
        if (!any)
            continue;
        // A zero-width range widens by 10% of its magnitude on each side, or by 1 at zero. All
        // values 5 give 4.5 to 5.5, and all 0 give -1 to 1.
        if (range.lower == range.upper) {
            double half = range.lower != 0 ? std::fabs(range.lower) * 0.1 : 1.0;
            range = QCPRange(range.lower - half, range.upper + half);
        }
        axis(a)->setRange(range);
    }
}

void GraphWidget::Impl::redraw() {
    // The axes follow the plots at once (what is read back from the graph stays as without the
    // hold); only the rendering waits for the end of a hold.
    autoscale();
    // Cleared even when held, since the held redraw comes with the hold's end.
    pending = false;
    if (holdRedraw())
        return;
    plot->replot(QCustomPlot::rpQueuedRefresh);
}

// QCustomPlot deletes the removed graph, map and items. The entry in plots stays for the caller to
// erase.
void GraphWidget::Impl::removePlot(Plot& p) {
    if (p.graph)
        plot->removeGraph(p.graph);
    if (p.colorMap)
        plot->removePlottable(p.colorMap);
    for (QCPAbstractItem* item : p.items)
        plot->removeItem(item);
}

// -------------------------------------------------------------------------------------------
GraphWidget::GraphWidget(QWidget* parent, const ControlDef* def)
    : QWidget(parent), d(std::make_unique<Impl>()) {
    d->q = this;
    auto* layout = new QVBoxLayout(this); // owned by this widget
    layout->setContentsMargins(0, 0, 0, 0);
    d->plot = new PlotSurface(this); // owned by this widget
    // The surface calls Impl for its mouse events. The destructor clears this pointer because the
    // surface, a child widget, outlives d.
    d->plot->hooks = d.get();
    layout->addWidget(d->plot);

    QCustomPlot* plot = d->plot;
    plot->setNoAntialiasingOnDrag(true);
    plot->setSelectionRectMode(QCP::srmNone);
    plot->setInteractions(QCP::iNone);
    // The frame takes the window's palette colour.
    d->frameColor = fromQColor(palette().color(QPalette::Window));
    plot->setBackground(toBrush(d->frameColor));
    plot->axisRect()->setBackground(toBrush(d->plotAreaColor));
    plot->xAxis->grid()->setVisible(false);
    plot->yAxis->grid()->setVisible(false);

    // Texts and lines mark the data: they are drawn over the traces, which a redraw replaces.
    plot->addLayer("items", plot->layer("main"), QCustomPlot::limAbove);
    d->itemLayer = plot->layer("items");
    QObject::connect(plot, &QCustomPlot::afterLayout, this, [this] { d->placeLabels(); });
    // Above the items layer. Buffered, so redrawCursors can replot this layer alone over the other
    // layers' buffers.
    plot->addLayer("cursors", d->itemLayer, QCustomPlot::limAbove);
    d->cursorLayer = plot->layer("cursors");
    d->cursorLayer->setMode(QCPLayer::lmBuffered);
    // Items are made for all kMaxCursors cursors. updateCursorItems hides those beyond numCursors.
    for (Cursor& c : d->cursors) {
        c.vertical = new QCPItemStraightLine(plot); // items are owned by the plot
        c.horizontal = new QCPItemStraightLine(plot);
        for (QCPItemStraightLine* line : {c.vertical, c.horizontal}) {
            line->setLayer(d->cursorLayer);
            line->setSelectable(false);
            line->point1->setType(QCPItemPosition::ptPlotCoords);
            line->point2->setType(QCPItemPosition::ptPlotCoords);
        }
    }
    if (def) {
        plot->xAxis->setLabel(QString::fromStdString(def->graph.xName));
        plot->yAxis->setLabel(QString::fromStdString(def->graph.yName));
        d->numCursors = std::clamp(def->graph.cursors, 0, kMaxCursors);
        d->indicator = def->indicator;
        // A width or height not above 0 takes 400 or 250, the same as sizeHint.
        resize(def->width > 0 ? def->width : 400, def->height > 0 ? def->height : 250);
    }
    for (int k = 1; k <= kMaxCursors; ++k)
        d->updateCursorItems(k);
    d->applyFormat(X_AXIS);
    d->applyFormat(Y_AXIS);
    d->redraw();
}

GraphWidget::~GraphWidget() {
    d->plot->hooks = nullptr;
}

QSize GraphWidget::sizeHint() const {
    return QSize(400, 250);
}

// Each Samples gives float (f) or double (d) values, and n of them are read. Without x, the keys
// are the indices 0 to n-1; y is required.
int GraphWidget::plot(Samples x, Samples y, int n, const PlotOptions& options) {
    if (n < 1 || (!y.f && !y.d))
        return UIE_INVALID_ARGUMENT;
    if (!validOptions(options))
        return UIE_INVALID_ARGUMENT;
    QVector<QCPGraphData> data(n);
    QCPGraphData* out = data.data();
    for (int i = 0; i < n; ++i) {
        out[i].key = x.f ? double(x.f[i]) : x.d ? x.d[i] : double(i);
        out[i].value = y.f ? double(y.f[i]) : y.d[i];
    }
    Plot p;
    p.kind = PlotKind::Trace;
    p.options = options;
    bool ascending = true, descending = true;
    // The scan stops once the keys are known to be neither ascending nor descending.
    for (int i = 1; i < n && (ascending || descending); ++i) {
        ascending = ascending && out[i - 1].key <= out[i].key;
        descending = descending && out[i - 1].key >= out[i].key;
    }
    // Descending data are reversed, and order lists the indices backward. Other unsorted data are
    // sorted stably by keyLess, so equal keys keep their input order. order[i] is the caller's
    // index of sorted point i. Example: keys 2, 0, 1 give order {1, 2, 0} and sorted keys 0, 1, 2.
    if (!ascending && descending) {
        std::reverse(data.begin(), data.end());
        p.order.resize(n);
        for (int i = 0; i < n; ++i)
            p.order[i] = n - 1 - i;
    } else if (!ascending) {
        p.order.resize(n);
        std::iota(p.order.begin(), p.order.end(), 0);
        std::stable_sort(p.order.begin(), p.order.end(),
                         [out](int a, int b) { return keyLess(out[a].key, out[b].key); });
        QVector<QCPGraphData> sorted(n);
        for (int i = 0; i < n; ++i)
            sorted[i] = data[p.order[i]];
        data.swap(sorted);
    }
    p.graph = d->plot->addGraph();
    p.graph->setAdaptiveSampling(true);
    // true tells QCustomPlot the data are already sorted by key.
    p.graph->data()->set(data, true);
    d->applyTraceStyle(p);
    return d->add(std::move(p));
}

// -1 deletes every plot. An unknown handle gives UIE_INVALID_PLOT and changes nothing.
int GraphWidget::deletePlot(int plot, bool immediateRedraw) {
    if (plot == -1) {
        for (auto& [handle, p] : d->plots)
            d->removePlot(p);
        d->plots.clear();
    } else {
        Plot* p = d->find(plot);
        if (!p)
            return UIE_INVALID_PLOT;
        d->removePlot(*p);
        d->plots.erase(plot);
    }
    // Any cursor drag ends without EVENT_COMMIT, whichever plot went.
    if (d->dragging)
        d->dragging = 0;
    // Without an immediate redraw, pending stays set until the next redraw or refresh.
    if (immediateRedraw)
        d->redraw();
    else
        d->pending = true;
    return UIE_OK;
}

void GraphWidget::refresh() {
    d->redraw();
}

bool GraphWidget::redrawPending() const {
    return d->pending;
}

std::vector<PlotInfo> GraphWidget::plots() const {
    std::vector<PlotInfo> out;
    // Layout fires afterLayout, which runs placeLabels, so the boxes read below are current.
    d->plot->layoutNow(); // the labels where the next drawing puts them
    for (const auto& [handle, p] : d->plots) {
        PlotInfo info;
        info.handle = handle;
        info.kind = p.kind;
        info.text = p.text;
        info.x = p.x;
        info.y = p.y;
        info.color = p.options.color;
        // Points for a graph, cells for a colour map, and 0 for items.
        info.pointCount = p.graph      ? p.graph->data()->size()
                          : p.colorMap ? p.colorMap->data()->keySize() * p.colorMap->data()->valueSize()
                                       : 0;
        if (p.kind == PlotKind::Text && !p.items.empty()) {
            const auto* t = static_cast<const QCPItemText*>(p.items.front());
            info.shown = t->visible();
            const QRectF box(t->topLeft->pixelPosition(), t->bottomRight->pixelPosition());
            info.boxLeft = d->plot->xAxis->pixelToCoord(box.left());
            info.boxRight = d->plot->xAxis->pixelToCoord(box.right());
            info.boxTop = d->plot->yAxis->pixelToCoord(box.top());
            info.boxBottom = d->plot->yAxis->pixelToCoord(box.bottom());
        }
        out.push_back(std::move(info));
    }
    return out;
}

// Returns the data in the caller's order through order. Example: with order {2,1,0}, sorted point
// 0 goes to x[2]. A plot without a graph gives empty vectors and UIE_OK.
int GraphWidget::plotData(int plot, std::vector<double>& x, std::vector<double>& y) const {
    const Plot* p = d->find(plot);
    if (!p)
        return UIE_INVALID_PLOT;
    x.clear();
    y.clear();
    if (!p->graph)
        return UIE_OK;
    const auto data = p->graph->data();
    int n = data->size();
    x.resize(n);
    y.resize(n);
    int i = 0;
    for (auto it = data->constBegin(); it != data->constEnd(); ++it, ++i) {
        int at = p->order.empty() ? i : p->order[i];
        x[at] = it->key;
        y[at] = it->value;
    }
    return UIE_OK;
}

int GraphWidget::setPlotAttr(int plot, PlotAttr attr, int value) {
    Plot* p = d->find(plot);
    if (!p)
        return UIE_INVALID_PLOT;
    // Changed on a copy and validated whole, so a rejected value leaves the plot as it was.
    PlotOptions o = p->options;
    switch (attr) {
    case PlotAttr::Color:
        o.color = value;
        break;
    case PlotAttr::PlotStyle:
        o.plotStyle = value;
        break;
    case PlotAttr::PointStyle:
        o.pointStyle = value;
        break;
    case PlotAttr::LineStyle:
        o.lineStyle = value;
        break;
    case PlotAttr::Thickness:
        o.thickness = value;
        break;
    case PlotAttr::PointFrequency:
        o.pointFrequency = value;
        break;
    }
    if (!validOptions(o))
        return UIE_INVALID_ARGUMENT;
    // Plots without a graph accept only colour, line style, and thickness for line plots. An
    // intensity plot has no items, so applyItemColor changes nothing there and the value is only
    // stored.
    if (!p->graph && attr != PlotAttr::Color && attr != PlotAttr::LineStyle &&
        !(attr == PlotAttr::Thickness && p->kind == PlotKind::Line))
        return UIE_INVALID_ARGUMENT;
    p->options = o;
    if (p->graph)
        d->applyTraceStyle(*p);
    else
        d->applyItemColor(*p);
    d->redraw();
    return UIE_OK;
}

int GraphWidget::getPlotAttr(int plot, PlotAttr attr, int& value) const {
    const Plot* p = d->find(plot);
    if (!p)
        return UIE_INVALID_PLOT;
    // Reads the stored options, including those of plots without a graph.
    const PlotOptions& o = p->options;
    switch (attr) {
    case PlotAttr::Color:
        value = o.color;
        break;
    case PlotAttr::PlotStyle:
        value = o.plotStyle;
        break;
    case PlotAttr::PointStyle:
        value = o.pointStyle;
        break;
    case PlotAttr::LineStyle:
        value = o.lineStyle;
        break;
    case PlotAttr::Thickness:
        value = o.thickness;
        break;
    case PlotAttr::PointFrequency:
        value = o.pointFrequency;
        break;
    }
    return UIE_OK;
}

int GraphWidget::boundPanel() const {
    return d->panel;
}
int GraphWidget::boundControl() const {
    return d->control;
}
// Stored only, for boundPanel and boundControl to report.
void GraphWidget::setBinding(int panel, int control) {
    d->panel = panel;
    d->control = control;
}

} // namespace ui
