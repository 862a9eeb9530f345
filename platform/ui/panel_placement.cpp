// Where a top-level panel opens the first time it is shown: the scene around it (the screen, the
// window manager's frame, the main window, its plot windows and menu bar, the panels open) read
// from the widgets, and the place decided by placeWindow (window_placement.h).
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"
#include "platform/ui/window_placement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace ui::detail {

namespace {

// The child windows of the main window that are showing, in screen coordinates.
std::vector<QRect> shownChildWindows(const Panel& main) {
    std::vector<QRect> shown;
    if (!main.mdiArea)
        return shown;
    for (QMdiSubWindow* sub : main.mdiArea->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            shown.emplace_back(sub->mapToGlobal(QPoint(0, 0)), sub->size());
    return shown;
}

QMargins frameMargins(const QWidget& window) {
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

QRect placeInSight(const Panel& panel, const Panel* main, QPoint at, const std::vector<QRect>& related) {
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
    scene.plots = shownChildWindows(*main);
    // A plot window's x axis and read-outs lie along its bottom edge, its y axis and the axis'
    // labels along its left edge.
    constexpr int kReadoutBand = 110, kAxisBand = 90;
    for (const QRect& plot : scene.plots) {
        scene.readouts.emplace_back(plot.left(), std::max(plot.top(), plot.bottom() - kReadoutBand + 1),
                                    plot.width(), std::min(plot.height(), kReadoutBand));
        scene.readouts.emplace_back(plot.left(), plot.top(), std::min(plot.width(), kAxisBand),
                                    plot.height());
    }
    scene.related = related;
    scene.others = shownToolPanelFrames(panel);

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
    const QSize withBars = buttons.isEmpty() ? QSize() : buttons.size() + QSize(request.scrollBar, request.scrollBar);
    request.fallbackMinimum = kLeastSizedWindow.expandedTo(panel.window->minimumSize()).expandedTo(withBars);
    request.minimum = request.fallbackMinimum.expandedTo(QSize(size.width(), 0));
    return placeWindow(scene, request);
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
    return area.isEmpty() ? area : area.adjusted(-kButtonMargin, -kButtonMargin, kButtonMargin, kButtonMargin);
}

} // namespace ui::detail
