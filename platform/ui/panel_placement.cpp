// Where a top-level panel opens the first time it is shown: the scene around it (the screen, the
// window manager's frame, the main window, its plot windows and menu bar, the panels open) read
// from the widgets, and the place decided by placeWindow (window_placement.h).
#include "platform/ui/origin_beside.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"
#include "platform/ui/window_placement.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <qcustomplot.h>

#include <algorithm>
#include <vector>

namespace ui::detail {

namespace {

struct ShownPlot {
    QRect frame; // the child window, in screen coordinates
    QRect axes;  // its graph's plotting area inside the axes, in screen coordinates; empty if none
};

// The child windows of the main window that are showing, in screen coordinates, each with the
// plotting area of the largest graph it holds.
std::vector<ShownPlot> shownChildWindows(const Panel& main) {
    std::vector<ShownPlot> shown;
    if (!main.mdiArea)
        return shown;
    for (QMdiSubWindow* sub : main.mdiArea->subWindowList()) {
        if (!sub->isVisible() || sub->isMinimized())
            continue;
        ShownPlot s{{sub->mapToGlobal(QPoint(0, 0)), sub->size()}, {}};
        long long largest = 0;
        for (QCustomPlot* graph : sub->findChildren<QCustomPlot*>()) {
            const long long area = static_cast<long long>(graph->width()) * graph->height();
            if (!graph->isVisible() || !graph->axisRect() || area <= largest)
                continue;
            largest = area;
            const QRect r = graph->axisRect()->rect();
            s.axes = QRect(graph->mapToGlobal(r.topLeft()), r.size());
        }
        shown.push_back(s);
    }
    return shown;
}

QMargins frameMargins(const QWidget& window) {
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

bool plotShown(const Panel& main) {
    return !shownChildWindows(main).empty();
}

QRect placeInSight(const Panel& panel, const Panel* main, QPoint at, const std::vector<QRect>& related,
                   const std::vector<QRect>& openedWith, const std::vector<QRect>& openedWithControls,
                   const std::vector<QRect>& originKeep) {
    const QSize size = panel.window ? panel.window->size() : QSize();
    if (!main || &panel == main || !main->window || !main->window->isVisible() || !panel.window)
        return {at, size};
    PlacementScene scene;
    QScreen* screen = main->window->screen();
    scene.desk = screen ? screen->availableGeometry() : QRect();
    // The window manager's frame around a panel: as much as it puts around the main window.
    scene.frame = frameMargins(*main->window);
    scene.owner = main->window->frameGeometry();
    scene.ownerClientTop = panelOrigin(panel).y();
    // A plot window's x axis, its labels and the read-outs lie along its bottom edge, its y axis
    // and the axis' labels along its left edge: the bands from the graph's axes to those edges (no
    // narrower than a usual plot window's), as the window is laid out with the fonts it has.
    constexpr int kReadoutBand = 110, kAxisBand = 90;
    for (const auto& [plot, axes] : shownChildWindows(*main)) {
        scene.plots.push_back(plot);
        const int readout = std::max(kReadoutBand, axes.isEmpty() ? 0 : plot.bottom() - axes.bottom() + 1);
        const int axis = std::max(kAxisBand, axes.isEmpty() ? 0 : axes.left() - plot.left() + 1);
        scene.readouts.emplace_back(plot.left(), std::max(plot.top(), plot.bottom() - readout + 1),
                                    plot.width(), std::min(plot.height(), readout));
        scene.readouts.emplace_back(plot.left(), plot.top(), std::min(plot.width(), axis), plot.height());
    }
    scene.related = related;
    scene.openedWith = openedWith;
    scene.openedWithControls = openedWithControls;
    scene.originKeep = originKeep;
    scene.others = shownToolPanelFrames(panel);
    scene.othersButtons = shownToolPanelButtons(panel);
    // The main window's row of controls between its menu bar and the area its child windows lie
    // in (its title bar and menu bar are kept clear as one band; a control's margin may reach
    // into it).
    const int childArea = scene.ownerClientTop + main->def.childAreaTop;
    for (const QRect& r : shownControlAreas(*main))
        if (const int top = r.top() + kButtonMargin; top >= scene.ownerClientTop && top < childArea)
            scene.ownerControls.push_back(r);

    WindowRequest request;
    request.at = at;
    request.size = size;
    request.resizable = panel.def.sizable;
    // Its controls are put in a scrolled area when it opens smaller than its size (displayPanel).
    request.scrolls = true;
    request.scrollBar = panel.window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A panel is made no narrower than its controls (nothing of it is cut sideways) where it can
    // open so over a plot's trace, and never smaller than the span of its command buttons, so
    // that it opens scrolled to all of them.
    const QRect buttons = commandButtonArea(panel);
    const QSize withBars =
        buttons.isEmpty() ? QSize() : buttons.size() + QSize(request.scrollBar, request.scrollBar);
    request.fallbackMinimum = kLeastSizedWindow.expandedTo(panel.window->minimumSize()).expandedTo(withBars);
    request.minimum = request.fallbackMinimum.expandedTo(QSize(size.width(), 0));
    // A panel shows every control whole in a window that ends a margin below them, though its
    // resource may give it more room there: the rest scrolls, the window a scroll bar's breadth
    // wider so that the bar covers none of it.
    if (const QRect controls = controlsArea(panel);
        !controls.isEmpty() && controls.bottom() + 1 + kButtonMargin < size.height())
        request.whole = QSize(size.width() + request.scrollBar, controls.bottom() + 1 + kButtonMargin);
    const QRect placed = placeWindow(scene, request);
    // A panel laid out to its window is never narrower than its controls nor lower than its least
    // height: where no room clear of the plots holds that, it takes that size where it covers the
    // least, rather than a smaller window it would grow out of (off the screen).
    if (panel.leastHeight > 0 && (placed.width() < size.width() || placed.height() < panel.leastHeight)) {
        WindowRequest least = request;
        least.resizable = least.scrolls = false;
        least.size = QSize(size.width(), std::min(size.height(), panel.leastHeight));
        least.whole = QSize();
        return placeWindow(scene, least);
    }
    return placed;
}

std::vector<QRect> originKeepAreas(const Panel& panel) {
    std::vector<QRect> keep = shownControlAreas(panel, true);
    if (!panel.window)
        return keep;
    // A list is read from its left: its marks, numbers and first values.
    constexpr int kRowStart = 220;
    const QRect client = panel.window->geometry();
    for (const auto& [id, control] : panel.controls) {
        const QWidget* w = control->widget.data();
        if (!control->visible || !w || !w->isVisibleTo(panel.window) ||
            (control->def.kind != CtrlKind::ListBox && control->def.kind != CtrlKind::Table))
            continue;
        const QRect start = QRect(w->mapToGlobal(QPoint(0, 0)), QSize(std::min(w->width(), kRowStart), w->height()));
        if (const QRect shown = start & client; !shown.isEmpty())
            keep.push_back(shown);
    }
    return keep;
}

QRect controlsArea(const Panel& panel) {
    QRect area;
    if (!panel.window)
        return area;
    const QWidget* content = panel.window->content();
    for (const auto& [id, control] : panel.controls) {
        if (!control->visible)
            continue;
        for (const QWidget* w : {static_cast<const QWidget*>(control->widget.data()),
                                 static_cast<const QWidget*>(control->caption.data())})
            if (w && !w->isHidden() && (w == content || content->isAncestorOf(w)))
                area |= QRect(w->mapTo(content, QPoint(0, 0)), w->size());
    }
    return area;
}

std::vector<QRect> shownControlAreas(const Panel& panel, bool buttonsOnly) {
    std::vector<QRect> areas;
    if (!panel.window)
        return areas;
    const QRect frame = panel.window->frameGeometry(), client = panel.window->geometry();
    if (client.top() > frame.top() && !buttonsOnly)
        areas.emplace_back(frame.topLeft(), QPoint(frame.right(), client.top() - 1));
    const QMargins margin(kButtonMargin, kButtonMargin, kButtonMargin, kButtonMargin);
    for (const auto& [id, control] : panel.controls) {
        const bool button =
            control->def.kind == CtrlKind::CommandButton || control->def.kind == CtrlKind::PictureButton;
        if (!control->visible || (buttonsOnly && !button))
            continue;
        for (const QWidget* w : {static_cast<const QWidget*>(control->widget.data()),
                                 static_cast<const QWidget*>(control->caption.data())}) {
            const auto* label = qobject_cast<const QLabel*>(w);
            // A text control showing nothing (a corner mark's empty text) is nothing to keep in sight.
            if (!w || !w->isVisibleTo(panel.window) || (label && label->text().isEmpty()))
                continue;
            const QRect at = QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).marginsAdded(margin) & client;
            if (!at.isEmpty())
                areas.push_back(at);
        }
    }
    return areas;
}

QRect commandButtonArea(const Panel& panel) {
    QRect area;
    for (const auto& [id, control] : panel.controls) {
        const QWidget* w = control->widget.data();
        if (!w || !control->visible ||
            (control->def.kind != CtrlKind::CommandButton && control->def.kind != CtrlKind::PictureButton))
            continue;
        area |= w->geometry();
    }
    return area.isEmpty() ? area
                          : area.adjusted(-kButtonMargin, -kButtonMargin, kButtonMargin, kButtonMargin);
}

QRect commandsToShow(const Panel& panel) {
    const QRect buttons = commandButtonArea(panel);
    const QSize view = panel.window ? panel.window->scrolledView() : QSize();
    if (buttons.isEmpty() || !view.isValid() || buttons.height() <= view.height())
        return buttons;
    if (const QRect bare = buttons.adjusted(0, kButtonMargin, 0, -kButtonMargin); bare.height() <= view.height())
        return bare;
    return {QPoint(buttons.left(), buttons.bottom() + 1 - view.height()), QSize(buttons.width(), view.height())};
}

} // namespace ui::detail

namespace ui {

int keepOriginStripBeside(int panel, int origin) {
    using namespace detail;
    const Panel* p = findPanel(panel);
    const Panel* o = findPanel(origin);
    if (!p || !o || !p->window || !o->window)
        return UIE_INVALID_PANEL;
    if (!p->window->isVisible() || !o->window->isVisible() || !p->window->isWindow() || !o->window->isWindow())
        return UIE_OK;
    // The start of the rows as a list is read (originKeepAreas), with a margin.
    constexpr int kStrip = 220 + 2 * kButtonMargin;
    const QRect at = p->window->frameGeometry(), from = o->window->frameGeometry();
    const QRect strip(from.left(), from.top(), std::min(kStrip, from.width()), from.height());
    const QScreen* screen = p->window->screen();
    if (!at.intersects(strip) || !screen)
        return UIE_OK;
    const QRect desk = screen->availableGeometry();
    const int panelLeft = desk.right() + 1 - at.width();
    const int originLeft = std::min(from.left(), panelLeft - strip.width());
    // Never over a plot's y axis and its labels beside the rows.
    int least = desk.left();
    if (const Panel* main = mainPanelRecord())
        for (const auto& [plot, axes] : shownChildWindows(*main))
            if (plot.top() <= from.bottom() && plot.bottom() >= from.top() && plot.right() >= originLeft)
                least = std::max(least, axes.isEmpty() ? plot.left() : axes.left());
    if (originLeft < least || panelLeft < desk.left())
        return UIE_OK;
    p->window->move(p->window->pos() + QPoint(panelLeft - at.left(), 0));
    o->window->move(o->window->pos() + QPoint(originLeft - from.left(), 0));
    return UIE_OK;
}

} // namespace ui
