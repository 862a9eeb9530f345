/*
 * Holds the state of the mass-domain window and builds the text it shows and saves. Replace sets
 * the data and the default range, and Relative fixes the 100 % level for that range. CursorMoved
 * followed by RightClick zooms from the first cursor position after a redraw to the click. The two
 * text functions only read the view.
 */
#include "analysis/tools/plotwindow/mass_domain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The margin beside the masses in view: at least `least`, and 3 % of their span.
double margin(const std::vector<double>& masses, double least) {
    // Example: masses 1000..11000 give a margin of 300, above a least of 1; masses 10..20 give
    // 0.3, so the least wins.
    return std::max(least, 0.03 * (masses.back() - masses.front()));
}

// The low end of a range in view: the mass domain starts at 0, and a margin never takes it
// below that (a mass below 0 stays in view).
double fromZero(double low, const std::vector<double>& masses) {
    // Example: low -5 with first mass 2 becomes 0; with first mass -3 it becomes -3.
    return std::max(low, std::min(0.0, masses.front()));
}

} // namespace

bool MassDomainView::Replace(std::vector<double> m, std::vector<double> i) {
    masses = std::move(m);
    intensities = std::move(i);
    // The anchor is cleared so that a zoom never spans from a cursor position on the previous
    // data.
    anchor.reset();
    // With fewer than two masses, low and high keep their previous values.
    if (masses.size() < 2)
        return false;
    low = fromZero(masses.front() - margin(masses, 1), masses);
    high = masses.back() + margin(masses, 1);
    return true;
}

std::vector<float> MassDomainView::Relative() {
    max = 0;
    // Only masses in view set the level, yet every intensity is scaled, so intensities outside the
    // view can exceed 100.
    for (std::size_t k = 0; k < masses.size(); ++k)
        if (masses[k] >= low && masses[k] <= high && intensities[k] > max)
            max = intensities[k];
    std::vector<float> rel(intensities.size(), 0.0f);
    // With nothing above 0 in view, the vector stays all zeros and no division by zero happens.
    if (max > 0)
        for (std::size_t k = 0; k < rel.size(); ++k)
            rel[k] = static_cast<float>(intensities[k] * 100.0 / max);
    anchor.reset();
    return rel;
}

void MassDomainView::CursorMoved(double x) {
    // Only the first move after a redraw counts, so the anchor stays where the drag began.
    if (!anchor)
        anchor = x;
}

bool MassDomainView::RightClick(double x) {
    if (masses.empty()) {
        anchor.reset();
        return false;
    }
    double lo, hi;
    // Example: anchor 5000 and a click at 4800 give 4800..5000, whichever of the two comes first.
    if (anchor) {
        lo = std::min(*anchor, x);
        hi = std::max(*anchor, x);
    } else {
        lo = fromZero(masses.front() - margin(masses, 0.5), masses);
        hi = masses.back() + margin(masses, 0.5);
    }
    anchor.reset();
    // A span of 0.1 or less, or a NaN span, leaves the range as it was, although the anchor is
    // already cleared.
    if (!(hi - lo > 0.1))
        return false;
    low = lo;
    high = hi;
    return true;
}

std::string MassDomainCoordinateText(double x, double y) {
    char buf[96];
    // Adding 0.5 before truncation rounds y half up for positive values, e.g. 49.5 prints 50%.
    std::snprintf(buf, sizeof buf, "Mass %9.3f,  %d%%", x, static_cast<int>(y + 0.5));
    return buf;
}

std::string MassDomainFileText(const MassDomainView& view, const std::string& path) {
    std::string text;
    char buf[128];
    std::snprintf(buf, sizeof buf, "From %8.2f to %8.2f.\n", view.low, view.high);
    text += buf;
    text += path + "\n";
    text += "Save File\n";
    text += " Peak Location    Peak Height\n\n";
    for (std::size_t k = 0; k < view.masses.size(); ++k) {
        // Masses ascend, so the first mass at or past high ends the table; masses equal to either
        // bound are left out.
        if (view.masses[k] >= view.high)
            break;
        if (view.masses[k] <= view.low)
            continue;
        std::snprintf(buf, sizeof buf, " %10.5f       %9.4f\n", view.masses[k], view.intensities[k]);
        text += buf;
    }
    return text;
}
