// The graph widget's cursors: placing, snapping to the nearest point of a trace, picking the
// cursor under the mouse, and the cursor attributes.
#include "platform/ui/graph_widget.h"
#include "platform/ui/graph_widget_private.h"

#include <algorithm>
#include <cmath>

namespace ui {

using namespace graph_detail;

namespace {

constexpr double kCursorGrabPixels = 6.0;

} // namespace

// Returns the trace a snapping cursor follows. That is the plot named by snapPlot when it still
// exists and is a trace. Otherwise it is the first trace found walking the plots backward.
const Plot* GraphWidget::Impl::snapTarget(const Cursor& c) const {
    // A snapPlot of 0 names no plot, since setCursorAttr rejects negatives. A deleted handle or a
    // non-trace plot also falls through to the backward walk.
    if (c.snapPlot > 0) {
        const Plot* p = find(c.snapPlot);
        if (p && p->kind == PlotKind::Trace)
            return p;
    }
    for (auto it = plots.rbegin(); it != plots.rend(); ++it)
        if (it->second.kind == PlotKind::Trace)
            return &it->second;
    // With no trace at all, placeCursor keeps the raw point and cursorIndex reports
    // UIE_INVALID_PLOT.
    return nullptr;
}

// Linear reverse lookup by address, which works because snapTarget returns pointers into plots
// itself; 0 when no plot matches.
int GraphWidget::Impl::handleOf(const Plot* p) const {
    for (const auto& [handle, plotRef] : plots)
        if (&plotRef == p)
            return handle;
    return 0;
}

// The sorted position of the point nearest to x, then to y among points of that x.
bool GraphWidget::Impl::nearest(const Plot& p, double x, double y, int& position) {
    // The data are sorted by key: plot() sorts before setting them and plotPoint holds one point,
    // so the binary searches below are valid.
    const auto data = p.graph->data();
    if (data->isEmpty())
        return false;
    auto begin = data->constBegin(), end = data->constEnd();
    auto it = std::lower_bound(begin, end, x, [](const QCPGraphData& d, double k) { return d.key < k; });
    // Past the end means x lies beyond the last key, so the last point is taken. Otherwise the
    // left neighbour wins when it is at least as near. With keys 1 and 3 and x = 2, it points at 3
    // and 2-1 <= 3-2, so key 1 is chosen.
    if (it == end)
        --it;
    else if (it != begin && x - (it - 1)->key <= it->key - x)
        --it;
    const double key = it->key;
    auto lo = it, hi = it + 1;
    // A finite key's run holds every point sharing that key. With a NaN key the searches cannot
    // find the run because NaN compares false, so the run stays that one point.
    if (!std::isnan(key)) {
        lo = std::lower_bound(begin, end, key, [](const QCPGraphData& d, double k) { return d.key < k; });
        hi = std::upper_bound(begin, end, key, [](double k, const QCPGraphData& d) { return k < d.key; });
    }
    // Keeps the point of smallest |value - y|, and a NaN best is replaced by the next point.
    // Example: values NaN, 2, 8 with y = 6 give NaN, then 2, then 8, since |8-6| = 2 < 4.
    auto best = lo;
    for (auto j = lo; j != hi; ++j)
        if (std::fabs(j->value - y) < std::fabs(best->value - y) || std::isnan(best->value))
            best = j;
    // A position in the sorted data, not the caller's index; cursorIndex maps it back through
    // order.
    position = static_cast<int>(best - begin);
    return true;
}

// k is 1-based. The raw point is stored first, so a free cursor, or a snap with no trace, stays
// where asked. A snap replaces both coordinates with the data point's.
void GraphWidget::Impl::placeCursor(int k, double x, double y) {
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
    // Only the line items change; callers follow with redrawCursors to show them.
    updateCursorItems(k);
}

// Straight-line items are infinite, so any two distinct points fix them: (x,0)-(x,1) is vertical
// and (0,y)-(1,y) is horizontal. Cursors beyond numCursors or of transparent colour hide both
// lines. The vertical-line style hides the horizontal line, the horizontal-line style hides the
// vertical one, and any other style shows both. The enabled flag is not consulted: a disabled
// cursor is still drawn, and only picking skips it.
void GraphWidget::Impl::updateCursorItems(int k) {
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

// Replots the buffered cursor layer alone, leaving the traces' layers as they were drawn.
void GraphWidget::Impl::redrawCursors() {
    if (holdRedraw())
        return; // the whole graph, cursors included, is redrawn when the hold ends
    cursorLayer->replot();
}

// Returns a 1-based cursor or 0. The distance suits the style: dx for a vertical line, dy for a
// horizontal one, otherwise the nearer of the two. Because of <=, a tie goes to the later cursor:
// cursors 1 and 2 both 3 pixels away pick 2.
int GraphWidget::Impl::pickCursor(QPointF pos) const {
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
    // With none within grab distance, the active cursor is used if enabled, else the first enabled
    // one. A press anywhere thus moves some cursor, and 0 comes only when none is enabled.
    if (best)
        return best;
    if (activeCursor >= 1 && activeCursor <= numCursors && cursors[activeCursor - 1].enabled)
        return activeCursor;
    for (int k = 1; k <= numCursors; ++k)
        if (cursors[k - 1].enabled)
            return k;
    return 0;
}

// Clamped to the axis rectangle, so a drag past an edge pins the cursor at that edge's axis value.
void GraphWidget::Impl::moveCursorToPixel(int k, QPointF pos) {
    QRect area = plot->axisRect()->rect();
    double px = std::clamp(pos.x(), double(area.left()), double(area.right()));
    double py = std::clamp(pos.y(), double(area.top()), double(area.bottom()));
    placeCursor(k, plot->xAxis->pixelToCoord(px), plot->yAxis->pixelToCoord(py));
    redrawCursors();
}

// Each value is checked before it is stored, so an invalid one leaves the cursor unchanged. Mode
// and SnapPlot re-place the cursor at its current point: turning snapping on jumps it to the
// nearest data point, while turning it off keeps the snapped position.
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
    // Colour and style changes reach the line items here, after every accepted change.
    d->updateCursorItems(cursor);
    d->redrawCursors();
    return UIE_OK;
}

// Reports the stored values, with enabled given as 0 or 1 whatever nonzero value set it.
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
    // Snapping applies, so the stored position may differ from (x, y).
    d->placeCursor(cursor, x, y);
    d->redrawCursors();
    return UIE_OK;
}

