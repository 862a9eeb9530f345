#include "platform/ui/control_events.h"

#include "platform/ui/events.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

namespace ui::detail {

ControlEventFilter::ControlEventFilter(int panel, int control, QObject* parent)
    : QObject(parent), panel_(panel), control_(control) {}

namespace {
// Controls whose value the mouse wheel steps.
bool steppedByWheel(const QObject* widget) {
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           (qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget));
}
} // namespace

void ControlEventFilter::install(int panel, int control, QWidget* widget) {
    auto* filter = new ControlEventFilter(panel, control, widget);
    // The wheel does not take the focus to such a control on its way to the panel (see below).
    if (steppedByWheel(widget) && widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(filter);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->viewport()->installEventFilter(filter);
}

bool ControlEventFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel:
        // The wheel changes the value of a control only while it has the keyboard focus, as in
        // desktop programs; else it goes on to the panel, which scrolls where its controls do.
        if (watched == parent() && steppedByWheel(watched) && !static_cast<QWidget*>(watched)->hasFocus()) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (watched == parent())
            fireCtrl(panel_, control_, EVENT_GOT_FOCUS);
        break;
    case QEvent::FocusOut:
        if (watched == parent())
            fireCtrl(panel_, control_, EVENT_LOST_FOCUS);
        break;
    case QEvent::KeyPress:
        if (watched == parent())
            fireCtrl(panel_, control_, EVENT_KEYPRESS, static_cast<QKeyEvent*>(event)->key());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Positions are given in the panel's coordinates: y first, then x.
        QPoint at = mouse->position().toPoint();
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            Panel* panel = findPanel(panel_);
            if (panel && panel->window)
                at = w->mapTo(panel->window->content(), at);
        }
        bool dbl = event->type() == QEvent::MouseButtonDblClick;
        if (mouse->button() == Qt::LeftButton)
            fireCtrl(panel_, control_, dbl ? EVENT_LEFT_DOUBLE_CLICK : EVENT_LEFT_CLICK, at.y(), at.x());
        else if (mouse->button() == Qt::RightButton)
            fireCtrl(panel_, control_, dbl ? EVENT_RIGHT_DOUBLE_CLICK : EVENT_RIGHT_CLICK, at.y(), at.x());
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace ui::detail
