#include "analysis/tools/plotwindow/peak_report.h"

#include <algorithm>
#include <cmath>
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

namespace {

// The report's sums over the pairs of neighbouring points between the cursors.
struct ReportSums {
    bool counted = false;
    double num = 0, den = 0, top = 0;
    ReportSums(const std::vector<double>& x, const std::vector<float>& y, double lo, double hi, double b) {
        const std::size_t n = std::min(x.size(), y.size());
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (y[i] > top)
                top = y[i];
            if (!(x[i + 1] >= lo && x[i] <= hi))
                continue;
            counted = true;
            const double step = x[i] - x[i + 1];
            const float sum = y[i] + y[i + 1]; // the intensity sum in single precision
            den += step * (sum - 2 * b);
            num += ((y[i + 1] - b) * x[i + 1] + (y[i] - b) * x[i]) * step;
        }
    }
};

} // namespace

std::optional<CentroidAreaReport> CentroidAndArea(const std::vector<double>& x, const std::vector<float>& y,
                                                  double lo, double hi, double background) {
    const ReportSums s(x, y, lo, hi, background);
    // A background above most of the trace between the cursors (say, its own mean) leaves an
    // area near zero or below it, whose centroid lands anywhere, even outside the cursors; that
    // is no peak to report.
    if (!s.counted || !(s.den > 0))
        return std::nullopt;
    const double centroid = s.num / s.den;
    if (!(centroid >= lo && centroid <= hi))
        return std::nullopt;
    return CentroidAreaReport{centroid, s.den / 2, s.top};
}

std::string NoCentroidAreaMessage(const std::vector<double>& x, const std::vector<float>& y, double lo,
                                  double hi, double background) {
    const ReportSums s(x, y, lo, hi, background);
    if (!s.counted)
        return "Fewer than two neighbouring displayed points lie between the cursors.";
    char buf[400];
    if (!(s.den > 0))
        std::snprintf(buf, sizeof buf,
                      "No peak area above the background (level %.6g) lies between the cursors: the trace "
                      "there lies as far below that level as above it, or farther.",
                      background);
    else
        std::snprintf(buf, sizeof buf,
                      "No peak area above the background (level %.6g) lies between the cursors: the area "
                      "above that level less the area below it is %.4g, and its centroid (%.4f) lies "
                      "outside them.",
                      background, s.den / 2, s.num / s.den);
    std::string text = buf;
    // The level the user set over the same cursors is the mean of the very points it is taken
    // from: the area above it nets to about zero, however tall the peaks.
    const auto mean = BackgroundBetween(x, y, lo, hi);
    if (mean && std::fabs(*mean - background) <= 1e-9 * std::max(1.0, std::fabs(*mean)))
        text += " The level is the mean of the points between these cursors, peaks included: set the "
                "background over a stretch of noise, then report again.";
    return text;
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
