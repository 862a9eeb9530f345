/*
 * Makes one record per run of consecutive entries sharing a series number, in the odd array and
 * then the even one, and orders the records by largest abundance. The same arrays give the RMS ppm
 * error of assigned entries and the share of abundance that is assigned.
 */
#include "analysis/formula/series_ranking.h"

#include <algorithm>
#include <cmath>

namespace {

// Negative series are skipped only at the start of the array. After that, each run of equal series
// values closes one record, whose first, last and most_abundant index that array.
void Groups(const std::vector<KendrickPeak>& a, bool odd, std::vector<SeriesRank>& out) {
    const int n = static_cast<int>(a.size());
    int i = 0;
    while (i < n && a[static_cast<std::size_t>(i)].series < 0) {
        ++i;
    }
    while (i < n) {
        SeriesRank g;
        g.first = i;
        g.series = a[static_cast<std::size_t>(i)].series;
        g.odd = odd ? 1 : 0;
        g.most_abundant = i;
        g.max_abundance = a[static_cast<std::size_t>(i)].abundance;
        int j = i;
        for (; j < n && a[static_cast<std::size_t>(j)].series == g.series; ++j) {
            const double ab = a[static_cast<std::size_t>(j)].abundance;
            g.summed_abundance += ab;
            if (ab > g.max_abundance) {
                g.max_abundance = ab;
                g.most_abundant = j;
            }
        }
        g.last = j - 1;
        out.push_back(g);
        i = j;
    }
}

double Safe(double part, double total) { return total != 0 ? 100.0 * part / total : 0.0; }

} // namespace

std::vector<SeriesRank> RankKendrickGroups(const KendrickArrays& arrays) {
    std::vector<SeriesRank> groups;
    Groups(arrays.odd, true, groups);
    Groups(arrays.even, false, groups);
    // Repeated selection of the largest maximum; groups without a positive maximum go last.
    auto unranked = std::stable_partition(groups.begin(), groups.end(),
                                          [](const SeriesRank& g) { return g.max_abundance > 0; });
    // Stability keeps odd before even and array order among equal maxima. For example, odd maxima
    // 5 and 0 and an even maximum of 8 come out as even 8, odd 5, odd 0.
    std::stable_sort(groups.begin(), unranked, [](const SeriesRank& a, const SeriesRank& b) {
        return a.max_abundance > b.max_abundance;
    });
    return groups;
}

RmsResult Calculate_RMS_Error(const KendrickArrays& arrays) {
    RmsResult r;
    double sum = 0;
    for (const auto* a : {&arrays.odd, &arrays.even}) {
        for (const KendrickPeak& p : *a) {
            if (p.hits == 0) {
                continue;
            }
            // The first assigned entry sets largest, and later ones replace it only with a
            // strictly larger magnitude. Errors 3 and -4 give largest -4 and rms sqrt(25 / 2),
            // about 3.54.
            if (r.assigned == 0 || std::fabs(p.ppm_error) > std::fabs(r.largest)) {
                r.largest = p.ppm_error;
            }
            sum += p.ppm_error * p.ppm_error;
            ++r.assigned;
        }
    }
    if (r.assigned > 0) {
        r.rms = std::sqrt(sum / r.assigned);
    }
    return r;
}

PercentResult Calculate_Percent_Assigned(const KendrickArrays& arrays) {
    double total = 0, assigned = 0, memberTotal = 0, memberAssigned = 0;
    for (const auto* a : {&arrays.odd, &arrays.even}) {
        const std::size_t n = a->size();
        for (std::size_t i = 0; i < n; ++i) {
            const KendrickPeak& p = (*a)[i];
            total += p.abundance;
            const bool hit = p.hits != 0;
            assigned += hit ? p.abundance : 0;
            // True for a non-negative series that an adjacent entry shares, that is, a run of two
            // or more.
            const bool member = p.series >= 0 && ((i > 0 && (*a)[i - 1].series == p.series) ||
                                                  (i + 1 < n && (*a)[i + 1].series == p.series));
            if (member) {
                memberTotal += p.abundance;
                memberAssigned += hit ? p.abundance : 0;
            }
        }
    }
    // For example, 10 assigned out of a total of 40 gives 25 percent.
    return {Safe(assigned, total), Safe(memberAssigned, memberTotal)};
}
