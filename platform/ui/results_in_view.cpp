// A result panel opened in a window lower than its controls: its list or table and its command
// buttons shown together, the list shorter and scrolling its rows itself.
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace ui::detail {

namespace {

// The least height a list keeps: its head and a few rows.
constexpr int kLeastListHeight = 90;

// The room a control takes with its caption and column heads, on the panel's controls' area.
QRect withCaptions(const Control& control) {
    QRect at;
    for (const QWidget* w : {static_cast<const QWidget*>(control.widget.data()),
                             static_cast<const QWidget*>(control.caption.data()),
                             static_cast<const QWidget*>(control.header.data())})
        if (w && !w->isHidden())
            at |= w->geometry();
    return at;
}

} // namespace

void fitResultsToView(Panel& panel) {
    if (!panel.window)
        return;
    const QSize view = panel.window->scrolledView();
    const QRect buttons = commandButtonArea(panel);
    if (!view.isValid() || buttons.isEmpty())
        return;
    // The uppermost list or table above the buttons: the panel's results.
    Control* results = nullptr;
    for (const auto& [id, control] : panel.controls) {
        const QWidget* w = control->widget.data();
        if (!w || !control->visible || w->isHidden() ||
            (control->def.kind != CtrlKind::Table && control->def.kind != CtrlKind::ListBox) ||
            w->geometry().bottom() >= buttons.top() + kButtonMargin)
            continue;
        if (!results || w->y() < results->widget->y())
            results = control.get();
    }
    if (!results)
        return;
    QWidget* list = results->widget.data();
    const int span = buttons.bottom() + 1 - withCaptions(*results).top();
    const int cut = std::min(span - view.height(), list->height() - kLeastListHeight);
    if (cut <= 0)
        return;
    // The controls below the list move up by as much as it gives up.
    const int below = list->geometry().bottom();
    for (const auto& [id, control] : panel.controls)
        for (QWidget* w : {static_cast<QWidget*>(control->widget.data()),
                           static_cast<QWidget*>(control->caption.data()), control->header.data()})
            if (w && w->y() > below)
                w->move(w->x(), w->y() - cut);
    list->resize(list->width(), list->height() - cut);
}

} // namespace ui::detail
