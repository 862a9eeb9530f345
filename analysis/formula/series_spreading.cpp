/*
 * Spreads one formula over a Kendrick series, shifting carbon by one and hydrogen by two for each
 * step between a member and the seed, and fills each member's theoretical m/z and ppm error.
 * assign_single_hit takes the series start from FirstSeriesMember and the masses from
 * CalculateTheorMass, and reports through Console only when the context has a console.
 * LocateKendrickMass separately lists the unassigned peaks near a target m/z.
 */
#include "analysis/formula/series_spreading.h"

#include "analysis/formula/ch2_mass.h"
#include "analysis/formula/element_masses.h"
#include "analysis/formula/formula_text.h"
#include "analysis/formula/nearest_integer.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

const std::string kNoHit = "No Hit";
const std::string kNoClass = ",";

// vsnprintf cuts messages at the 400-byte buffer, and the format attribute lets the compiler check
// the arguments.
__attribute__((format(printf, 2, 3))) void Console(const SpreadContext& context, const char* format, ...) {
    if (context.console == nullptr) {
        return;
    }
    char buffer[400];
    va_list values;
    va_start(values, format);
    std::vsnprintf(buffer, sizeof buffer, format, values);
    va_end(values);
    context.console->push_back(buffer);
}

} // namespace

double CalculateTheorMass(KendrickPeak& entry, bool positive, const std::array<double, 6>& userMasses) {
    if (entry.hits == 0) {
        return -1;
    }
    const ElementCounts c = entry.counts.value_or(ElementCounts{});
    // Count slot i is weighed with masses[i]: C, H, N, O, S and P, then the six user masses.
    const double masses[12] = {kMassOfC,      kMassOfH,      kMassOfN,      kMassOfO,      kMassOfS,
                               kMassOfP,      userMasses[0], userMasses[1], userMasses[2], userMasses[3],
                               userMasses[4], userMasses[5]};
    double m = 0;
    for (std::size_t i = 0; i < 12; ++i) {
        m += c[i] * masses[i];
    }
    // A positive ion is the neutral mass less one electron, and a negative ion is the neutral mass
    // plus one. For example, an mz of 300.003 against 300.000 gives +10 ppm.
    m = positive ? m - kMassOfElectron : m + kMassOfElectron;
    entry.theor_mz = m;
    entry.ppm_error = (entry.mz - m) / m * 1000000.0;
    return m;
}

int FirstSeriesMember(const std::vector<KendrickPeak>& peaks, int index) {
    const int series = peaks[static_cast<std::size_t>(index)].series;
    int t = index;
    // Steps back over each preceding entry whose series number is not smaller. For example, series
    // values 2, 5, 5, 7, 5 with index 4 give 1.
    while (t > 0 && peaks[static_cast<std::size_t>(t - 1)].series >= series) {
        --t;
    }
    return t;
}

