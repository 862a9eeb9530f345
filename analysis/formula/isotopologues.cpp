#include "analysis/formula/isotopologues.h"

#include "analysis/formula/known_compositions.h"
#include "analysis/formula/multinomial_probability.h"

#include <algorithm>
#include <cmath>
#include <math.h> // lgamma_r

namespace {

constexpr double kScale = 1e12;

IsotopeElementRecord MakeRecord(const char* name, int atoms, std::vector<IsotopeNode> isotopes, int n) {
    IsotopeElementRecord r;
    r.name = name;
    r.atoms = atoms;
    r.isotopes = static_cast<int>(isotopes.size());
    r.records = n;
    r.isotope_list = std::move(isotopes);
    return r;
}

// What each composition of one record needs: its abundances, masses and offsets, and the number
// of its abundance table among the remembered probabilities (-1: computed each time).
struct Element {
    int isotopes = 0;
    int table = -1;
    double abundances[5] = {};
    double masses[5] = {};
    int offsets[5] = {};
};

Element ElementOf(const IsotopeElementRecord& record, double cutoff) {
    Element e;
    e.isotopes = record.isotopes;
    for (int j = 0; j < record.isotopes && j < 5; ++j) {
        const IsotopeNode& iso = record.isotope_list[static_cast<std::size_t>(j)];
        e.abundances[j] = iso.abundance;
        e.masses[j] = iso.mass;
        e.offsets[j] = iso.offset;
    }
    // Up to four isotopes (every table built here) through the remembered values: a value does
    // not depend on the cut-off (the cut-off only ends AbundanceCalc early, with -1, once the
    // running product, which can only fall from there, lies below a tenth of it), so a
    // composition is kept when its value lies above the cut-off, exactly as when computed anew.
    if (record.isotopes >= 1 && record.isotopes <= 4 && cutoff > 0) {
        e.table = KnownAbundanceTable(record.isotopes, e.abundances);
    }
    return e;
}

void Append(IsotopeElementRecord& record, const Element& e, const int* counts, double p) {
    IsotopologueNode node;
    node.probability = p;
    for (int j = 0; j < e.isotopes; ++j) {
        node.atoms[static_cast<std::size_t>(j)] = counts[j + 1];
        node.offset += counts[j + 1] * e.offsets[j];
        node.mass += counts[j + 1] * e.masses[j];
    }
    record.result_list.push_back(node);
}

// With remembered values, the compositions of one record that may pass the cut-off are gathered
// first, in enumeration order, and the ones not remembered computed together
// (MultinomialProbabilities computes many faster than one by one).
struct Candidates {
    std::vector<int> rows; // kCountsStride ints each
    std::vector<double> values;
    std::vector<std::size_t> missing;
    std::vector<int> missingRows;
    std::vector<double> missingValues;
};

Candidates& Pending() {
    thread_local Candidates pending;
    return pending;
}

// One composition: gathered with its remembered probability when there is one, or (without
// remembered values) computed and kept at once when its probability lies above the cut-off.
void Keep(IsotopeElementRecord& record, const Element& e, const int* counts, double cutoff) {
    if (e.table < 0) {
        const double p = AbundanceCalc(e.isotopes + 1, counts, e.abundances, cutoff);
        if (p > cutoff) {
            Append(record, e, counts, p);
        }
        return;
    }
    Candidates& c = Pending();
    const std::size_t at = c.rows.size();
    c.rows.resize(at + kCountsStride, 0);
    int* row = &c.rows[at];
    for (int j = 0; j <= e.isotopes; ++j) {
        row[j] = counts[j];
    }
    double p = 0;
    if (!KnownProbability(e.table, e.isotopes, row, p)) {
        c.missing.push_back(at / kCountsStride);
    }
    c.values.push_back(p);
}

// The gathered compositions' probabilities, as AbundanceCalc gives them; the ones above the
// cut-off join the record's list in the order gathered.
void KeepGathered(IsotopeElementRecord& record, const Element& e, double cutoff) {
    Candidates& c = Pending();
    if (c.values.empty()) {
        return;
    }
    c.missingRows.clear();
    for (const std::size_t i : c.missing) {
        c.missingRows.insert(c.missingRows.end(), &c.rows[i * kCountsStride],
                             &c.rows[(i + 1) * kCountsStride]);
    }
    c.missingValues.resize(c.missing.size());
    MultinomialProbabilities(e.isotopes, c.missingRows.data(), c.missing.size(), e.abundances,
                             c.missingValues.data());
    for (std::size_t k = 0; k < c.missing.size(); ++k) {
        c.values[c.missing[k]] = c.missingValues[k];
        RememberProbability(e.table, e.isotopes, &c.missingRows[k * kCountsStride], c.missingValues[k]);
    }
    std::size_t passing = 0;
    for (const double p : c.values) {
        passing += p > cutoff;
    }
    record.result_list.reserve(record.result_list.size() + passing);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        if (c.values[i] > cutoff) {
            Append(record, e, &c.rows[i * kCountsStride], c.values[i]);
        }
    }
    c.rows.clear();
    c.values.clear();
    c.missing.clear();
}

