// Labels of the data kept readable: the texts plotted with TextOptions::keepInPlotArea are
// placed anew after every layout of the graph (a zoom, a pan, a resize, a change of axes), each
// at its anchor where it fits, else moved just enough to lie inside the plot area and clear of
// the labels placed before it. A label drawn at the top of the tallest peak would otherwise
// stand wholly above the axis and be clipped away, and labels of neighbouring peaks would be
// written over one another. Where the labels placed before it leave a label no room in its
// column (dozens of peaks a few pixels apart over a whole spectrum), it is hidden until a zoom
// gives it room: the labels are placed in the order they were drawn, so the first drawn keep
// their places.
#include "platform/ui/graph_widget_private.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ui {

using namespace graph_detail;

namespace {

// Pixels kept between two labels (the boxes are measured here and drawn by the text item,
// which may round them differently).
constexpr double kGap = 2;

// The top edge (pixels, rising downward) nearest to `wanted` at which a box of height h lies
// within [areaTop, areaBottom] and overlaps none of `taken` (each the vertical extent of a
// placed box that shares the new box's columns), kGap apart from them; nullopt when nothing
// fits.
std::optional<double> freeTop(double wanted, double h, double areaTop, double areaBottom,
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
    std::optional<double> best;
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
    // A pixel inside the axes: the text item rounds its box, and may draw it a pixel larger.
    const QRectF area = QRectF(plot->axisRect()->rect()).adjusted(1, 1, -1, -1);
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
        // The box as the text item measures it when it draws the text.
        const QRect text = QFontMetrics(t->font()).boundingRect(
            0, 0, 0, 0, Qt::TextDontClip | t->textAlignment(), t->text());
        const QMargins pad = t->padding();
        const double w = text.width() + pad.left() + pad.right();
        const double h = text.height() + pad.top() + pad.bottom();
        // At the anchor: the text's bottom-left corner on it.
        double left = std::max(area.left(), std::min(ax, area.right() - w));
        double top = std::clamp(ay - h, area.top(), std::max(area.top(), area.bottom() - h));
        std::vector<std::pair<double, double>> taken;
        for (const QRectF& r : placed)
            if (left < r.right() + kGap && left + w + kGap > r.left())
                taken.emplace_back(r.top(), r.bottom());
        const std::optional<double> free = freeTop(top, h, area.top(), area.bottom(), taken);
        t->setVisible(free.has_value());
        if (!free)
            continue;
        placed.emplace_back(left, *free, w, h);
        t->position->setPixelPosition(QPointF(left, *free + h));
    }
}

} // namespace ui
