/*
 * Computes the transient splitter's numbers: the segment lengths and counts offered, how many
 * segments of P points every S points fit after K skipped, and each segment's record and file
 * name. It also gives the values plotted per segment. The functions share no state; PlanSplit uses
 * MaxSplitCount, and SweepRates works on the centres of frequency of consecutive segments.
 */
#include "analysis/batch/transient_split.h"

#include "analysis/workbench/calibration/conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::vector<SplitChoice> SplitLengthChoices(int pointCount) {
    std::vector<SplitChoice> v;
    // long long keeps the doubling from overflowing int before the loop ends. Example: 5000 points
    // give 1024, 2048 and 4096.
    for (long long c = 1024; c < pointCount; c *= 2) {
        char label[32];
        // Example: 2097152 is labelled "2 MSample", 524288 "512 KSample".
        if (c >= 1048576)
            std::snprintf(label, sizeof label, "%i MSample", static_cast<int>(c / 1048576));
        else
            std::snprintf(label, sizeof label, "%i KSample", static_cast<int>(c / 1024));
        v.push_back({label, static_cast<int>(c)});
    }
    return v;
}

std::vector<SplitChoice> SplitCountChoices(int last) {
    std::vector<SplitChoice> v;
    for (int n = 2; n <= last; ++n)
        v.push_back({std::to_string(n), n});
    return v;
}

int MaxSplitCount(int available, int points, int step) {
    if (step <= 0 || available < points)
        return 0;
    // Example: 10000 available, P 1024, S 512 give (10000 − 1024) / 512 + 1 = 18; the last segment
    // starts at 8704 and ends at 9728.
    return (available - points) / step + 1;
}

SplitPlan PlanSplit(int pointCount, int skip, int points, int step, int count, bool maximum) {
    SplitPlan p;
    p.available = pointCount - skip;
    p.count = maximum ? MaxSplitCount(p.available, points, step) : count;
    // Summed in long long and capped at 2147483647 so a large count or step cannot overflow int; a
    // count of 0 or below asks for one segment's length.
    p.required = static_cast<int>(
        std::min<long long>(points + static_cast<long long>(std::max(p.count - 1, 0)) * step, 2147483647LL));
    return p;
}

SpectrumRecord MakeSplitSegment(const SpectrumRecord& source, int sourceSlot, int skip, int step, int points,
                                int j) {
    SpectrumRecord r;
    Set_Default_Parameters(r);
    // Parameters and parent slot are set before the bounds check, so an empty segment still
    // carries them.
    TransferParametersfromSpectrum(source, r);
    r.parent_slot = sourceSlot;
    // long long keeps K + j × S from overflowing before the bounds check.
    const long long first = skip + static_cast<long long>(j) * step;
    if (points <= 0 || first < 0 || first + points > static_cast<long long>(source.data.size())) {
        r.point_count = 0;
        return r;
    }
    r.point_count = points;
    r.domain = DOMAIN_TRANSIENT;
    r.data.assign(source.data.begin() + first, source.data.begin() + first + points);
    return r;
}

std::string SplitSegmentName(const std::string& base, int j, int type) {
    std::string stem = base;
    // Example: "run.dat" becomes "run", and segment 7 of type 1 is "run0007.dat".
    if (stem.size() >= 3 && stem[stem.size() - 3] == '.')
        stem.resize(stem.size() - 3);
    char number[16] = "";
    // Outside 0..9999 the number stays empty and the name has none.
    if (j >= 0 && j <= 9999)
        std::snprintf(number, sizeof number, "%04d", j);
    return stem + number + (type == 0 ? ".csv" : ".dat");
}

double CentreOfFrequency(const SpectrumRecord& r, double threshold) {
    const std::size_t n =
        std::min<std::size_t>(r.data.size(), static_cast<std::size_t>(std::max(r.point_count, 0)));
    if (n == 0)
        return 0;
    // Index i stands for frequency i × bandwidth / point_count; point_count is positive here
    // because n > 0.
    const double step = r.bandwidth / r.point_count;
    double weighted = 0, sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (r.data[i] >= threshold) {
            weighted += static_cast<double>(i) * step * r.data[i];
            sum += r.data[i];
        }
    return sum != 0 ? weighted / sum : 0.0;
}

std::vector<double> SweepRates(const std::vector<double>& cof, int step, double bandwidth) {
    std::vector<double> v;
    // Example: S 512 and bandwidth 1e6 give d = 1.024e9; N centres give N − 1 rates, none for
    // fewer than two.
    const double d = static_cast<double>(step) * 2 * bandwidth;
    for (std::size_t i = 0; i + 1 < cof.size(); ++i)
        v.push_back(d != 0 ? (cof[i + 1] - cof[i]) / d : 0.0);
    return v;
}

double MaxPeakFromZoom(const SpectrumRecord& r, double first, double last) {
    const long n = static_cast<long>(
        std::min<std::size_t>(r.data.size(), static_cast<std::size_t>(std::max(r.point_count, 0))));
    if (n == 0)
        return 0;
    // first and last may come in either order and are narrowed to whole indices inside the
    // samples. Example: 10.4 and 3.6 give 4 to 10.
    long a = static_cast<long>(std::max(0.0, std::ceil(std::min(first, last))));
    long b = static_cast<long>(std::min(double(n - 1), std::floor(std::max(first, last))));
    if (a > b)
        return 0;
    long k = a;
    for (long i = a; i <= b; ++i)
        if (r.data[i] > r.data[k])
            k = i;
    // An apex at the first or last sample lacks a neighbour, so its intensity is returned
    // unfitted.
    if (k < 1 || k + 1 >= n)
        return r.data[k];
    const double y0 = r.data[k - 1], y1 = r.data[k], y2 = r.data[k + 1];
    // Slope and curvature of the parabola through the three samples, whose vertex lies at k − c1 /
    // (2 × c2). Example: 2, 5, 4 give c1 = 1, c2 = −2, vertex k + 0.25.
    const double c1 = 0.5 * (y2 - y0), c2 = 0.5 * (y0 + y2) - y1;
    // !(c2 < 0) also catches NaN; a flat or upward curve has no apex to refine.
    if (!(c2 < 0))
        return y1;
    return SPt_tomass(k - 0.5 * c1 / c2, r);
}