// The exact probability of a composition (AbundanceCalc) costs a pass over all its factors;
// the compositions that can pass the cut-off are found first from the logarithm of the
// multinomial, which is cheap, and only they are computed exactly, in the same order as a
// full enumeration. A composition is skipped only when its logarithm lies a clear margin
// below the cut-off, far beyond the rounding of either computation, so what is kept is the
// same as computing them all.
constexpr double kLogMargin = 0.01;

double LogFactorial(int n) {
    // Kept per thread up to a size the formulas here reach; the same values either way.
    constexpr int kKept = 1 << 14;
    thread_local std::vector<double> known;
    if (n < 0 || n >= kKept) {
        int sign = 0;
        return lgamma_r(n + 1.0, &sign);
    }
    for (int i = static_cast<int>(known.size()); i <= n; ++i) {
        int sign = 0;
        known.push_back(lgamma_r(i + 1.0, &sign));
    }
    return known[static_cast<std::size_t>(n)];
}

// Two isotopes: the binomial is log-concave in the heavy count, so the passing counts form one
// run around the mode; walk out from it with the ratio of neighbours.
void KeepBinomial(IsotopeElementRecord& record, const Element& e, int* counts, double cutoff) {
    const int n = record.atoms;
    const double p1 = record.isotope_list[0].abundance, p2 = record.isotope_list[1].abundance;
    if (!(p1 > 0) || !(p2 > 0)) {
        for (int a = n; a >= 0; --a) {
            counts[1] = a;
            counts[2] = n - a;
            Keep(record, e, counts, cutoff);
        }
        return;
    }
    const double l1 = std::log(p1), l2 = std::log(p2);
    const double limit = std::log(cutoff) - kLogMargin;
    const int mode = std::clamp(static_cast<int>(std::floor((n + 1.0) * p2 / (p1 + p2))), 0, n);
    const double atMode =
        LogFactorial(n) - LogFactorial(mode) - LogFactorial(n - mode) + (n - mode) * l1 + mode * l2;
    if (atMode < limit) {
        return;
    }
    int low = mode, high = mode;
    if (atMode - limit < 700) {
        // The ratio to the bound, carried from neighbour to neighbour (a product of a few dozen
        // factors, its rounding far inside the margin).
        const double headroom = std::exp(atMode - limit);
        for (double v = headroom; low > 0;) {
            v *= static_cast<double>(low) * p1 / (static_cast<double>(n - low + 1) * p2); // to low - 1
            if (v < 1) {
                break;
            }
            --low;
        }
        for (double v = headroom; high < n;) {
            v *= static_cast<double>(n - high) * p2 / (static_cast<double>(high + 1) * p1); // to high + 1
            if (v < 1) {
                break;
            }
            ++high;
        }
    } else {
        const double step = l2 - l1; // log(p2 / p1)
        for (double v = atMode; low > 0;) {
            v += std::log(static_cast<double>(low) / (n - low + 1)) - step; // to low - 1
            if (v < limit) {
                break;
            }
            --low;
        }
        for (double v = atMode; high < n;) {
            v += std::log(static_cast<double>(n - high) / (high + 1)) + step; // to high + 1
            if (v < limit) {
                break;
            }
            ++high;
        }
    }
    for (int a = n - low; a >= n - high; --a) {
        counts[1] = a;
        counts[2] = n - a;
        Keep(record, e, counts, cutoff);
    }
}

// Every composition of four isotopes over the element's atoms, the first isotope's count
// falling from all atoms.
void KeepEveryQuadrinomial(IsotopeElementRecord& record, const Element& e, int* counts, double cutoff) {
    const int n = record.atoms;
    for (int a = n; a >= 0; --a) {
        for (int b = 0; b <= n - a; ++b) {
            for (int c = 0; c <= n - a - b; ++c) {
                counts[1] = a;
                counts[2] = b;
                counts[3] = c;
                counts[4] = n - a - b - c;
                Keep(record, e, counts, cutoff);
            }
        }
    }
}

