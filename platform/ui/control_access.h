// Internal seam between the panel run time and the widgets it hosts (the graph control):
// the widget behind a panel or a control handle. Not for application code.
#pragma once

#include "platform/ui/resources.h"

class QWidget;

namespace ui::detail {

// The panel's top-level widget, or null for an invalid handle.
QWidget* panelWidget(int panel);
// The widget of a control, or null for an invalid panel or control.
QWidget* controlWidget(int panel, int control);
// Creates the widget of a CtrlKind::Graph control (implemented by the graph control).
QWidget* createGraphWidget(QWidget* parent, const ControlDef& def);
// Tells a graph widget its panel and control handles, so that its mouse and cursor events
// reach the control's callback. The graph functions also do this on first use of a graph;
// the run time may call it right after creating the control.
void attachGraphWidget(QWidget* graph, int panel, int control);

} // namespace ui::detail
