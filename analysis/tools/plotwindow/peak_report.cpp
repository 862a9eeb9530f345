#include "analysis/tools/plotwindow/peak_report.h"

#include <cstdio>

std::optional<double> BackgroundBetween(const std::vector<double>& x, const std::vector<float>& y, double lo,
                                        double hi) {
    double sum = 0;
    long long n = 0;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (x[i] > lo && x[i] < hi) {
            sum += y[i];
            ++n;
        }
    if (n == 0)
        return std::nullopt;
    return sum / static_cast<double>(n);
}

std::optional<CentroidAreaReport> CentroidAndArea(const std::vector<double>& x, const std::vector<float>& y,
                                                  double lo, double hi, double background) {
    const std::size_t n = std::min(x.size(), y.size());
    double num = 0, den = 0, top = 0;
    bool counted = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (y[i] > top)
            top = y[i];
        if (!(x[i + 1] >= lo && x[i] <= hi))
            continue;
        counted = true;
        const double step = x[i] - x[i + 1];
        const float sum = y[i] + y[i + 1]; // the intensity sum in single precision
        den += step * (sum - 2 * background);
        num += ((y[i + 1] - background) * x[i + 1] + (y[i] - background) * x[i]) * step;
    }
    // A background above most of the trace between the cursors (say, its own mean) leaves an
    // area near zero or below it, whose centroid lands anywhere, even outside the cursors; that
    // is no peak to report.
    if (!counted || !(den > 0))
        return std::nullopt;
    const double centroid = num / den;
    if (!(centroid >= lo && centroid <= hi))
        return std::nullopt;
    return CentroidAreaReport{centroid, den / 2, top};
}

std::string CentroidText(double centroid) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " centroid =%11.4f", centroid);
    return buf;
}

std::string AreaText(double area) {
    char buf[64];
    if (area > 10000 || area < 0.001)
        std::snprintf(buf, sizeof buf, " area =%6.3e", area);
    else
        std::snprintf(buf, sizeof buf, " area =%9.3f", area);
    return buf;
}