// Four isotopes: the same enumeration as the full one, with a branch left out when the
// marginal probability of its leading counts (an upper bound for every composition in it)
// already lies below the cut-off.
void KeepQuadrinomial(IsotopeElementRecord& record, const Element& e, int* counts, double cutoff) {
    const int n = record.atoms;
    double p[4];
    for (int j = 0; j < 4; ++j) {
        p[j] = record.isotope_list[static_cast<std::size_t>(j)].abundance;
    }
    const double rest1 = p[1] + p[2] + p[3], rest2 = p[2] + p[3];
    if (!(p[0] > 0 && p[1] > 0 && p[2] > 0 && p[3] > 0)) {
        KeepEveryQuadrinomial(record, e, counts, cutoff);
        return;
    }
    const double l[4] = {std::log(p[0]), std::log(p[1]), std::log(p[2]), std::log(p[3])};
    const double lRest1 = std::log(rest1), lRest2 = std::log(rest2);
    std::vector<double> lf(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        lf[static_cast<std::size_t>(i)] = LogFactorial(i);
    }
    auto f = [&](int i) { return lf[static_cast<std::size_t>(i)]; };
    const double limit = std::log(cutoff) - kLogMargin;
    for (int a = n; a >= 0; --a) {
        const double la = f(n) - f(a) + a * l[0];
        if (la - f(n - a) + (n - a) * lRest1 < limit) {
            continue;
        }
        for (int b = 0; b <= n - a; ++b) {
            const double lb = la - f(b) + b * l[1];
            if (lb - f(n - a - b) + (n - a - b) * lRest2 < limit) {
                continue;
            }
            for (int c = 0; c <= n - a - b; ++c) {
                const int d = n - a - b - c;
                if (lb - f(c) - f(d) + c * l[2] + d * l[3] < limit) {
                    continue;
                }
                counts[1] = a;
                counts[2] = b;
                counts[3] = c;
                counts[4] = d;
                Keep(record, e, counts, cutoff);
            }
        }
    }
}

} // namespace

void ForgetCompositionProbabilities() {
    ForgetKnownCompositions();
}

int BuildIsotopes(int n, int carbonAtoms, int hydrogenAtoms, int sulfurAtoms, IsotopeArray& array) {
    if (n == 0) {
        return -1;
    }
    array.clear();
    if (carbonAtoms >= 1) {
        array.push_back(MakeRecord("Carbon", carbonAtoms,
                                   {{12.0, 0.9890000000000001, 0}, {13.003350258, 0.011000000000000001, 1}},
                                   n));
    }
    if (hydrogenAtoms >= 1) {
        array.push_back(
            MakeRecord("Hydrogen", hydrogenAtoms, {{1.007825017, 0.99985, 0}, {2.013999939, 0.00015, 1}}, n));
    }
    if (sulfurAtoms >= 1) {
        array.push_back(MakeRecord("Sulfur", sulfurAtoms,
                                   {{31.972070694, 0.95, 0},
                                    {32.971458435, 0.0076, 1},
                                    {33.967861176, 0.042199999999999994, 2},
                                    {35.967090607, 0.0002, 4}},
                                   n));
    }
    return 0;
}

int CalculateIsotope(IsotopeArray& array, int /*n*/, double cutoff) {
    if (array.empty()) {
        return 0;
    }
    const std::size_t records =
        std::min(array.size(), static_cast<std::size_t>(std::max(0, array[0].records)));
    for (std::size_t i = 0; i < records; ++i) {
        FindMax(array[i], cutoff);
    }
    return 0;
}

int KillIsoArray(IsotopeArray& array, int /*n*/) {
    array.clear();
    array.shrink_to_fit();
    return 0;
}

