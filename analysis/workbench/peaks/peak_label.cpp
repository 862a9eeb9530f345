/*
 * Rounds peak-label values by printing them with the chosen decimals and reading them back, or
 * truncates them to a whole number, and formats the label text.
 */
#include "analysis/workbench/peaks/peak_label.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double reprinted(double v, int decimals) {
    char text[512];
    std::snprintf(text, sizeof text, "%0.*f", decimals, v);
    return std::strtod(text, nullptr);
}

// The whole-number form: truncated toward zero as an int would be, without leaving the int range.
double whole(double v) {
    // Infinite or NaN values give 0; others are clamped into the int range before truncating.
    if (!std::isfinite(v))
        return 0;
    return std::trunc(std::fmax(std::fmin(v, static_cast<double>(INT_MAX)), static_cast<double>(INT_MIN)));
}

} // namespace

double RoundedLabelMz(double mz, int decimals) {
    return decimals >= 1 && decimals <= 5 ? reprinted(mz, decimals) : whole(mz);
}

double RoundedLabelAbundance(double abundance, int decimals) {
    return decimals == 1 || decimals == 2 ? reprinted(abundance, decimals) : whole(abundance);
}

std::string PeakLabelText(double x, double y) {
    char text[128];
    std::snprintf(text, sizeof text, "%f, %f", x, y);
    return text;
}
