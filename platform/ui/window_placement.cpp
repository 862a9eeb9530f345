#include "platform/ui/window_placement.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <tuple>

namespace ui {

namespace {

constexpr int kGap = 8; // between windows placed beside one another

long long area(const QRect& r) {
    return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height();
}

// How much of the windows a rectangle covers, in square pixels.
long long coveredArea(const QRect& r, const std::vector<QRect>& windows) {
    long long covered = 0;
    for (const QRect& w : windows)
        covered += area(w.intersected(r));
    return covered;
}

// The client rectangle `r` moved (not resized) so that it lies on `onDesk` (the room for client
// areas) where it can; a window larger than that keeps its top left corner, and so its title
// bar, on it.
QPoint keptOn(const QRect& onDesk, const QRect& r) {
    if (!onDesk.isValid())
        return r.topLeft();
    const int x = r.width() <= onDesk.width()
                      ? std::clamp(r.left(), onDesk.left(), onDesk.right() - r.width() + 1)
                      : onDesk.left();
    const int y = r.height() <= onDesk.height()
                      ? std::clamp(r.top(), onDesk.top(), onDesk.bottom() - r.height() + 1)
                      : onDesk.top();
    return {x, y};
}

struct Scene {
    const PlacementScene& s;
    QRect onDesk;                 // where client areas may lie so that their frames are on the screen
    std::vector<QRect> keepClear; // plots, the main window's menu bar and the related panels