double AbundanceCalc(int k1, const int* counts, const double* abundances, double cutoff) {
    const int total = counts[0];
    const int k = k1 - 1;
    const double x = cutoff / 10.0;
    double v = 1.0;
    int nextNumerator = 1;
    int nextDenominator[5] = {1, 1, 1, 1, 1};
    int powersLeft[5] = {};
    for (int j = 0; j < k; ++j) {
        powersLeft[j] = counts[j + 1];
    }
    auto denominatorsLeft = [&] {
        for (int j = 0; j < k; ++j) {
            if (nextDenominator[j] <= counts[j + 1]) {
                return true;
            }
        }
        return false;
    };
    while (nextNumerator <= total || denominatorsLeft()) {
        bool progressed = false;
        if (nextNumerator <= total && v < kScale) {
            v *= nextNumerator++;
            progressed = true;
        }
        if (nextNumerator > total && v < x) {
            return -1; // what is left only makes it smaller
        }
        for (int j = 0; j < k; ++j) {
            if (nextDenominator[j] <= counts[j + 1] && v >= nextDenominator[j]) {
                v /= nextDenominator[j]++;
                progressed = true;
            }
        }
        if (v >= kScale) {
            for (int j = 0; j < k; ++j) {
                if (powersLeft[j] > 0 && v >= kScale) {
                    v *= abundances[j];
                    --powersLeft[j];
                    progressed = true;
                }
            }
        }
        if (!progressed) {
            // Nothing fits the scale window: take the next factor anyway (only the scaling
            // of the running product changes, not its value).
            if (nextNumerator <= total) {
                v *= nextNumerator++;
            } else {
                for (int j = 0; j < k; ++j) {
                    if (nextDenominator[j] <= counts[j + 1]) {
                        v /= nextDenominator[j]++;
                        break;
                    }
                }
            }
        }
    }
    for (;;) {
        bool left = false;
        for (int j = 0; j < k; ++j) {
            if (powersLeft[j] > 0 && v >= x) {
                v *= abundances[j];
                --powersLeft[j];
            }
            left = left || powersLeft[j] > 0;
        }
        if (!left) {
            return v;
        }
        if (v < x) {
            return -1;
        }
    }
}

int FindMax(IsotopeElementRecord& record, double cutoff) {
    record.result_list.clear();
    if (std::isnan(cutoff)) {
        // Nothing lies above an undefined cut-off (and AbundanceCalc would never finish with it).
        record.kept = 0;
        record.highest_offset = 0;
        return 0;
    }
    const int n = record.atoms;
    int counts[5] = {n, 0, 0, 0, 0};
    const Element e = ElementOf(record, cutoff);
    if (!(cutoff > 0) || n < 0) {
        // Every composition can pass: no bound to prune with.
        if (record.isotopes == 2) {
            for (int a = n; a >= 0; --a) {
                counts[1] = a;
                counts[2] = n - a;
                Keep(record, e, counts, cutoff);
            }
        } else if (record.isotopes == 4) {
            KeepEveryQuadrinomial(record, e, counts, cutoff);
        }
    } else if (record.isotopes == 2) {
        KeepBinomial(record, e, counts, cutoff);
    } else if (record.isotopes == 4) {
        KeepQuadrinomial(record, e, counts, cutoff);
    }
    KeepGathered(record, e, cutoff);
    record.kept = static_cast<int>(record.result_list.size());
    record.highest_offset = 0;
    for (const IsotopologueNode& node : record.result_list) {
        record.highest_offset = std::max(record.highest_offset, node.offset);
    }
    return 0;
}

int MergeMultElements(const IsotopeArray& records, int n, std::vector<IsotopeCombination>& combinations,
                      int& count) {
    const int used = std::min(n, static_cast<int>(records.size()));
    long long product = used > 0 ? 1 : 0;
    for (int i = 0; i < used; ++i) {
        product *= static_cast<long long>(records[static_cast<std::size_t>(i)].result_list.size());
    }
    combinations.clear();
    combinations.reserve(static_cast<std::size_t>(product));
    count = static_cast<int>(product);
    if (product == 0) {
        return 0;
    }
    std::vector<int> places(static_cast<std::size_t>(used), 0);
    RecurseFill(records, used, places, combinations);
    return 0;
}

void RecurseFill(const IsotopeArray& records, int n, std::vector<int>& places,
                 std::vector<IsotopeCombination>& combinations) {
    std::vector<int> limits(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        limits[static_cast<std::size_t>(i)] =
            static_cast<int>(records[static_cast<std::size_t>(i)].result_list.size());
    }
    for (;;) {
        IsotopeCombination c;
        c.parts.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            c.parts.push_back(
                records[static_cast<std::size_t>(i)]
                    .result_list[static_cast<std::size_t>(places[static_cast<std::size_t>(i)])]);
        }
        combinations.push_back(std::move(c));
        if (n == 0) {
            return;
        }
        places[static_cast<std::size_t>(n - 1)] += 1;
        if (places[static_cast<std::size_t>(n - 1)] < limits[static_cast<std::size_t>(n - 1)]) {
            continue;
        }
        const int place = BackTrackPlaces(places, limits);
        if (place < 0) {
            return;
        }
    }
}

std::vector<IsotopologueNode> FillEndList(const std::vector<IsotopologueNode>& chain) {
    return chain;
}

