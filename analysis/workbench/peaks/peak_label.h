// Peak labels on a plot: the m/z and abundance of a checked peak rounded to the label
// preferences' decimals, and the label text.
#pragma once

#include <string>
#include <vector>

// m/z rounded by printing with 1 to 5 decimals, or as a whole number for any other setting.
double RoundedLabelMz(double mz, int decimals);
// Abundance rounded with 1 or 2 decimals, or as a whole number for any other setting.
double RoundedLabelAbundance(double abundance, int decimals);
// "%f, %f" of x and y.
std::string PeakLabelText(double x, double y);

struct PeakLabel {
    std::string text;
    double x = 0, y = 0;
    int plot = 0; // plot handle of the text on the graph
};
