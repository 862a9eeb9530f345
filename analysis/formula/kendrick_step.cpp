#include "analysis/formula/kendrick_step.h"

#include "analysis/formula/kendrick_mass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

std::string Printf(const char* format, auto... values) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, values...);
    return std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

KendrickPeak MakeEntry(const KendrickPeakInput& in, int row, double spectrumMax) {
    KendrickPeak e;
    e.mz = in.mz;
    e.kmd = KendrickDefect(in.mz);
    e.z_star = KendrickZStar(in.mz);
    e.peak_index = row;
    e.rel_abundance = in.height * 100.0 / spectrumMax;
    e.rp = in.mz / in.fwhm;
    e.abundance = in.height;
    e.sn = static_cast<float>(in.sn);
    e.frequency = in.frequency;
    return e;
}

// One walk of the series growth through an array in ascending m/z. `direction` -1 walks toward
// the first entry, +1 toward the last. `d` is the reference abundance, carried from one walk to
// the next.
int Walk(std::vector<KendrickPeak>& a, int seed, std::vector<double>& work, int series, double p, double hi,
         double lo, int direction, double& d) {
    const int n = static_cast<int>(a.size());
    int members = 0;
    double t = a[seed].mz;
    int pos = seed + direction;
    for (;;) {
        const double target = t + direction * kCh2Mass;
        const double top = target * (1 + p), bottom = target * (1 - p);
        if (direction < 0 ? a[0].mz > top : bottom > a[n - 1].mz) {
            break;
        }
        if (pos < 0 || pos >= n) {
            break;
        }
        // The entries short of the window are never candidates: step over them at once rather
        // than one by one, so that a walk costs its steps, not the length of the array.
        if (direction > 0) {
            pos = static_cast<int>(std::upper_bound(a.begin() + pos, a.end(), bottom,
                                                    [](double m, const KendrickPeak& e) { return m < e.mz; }) -
                                   a.begin());
        } else {
            pos = static_cast<int>(std::lower_bound(a.begin(), a.begin() + pos + 1, top,
                                                    [](const KendrickPeak& e, double m) { return e.mz < m; }) -
                                   a.begin()) -
                  1;
        }
        const double dStart = d;
        int taken = -1;
        bool takenFits = false;
        for (; pos >= 0 && pos < n; pos += direction) {
            const KendrickPeak& c = a[pos];
            if (direction < 0 ? c.mz < bottom : c.mz > top) {
                break; // examined again first in the next step
            }
            // Entries without a positive abundance never join a series.
            if (!(c.mz > bottom && c.mz < top) || c.series != -1 || !(c.abundance > 0)) {
                continue;
            }
            const bool fits = lo * dStart < c.abundance && c.abundance < hi * dStart;
            bool take = taken < 0;
            if (!take) {
                take = (fits && !takenFits) ||
                       (fits == takenFits && std::fabs(c.mz - target) < std::fabs(a[taken].mz - target));
            }
            if (take) {
                taken = pos;
                takenFits = fits;
                a[pos].series = series;
                work[static_cast<std::size_t>(pos)] = 0;
                d = c.abundance;
            }
        }
        if (taken >= 0) {
            ++members;
            t = a[taken].mz;
            continue;
        }
        // A missing homologue is bridged, and so is every later one whose window holds no
        // entry: the walk goes on from the step whose window comes within a CH2 of the next
        // entry, so a gap costs a few steps whatever its width.
        double next = target;
        if (pos >= 0 && pos < n) {
            const double far = direction > 0 ? a[pos].mz / (1 + p) - target : target - a[pos].mz / (1 - p);
            const double empty = std::floor(far / kCh2Mass) - 1;
            if (empty >= 1)
                next = target + direction * empty * kCh2Mass;
        }
        // Where a CH2 is lost to rounding the walk cannot move on: it ends.
        if (!(direction > 0 ? next > t : next < t))
            break;
        t = next;
    }
    return members;
}

int GrowAll(std::vector<KendrickPeak>& peaks, double ppm, double hi, double lo) {
    std::vector<double> work(peaks.size());
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        work[i] = peaks[i].abundance;
    }
    // Each series grows from the most abundant entry no series has taken yet, the first of
    // equals: the entries in that order once, each skipped when a series took it meanwhile (a
    // series only ever sets work values to 0).
    std::vector<int> seeds;
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (work[i] > 0) {
            seeds.push_back(static_cast<int>(i));
        }
    }
    std::stable_sort(seeds.begin(), seeds.end(), [&work](int a, int b) {
        return work[static_cast<std::size_t>(a)] > work[static_cast<std::size_t>(b)];
    });
    int series = 0;
    for (int seed : seeds) {
        if (work[static_cast<std::size_t>(seed)] > 0) {
            AssignKendrickSeries(peaks, seed, work, series, ppm, hi, lo);
            ++series;
        }
    }
    return series;
}