int BackTrackPlaces(std::vector<int>& places, const std::vector<int>& limits) {
    for (int i = static_cast<int>(places.size()) - 1; i >= 0; --i) {
        const std::size_t u = static_cast<std::size_t>(i);
        if (places[u] < limits[u]) {
            return i;
        }
        places[u] = 0;
        if (i == 0) {
            return -1; // every place wrapped
        }
        places[u - 1] += 1;
    }
    return -1;
}

void SortCombinations(IsotopeArray& records) {
    for (IsotopeElementRecord& r : records) {
        std::stable_sort(
            r.result_list.begin(), r.result_list.end(),
            [](const IsotopologueNode& a, const IsotopologueNode& b) { return a.offset < b.offset; });
    }
}

void SumResults(std::vector<IsotopeCombination>& combinations, int count, int /*n*/) {
    for (int i = 0; i < count; ++i) {
        IsotopeCombination& c = combinations[static_cast<std::size_t>(i)];
        c.offset = 0;
        c.mass = 0;
        c.probability = 1;
        for (const IsotopologueNode& part : c.parts) {
            c.offset += part.offset;
            c.mass += part.mass;
            c.probability *= part.probability;
        }
    }
}

int CullResults(std::vector<IsotopeCombination>& combinations, int count, double cutoff) {
    int i = 0;
    while (i < count) {
        if (combinations[static_cast<std::size_t>(i)].probability < cutoff) {
            combinations[static_cast<std::size_t>(i)] = combinations[static_cast<std::size_t>(count - 1)];
            --count;
        } else {
            ++i;
        }
    }
    combinations.resize(static_cast<std::size_t>(count));
    return count;
}

void SortResults(std::vector<IsotopeCombination>& combinations, int count) {
    std::stable_sort(
        combinations.begin(), combinations.begin() + count,
        [](const IsotopeCombination& a, const IsotopeCombination& b) { return a.offset < b.offset; });
}

int LookupPosition(const std::vector<int>& values, int count, int key) {
    for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i) {
        if (values[static_cast<std::size_t>(i)] == key) {
            return i;
        }
    }
    return -1;
}

int CreateFinalList(const std::vector<IsotopeCombination>& combinations, int count,
                    std::vector<FinalIsotopePeak>& final) {
    final.clear();
    std::vector<int> offsets;
    for (int i = 0; i < count; ++i) {
        const IsotopeCombination& c = combinations[static_cast<std::size_t>(i)];
        int at = LookupPosition(offsets, static_cast<int>(offsets.size()), c.offset);
        if (at < 0) {
            offsets.push_back(c.offset);
            FinalIsotopePeak f;
            f.offset = c.offset;
            f.lowest_mass = f.highest_mass = c.mass;
            final.push_back(f);
            at = static_cast<int>(final.size()) - 1;
        }
        FinalIsotopePeak& f = final[static_cast<std::size_t>(at)];
        f.probability += c.probability;
        f.mass += c.probability * c.mass;
        f.combinations += 1;
        f.lowest_mass = std::min(f.lowest_mass, c.mass);
        f.highest_mass = std::max(f.highest_mass, c.mass);
    }
    for (FinalIsotopePeak& f : final) {
        f.mass = f.probability > 0 ? f.mass / f.probability : f.lowest_mass;
    }
    return static_cast<int>(final.size());
}

int CalculateResults(std::vector<IsotopeCombination>& combinations, int& count, int n, double cutoff,
                     std::vector<FinalIsotopePeak>& final) {
    SumResults(combinations, count, n);
    count = CullResults(combinations, count, cutoff);
    SortResults(combinations, count);
    return CreateFinalList(combinations, count, final);
}

StickOutline PlotFinal(const std::vector<FinalIsotopePeak>& final, int count) {
    StickOutline out;
    if (count <= 0) {
        return out;
    }
    double low = final[0].mass, high = final[0].mass;
    for (int i = 0; i < count; ++i) {
        const FinalIsotopePeak& f = final[static_cast<std::size_t>(i)];
        const double half = std::max(0.001, f.highest_mass - f.lowest_mass) / 2;
        const double xs[5] = {f.mass - half, f.mass - half, f.mass, f.mass + half, f.mass + half};
        const double ys[5] = {0, f.probability, f.probability, f.probability, 0};
        out.x.insert(out.x.end(), xs, xs + 5);
        out.y.insert(out.y.end(), ys, ys + 5);
        low = std::min(low, f.mass - half);
        high = std::max(high, f.mass + half);
    }
    const double widen = (high - low) * 0.1;
    out.lowMz = low - widen;
    out.highMz = high + widen;
    return out;
}
