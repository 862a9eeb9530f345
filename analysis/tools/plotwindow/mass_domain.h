// The neutral-mass spectrum a deconvolution delivers, as the mass-domain window shows it:
// the range in view, its 100 % level, the cursor zoom and the saved peak table. Qt-free.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct MassDomainView {
    std::vector<double> masses; // ascending
    std::vector<double> intensities;
    double low = 0, high = 0;     // range in view
    double max = 0;               // largest intensity in [low, high]: the 100 % level
    std::optional<double> anchor; // where the cursor was first moved since the last redraw

    int count() const { return static_cast<int>(masses.size()); }
    // Takes a deconvolution's result; with two points or more the range becomes the masses'
    // with a margin of 1 Da, or 3 % of their span when that is more, so that no peak sits on
    // the frame of the axis; the margin never takes the range below 0. Returns whether there
    // is something to draw.
    bool Replace(std::vector<double> m, std::vector<double> i);
    // The 100 % level of the range in view and every intensity relative to it (percent); all
    // 0 when nothing in view is above 0. Clears the anchor, as a redraw does.
    std::vector<float> Relative();
    // A cursor move: the first since the last redraw sets the anchor.
    void CursorMoved(double x);
    // A right click with the cursor at x: the range from the anchor to x, or the whole data
    // with a margin of 0.5, or 3 % of its span when that is more (not below 0), without an
    // anchor. True when the range
    // changed (wider than 0.1); otherwise only the anchor is cleared.
    bool RightClick(double x);
};

// "Mass %9.3f,  %d%%" with x and the whole part of y + 0.5: the window's axis is neutral mass.
std::string MassDomainCoordinateText(double x, double y);
// The saved peak table: range line, path, title, heading and one row per point strictly
// inside the range in view, with its absolute intensity.
std::string MassDomainFileText(const MassDomainView& view, const std::string& path);
