// Where a top-level panel opens the first time it is shown: at its resource place, unless that
// would put it over a plot window of the main window; then beside the main window (right, then
// left), beside the plot windows inside it, or against an edge of the screen, wherever it covers
// no plot (or the least of them). Always on the screen.
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace ui::detail {

namespace {

constexpr int kGap = 8;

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

// How much of the child windows a rectangle covers, in square pixels.
long long coveredArea(const QRect& r, const std::vector<QRect>& windows) {
    long long area = 0;
    for (const QRect& w : windows) {
        const QRect both = w.intersected(r);
        area += static_cast<long long>(both.width()) * both.height();
    }
    return area;
}

// `r` moved (not resized) so that it lies on the desk where it can; a window larger than the
// desk keeps its top left corner on it.
QPoint keptOn(const QRect& desk, const QRect& r) {
    if (!desk.isValid())
        return r.topLeft();
    const int x = r.width() <= desk.width() ? std::clamp(r.left(), desk.left(), desk.right() - r.width() + 1)
                                            : desk.left();
    const int y = r.height() <= desk.height()
                      ? std::clamp(r.top(), desk.top(), desk.bottom() - r.height() + 1)
                      : desk.top();
    return {x, y};
}

} // namespace

QPoint placeBesideChildWindows(const Panel& panel, const Panel* main, QPoint at) {
    if (!main || &panel == main || !main->window || !main->window->isVisible() || !panel.window)
        return at;
    QScreen* screen = main->window->screen();
    const QRect desk = screen ? screen->availableGeometry() : QRect();
    // The window manager's frame around a panel: as much as it puts around the main window.
    const QRect outer = main->window->frameGeometry(), inner = main->window->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QSize size = panel.window->size();
    const auto withFrame = [&](QPoint p) { return QRect(p, size).marginsAdded(frame); };
    const std::vector<QRect> children = shownChildWindows(*main);
    const QRect onDesk = desk.marginsRemoved(frame);
    const QPoint given = keptOn(onDesk, QRect(at, size));
    if (coveredArea(withFrame(given), children) == 0)
        return given;

    // Beside the main window, beside its child windows inside it, or against either edge of
    // the screen: the first place that covers no child window, else the one that covers least.
    QRect plots;
    for (const QRect& c : children)
        plots |= c;
    const int top = given.y();
    const QPoint candidates[] = {
        {outer.right() + 1 + kGap + frame.left(), top},
        {outer.left() - kGap - frame.right() - size.width(), top},
        {plots.right() + 1 + kGap + frame.left(), top},
        {onDesk.right() - size.width() + 1, top},
        {onDesk.left(), top},
    };
    QPoint best = given;
    long long least = coveredArea(withFrame(given), children);
    for (const QPoint& c : candidates) {
        const QPoint p = keptOn(onDesk, QRect(c, size));
        const long long covered = coveredArea(withFrame(p), children);
        if (covered < least) {
            least = covered;
            best = p;
        }
        if (covered == 0)
            break;
    }
    return best;
}

} // namespace ui::detail
