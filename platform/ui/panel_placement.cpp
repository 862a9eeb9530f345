// Where a top-level panel opens the first time it is shown: at its resource place, unless that
// would put it over a plot window of the main window, the main window's menu bar, the panel it
// is opened from or a panel already open; then at the nearest place beside the main window,
// beside the plot windows inside it, against an edge of the screen or beside a panel already
// open that covers none of them (or the least of them, plots, menu bar and the panel it came
// from first), so that panels opened one after another all stay in sight. Always on the screen.
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <numeric>
#include <tuple>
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

QPoint placeInSight(const Panel& panel, const Panel* main, QPoint at, const std::vector<QRect>& related) {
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
    // What a panel must not cover: the plot windows, the main window's title and menu bar, and
    // the panel it is opened from (with the ones opened with it).
    std::vector<QRect> keepClear = shownChildWindows(*main);
    const QRect plots = std::accumulate(keepClear.begin(), keepClear.end(), QRect(), std::bit_or<QRect>());
    const int clientTop = panelOrigin(panel).y();
    if (clientTop > outer.top())
        keepClear.emplace_back(QPoint(outer.left(), outer.top()), QPoint(outer.right(), clientTop - 1));
    keepClear.insert(keepClear.end(), related.begin(), related.end());
    const QRect onDesk = desk.marginsRemoved(frame);
    const std::vector<QRect> others = shownToolPanelFrames(panel);
    // How bad a place is: first what it covers of the plots and the menu bar, then what it covers
    // of the panels already open, then how far it lies from where the resource places the panel.
    const QPoint given = keptOn(onDesk, QRect(at, size));
    const auto cost = [&](QPoint p) {
        return std::tuple{coveredArea(withFrame(p), keepClear), coveredArea(withFrame(p), others),
                          (p - given).manhattanLength()};
    };
    if (cost(given) == std::tuple{0LL, 0LL, 0})
        return given;

    // Beside the main window, beside its child windows inside it, against either edge of the
    // screen, or beside a panel already open.
    const int top = given.y();
    std::vector<QPoint> candidates = {
        {outer.right() + 1 + kGap + frame.left(), top},
        {outer.left() - kGap - frame.right() - size.width(), top},
        {plots.right() + 1 + kGap + frame.left(), top},
        {onDesk.right() - size.width() + 1, top},
        {onDesk.left(), top},
    };
    for (const QRect& o : others) {
        candidates.emplace_back(o.left() + frame.left(), o.bottom() + 1 + kGap + frame.top());
        candidates.emplace_back(o.right() + 1 + kGap + frame.left(), o.top() + frame.top());
        candidates.emplace_back(o.left() - kGap - frame.right() - size.width(), o.top() + frame.top());
        candidates.emplace_back(o.left() + frame.left(), o.top() - kGap - frame.bottom() - size.height());
    }
    for (const int y :
         {onDesk.top(), onDesk.bottom() - size.height() + 1, outer.bottom() + 1 + kGap + frame.top()})
        for (const int x : {candidates[0].x(), candidates[3].x(), onDesk.left()})
            candidates.emplace_back(x, y);

    QPoint best = given;
    auto least = cost(given);
    for (const QPoint& c : candidates) {
        const QPoint p = keptOn(onDesk, QRect(c, size));
        if (const auto covered = cost(p); covered < least) {
            least = covered;
            best = p;
        }
    }
    return best;
}

} // namespace ui::detail
