// Isotope patterns: the isotopologue calculator beside IsoSpec (when the benchmark is built
// with it) on the same 600 CcHhSs formulas, with the same isotope masses and abundances and
// the same absolute probability cut-off. Each iteration times both over the whole list in
// turn (paired in one process, so a load change on the machine hits both alike) and checks
// that they agree: the same isotopologues, probabilities within a relative 1e-11.
// Per element: one element's isotopologue list (what the formula assignment asks for every
// peak: how many 13C isotopologues stand above the noise) beside IsoSpec's for that element.
#include "analysis/formula/isotopologues.h"

#include <benchmark/benchmark.h>

#ifdef VANTORIX_HAVE_ISOSPEC
#include <isoSpec++.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct Formula {
    int c = 0, h = 0, s = 0;
};

const std::vector<Formula>& Formulas() {
    static const std::vector<Formula> list = [] {
        std::vector<Formula> v;
        std::mt19937 rng(24);
        std::uniform_int_distribution<int> c(6, 100), dbe(0, 25), s(0, 3);
        while (v.size() < 600) {
            const int cc = c(rng), h = 2 * cc + 2 - 2 * dbe(rng);
            if (h > 0) {
                v.push_back({cc, h, s(rng)});
            }
        }
        return v;
    }();
    return list;
}

// The pattern: isotopologues per element, their combinations above the cut-off summed per
// nominal offset, in one call (CalculatePattern) or through every combination built
// (MergeMultElements, CalculateResults). Returns the combinations kept.
int ProjectPattern(const Formula& f, double cutoff, std::vector<FinalIsotopePeak>& final,
                   std::vector<IsotopeCombination>* kept = nullptr, bool oneCall = false) {
    IsotopeArray array;
    const int records = (f.c > 0) + (f.h > 0) + (f.s > 0);
    BuildIsotopes(records, f.c, f.h, f.s, array);
    CalculateIsotope(array, records, cutoff);
    if (oneCall) {
        return CalculatePattern(array, records, cutoff, final);
    }
    std::vector<IsotopeCombination> combinations;
    int count = 0;
    MergeMultElements(array, records, combinations, count);
    CalculateResults(combinations, count, records, cutoff, final);
    if (kept != nullptr) {
        *kept = combinations;
    }
    return count;
}

#ifdef VANTORIX_HAVE_ISOSPEC
// IsoSpec with the calculator's own isotope tables, so both compute the same distribution.
struct IsoSpecInput {
    int dims = 0;
    int isotopes[3] = {};
    int atoms[3] = {};
    std::vector<double> masses, probabilities;
    std::vector<int> offsets;
};

IsoSpecInput InputOf(const Formula& f) {
    IsotopeArray array;
    const int records = (f.c > 0) + (f.h > 0) + (f.s > 0);
    BuildIsotopes(records, f.c, f.h, f.s, array);
    IsoSpecInput in;
    for (const IsotopeElementRecord& r : array) {
        in.isotopes[in.dims] = r.isotopes;
        in.atoms[in.dims] = r.atoms;
        ++in.dims;
        for (const IsotopeNode& iso : r.isotope_list) {
            in.masses.push_back(iso.mass);
            in.probabilities.push_back(iso.abundance);
            in.offsets.push_back(iso.offset);
        }
    }
    return in;
}

// Configurations above the cut-off, summed per nominal offset like the program's pattern.
int IsoSpecPattern(const IsoSpecInput& in, double cutoff, std::vector<double>& byOffset,
                   std::vector<double>* probabilities = nullptr) {
    IsoSpec::Iso iso(in.dims, in.isotopes, in.atoms, in.masses.data(), in.probabilities.data());
    IsoSpec::IsoThresholdGenerator generator(std::move(iso), cutoff, true);
    std::fill(byOffset.begin(), byOffset.end(), 0.0);
    int signature[16];
    int count = 0;
    while (generator.advanceToNextConfiguration()) {
        generator.get_conf_signature(signature);
        int offset = 0;
        for (std::size_t j = 0; j < in.offsets.size(); ++j) {
            offset += signature[j] * in.offsets[j];
        }
        if (static_cast<std::size_t>(offset) >= byOffset.size()) {
            byOffset.resize(static_cast<std::size_t>(offset) + 1, 0.0);
        }
        byOffset[static_cast<std::size_t>(offset)] += generator.prob();
        if (probabilities != nullptr) {
            probabilities->push_back(generator.prob());
        }
        ++count;
    }
    return count;
}
#endif

using Clock = std::chrono::steady_clock;

// Second argument: what the calculator may reuse of its remembered composition probabilities:
// 0 everything from earlier passes, 1 only what the same pass of 600 computed, 2 nothing (each
// formula computed from scratch).
void BM_IsotopePatterns(benchmark::State& state) {
    const double cutoff = std::pow(10.0, -static_cast<double>(state.range(0)));
    const int64_t reuse = state.range(1);
    const std::vector<Formula>& formulas = Formulas();
    std::vector<FinalIsotopePeak> final;
    double projectSeconds = 0, combinationSeconds = 0;
    long long projectConfigurations = 0;
#ifdef VANTORIX_HAVE_ISOSPEC
    std::vector<IsoSpecInput> inputs;
    for (const Formula& f : formulas) {
        inputs.push_back(InputOf(f));
    }
    std::vector<double> byOffset(64);
    double isoSpecSeconds = 0;
    long long isoSpecConfigurations = 0;
    // Agreement, once: the same number of isotopologues, the same probabilities.
    double worst = 0;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        std::vector<IsotopeCombination> kept;
        ProjectPattern(formulas[i], cutoff, final, &kept);
        std::vector<double> ours, theirs;
        for (const IsotopeCombination& c : kept) {
            ours.push_back(c.probability);
        }
        IsoSpecPattern(inputs[i], cutoff, byOffset, &theirs);
        // IsoSpec keeps a configuration at the cut-off, the calculator one above it.
        theirs.erase(std::remove_if(theirs.begin(), theirs.end(),
                                    [&](double p) { return !(p > cutoff * (1 + 1e-9)); }),
                     theirs.end());
        ours.erase(
            std::remove_if(ours.begin(), ours.end(), [&](double p) { return !(p > cutoff * (1 + 1e-9)); }),
            ours.end());
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        if (ours.size() != theirs.size()) {
            state.SkipWithError("IsoSpec and the calculator keep different isotopologues");
            return;
        }
        for (std::size_t k = 0; k < ours.size(); ++k) {
            worst = std::max(worst, std::abs(ours[k] - theirs[k]) / theirs[k]);
        }
    }
    if (worst > 1e-11) {
        state.SkipWithError("IsoSpec and the calculator disagree on a probability");
        return;
    }
    state.counters["max rel diff"] = worst;
