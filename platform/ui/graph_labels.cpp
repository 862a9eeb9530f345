// Labels of the data kept readable: the texts plotted with TextOptions::keepInPlotArea are
// placed anew after every layout of the graph (a zoom, a pan, a resize, a change of axes), each
// at its anchor where it fits, else moved just enough to lie inside the plot area and clear of
// the labels placed before it. A label drawn at the top of the tallest peak would otherwise
// stand wholly above the axis and be clipped away, and labels of neighbouring peaks would be
// written over one another.
#include "platform/ui/graph_widget_private.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

using namespace graph_detail;

namespace {

// Pixels kept between two labels (the boxes are measured here and drawn by the text item,
// which may round them differently).
constexpr double kGap = 2;

// The top edge (pixels, rising downward) nearest to `wanted` at which a box of height h lies
// within [areaTop, areaBottom] and overlaps none of `taken` (each the vertical extent of a
// placed box that shares the new box's columns), kGap apart from them; `wanted` itself when
// nothing fits.
double freeTop(double wanted, double h, double areaTop, double areaBottom,
               const std::vector<std::pair<double, double>>& taken) {
    const auto fits = [&](double top) {
        if (top < areaTop - 0.5 || top + h > areaBottom + 0.5)
            return false;
        for (const auto& [t, b] : taken)
            if (top < b + kGap && top + h + kGap > t)
                return false;
        return true;
    };
    std::vector<double> candidates{wanted};
    for (const auto& [t, b] : taken) {
        candidates.push_back(b + kGap);
        candidates.push_back(t - h - kGap);
    }
    double best = wanted;
    double bestDistance = INFINITY;
    for (double c : candidates) {
        if (fits(c) && std::fabs(c - wanted) < bestDistance) {
            best = c;
            bestDistance = std::fabs(c - wanted);
        }
    }
    return best;
}

} // namespace

void GraphWidget::Impl::placeLabels() {
    const QRectF area = plot->axisRect()->rect();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    std::vector<QRectF> placed;
    for (auto& [handle, p] : plots) {
        if (p.kind != PlotKind::Text || !p.keepInPlotArea || p.items.empty())
            continue;
        auto* t = static_cast<QCPItemText*>(p.items.front());
        const double ax = plot->xAxis->coordToPixel(p.x);
        const double ay = plot->yAxis->coordToPixel(p.y);
        const bool inView =
            std::isfinite(ax) && std::isfinite(ay) && ax >= area.left() - 0.5 && ax <= area.right() + 0.5;
        t->setVisible(inView);
        if (!inView)
            continue;
        const QFontMetricsF metrics(t->font());
        const QMargins pad = t->padding();
        const double w = metrics.horizontalAdvance(t->text()) + pad.left() + pad.right();
        const double h = metrics.height() + pad.top() + pad.bottom();
        // At the anchor: the text's bottom-left corner on it.
        double left = std::max(area.left(), std::min(ax, area.right() - w));
        double top = std::clamp(ay - h, area.top(), std::max(area.top(), area.bottom() - h));
        std::vector<std::pair<double, double>> taken;
        for (const QRectF& r : placed)
            if (left < r.right() + kGap && left + w + kGap > r.left())
                taken.emplace_back(r.top(), r.bottom());
        top = freeTop(top, h, area.top(), area.bottom(), taken);
        placed.emplace_back(left, top, w, h);
        t->position->setPixelPosition(QPointF(left, top + h));
    }
}

} // namespace ui