int assign_single_hit(KendrickArrays& arrays, int peak_index, FormulaCandidate candidate, bool odd, double score,
                      int code, double tol_ppm, bool positive, int hit_number, const SpreadContext& context) {
    std::vector<KendrickPeak>& a = arrays.array(odd);
    const int n = static_cast<int>(a.size());
    if (peak_index < 0 || peak_index >= n) {
        return -1;
    }
    const int series = a[static_cast<std::size_t>(peak_index)].series;
    const double seedMz = a[static_cast<std::size_t>(peak_index)].mz;
    // An entry outside every series is a series of its own.
    const int first = series < 0 ? peak_index : FirstSeriesMember(a, peak_index);
    // The range runs up to, but not including, end, and takes each following entry whose series
    // number is not above this one's.
    int end = series < 0 ? peak_index + 1 : first;
    while (end < n && a[static_cast<std::size_t>(end)].series <= series) {
        ++end;
    }
    const ElementCounts best = candidate.bestCounts();
    // Code 0 writes "No Hit". (A score of 0 is also what a perfect hydrocarbon hit scores, so
    // the score cannot tell a no-hit apart.)
    const bool noHit = code == 0;
    // Negative counts reject the candidate before any member is changed.
    if (!noHit) {
        // A formula with a negative atom count of its own is no formula at all.
        for (int slot = 0; slot < 12; ++slot) {
            if (best[static_cast<std::size_t>(slot)] < 0) {
                return -1;
            }
        }
    }
    std::string formulaText, classText;
    for (int t = first; t < end; ++t) {
        KendrickPeak& m = a[static_cast<std::size_t>(t)];
        if (noHit) {
            m.formula = kNoHit;
            m.class_text = kNoClass;
            m.counts = ElementCounts{};
            m.dbe = 0;
            candidate.dbe = 0;
            m.hits = hit_number;
            m.score = 0;
            continue;
        }
        // This is the member's distance from the seed in kCh2MassShort steps, with halves rounded
        // to even. A member two steps above the seed gets shift 2, so two more carbons and four
        // more hydrogens.
        const int shift = NearestInteger((m.mz - seedMz) / kCh2MassShort);
        if (candidate.C().best + shift < 0 || candidate.H().best + 2 * shift < 0) {
            // The ladder reaches below this formula's carbon or hydrogen: this member cannot
            // carry it and stays unassigned; the members that can are assigned.
            continue;
        }
        candidate.C().count = candidate.C().best + shift;
        candidate.H().count = candidate.H().best + 2 * shift;
        ElementCounts counts = best;
        counts[kCarbon] = candidate.C().count;
        counts[kHydrogen] = candidate.H().count;
        m.counts = counts;
        // For example, user[1].best 1 and user[0].best 2 give 102.
        m.isotope_code = 100 * candidate.user[1].best + candidate.user[0].best;
        m.dbe = candidate.dbe;
        // An out-of-range carbon count is only reported, and the member is still assigned.
        if (counts[kCarbon] < 2 || counts[kCarbon] > 10000) {
            if (odd) {
                Console(context, "Error : Oddarray %i has a carbon count of %i\n", t, counts[kCarbon]);
                Console(context, "Location3354\n");
            } else {
                Console(context, "Error : Evenarray %i has a carbon count of %i\n", t, counts[kCarbon]);
                Console(context, "Location 34423\n");
            }
        }
        BuildFormula(formulaText, candidate, classText);
        m.formula = FormulaMarker(code, odd) + formulaText;
        // hits is set before the mass is computed, because CalculateTheorMass leaves an entry with
        // hits 0 untouched.
        m.hits = hit_number;
        const double theor = CalculateTheorMass(m, positive, context.userMasses);
        if (context.outOfLimitCheck && (m.ppm_error > tol_ppm || m.ppm_error < -tol_ppm)) {
            Console(context,
                    odd ? "Overlimit error : Odd_array %i ppm error equals %f as calculated from experimental mz = "
                          "%f and theor_mz = %f.\n"
                        : "Overlimit error : Even_array %i ppm error equals %f as calculated from experimental mz "
                          "= %f and theor_mz = %f.\n",
                    t, m.ppm_error, m.mz, theor);
        }
        m.score = score;
        m.class_text = "," + classText;
    }
    return 0;
}

int LocateKendrickMass(double& target_mz, const std::vector<KendrickPeak>& peaks, double window,
                       std::vector<int>& index_list, int& closest_index, double abundance_limit) {
    index_list.clear();
    const double target = target_mz;
    double nearest = 0;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const KendrickPeak& p = peaks[i];
        // Both window bounds are exclusive, and only unassigned entries below the abundance limit
        // qualify.
        if (p.mz > target - window && p.mz < target + window && p.abundance < abundance_limit && p.hits == 0) {
            const double distance = std::fabs(p.mz - target);
            if (index_list.empty() || distance < nearest) {
                nearest = distance;
                closest_index = static_cast<int>(i);
            }
            index_list.push_back(static_cast<int>(i));
        }
    }
    // With no match, target_mz and closest_index stay as passed. For example, target 300.000 with
    // window 0.01 and peaks 299.995 and 300.003 lists both, and target_mz becomes 300.003.
    if (!index_list.empty()) {
        target_mz = peaks[static_cast<std::size_t>(closest_index)].mz;
    }
    return static_cast<int>(index_list.size());
}