    QRect framed(const QRect& client) const { return client.marginsAdded(s.frame); }
};

// The client sizes no larger than `size`, anchored at `at`, whose frames cover none of the
// rectangles to keep clear: each rectangle in the way is passed either by narrowing the window
// to end left of it or by shortening it to end above it.
void clearSizes(const Scene& sc, QPoint at, QSize size, QSize minimum, std::vector<QSize>& out) {
    const QRect frame = sc.framed(QRect(at, size));
    const auto in = std::find_if(sc.keepClear.begin(), sc.keepClear.end(),
                                 [&](const QRect& k) { return k.intersects(frame); });
    if (in == sc.keepClear.end()) {
        out.push_back(size);
        return;
    }
    const int width = in->left() - kGap - sc.s.frame.right() - at.x();
    if (width >= minimum.width() && width < size.width())
        clearSizes(sc, at, QSize(width, size.height()), minimum, out);
    const int height = in->top() - kGap - sc.s.frame.bottom() - at.y();
    if (height >= minimum.height() && height < size.height())
        clearSizes(sc, at, QSize(size.width(), height), minimum, out);
}

// The largest client rectangle, anchored at one of the candidate places, no larger than `size`
// nor smaller than `minimum`, that covers none of the rectangles to keep clear: the one that shows
// the most of the window, then covers the least of `coverLeast`, then lies nearest to `given`
// (a window shown larger beats one that spares more of what lies under it: the user needs its
// controls, and moves it to see what it covers). Null when there is none.
QRect sizedToFreeArea(const Scene& sc, const std::vector<QPoint>& candidates, QPoint given, QSize size,
                      QSize minimum, const std::vector<QRect>& coverLeast) {
    QRect sized;
    std::tuple<long long, long long, int> bestShown{0, 0, 0};
    for (const QPoint& c : candidates) {
        for (const QPoint p : {keptOn(sc.onDesk, QRect(c, size)), keptOn(sc.onDesk, QRect(c, minimum))}) {
            QSize room = size;
            if (sc.onDesk.isValid())
                room = room.boundedTo(QSize(sc.onDesk.right() - p.x() + 1, sc.onDesk.bottom() - p.y() + 1));
            if (room.width() < minimum.width() || room.height() < minimum.height())
                continue;
            std::vector<QSize> sizes;
            clearSizes(sc, p, room, minimum, sizes);
            for (const QSize sz : sizes) {
                const std::tuple<long long, long long, int> score{
                    area(QRect(p, sz)), -coveredArea(sc.framed(QRect(p, sz)), coverLeast),
                    -(p - given).manhattanLength()};
                if (sized.isNull() || score > bestShown) {
                    bestShown = score;
                    sized = QRect(p, sz);
                }
            }
        }
    }
    return sized;
}

// A window sized down in one direction only shows a scroll bar along the other: it is given the
// bar's breadth more there, when that keeps it on the screen, clear, and covering no more of
// `coverLeast` than before.
QRect withRoomForScrollBar(const Scene& sc, QRect sized, QSize asked, int bar,
                           const std::vector<QRect>& coverLeast) {
    if (bar <= 0 || (sized.width() < asked.width()) == (sized.height() < asked.height()))
        return sized;
    QRect grown = sized;
    if (sized.width() < asked.width())
        grown.setHeight(sized.height() + bar);
    else
        grown.setWidth(sized.width() + bar);
    const long long before = coveredArea(sc.framed(sized), coverLeast);
    const auto fits = [&](const QRect& r) {
        const QRect frame = sc.framed(r);
        const bool clear = std::none_of(sc.keepClear.begin(), sc.keepClear.end(),
                                        [&](const QRect& k) { return k.intersects(frame); });
        const bool onDesk = !sc.onDesk.isValid() || sc.onDesk.contains(r);
        return clear && onDesk && coveredArea(frame, coverLeast) == before;
    };
    // Grown where it stands, else moved back by the bar's breadth (against an edge of the screen).
    const QPoint back = sized.width() < asked.width() ? QPoint(0, -bar) : QPoint(-bar, 0);
    for (const QRect& r : {grown, grown.translated(back)})
        if (fits(r))
            return r;
    return sized;
}

} // namespace

QRect placeWindow(const PlacementScene& s, const WindowRequest& request) {
    const QMargins& frame = s.frame;
    Scene sc{s, s.desk.isValid() ? s.desk.marginsRemoved(frame) : QRect(), {}};
    QSize size = request.size;
    // A window that may be sized and is larger than the screen is sized to it.
    if ((request.resizable || request.scrolls) && sc.onDesk.isValid())
        size = size.boundedTo(sc.onDesk.size());
    const QSize minimum = request.minimum.boundedTo(size);

    // The main window's menu bar (with its title bar) and its own controls below it.
    std::vector<QRect> menuBar = s.ownerControls;
    if (s.owner.isValid() && s.ownerClientTop > s.owner.top())
        menuBar.emplace_back(s.owner.topLeft(), QPoint(s.owner.right(), s.ownerClientTop - 1));
    // What a window covers last of all: the main window's menu bar and controls, the panels of
    // the command under way, the plots' read-outs and axes.
    std::vector<QRect> coverLast = menuBar;
    coverLast.insert(coverLast.end(), s.related.begin(), s.related.end());
    sc.keepClear = s.plots;
    sc.keepClear.insert(sc.keepClear.end(), coverLast.begin(), coverLast.end());
    coverLast.insert(coverLast.end(), s.readouts.begin(), s.readouts.end());
    const QRect plots = std::accumulate(s.plots.begin(), s.plots.end(), QRect(), std::bit_or<QRect>());

    // How bad a place is: first what it covers of the plots, the menu bar and the related
    // panels, then what it covers of the other windows, then how far it lies from where it was
    // asked for.
    const QPoint given = keptOn(sc.onDesk, QRect(request.at, size));
    const auto cost = [&](QPoint p, QSize sz) {
        const QRect f = sc.framed(QRect(p, sz));
        // Covering the read-outs of a plot or the panel the window was opened from is worse than
        // covering the middle of a plot, where the trace goes on around the window; covering a
        // panel opened with it, to be used beside it, is worse still.
        constexpr long long kWeight = 4;
        const long long clear = coveredArea(f, sc.keepClear) +
                                (kWeight - 1) * (coveredArea(f, s.readouts) + coveredArea(f, s.related)) +
                                kWeight * coveredArea(f, s.openedWith);
        return std::tuple{clear, coveredArea(f, s.othersButtons), coveredArea(f, s.others),
                          (p - given).manhattanLength()};
    };
    if (cost(given, size) == std::tuple{0LL, 0LL, 0LL, 0})
        return {given, size};

    // Beside the main window, beside the plots inside it, against either edge of the screen,
    // beside each window to keep clear and each window already open.
    const int top = given.y();
    const QRect owner = s.owner.isValid() ? s.owner : plots;
    // The places tried for a window of the size `sz`; beside the title bars and controls of the
    // panels opened with it as well, for a place over the rest of those panels.
    const auto candidatesFor = [&](QSize sz) {
        std::vector<QPoint> places = {
            {owner.right() + 1 + kGap + frame.left(), top},
            {owner.left() - kGap - frame.right() - sz.width(), top},
            {plots.right() + 1 + kGap + frame.left(), top},
            {sc.onDesk.right() - sz.width() + 1, top},
            {sc.onDesk.left(), top},
        };
        const auto beside = [&](const QRect& o) {
            places.emplace_back(o.left() + frame.left(), o.bottom() + 1 + kGap + frame.top());
            places.emplace_back(o.right() + 1 + kGap + frame.left(), o.top() + frame.top());
            places.emplace_back(o.left() - kGap - frame.right() - sz.width(), o.top() + frame.top());
            places.emplace_back(o.left() + frame.left(), o.top() - kGap - frame.bottom() - sz.height());
            places.emplace_back(o.right() + 1 + kGap + frame.left(), sc.onDesk.top());
            places.emplace_back(sc.onDesk.left(), o.bottom() + 1 + kGap + frame.top());
        };
        for (const QRect& o : sc.keepClear)
            beside(o);
        for (const QRect& o : s.others)
            beside(o);
        for (const QRect& o : s.readouts)
            beside(o);
        for (const QRect& o : s.originKeep)
            beside(o);
        const int x0 = places[0].x(), x3 = places[3].x();
        for (const int y :
             {sc.onDesk.top(), sc.onDesk.bottom() - sz.height() + 1, owner.bottom() + 1 + kGap + frame.top()})
            for (const int x : {x0, x3, sc.onDesk.left()})
                places.emplace_back(x, y);
        // Against the main window's menu bar, right of the plots' axes and at the screen's edge.
        if (s.owner.isValid() && s.ownerClientTop > s.owner.top()) {
            const int below = s.ownerClientTop + frame.top();
            places.emplace_back(sc.onDesk.right() - sz.width() + 1, below);
            for (const QRect& o : s.readouts)
                places.emplace_back(o.right() + 1 + frame.left(), below);
        }
        for (const QRect& o : s.openedWithControls) {
            places.emplace_back(o.right() + 1 + frame.left(), o.bottom() + 1 + frame.top());
            places.emplace_back(o.left() - frame.right() - sz.width(), o.bottom() + 1 + frame.top());
            places.emplace_back(o.right() + 1 + frame.left(), sc.onDesk.bottom() - sz.height() + 1);
            places.emplace_back(sc.onDesk.right() - sz.width() + 1, o.bottom() + 1 + frame.top());
        }
        return places;
    };
    const std::vector<QPoint> candidates = candidatesFor(size);
    // The sizes that show the window whole: its own, then the least that shows all its controls.
    std::vector<QSize> wholeSizes{size};
    if (request.whole.isValid() && request.whole.height() < size.height())
        wholeSizes.push_back(sc.onDesk.isValid() ? request.whole.boundedTo(sc.onDesk.size()) : request.whole);

    // The place of the least cost for a window of the size `sz`, and that cost.
    const auto cheapest = [&](QSize sz) {
        QPoint best = keptOn(sc.onDesk, QRect(request.at, sz));
        auto least = cost(best, sz);
        for (const QPoint& c : candidatesFor(sz)) {
            const QPoint p = keptOn(sc.onDesk, QRect(c, sz));
            if (const auto covered = cost(p, sz); covered < least) {
                least = covered;
                best = p;
            }
        }
        return std::pair{best, least};
    };
    for (const QSize sz : wholeSizes)
        if (const auto [place, covered] = cheapest(sz); std::get<0>(covered) == 0 && std::get<1>(covered) == 0)
            return {place, sz};
    const bool sizable = request.resizable || request.scrolls;

    // A window whole at the least cost among the places that cover none of `clear`: `score` ranks
    // a place (its frame, its distance from where it was asked for); the smallest wins.
    const auto wholeClearOf = [&](const std::vector<QRect>& clear, const auto& score) -> std::optional<QRect> {
        std::optional<QRect> placed;
        std::optional<decltype(score(QRect(), 0))> lowest;
        for (const QSize sz : wholeSizes) {
            for (const QPoint& c : candidatesFor(sz)) {
                const QPoint p = keptOn(sc.onDesk, QRect(c, sz));
                const QRect f = sc.framed(QRect(p, sz));
                if ((sc.onDesk.isValid() && !sc.onDesk.contains(QRect(p, sz))) ||
                    std::any_of(clear.begin(), clear.end(), [&](const QRect& k) { return k.intersects(f); }))
                    continue;
                if (const auto sc2 = score(f, (p - given).manhattanLength()); !lowest || sc2 < *lowest) {
                    lowest = sc2;
                    placed = QRect(p, sz);
                }
            }
            if (placed)
                return placed;
        }
        return std::nullopt;
    };
    if (sizable) {
        // A window shown whole over a plot's trace, or over other windows it does not belong with,
        // rather than sized down clear of them: the user needs its controls, and moves it to see
        // what it covers. Never over the plots' read-outs and axes, the menu bar or the panels of
        // the command under way.
        if (const auto placed = wholeClearOf(coverLast, [&](const QRect& f, int far) {
                return std::tuple{coveredArea(f, s.othersButtons), coveredArea(f, s.plots), coveredArea(f, s.others),
                                  far};
            }))
            return *placed;
        // A panel of a fixed layout that a command opens from another panel, or with others (to
        // be used together), may lie over the panel the command came from and over the parts of
        // the others that hold none of their controls, where it is whole nowhere else: cut, its
        // buttons and fields are out of reach (a resizable one is sized, below).
        if (!request.resizable && !s.related.empty()) {
            std::vector<QRect> clear = s.readouts;
            clear.insert(clear.end(), menuBar.begin(), menuBar.end());
            // Over the panel the command came from and the parts of the panels it opened that
            // hold none of their controls, their title bars in sight.
            std::vector<QRect> withControls = clear;
            withControls.insert(withControls.end(), s.openedWithControls.begin(), s.openedWithControls.end());
            const auto lessOfThePanels = [&](const QRect& f, int far) {
                return std::tuple{coveredArea(f, s.openedWithControls), coveredArea(f, s.originKeep),
                                  coveredArea(f, s.openedWith),
                                  coveredArea(f, s.related), coveredArea(f, s.plots), coveredArea(f, s.others),
                                  far};
            };
            if (const auto placed = wholeClearOf(withControls, lessOfThePanels))
                return *placed;
            // Else, where the screen holds it whole nowhere else clear of the read-outs, the axes
            // and the menu bar, over the fewest of those panels' controls: shown whole, the panel
            // is used; cut, it cannot be.
            if (const auto placed = wholeClearOf(clear, lessOfThePanels))
                return *placed;
        }
    }
    const QPoint best = cheapest(size).first;

    // No place holds the whole window clear of the plots: a window that may be sized is sized to
    // the free area that shows the most of it (less what it covers of other windows).
    const QSize fallback = request.fallbackMinimum.isValid() ? request.fallbackMinimum.boundedTo(minimum)
                                                             : minimum;
    const auto sizedClear = [&](QSize least) -> std::optional<QRect> {
        if (const QRect sized = sizedToFreeArea(sc, candidates, given, size, least, s.others); !sized.isNull())
            return withRoomForScrollBar(sc, sized, size, request.scrollBar, s.others);
        return std::nullopt;
    };
    // Sized where it covers some of a plot's trace, the least it can, but none of the plots'
    // read-outs and axes, the menu bar or the panels of the command under way.
    const auto sizedOverTrace = [&](QSize least) -> std::optional<QRect> {
        Scene overTrace = sc;
        overTrace.keepClear = coverLast;
        std::vector<QRect> coverLeast = s.plots;
        coverLeast.insert(coverLeast.end(), s.others.begin(), s.others.end());
        // Its scroll bar may take a little more of the trace, none more of the other windows.
        if (const QRect sized = sizedToFreeArea(overTrace, candidates, given, size, least, coverLeast);
            !sized.isNull())
            return withRoomForScrollBar(overTrace, sized, size, request.scrollBar, s.others);
        return std::nullopt;
    };
    // Sized over the panel the command came from and the plot's trace, never over the read-outs,
    // the axes, the menu bar or the panels opened with it: it shows the most of itself it can
    // there, whatever of the trace and of that panel it covers.
    Scene overOrigin = sc;
    overOrigin.keepClear = s.readouts;
    overOrigin.keepClear.insert(overOrigin.keepClear.end(), s.openedWith.begin(), s.openedWith.end());
    overOrigin.keepClear.insert(overOrigin.keepClear.end(), menuBar.begin(), menuBar.end());
    // Of the places that show as much of it, the one that leaves the most of that panel's buttons
    // and rows' start in sight.
    const auto sizedOverOrigin = [&](QSize least) -> std::optional<QRect> {
        if (const QRect sized = sizedToFreeArea(overOrigin, candidates, given, size, least, s.originKeep);
            !sized.isNull())
            return withRoomForScrollBar(overOrigin, sized, size, request.scrollBar, s.originKeep);
        return std::nullopt;
    };
    if (sizable) {
        // At its full width (its minimum), the place that shows the most of it: clear of the
        // plots and the panels of the command, over a plot's trace, or over the panel the command
        // came from (a panel too wide for the room beside that panel takes the room its controls
        // need there rather than a strip); clear of them where that shows as much. A window shown
        // larger beats one that spares more of what lies under it.
        std::optional<QRect> largest = sizedClear(minimum);
        const auto consider = [&](const std::optional<QRect>& r) {
            if (r && (!largest || area(*r) > area(*largest)))
                largest = r;
        };
        if (request.fallbackMinimum.isValid()) {
            consider(sizedOverTrace(minimum));
            if (!s.related.empty())
                consider(sizedOverOrigin(minimum));
        }
        if (largest)
            return *largest;
    }
    // Else it covers some of a plot's trace, the least it can, where it covers none of the plots'
    // read-outs and axes, the menu bar or the panels of the command under way: first where it
    // covers no other window either, at its full size or sized to the room over the trace, then
    // sized down to its fallback minimum, then at its full size over other windows.
    std::optional<std::tuple<long long, long long, int>> leastTrace;
    QPoint overTrace;
    for (const QPoint& c : candidates) {
        const QPoint p = keptOn(sc.onDesk, QRect(c, size));
        const QRect f = sc.framed(QRect(p, size));
        if (std::any_of(coverLast.begin(), coverLast.end(), [&](const QRect& k) { return k.intersects(f); }))
            continue;
        const std::tuple covered{coveredArea(f, s.plots), coveredArea(f, s.others),
                                 (p - given).manhattanLength()};
        if (!leastTrace || covered < *leastTrace) {
            leastTrace = covered;
            overTrace = p;
        }
    }
    if (leastTrace && std::get<1>(*leastTrace) == 0)
        return {overTrace, size};
    const auto coversNoOther = [&](const QRect& r) { return coveredArea(sc.framed(r), s.others) == 0; };
    // (A window asked for without a fallback minimum is sized beside the plots first, below.)
    if (sizable && request.fallbackMinimum.isValid()) {
        if (const auto sized = sizedOverTrace(minimum); sized && coversNoOther(*sized))
            return *sized;
        if (fallback != minimum) {
            if (const auto sized = sizedClear(fallback))
                return *sized;
            if (const auto sized = sizedOverTrace(fallback))
                return *sized;
        }
    }
    // Rather than over another window, one that may be sized takes the room clear of everything
    // even below its fallback minimum (it opens scrolled to the start of its command buttons).
    if (sizable && leastTrace && fallback != kLeastSizedWindow.boundedTo(fallback)) {
        if (const auto sized = sizedClear(kLeastSizedWindow.boundedTo(fallback)))
            return *sized;
    }
    if (leastTrace)
        return {overTrace, size};
    // Where it fits nowhere so, a window that may be sized is sized to the free area beside the
    // plots and the menu bar that covers the least of the panels of the command under way: those
    // matter less than the plot the command works on.
    if (sizable) {
        Scene besidePlots = sc;
        besidePlots.keepClear.resize(sc.keepClear.size() - s.related.size());
        std::vector<QRect> coverLeast = s.others;
        coverLeast.insert(coverLeast.end(), s.related.begin(), s.related.end());
        for (const QSize least : {minimum, fallback})
            if (const QRect sized = sizedToFreeArea(besidePlots, candidates, given, size, least, coverLeast);
                !sized.isNull())
                return withRoomForScrollBar(besidePlots, sized, size, request.scrollBar, coverLeast);
        // Over the trace, clear of those panels, below its fallback minimum in height only: never
        // narrower than its command buttons' span (the breadth of a scroll bar aside), which would
        // cut buttons off sideways.
        const QSize shortest =
            QSize(std::max(kLeastSizedWindow.width(), fallback.width() - std::max(request.scrollBar, 0)),
                  kLeastSizedWindow.height())
                .boundedTo(fallback);
        if (const auto sized = sizedOverTrace(shortest))
            return *sized;
        if (request.fallbackMinimum.isValid() && !s.related.empty())
            for (const QSize least : {minimum, fallback})
                if (const auto sized = sizedOverOrigin(least))
                    return *sized;
        // Last, smaller than its fallback minimum over the trace: a window taller or wider than
        // all the room there is still covers none of the read-outs, the axes and the menu bar; and
        // where those panels and the trace leave it no such room, over the other windows, still
        // clear of the panels it was opened with.
        if (const auto sized = sizedOverTrace(kLeastSizedWindow.boundedTo(fallback)))
            return *sized;
        if (const auto sized = sizedOverOrigin(kLeastSizedWindow.boundedTo(fallback)))
            return *sized;
    }
    return {best, size};
}

} // namespace ui
