#include "analysis/tools/averagine/averagine_generator.h"

#include "analysis/formula/isotopologues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kAveragineUnit = 111.1254;
constexpr double kCarbonPerUnit = 4.9384, kHydrogenPerUnit = 7.7583, kNitrogenPerUnit = 1.3577,
                 kOxygenPerUnit = 1.4773, kSulfurPerUnit = 0.0417;

// Below this the multinomial gives up (AbundanceCalc's cut-off / 10): far below anything a
// percent value with six decimals can show.
constexpr double kCutoff = 1e-250;

struct Element {
    std::vector<double> abundances; // isotope 0 first
    std::vector<int> offsets;       // nominal offset of each isotope from isotope 0
};

// Carbon, hydrogen, nitrogen, oxygen and sulfur at the IUPAC representative isotopic
// abundances (13C 1.07 %), the values natural proteins come close to and current isotope tools
// use. (The isotopologue calculator keeps its own constants, 13C 1.10 %, for the formula
// rules: a table built from those is about 0.4 isotopes too heavy at 25 kDa and 0.9 at 60.)
std::vector<Element> Elements() {
    return {
        {{0.9893, 0.0107}, {0, 1}},                       // 12C, 13C
        {{0.999885, 0.000115}, {0, 1}},                   // 1H, 2H
        {{0.99636, 0.00364}, {0, 1}},                     // 14N, 15N
        {{0.99757, 0.00038, 0.00205}, {0, 1, 2}},         // 16O, 17O, 18O
        {{0.9499, 0.0075, 0.0425, 0.0001}, {0, 1, 2, 4}}, // 32S, 33S, 34S, 36S
    };
}

// Probabilities of the nominal offsets 0 .. peaks - 1 of `atoms` atoms of one element: every
// distribution of the heavy isotopes whose offset stays below `peaks`.
std::vector<double> ElementPattern(const Element& e, int atoms, int peaks) {
    std::vector<double> pattern(static_cast<std::size_t>(peaks), 0.0);
    const int k = static_cast<int>(e.abundances.size());
    std::vector<int> counts(static_cast<std::size_t>(k + 1), 0);
    counts[0] = atoms;
    // Odometer over the heavy isotopes' counts (isotopes 1 .. k - 1), bounded by the offset.
    std::vector<int> heavy(static_cast<std::size_t>(k), 0);
    for (;;) {
        int used = 0, offset = 0;
        for (int j = 1; j < k; ++j) {
            used += heavy[static_cast<std::size_t>(j)];
            offset += heavy[static_cast<std::size_t>(j)] * e.offsets[static_cast<std::size_t>(j)];
        }
        if (used <= atoms && offset < peaks) {
            counts[1] = atoms - used;
            for (int j = 1; j < k; ++j)
                counts[static_cast<std::size_t>(j + 1)] = heavy[static_cast<std::size_t>(j)];
            const double p = AbundanceCalc(k + 1, counts.data(), e.abundances.data(), kCutoff);
            if (p > 0)
                pattern[static_cast<std::size_t>(offset)] += p;
        }
        int j = 1;
        for (; j < k; ++j) {
            int& h = heavy[static_cast<std::size_t>(j)];
            ++h;
            int off = 0, n = 0;
            for (int i = 1; i < k; ++i) {
                off += heavy[static_cast<std::size_t>(i)] * e.offsets[static_cast<std::size_t>(i)];
                n += heavy[static_cast<std::size_t>(i)];
            }
            if (off < peaks && n <= atoms)
                break;
            h = 0;
        }
        if (j == k)
            break;
    }
    return pattern;
}

std::vector<double> Convolve(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> out(a.size(), 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; i + j < out.size(); ++j)
            out[i + j] += a[i] * b[j];
    }
    return out;
}

} // namespace

AveragineComposition AveragineAtoms(double neutralMass) {
    const double units = neutralMass / kAveragineUnit;
    const auto atoms = [&](double perUnit) { return static_cast<int>(std::lround(units * perUnit)); };
    return {atoms(kCarbonPerUnit), atoms(kHydrogenPerUnit), atoms(kNitrogenPerUnit), atoms(kOxygenPerUnit),
            atoms(kSulfurPerUnit)};
}

std::vector<double> NominalIsotopePattern(const AveragineComposition& atoms, int peaks) {
    const std::vector<Element> elements = Elements();
    const int counts[] = {atoms.carbon, atoms.hydrogen, atoms.nitrogen, atoms.oxygen, atoms.sulfur};
    std::vector<double> pattern(static_cast<std::size_t>(peaks), 0.0);
    pattern[0] = 1.0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (counts[i] > 0)
            pattern = Convolve(pattern, ElementPattern(elements[i], counts[i], peaks));
    }
    return pattern;
}

std::string AveragineTableRow(int r) {
    constexpr int kPeaks = 100;
    const std::vector<double> p = NominalIsotopePattern(AveragineAtoms((r + 1) * 500.0), kPeaks);
    const double top = *std::max_element(p.begin(), p.end());
    // Values down to a millionth of a percent; the leading ones of heavy rows stay as zeros so
    // that every row starts at the monoisotopic peak.
    int n = kPeaks;
    while (n > 1 && 100.0 * p[static_cast<std::size_t>(n - 1)] / top < 5e-7)
        --n;
    std::string line = std::to_string(n);
    char number[64];
    for (int j = 0; j < n; ++j) {
        std::snprintf(number, sizeof number, " %.6f", 100.0 * p[static_cast<std::size_t>(j)] / top);
        line += number;
    }
    return line;
}

void WriteAveragineTable(std::ostream& out) {
    for (int r = 0; r < 150; ++r)
        out << AveragineTableRow(r) << '\n';
}