// Builds the start table of one sorted array; returns its series count. Entries outside
// every series (series -1) sort to the front and stay out of the numbering.
int NumberSeries(std::vector<KendrickPeak>& a, std::vector<int>& starts) {
    const int n = static_cast<int>(a.size());
    if (n == 0) {
        starts = {0, -1};
        return 1;
    }
    int first = 0;
    while (first < n && a[first].series < 0) {
        ++first;
    }
    std::vector<int> table;
    if (first == n) {
        starts = {n - 1};
        return 0;
    }
    table.push_back(first);
    int c = 1;
    int prev = a[first].series;
    int marker = 1000000;
    for (int i = first + 1; i < n; ++i) {
        const int v = a[i].series;
        const int d = v - prev;
        if (d >= 1 && v != marker) {
            if (d >= 2) {
                marker = v;
            }
            table.push_back(i);
            ++c;
        }
        a[i].series = c - 1;
        prev = c - 1;
    }
    table.push_back(n - 1);
    starts = std::move(table);
    return c;
}

bool Finite(double v) { return std::isfinite(v); }

} // namespace

int AssignKendrickSeries(std::vector<KendrickPeak>& peaks, int seed, std::vector<double>& work, int series,
                         double ppmTolerance, double abundanceHigh, double abundanceLow) {
    const double p = ppmTolerance * 1e-6;
    const double hi = 1 + abundanceHigh, lo = 1 - abundanceLow;
    peaks[static_cast<std::size_t>(seed)].series = series;
    work[static_cast<std::size_t>(seed)] = 0;
    double d = peaks[static_cast<std::size_t>(seed)].abundance;
    int members = 1;
    members += Walk(peaks, seed, work, series, p, hi, lo, -1, d);
    members += Walk(peaks, seed, work, series, p, hi, lo, +1, d);
    return members;
}

int SortKendrick2(KendrickArrays& arrays, double ppmTolerance, double abundanceHigh, double abundanceLow) {
    arrays.evenSeriesCount = GrowAll(arrays.even, ppmTolerance, abundanceHigh, abundanceLow);
    arrays.oddSeriesCount = GrowAll(arrays.odd, ppmTolerance, abundanceHigh, abundanceLow);
    return arrays.evenSeriesCount + arrays.oddSeriesCount;
}

bool compar1(const KendrickPeak& a, const KendrickPeak& b) {
    if (a.series != b.series) {
        return a.series < b.series;
    }
    return a.mz < b.mz;
}

int Set_KMD_series_by_flag(KendrickArrays& arrays) {
    arrays.oddSeriesCount = NumberSeries(arrays.odd, arrays.oddStarts);
    arrays.evenSeriesCount = NumberSeries(arrays.even, arrays.evenStarts);
    return arrays.oddSeriesCount + arrays.evenSeriesCount;
}

KendrickOutcome KendrickCalculate(std::span<const KendrickPeakInput> peaks, const KendrickParameters& params,
                                  KendrickArrays& arrays) {
    KendrickOutcome out;
    if (!Finite(params.ppmTolerance) || params.ppmTolerance < 0 || !Finite(params.abundanceHighPercent) ||
        params.abundanceHighPercent < 0 || !Finite(params.abundanceLowPercent) || params.abundanceLowPercent < 0) {
        out.status = -1;
        out.title = "Kendrick Error";
        out.message = "The Kendrick fit (ppm) and the abundance fits (%) must be numbers of 0 or more.";
        return out;
    }
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        if (!Finite(peaks[i].mz) || peaks[i].mz <= 0 || !Finite(peaks[i].height)) {
            out.status = -1;
            out.title = "Kendrick Error";
            out.message = Printf("Peak %i has no valid m/z or abundance; the Kendrick step was not run.",
                                 static_cast<int>(i) + 1);
            return out;
        }
    }
    KendrickArrays result;
    result.generation = arrays.generation + 1;
    std::size_t oddCount = 0;
    for (const KendrickPeakInput& p : peaks) {
        oddCount += KendrickIsOdd(p.mz) ? 1 : 0;
    }
    result.odd.reserve(oddCount);
    result.even.reserve(peaks.size() - oddCount);
    out.console.push_back("Kendrick Memory allocated.");
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        result.array(KendrickIsOdd(peaks[i].mz))
            .push_back(MakeEntry(peaks[i], static_cast<int>(i), params.spectrumMax));
    }
    // The series walks step through each array by ascending m/z; a peak list from a detect
    // mode that runs the other way is put in that order first.
    const auto byMz = [](const KendrickPeak& a, const KendrickPeak& b) { return a.mz < b.mz; };
    std::stable_sort(result.odd.begin(), result.odd.end(), byMz);
    std::stable_sort(result.even.begin(), result.even.end(), byMz);
    out.console.push_back(Printf("odd = %i.", static_cast<int>(result.odd.size())));
    out.console.push_back(Printf("even = %i.", static_cast<int>(result.even.size())));
    SortKendrick2(result, params.ppmTolerance, params.abundanceHighPercent / 100.0,
                  params.abundanceLowPercent / 100.0);
    out.console.push_back(Printf("even series = %i.", result.evenSeriesCount));
    out.console.push_back(Printf("odd series = %i.", result.oddSeriesCount));
    std::stable_sort(result.even.begin(), result.even.end(), compar1);
    std::stable_sort(result.odd.begin(), result.odd.end(), compar1);
    Set_KMD_series_by_flag(result);
    out.console.push_back("Kendrick Array Sorted (Type 2) into Homologous Series.");
    arrays = std::move(result);
    return out;
}