#endif
    for (auto _ : state) {
        if (reuse >= 1) {
            ForgetCompositionProbabilities();
        }
        const Clock::time_point t0 = Clock::now();
        for (const Formula& f : formulas) {
            if (reuse == 2) {
                ForgetCompositionProbabilities();
            }
            projectConfigurations += ProjectPattern(f, cutoff, final, nullptr, true);
            benchmark::DoNotOptimize(final.data());
        }
        const Clock::time_point t1 = Clock::now();
        projectSeconds += std::chrono::duration<double>(t1 - t0).count();
        if (reuse >= 1) {
            ForgetCompositionProbabilities();
        }
        const Clock::time_point c0 = Clock::now();
        for (const Formula& f : formulas) {
            if (reuse == 2) {
                ForgetCompositionProbabilities();
            }
            ProjectPattern(f, cutoff, final);
            benchmark::DoNotOptimize(final.data());
        }
        combinationSeconds += std::chrono::duration<double>(Clock::now() - c0).count();
#ifdef VANTORIX_HAVE_ISOSPEC
        const Clock::time_point t2 = Clock::now();
        for (const IsoSpecInput& in : inputs) {
            isoSpecConfigurations += IsoSpecPattern(in, cutoff, byOffset);
            benchmark::DoNotOptimize(byOffset.data());
        }
        isoSpecSeconds += std::chrono::duration<double>(Clock::now() - t2).count();
#endif
    }
    const double patterns = static_cast<double>(state.iterations() * formulas.size());
    state.counters["project us/pattern"] = projectSeconds / patterns * 1e6;
    state.counters["combinations us/pattern"] = combinationSeconds / patterns * 1e6;
    state.counters["peaks/pattern"] = static_cast<double>(projectConfigurations) / patterns;
#ifdef VANTORIX_HAVE_ISOSPEC
    state.counters["IsoSpec us/pattern"] = isoSpecSeconds / patterns * 1e6;
    state.counters["project/IsoSpec"] = projectSeconds / isoSpecSeconds;
    (void)isoSpecConfigurations;
#endif
}

// One element: the carbon isotopologues above a cut-off, for carbon counts 6 to 100.
void BM_IsotopeElement(benchmark::State& state) {
    const double cutoff = std::pow(10.0, -static_cast<double>(state.range(0)));
    const int64_t reuse = state.range(1);
    const std::vector<Formula>& formulas = Formulas();
    double projectSeconds = 0;
    long long kept = 0;
#ifdef VANTORIX_HAVE_ISOSPEC
    std::vector<IsoSpecInput> inputs;
    for (const Formula& f : formulas) {
        inputs.push_back(InputOf({f.c, 0, 0}));
    }
    std::vector<double> byOffset(64);
    double isoSpecSeconds = 0;
#endif
    for (auto _ : state) {
        if (reuse >= 1) {
            ForgetCompositionProbabilities();
        }
        const Clock::time_point t0 = Clock::now();
        for (const Formula& f : formulas) {
            if (reuse == 2) {
                ForgetCompositionProbabilities();
            }
            IsotopeArray array;
            BuildIsotopes(1, f.c, 0, 0, array);
            CalculateIsotope(array, 1, cutoff);
            kept += array[0].kept;
            benchmark::DoNotOptimize(array.data());
        }
        const Clock::time_point t1 = Clock::now();
        projectSeconds += std::chrono::duration<double>(t1 - t0).count();
#ifdef VANTORIX_HAVE_ISOSPEC
        for (const IsoSpecInput& in : inputs) {
            benchmark::DoNotOptimize(IsoSpecPattern(in, cutoff, byOffset));
        }
        isoSpecSeconds += std::chrono::duration<double>(Clock::now() - t1).count();
#endif
    }
    const double elements = static_cast<double>(state.iterations() * formulas.size());
    state.counters["project us/element"] = projectSeconds / elements * 1e6;
    state.counters["kept/element"] = static_cast<double>(kept) / elements;
#ifdef VANTORIX_HAVE_ISOSPEC
    state.counters["IsoSpec us/element"] = isoSpecSeconds / elements * 1e6;
    state.counters["project/IsoSpec"] = projectSeconds / isoSpecSeconds;
#endif
}

} // namespace

BENCHMARK(BM_IsotopePatterns)
    ->ArgsProduct({{3, 6}, {0, 1, 2}})
    ->ArgNames({"cutoff_exp", "reuse"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsotopeElement)
    ->ArgsProduct({{3, 6}, {0, 1, 2}})
    ->ArgNames({"cutoff_exp", "reuse"})
    ->Unit(benchmark::kMillisecond);
