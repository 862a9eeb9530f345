// Temporary stand-in for the graph control's widget; the graph control replaces this file.
#include "platform/ui/control_access.h"

#include <QWidget>

namespace ui::detail {
QWidget* createGraphWidget(QWidget* parent, const ControlDef& /*def*/) { return new QWidget(parent); }
} // namespace ui::detail
