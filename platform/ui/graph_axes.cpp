// Axis ranges, label formats and the graph-wide attributes of the graph widget.
#include "platform/ui/graph_widget.h"
#include "platform/ui/graph_widget_private.h"

#include <cmath>

namespace ui {

using namespace graph_detail;

namespace {

// Accepts an int, or a double truncated toward zero (2.9 gives 2, -1.5 gives -1). Any other held
// type, such as a string, returns false, which the callers turn into `UIE_TYPE_MISMATCH`.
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

void GraphWidget::Impl::applyFormat(Axis a) {
    const AxisState& s = axes[a];
    // These are `QCustomPlot` number-format codes. The first letter picks fixed ('f'), scientific
    // ('e') or general ('g') notation, and 'b' asks for typeset powers of ten.
    const char* code = s.format == AXIS_FORMAT_FLOAT        ? "f"
                       : s.format == AXIS_FORMAT_SCIENTIFIC ? "eb"
                                                            : "gbd";
    // A negative stored precision means none was set. The default is then 6 digits for the auto
    // format and 2 for float or scientific, so a scientific axis with no precision shows 2 digits.
    int precision = s.precision >= 0 ? s.precision : (s.format == AXIS_FORMAT_AUTO ? 6 : 2);
    axis(a)->setNumberFormat(code);
    axis(a)->setNumberPrecision(precision);
}

int GraphWidget::setAxisRange(Axis axis, AxisScaling scaling, double min, double max) {
    if ((axis != X_AXIS && axis != Y_AXIS) || (scaling != AXIS_MANUAL && scaling != AXIS_AUTOSCALE))
        return UIE_INVALID_ARGUMENT;
    // Manual ranges must be finite with min strictly below max, so (5, 5) or a NaN bound is
    // rejected. Under autoscaling, min and max are ignored and the axis range is not set here.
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
    // The axis's live range is read, not a stored request, so it reflects autoscaling and any zoom
    // or pan by the user.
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
        // Only the visibility of the major grid is toggled; any non-zero value shows it.
        d->axis(attr == GraphAttr::XGrid ? X_AXIS : Y_AXIS)->grid()->setVisible(v != 0);
        break;
    case GraphAttr::XLabelFormat:
    case GraphAttr::YLabelFormat: {
        if (v < AXIS_FORMAT_AUTO || v > AXIS_FORMAT_SCIENTIFIC)
            return UIE_INVALID_ARGUMENT;
        Axis a = attr == GraphAttr::XLabelFormat ? X_AXIS : Y_AXIS;
        // The format is stored in the axis state so that `applyFormat` can pair it with the stored
        // precision. A later precision change keeps the chosen notation.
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
        // Zoom/pan, extended mouse events and the active cursor change only behaviour, so these
        // cases return without a redraw.
        return UIE_OK;
    case GraphAttr::ExtendedMouseEvents:
        d->extendedMouse = v != 0;
        plot->setMouseTracking(d->extendedMouse);
        return UIE_OK;
    case GraphAttr::NumCursors:
        if (v < 0 || v > kMaxCursors)
            return UIE_INVALID_ARGUMENT;
        d->numCursors = v;
        // A shrinking cursor count resets an active cursor beyond the new count to 1 (3 cursors
        // with the third active, set to 2, makes cursor 1 active) and ends any drag of a removed
        // cursor. Every slot up to `kMaxCursors` is updated, including those beyond the new count.
        if (d->activeCursor > v)
            d->activeCursor = 1;
        if (d->dragging > v)
            d->dragging = 0;
        for (int k = 1; k <= kMaxCursors; ++k)
            d->updateCursorItems(k);
        break;
    case GraphAttr::ActiveCursor:
        // The cursor is checked against the current count, so `NumCursors` must be raised before a
        // higher cursor can be made active.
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
        // Precision is read back from the axis, so a never-set precision reports the applied
        // default (6 or 2) rather than the stored unset value.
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

} // namespace ui
