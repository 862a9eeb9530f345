// The background level and the centroid/area report between two cursors over the displayed
// points of a plot window. Qt-free.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The average intensity of the points with lo < x < hi (both strict); nullopt when no point
// lies strictly between.
std::optional<double> BackgroundBetween(const std::vector<double>& x, const std::vector<float>& y, double lo,
                                        double hi);

struct CentroidAreaReport {
    double centroid = 0; // intensity-weighted m/z above the background
    double area = 0;     // trapezoid area above the background
    double height = 0;   // the tallest displayed point except the last: the marker's height
};

// Walks the neighbouring pairs (i, i + 1) of the displayed points (m/z falling with i); a pair
// counts when x[i + 1] >= lo and x[i] <= hi. nullopt when no pair counts or the area above
// the background is not positive, or the centroid falls outside the cursors (a background
// above most of the trace: no peak to report).
std::optional<CentroidAreaReport> CentroidAndArea(const std::vector<double>& x, const std::vector<float>& y,
                                                  double lo, double hi, double background);

// Why CentroidAndArea has no report for these cursors, as the message tells the user: fewer
// than two points between them, or the area above the background less the area below it not
// positive or centred outside them; with a hint when the background is the mean of the points
// between these very cursors.
std::string NoCentroidAreaMessage(const std::vector<double>& x, const std::vector<float>& y, double lo,
                                  double hi, double background);

// " centroid =%11.4f"
std::string CentroidText(double centroid);
// " area =%6.3e" above 10000 or below 0.001, else " area =%9.3f".
std::string AreaText(double area);