int GraphWidget::cursorPosition(int cursor, double& x, double& y) const {
    if (cursor < 1 || cursor > d->numCursors)
        return UIE_INVALID_CURSOR;
    // The stored, possibly snapped, position.
    x = d->cursors[cursor - 1].x;
    y = d->cursors[cursor - 1].y;
    return UIE_OK;
}

// Only a snapping cursor has an index, and a free cursor gets UIE_INVALID_PLOT. The nearest point
// is searched again at the stored position rather than remembered from placement.
int GraphWidget::cursorIndex(int cursor, int& plot, int& index) const {
    if (cursor < 1 || cursor > d->numCursors)
        return UIE_INVALID_CURSOR;
    const Cursor& c = d->cursors[cursor - 1];
    const Plot* target = c.mode == CURSOR_SNAP ? d->snapTarget(c) : nullptr;
    int position = 0;
    if (!target || !Impl::nearest(*target, c.x, c.y, position))
        return UIE_INVALID_PLOT;
    plot = d->handleOf(target);
    // order maps a sorted position to the caller's index and is empty when the input was
    // ascending. Keys given descending with n = 3 give order {2,1,0}, so sorted position 0 is
    // index 2.
    index = target->order.empty() ? position : target->order[position];
    return UIE_OK;
}

} // namespace ui
