// Mouse handling of the graph widget: the plotting surface's event hooks, cursor dragging,
// zoom and pan gestures, the events handed to the program, and mouse and pixel positions.
#include "platform/ui/graph_widget.h"
#include "platform/ui/graph_widget_private.h"

#include "platform/ui/events.h"

#include <QPointer>

namespace ui {

using namespace graph_detail;

// A hook returning false skips the base handler. self then checks the surface still exists, since
// a callback run by the hook may have destroyed it.
void PlotSurface::mousePressEvent(QMouseEvent* e) {
    QPointer<PlotSurface> self(this);
    if (hooks && !hooks->pressed(e))
        return;
    if (self)
        QCustomPlot::mousePressEvent(e);
}

void PlotSurface::mouseMoveEvent(QMouseEvent* e) {
    QPointer<PlotSurface> self(this);
    if (hooks && !hooks->moved(e))
        return;
    if (self)
        QCustomPlot::mouseMoveEvent(e);
}

void PlotSurface::mouseReleaseEvent(QMouseEvent* e) {
    // The built-in rectangle zoom applies on release, before the program hears of it.
    QCustomPlot::mouseReleaseEvent(e);
    // hooks is null once the GraphWidget destructor has run.
    if (hooks)
        hooks->released(e);
}

void PlotSurface::mouseDoubleClickEvent(QMouseEvent* e) {
    QCustomPlot::mouseDoubleClickEvent(e);
    if (hooks)
        hooks->doubleClicked(e);
}

void PlotSurface::wheelEvent(QWheelEvent* e) {
    // The hook only records position and modifiers; the base handler then zooms when the
    // interactions allow it.
    if (hooks)
        hooks->wheeled(e);
    QCustomPlot::wheelEvent(e);
}

// Only Shift and Ctrl are reported; other modifiers are dropped.
void GraphWidget::Impl::noteMouse(QPointF pos, Qt::KeyboardModifiers keys) {
    mouseX = plot->xAxis->pixelToCoord(pos.x());
    mouseY = plot->yAxis->pixelToCoord(pos.y());
    modifiers = (keys.testFlag(Qt::ShiftModifier) ? MOUSE_SHIFT : 0) |
                (keys.testFlag(Qt::ControlModifier) ? MOUSE_CTRL : 0);
}

// Hands an event to the sink; `alive` turns false when a callback destroyed the widget.
int GraphWidget::Impl::deliver(int event, QPointF pos, bool& alive) {
    alive = true;
    if (!sink)
        return 0;
    QPointer<GraphWidget> guard(q);
    EventSink call = sink; // the callback may replace or destroy ours
    // The position is mapped from surface to widget coordinates and truncated to whole pixels. For
    // a click, a nonzero result means the program took it, and no cursor moves.
    int result = call(event, plot->mapTo(q, pos.toPoint()));
    alive = !guard.isNull();
    return result;
}

// Runs before QCustomPlot's handler, so the gesture set here applies to this press. Ctrl+left
// draws a zoom rectangle and Shift+left pans, while the wheel zooms whenever zoomPan is on. It
// returns false only when a callback destroyed the widget.
bool GraphWidget::Impl::pressed(QMouseEvent* e) {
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

    // Other buttons raise no click event.
    int event = left ? EVENT_LEFT_CLICK : e->button() == Qt::RightButton ? EVENT_RIGHT_CLICK : 0;
    int swallowed = 0;
    bool alive = true;
    if (event) {
        swallowed = deliver(event, pos, alive);
        if (!alive)
            return false;
    }
    // A cursor drag starts only on a plain left press that was not swallowed, outside indicator
    // mode, inside the axis rectangle. The picked cursor jumps to the press point, with snapping,
    // and the program hears EVENT_VAL_CHANGED.
    if (left && !gesture && !swallowed && !indicator && plot->axisRect()->rect().contains(pos.toPoint())) {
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

bool GraphWidget::Impl::moved(QMouseEvent* e) {
    QPointF pos = e->position();
    noteMouse(pos, e->modifiers());
    bool alive = true;
    // The drag continues only while the left button is held. With extendedMouse, every move is
    // also reported.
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

// Returns the plot to wheel zoom alone. A drag's end gives EVENT_COMMIT before any button-up
// event.
void GraphWidget::Impl::released(QMouseEvent* e) {
    QPointF pos = e->position();
    noteMouse(pos, e->modifiers());
    plot->setSelectionRectMode(QCP::srmNone);
    plot->setInteractions(zoomPan ? QCP::iRangeZoom : QCP::iNone);
    bool alive = true;
    if (e->button() == Qt::LeftButton && dragging) {
        // Cleared before delivery, so the callback sees no drag in progress.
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

void GraphWidget::Impl::doubleClicked(QMouseEvent* e) {
    noteMouse(e->position(), e->modifiers());
    bool alive = true;
    if (e->button() == Qt::LeftButton)
        deliver(EVENT_LEFT_DOUBLE_CLICK, e->position(), alive);
    else if (e->button() == Qt::RightButton)
        deliver(EVENT_RIGHT_DOUBLE_CLICK, e->position(), alive);
}

// Records only; the zoom itself is QCustomPlot's.
void GraphWidget::Impl::wheeled(QWheelEvent* e) {
    noteMouse(e->position(), e->modifiers());
}

void GraphWidget::mousePosition(double& x, double& y) const {
    x = d->mouseX;
    y = d->mouseY;
}

int GraphWidget::mouseModifiers() const {
    return d->modifiers;
}

// The axis rectangle moved from surface to widget coordinates; pixelOf and axisValueOf below use
// the same offset and are inverses.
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

void GraphWidget::setEventSink(EventSink sink) {
    d->sink = std::move(sink);
}

} // namespace ui
