/*
 * Sends one synthetic wheel turn straight to a widget's centre and reports whether any handler
 * accepted it.
 */
#include "support/gui/wheel_notch.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace testsupport {

bool wheelOver(QWidget* widget, int notches) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marked spontaneous so event->spontaneous() is true, as for a real wheel; 120 per notch is
    // Qt's angle delta for one notch.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(widget, &wheel);
    return wheel.isAccepted();
}

} // namespace testsupport
