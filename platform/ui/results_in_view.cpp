// A result panel opened in a window lower than its controls: its list or table and its command
// buttons shown together, the list shorter and scrolling its rows itself.
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <vector>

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
    // The controls under the list move up by as much as it gives up: those below it in its
    // columns and, in turn, those below any of them in theirs. Controls beside the list stay, so
    // nothing moved comes to lie over them.
    const int below = list->geometry().bottom();
    std::vector<QWidget*> under, beside;
    for (const auto& [id, control] : panel.controls)
        for (QWidget* w : {static_cast<QWidget*>(control->widget.data()),
                           static_cast<QWidget*>(control->caption.data()), control->header.data()})
            if (w && w != list && !w->isHidden())
                (w->y() > below ? under : beside).push_back(w);
    const auto sharesColumns = [](const QWidget* a, int left, int right) {
        return a->x() <= right && a->x() + a->width() - 1 >= left;
    };
    std::vector<QWidget*> moving;
    std::vector<bool> taken(under.size(), false);
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t k = 0; k < under.size(); ++k) {
            if (taken[k])
                continue;
            bool join = sharesColumns(under[k], list->x(), list->x() + list->width() - 1);
            for (const QWidget* m : moving)
                join = join || (m->y() < under[k]->y() && sharesColumns(under[k], m->x(), m->x() + m->width() - 1));
            if (join) {
                taken[k] = grew = true;
                moving.push_back(under[k]);
            }
        }
    }
    for (std::size_t k = 0; k < under.size(); ++k)
        if (!taken[k])
            beside.push_back(under[k]);
    // Where a control moved up would come to lie over one that stays, the panel scrolls instead.
    for (const QWidget* m : moving)
        for (const QWidget* b : beside)
            if (m->geometry().translated(0, -cut).intersects(b->geometry()) && !m->geometry().intersects(b->geometry()))
                return;
    for (QWidget* w : moving)
        w->move(w->x(), w->y() - cut);
    list->resize(list->width(), list->height() - cut);
}

} // namespace ui::detail
