// The graph widget over QCustomPlot. Traces are QCPGraphs fed in one bulk set of sorted
// data (adaptive sampling keeps redraws of millions of points fast); text, line and
// annotation plots are QCustomPlot items; the cursors are straight-line items on a layer
// of their own, so moving a cursor redraws that layer only.
#include "platform/ui/graph_widget.h"

#include "platform/ui/events.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>

namespace ui {

namespace {

constexpr int kMaxCursors = 4;
constexpr double kCursorGrabPixels = 6.0;

bool validColor(int c) {
    return (c >= 0 && c <= 0xFFFFFF) || c == kColorTransparent;
}

QColor toQColor(int c) {
    if (c == kColorTransparent)
        return QColor(Qt::transparent);
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

int fromQColor(const QColor& c) {
    if (c.alpha() == 0)
        return kColorTransparent;
    return (c.red() << 16) | (c.green() << 8) | c.blue();
}

QBrush toBrush(int c) {
    return c == kColorTransparent ? QBrush(Qt::NoBrush) : QBrush(toQColor(c));
}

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

bool validOptions(const PlotOptions& o) {
    return o.plotStyle >= PLOT_THIN_LINE && o.plotStyle <= PLOT_FAT_STEP && o.pointStyle >= POINT_NONE &&
           o.pointStyle <= POINT_DOT && o.lineStyle >= LINE_SOLID && o.lineStyle <= LINE_DASH_DOT_DOT &&
           o.pointFrequency >= 1 && o.thickness >= 1 && o.thickness <= 100 && validColor(o.color);
}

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

// Orders NaN keys after every number, so sorting stays a strict weak order.
bool keyLess(double a, double b) {
    return a < b || (!std::isnan(a) && std::isnan(b));
}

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

protected:
    void mousePressEvent(QMouseEvent* e) override {
        QPointer<PlotSurface> self(this);
        if (hooks && !hooks->pressed(e))
            return;
        if (self)
            QCustomPlot::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        QPointer<PlotSurface> self(this);
        if (hooks && !hooks->moved(e))
            return;
        if (self)
            QCustomPlot::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The built-in rectangle zoom applies on release, before the program hears of it.
        QCustomPlot::mouseReleaseEvent(e);
        if (hooks)
            hooks->released(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QCustomPlot::mouseDoubleClickEvent(e);
        if (hooks)
            hooks->doubleClicked(e);
    }
    void wheelEvent(QWheelEvent* e) override {
        if (hooks)
            hooks->wheeled(e);
        QCustomPlot::wheelEvent(e);
    }
};

struct Plot {
    PlotKind kind = PlotKind::Trace;
    QCPGraph* graph = nullptr;           // traces and points
    std::vector<QCPAbstractItem*> items; // texts, lines, annotations
    std::vector<int> order;              // sorted position -> plotting index; empty: identity
    PlotOptions options;
    std::string text;
    double x = 0, y = 0;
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

bool asInt(const Value& v, int& out) {
    if (const int* i = std::get_if<int>(&v)) {
        out = *i;
        return true;
    }
    if (const double* d = std::get_if<double>(&v)) {
        out = static_cast<int>(*d);
        return true;
    }
    return false;
}

} // namespace

struct GraphWidget::Impl : MouseHooks {
    GraphWidget* q = nullptr;
    PlotSurface* plot = nullptr;
    QCPLayer* cursorLayer = nullptr;
    std::map<int, Plot> plots;
    int nextHandle = 1;
    std::array<Cursor, kMaxCursors> cursors;
    int numCursors = 0;
    int activeCursor = 1;
    int dragging = 0; // cursor being dragged by the user, 0 none
    std::array<AxisState, 2> axes;
    int plotAreaColor = 0xFFFFFF;
    int frameColor = 0xFFFFFF;
    bool zoomPan = false;
    bool extendedMouse = false;
    bool indicator = false;
    bool pending = false;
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

    int add(Plot p) {
        if (p.graph)
            findExtent(p);
        int handle = nextHandle++;
        plots.emplace(handle, std::move(p));
        redraw();
        return handle;
    }

    // The finite extent of a graph's keys and values (NaN and infinities are left out).
    static void findExtent(Plot& p) {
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

    // --- drawing ---------------------------------------------------------------------
    void autoscale() {
        for (Axis a : {X_AXIS, Y_AXIS}) {
            if (axes[a].scaling != AXIS_AUTOSCALE)
                continue;
            bool any = false;
            QCPRange range;
            for (const auto& [handle, p] : plots) {
                if (!p.graph)
                    continue;
                if (!(a == X_AXIS ? p.hasKeys : p.hasValues))
                    continue;
                const QCPRange& r = a == X_AXIS ? p.keys : p.values;
                range = any ? QCPRange(std::min(range.lower, r.lower), std::max(range.upper, r.upper)) : r;
                any = true;
            }
            if (!any)
                continue;
            if (range.lower == range.upper) {
                double half = range.lower != 0 ? std::fabs(range.lower) * 0.1 : 1.0;
                range = QCPRange(range.lower - half, range.upper + half);
            }
            axis(a)->setRange(range);
        }
    }

    void redraw() {
        autoscale();
        plot->replot(QCustomPlot::rpQueuedRefresh);
        pending = false;
    }

    void applyTraceStyle(Plot& p) {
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
        if (point == POINT_NONE && needsMarker)
            point = p.kind == PlotKind::Point ? POINT_DOT : POINT_SOLID_CIRCLE;
        p.graph->setScatterStyle(o.color == kColorTransparent ? QCPScatterStyle()
                                                              : scatterStyle(point, color));
        p.graph->setScatterSkip(o.pointFrequency - 1);
    }

    void applyItemColor(Plot& p) {
        QColor color = toQColor(p.options.color);
        for (QCPAbstractItem* item : p.items) {
            if (auto* t = qobject_cast<QCPItemText*>(item))
                t->setColor(color);
            else if (auto* l = qobject_cast<QCPItemLine*>(item))
                l->setPen(QPen(color, 1, penStyle(p.options.lineStyle)));
        }
    }

    void removePlot(Plot& p) {
        if (p.graph)
            plot->removeGraph(p.graph);
        for (QCPAbstractItem* item : p.items)
            plot->removeItem(item);
    }

    QCPItemText* makeText(const std::string& text, const TextOptions& o) {
        auto* t = new QCPItemText(plot); // owned by the plot
        t->setText(QString::fromStdString(text));
        t->setFont(makeFont(o));
        t->setColor(toQColor(o.color));
        t->setBrush(toBrush(o.backColor));
        t->setPen(Qt::NoPen);
        t->setSelectable(false);
        return t;
    }

    // --- axes ---------------------------------------------------------------------------
    void applyFormat(Axis a) {
        const AxisState& s = axes[a];
        const char* code = s.format == AXIS_FORMAT_FLOAT        ? "f"
                           : s.format == AXIS_FORMAT_SCIENTIFIC ? "eb"
                                                                : "gbd";
        int precision = s.precision >= 0 ? s.precision : (s.format == AXIS_FORMAT_AUTO ? 6 : 2);
        axis(a)->setNumberFormat(code);
        axis(a)->setNumberPrecision(precision);
    }

    // --- cursors ------------------------------------------------------------------------
    const Plot* snapTarget(const Cursor& c) const {
        if (c.snapPlot > 0) {
            const Plot* p = find(c.snapPlot);
            if (p && p->kind == PlotKind::Trace)
                return p;
        }
        for (auto it = plots.rbegin(); it != plots.rend(); ++it)
            if (it->second.kind == PlotKind::Trace)
                return &it->second;
        return nullptr;
    }
    int handleOf(const Plot* p) const {
        for (const auto& [handle, plotRef] : plots)
            if (&plotRef == p)
                return handle;
        return 0;
    }

    // The sorted position of the point nearest to x, then to y among points of that x.
    static bool nearest(const Plot& p, double x, double y, int& position) {
        const auto data = p.graph->data();
        if (data->isEmpty())
            return false;
        auto begin = data->constBegin(), end = data->constEnd();
        auto it = std::lower_bound(begin, end, x, [](const QCPGraphData& d, double k) { return d.key < k; });
        if (it == end)
            --it;
        else if (it != begin && x - (it - 1)->key <= it->key - x)
            --it;
        const double key = it->key;
        auto lo = it, hi = it + 1;
        if (!std::isnan(key)) {
            lo = std::lower_bound(begin, end, key, [](const QCPGraphData& d, double k) { return d.key < k; });
            hi = std::upper_bound(begin, end, key, [](double k, const QCPGraphData& d) { return k < d.key; });
        }
        auto best = lo;
        for (auto j = lo; j != hi; ++j)
            if (std::fabs(j->value - y) < std::fabs(best->value - y) || std::isnan(best->value))
                best = j;
        position = static_cast<int>(best - begin);
        return true;
    }

    void placeCursor(int k, double x, double y) {
        Cursor& c = cursors[k - 1];
        c.x = x;
        c.y = y;
        if (c.mode == CURSOR_SNAP) {
            if (const Plot* target = snapTarget(c)) {
                int position = 0;
                if (nearest(*target, x, y, position)) {
                    auto point = target->graph->data()->at(position);
                    c.x = point->key;
                    c.y = point->value;
                }
            }
        }
        updateCursorItems(k);
    }

    void updateCursorItems(int k) {
        Cursor& c = cursors[k - 1];
        bool shown = k <= numCursors && c.color != kColorTransparent;
        QPen pen(toQColor(c.color));
        c.vertical->setPen(pen);
        c.horizontal->setPen(pen);
        c.vertical->point1->setCoords(c.x, 0);
        c.vertical->point2->setCoords(c.x, 1);
        c.horizontal->point1->setCoords(0, c.y);
        c.horizontal->point2->setCoords(1, c.y);
        c.vertical->setVisible(shown && c.style != CURSOR_HORIZONTAL_LINE);
        c.horizontal->setVisible(shown && c.style != CURSOR_VERTICAL_LINE);
    }

    void redrawCursors() { cursorLayer->replot(); }

    int pickCursor(QPointF pos) const {
        int best = 0;
        double bestDistance = kCursorGrabPixels;
        for (int k = 1; k <= numCursors; ++k) {
            const Cursor& c = cursors[k - 1];
            if (!c.enabled)
                continue;
            double dx = std::fabs(plot->xAxis->coordToPixel(c.x) - pos.x());
            double dy = std::fabs(plot->yAxis->coordToPixel(c.y) - pos.y());
            double distance = c.style == CURSOR_VERTICAL_LINE     ? dx
                              : c.style == CURSOR_HORIZONTAL_LINE ? dy
                                                                  : std::min(dx, dy);
            if (distance <= bestDistance) {
                best = k;
                bestDistance = distance;
            }
        }
        if (best)
            return best;
        if (activeCursor >= 1 && activeCursor <= numCursors && cursors[activeCursor - 1].enabled)
            return activeCursor;
        for (int k = 1; k <= numCursors; ++k)
            if (cursors[k - 1].enabled)
                return k;
        return 0;
    }

    void moveCursorToPixel(int k, QPointF pos) {
        QRect area = plot->axisRect()->rect();
        double px = std::clamp(pos.x(), double(area.left()), double(area.right()));
        double py = std::clamp(pos.y(), double(area.top()), double(area.bottom()));
        placeCursor(k, plot->xAxis->pixelToCoord(px), plot->yAxis->pixelToCoord(py));
        redrawCursors();
    }

    // --- mouse --------------------------------------------------------------------------
    void noteMouse(QPointF pos, Qt::KeyboardModifiers keys) {
        mouseX = plot->xAxis->pixelToCoord(pos.x());
        mouseY = plot->yAxis->pixelToCoord(pos.y());
        modifiers = (keys.testFlag(Qt::ShiftModifier) ? MOUSE_SHIFT : 0) |
                    (keys.testFlag(Qt::ControlModifier) ? MOUSE_CTRL : 0);
    }

    // Hands an event to the sink; `alive` turns false when a callback destroyed the widget.
    int deliver(int event, QPointF pos, bool& alive) {
        alive = true;
        if (!sink)
            return 0;
        QPointer<GraphWidget> guard(q);
        EventSink call = sink; // the callback may replace or destroy ours
        int result = call(event, plot->mapTo(q, pos.toPoint()));
        alive = !guard.isNull();
        return result;
    }

    bool pressed(QMouseEvent* e) override {
        QPointF pos = e->position();
        noteMouse(pos, e->modifiers());
        bool left = e->button() == Qt::LeftButton;
        bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
        bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
        bool gesture = left && zoomPan && (ctrl || shift);
        plot->setSelectionRectMode(gesture && ctrl ? QCP::srmZoom : QCP::srmNone);
        QCP::Interactions interactions = zoomPan ? QCP::iRangeZoom : QCP::iNone;
        if (gesture && !ctrl)
            interactions |= QCP::iRangeDrag;
        plot->setInteractions(interactions);

        int event = left ? EVENT_LEFT_CLICK : e->button() == Qt::RightButton ? EVENT_RIGHT_CLICK : 0;
        int swallowed = 0;
        bool alive = true;
        if (event) {
            swallowed = deliver(event, pos, alive);
            if (!alive)
                return false;
        }
        if (left && !gesture && !swallowed && !indicator &&
            plot->axisRect()->rect().contains(pos.toPoint())) {
            if (int k = pickCursor(pos)) {
                activeCursor = k;
                dragging = k;
                moveCursorToPixel(k, pos);
                deliver(EVENT_VAL_CHANGED, pos, alive);
                if (!alive)
                    return false;
            }
        }
        return true;
    }

    bool moved(QMouseEvent* e) override {
        QPointF pos = e->position();
        noteMouse(pos, e->modifiers());
        bool alive = true;
        if (dragging && (e->buttons() & Qt::LeftButton)) {
            moveCursorToPixel(dragging, pos);
            deliver(EVENT_VAL_CHANGED, pos, alive);
            if (!alive)
                return false;
        }
        if (extendedMouse)
            deliver(EVENT_MOUSE_POINTER_MOVE, pos, alive);
        return alive;
    }

    void released(QMouseEvent* e) override {
        QPointF pos = e->position();
        noteMouse(pos, e->modifiers());
        plot->setSelectionRectMode(QCP::srmNone);
        plot->setInteractions(zoomPan ? QCP::iRangeZoom : QCP::iNone);
        bool alive = true;
        if (e->button() == Qt::LeftButton && dragging) {
            dragging = 0;
            deliver(EVENT_COMMIT, pos, alive);
            if (!alive)
                return;
        }
        if (!extendedMouse)
            return;
        if (e->button() == Qt::LeftButton)
            deliver(EVENT_LEFT_CLICK_UP, pos, alive);
        else if (e->button() == Qt::RightButton)
            deliver(EVENT_RIGHT_CLICK_UP, pos, alive);
    }

    void doubleClicked(QMouseEvent* e) override {
        noteMouse(e->position(), e->modifiers());
        bool alive = true;
        if (e->button() == Qt::LeftButton)
            deliver(EVENT_LEFT_DOUBLE_CLICK, e->position(), alive);
        else if (e->button() == Qt::RightButton)
            deliver(EVENT_RIGHT_DOUBLE_CLICK, e->position(), alive);
    }

    void wheeled(QWheelEvent* e) override { noteMouse(e->position(), e->modifiers()); }
};

// -------------------------------------------------------------------------------------------
GraphWidget::GraphWidget(QWidget* parent, const ControlDef* def)
    : QWidget(parent), d(std::make_unique<Impl>()) {
    d->q = this;
    auto* layout = new QVBoxLayout(this); // owned by this widget
    layout->setContentsMargins(0, 0, 0, 0);
    d->plot = new PlotSurface(this); // owned by this widget
    d->plot->hooks = d.get();
    layout->addWidget(d->plot);

    QCustomPlot* plot = d->plot;
    plot->setNoAntialiasingOnDrag(true);
    plot->setSelectionRectMode(QCP::srmNone);
    plot->setInteractions(QCP::iNone);
    d->frameColor = fromQColor(palette().color(QPalette::Window));
    plot->setBackground(toBrush(d->frameColor));
    plot->axisRect()->setBackground(toBrush(d->plotAreaColor));
    plot->xAxis->grid()->setVisible(false);
    plot->yAxis->grid()->setVisible(false);

    plot->addLayer("cursors", plot->layer("main"), QCustomPlot::limAbove);
    d->cursorLayer = plot->layer("cursors");
    d->cursorLayer->setMode(QCPLayer::lmBuffered);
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
    for (int i = 1; i < n && (ascending || descending); ++i) {
        ascending = ascending && out[i - 1].key <= out[i].key;
        descending = descending && out[i - 1].key >= out[i].key;
    }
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
    p.graph->data()->set(data, true);
    d->applyTraceStyle(p);
    return d->add(std::move(p));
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
    if (d->dragging)
        d->dragging = 0;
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
    for (const auto& [handle, p] : d->plots) {
        PlotInfo info;
        info.handle = handle;
        info.kind = p.kind;
        info.text = p.text;
        info.x = p.x;
        info.y = p.y;
        info.color = p.options.color;
        info.pointCount = p.graph ? p.graph->data()->size() : 0;
        out.push_back(std::move(info));
    }
    return out;
}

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
    if (!p->graph && attr != PlotAttr::Color && attr != PlotAttr::LineStyle)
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

int GraphWidget::setAxisRange(Axis axis, AxisScaling scaling, double min, double max) {
    if ((axis != X_AXIS && axis != Y_AXIS) || (scaling != AXIS_MANUAL && scaling != AXIS_AUTOSCALE))
        return UIE_INVALID_ARGUMENT;
    if (scaling == AXIS_MANUAL && !(std::isfinite(min) && std::isfinite(max) && min < max))
        return UIE_INVALID_ARGUMENT;
    d->axes[axis].scaling = scaling;
    if (scaling == AXIS_MANUAL)
        d->axis(axis)->setRange(min, max);
    d->redraw();
    return UIE_OK;
}

int GraphWidget::getAxisRange(Axis axis, AxisScaling& scaling, double& min, double& max) const {
    if (axis != X_AXIS && axis != Y_AXIS)
        return UIE_INVALID_ARGUMENT;
    scaling = d->axes[axis].scaling;
    min = d->axis(axis)->range().lower;
    max = d->axis(axis)->range().upper;
    return UIE_OK;
}

int GraphWidget::setAttr(GraphAttr attr, const Value& value) {
    if (attr == GraphAttr::XName || attr == GraphAttr::YName) {
        const std::string* s = std::get_if<std::string>(&value);
        if (!s)
            return UIE_TYPE_MISMATCH;
        d->axis(attr == GraphAttr::XName ? X_AXIS : Y_AXIS)->setLabel(QString::fromStdString(*s));
        d->redraw();
        return UIE_OK;
    }
    int v = 0;
    if (!asInt(value, v))
        return UIE_TYPE_MISMATCH;
    QCustomPlot* plot = d->plot;
    switch (attr) {
    case GraphAttr::XGrid:
    case GraphAttr::YGrid:
        d->axis(attr == GraphAttr::XGrid ? X_AXIS : Y_AXIS)->grid()->setVisible(v != 0);
        break;
    case GraphAttr::XLabelFormat:
    case GraphAttr::YLabelFormat: {
        if (v < AXIS_FORMAT_AUTO || v > AXIS_FORMAT_SCIENTIFIC)
            return UIE_INVALID_ARGUMENT;
        Axis a = attr == GraphAttr::XLabelFormat ? X_AXIS : Y_AXIS;
        d->axes[a].format = v;
        d->applyFormat(a);
        break;
    }
    case GraphAttr::XPrecision:
    case GraphAttr::YPrecision: {
        if (v < 0 || v > 15)
            return UIE_INVALID_ARGUMENT;
        Axis a = attr == GraphAttr::XPrecision ? X_AXIS : Y_AXIS;
        d->axes[a].precision = v;
        d->applyFormat(a);
        break;
    }
    case GraphAttr::PlotAreaColor:
        if (!validColor(v))
            return UIE_INVALID_ARGUMENT;
        d->plotAreaColor = v;
        plot->axisRect()->setBackground(toBrush(v));
        break;
    case GraphAttr::FrameColor:
        if (!validColor(v))
            return UIE_INVALID_ARGUMENT;
        d->frameColor = v;
        plot->setBackground(toBrush(v));
        break;
    case GraphAttr::ZoomPan:
        d->zoomPan = v != 0;
        plot->setInteractions(d->zoomPan ? QCP::iRangeZoom : QCP::iNone);
        return UIE_OK;
    case GraphAttr::ExtendedMouseEvents:
        d->extendedMouse = v != 0;
        plot->setMouseTracking(d->extendedMouse);
        return UIE_OK;
    case GraphAttr::NumCursors:
        if (v < 0 || v > kMaxCursors)
            return UIE_INVALID_ARGUMENT;
        d->numCursors = v;
        if (d->activeCursor > v)
            d->activeCursor = 1;
        if (d->dragging > v)
            d->dragging = 0;
        for (int k = 1; k <= kMaxCursors; ++k)
            d->updateCursorItems(k);
        break;
    case GraphAttr::ActiveCursor:
        if (v < 1 || v > d->numCursors)
            return UIE_INVALID_CURSOR;
        d->activeCursor = v;
        return UIE_OK;
    default:
        return UIE_INVALID_ARGUMENT;
    }
    d->redraw();
    return UIE_OK;
}

int GraphWidget::getAttr(GraphAttr attr, Value& value) const {
    switch (attr) {
    case GraphAttr::XName:
        value = d->plot->xAxis->label().toStdString();
        break;
    case GraphAttr::YName:
        value = d->plot->yAxis->label().toStdString();
        break;
    case GraphAttr::XGrid:
        value = d->plot->xAxis->grid()->visible() ? 1 : 0;
        break;
    case GraphAttr::YGrid:
        value = d->plot->yAxis->grid()->visible() ? 1 : 0;
        break;
    case GraphAttr::XLabelFormat:
        value = d->axes[X_AXIS].format;
        break;
    case GraphAttr::YLabelFormat:
        value = d->axes[Y_AXIS].format;
        break;
    case GraphAttr::XPrecision:
        value = d->plot->xAxis->numberPrecision();
        break;
    case GraphAttr::YPrecision:
        value = d->plot->yAxis->numberPrecision();
        break;
    case GraphAttr::PlotAreaColor:
        value = d->plotAreaColor;
        break;
    case GraphAttr::FrameColor:
        value = d->frameColor;
        break;
    case GraphAttr::ZoomPan:
        value = d->zoomPan ? 1 : 0;
        break;
    case GraphAttr::ExtendedMouseEvents:
        value = d->extendedMouse ? 1 : 0;
        break;
    case GraphAttr::NumCursors:
        value = d->numCursors;
        break;
    case GraphAttr::ActiveCursor:
        value = d->activeCursor;
        break;
    default:
        return UIE_INVALID_ARGUMENT;
    }
    return UIE_OK;
}

int GraphWidget::setCursorAttr(int cursor, CursorAttr attr, int value) {
    if (cursor < 1 || cursor > d->numCursors)
        return UIE_INVALID_CURSOR;
    Cursor& c = d->cursors[cursor - 1];
    switch (attr) {
    case CursorAttr::Color:
        if (!validColor(value))
            return UIE_INVALID_ARGUMENT;
        c.color = value;
        break;
    case CursorAttr::Enabled:
        c.enabled = value != 0;
        break;
    case CursorAttr::Mode:
        if (value != CURSOR_FREE && value != CURSOR_SNAP)
            return UIE_INVALID_ARGUMENT;
        c.mode = value;
        d->placeCursor(cursor, c.x, c.y);
        break;
    case CursorAttr::SnapPlot:
        if (value < 0)
            return UIE_INVALID_ARGUMENT;
        c.snapPlot = value;
        d->placeCursor(cursor, c.x, c.y);
        break;
    case CursorAttr::Style:
        if (value < CURSOR_CROSSHAIR || value > CURSOR_HORIZONTAL_LINE)
            return UIE_INVALID_ARGUMENT;
        c.style = value;
        break;
    }
    d->updateCursorItems(cursor);
    d->redrawCursors();
    return UIE_OK;
}

int GraphWidget::getCursorAttr(int cursor, CursorAttr attr, int& value) const {
    if (cursor < 1 || cursor > d->numCursors)
        return UIE_INVALID_CURSOR;
    const Cursor& c = d->cursors[cursor - 1];
    switch (attr) {
    case CursorAttr::Color:
        value = c.color;
        break;
    case CursorAttr::Enabled:
        value = c.enabled ? 1 : 0;
        break;
    case CursorAttr::Mode:
        value = c.mode;
        break;
    case CursorAttr::SnapPlot:
        value = c.snapPlot;
        break;
    case CursorAttr::Style:
        value = c.style;
        break;
    }
    return UIE_OK;
}

int GraphWidget::setCursorPosition(int cursor, double x, double y) {
    if (cursor < 1 || cursor > d->numCursors)
        return UIE_INVALID_CURSOR;
    d->placeCursor(cursor, x, y);
    d->redrawCursors();
    return UIE_OK;
}

int GraphWidget::cursorPosition(int cursor, double& x, double& y) const {
    if (cursor < 1 || cursor > d->numCursors)
        return UIE_INVALID_CURSOR;
    x = d->cursors[cursor - 1].x;
    y = d->cursors[cursor - 1].y;
    return UIE_OK;
}

int GraphWidget::cursorIndex(int cursor, int& plot, int& index) const {
    if (cursor < 1 || cursor > d->numCursors)
        return UIE_INVALID_CURSOR;
    const Cursor& c = d->cursors[cursor - 1];
    const Plot* target = c.mode == CURSOR_SNAP ? d->snapTarget(c) : nullptr;
    int position = 0;
    if (!target || !Impl::nearest(*target, c.x, c.y, position))
        return UIE_INVALID_PLOT;
    plot = d->handleOf(target);
    index = target->order.empty() ? position : target->order[position];
    return UIE_OK;
}

void GraphWidget::mousePosition(double& x, double& y) const {
    x = d->mouseX;
    y = d->mouseY;
}

int GraphWidget::mouseModifiers() const {
    return d->modifiers;
}

QRect GraphWidget::plotArea() const {
    return d->plot->axisRect()->rect().translated(d->plot->pos());
}

QPointF GraphWidget::pixelOf(double x, double y) const {
    return QPointF(d->plot->xAxis->coordToPixel(x), d->plot->yAxis->coordToPixel(y)) + d->plot->pos();
}

QPointF GraphWidget::axisValueOf(QPointF pixel) const {
    QPointF p = pixel - d->plot->pos();
    return QPointF(d->plot->xAxis->pixelToCoord(p.x()), d->plot->yAxis->pixelToCoord(p.y()));
}

QWidget* GraphWidget::plotSurface() const {
    return d->plot;
}

int GraphWidget::savePicture(const std::string& path, const std::string& format) {
    QString name = QString::fromStdString(path);
    QString kind = QString::fromStdString(format).toLower();
    if (kind.isEmpty())
        kind = QFileInfo(name).suffix().toLower();
    int w = d->plot->width(), h = d->plot->height();
    bool ok = false;
    if (kind == "bmp")
        ok = d->plot->saveBmp(name, w, h, 1.0);
    else if (kind == "jpg" || kind == "jpeg")
        ok = d->plot->saveJpg(name, w, h, 1.0);
    else if (kind == "png")
        ok = d->plot->savePng(name, w, h, 1.0);
    else
        return UIE_INVALID_ARGUMENT;
    return ok ? int(UIE_OK) : int(UIE_FILE_ERROR);
}

bool GraphWidget::print(QPrinter& printer) {
    QCPPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setMode(QCPPainter::pmNonCosmetic);
    int w = std::max(1, d->plot->width()), h = std::max(1, d->plot->height());
    double scale = std::min(double(printer.width()) / w, double(printer.height()) / h);
    painter.scale(scale, scale);
    d->plot->toPainter(&painter, w, h);
    painter.end();
    return true;
}

void GraphWidget::setEventSink(EventSink sink) {
    d->sink = std::move(sink);
}

int GraphWidget::boundPanel() const {
    return d->panel;
}
int GraphWidget::boundControl() const {
    return d->control;
}
void GraphWidget::setBinding(int panel, int control) {
    d->panel = panel;
    d->control = control;
}

} // namespace ui
