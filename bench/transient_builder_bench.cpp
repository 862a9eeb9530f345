// Building a theoretical transient of 2^22 points from 1,000 ions: the builder (rotating,
// decaying phasors on the worker pool) against the literal form (a cos and an exp per sample
// and ion on one thread), in ion-samples per second. The literal form runs over the first 2^16
// samples of the same transient (its rate does not depend on the length; the whole length would
// take about a minute per pass). Before timing, the two forms are compared sample by sample:
// over those 2^16 samples with every ion, and over the whole 2^22 samples with eight ions (the
// renewal of the phasors must keep the end as exact as the start).
#include "analysis/tools/transient/transient_builder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 1 << 22;
constexpr int kLiteralPoints = 1 << 16;
constexpr int kIons = 1000;

TransientScan scanOf(int points, int ions) {
    TransientScan s;
    s.points = points;
    s.bandwidth = 1.0e6;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> amp(0.25, 1.0), freq(10000.0, 950000.0), phase(0.0, 1.0),
        left(0.05, 0.95);
    for (int i = 0; i < ions; ++i)
        s.ions.push_back(
            {amp(rng), DampingTimeFor(kPoints, s.bandwidth, left(rng)), 0, 0, 0, freq(rng), phase(rng)});
    return s;
}

// Largest difference between the two forms relative to the sum of the amplitudes (the bound of
// every sample); float32 rounding of that bound is about 6e-8.
double relativeDifference(const TransientScan& s) {
    std::vector<float> fast(static_cast<std::size_t>(s.points), 0.0f), literal = fast;
    AddTransientScan(s, fast.data());
    AddTransientScanLiteral(s, literal.data());
    double bound = 0, worst = 0;
    for (const IonRow& r : s.ions)
        bound += r.amplitude;
    for (std::size_t k = 0; k < fast.size(); ++k)
        worst = std::max(worst, static_cast<double>(std::fabs(fast[k] - literal[k])));
    return worst / bound;
}

struct Reference {
    double literalRate = 0; // ion-samples per second
    double differenceAllIons = 0, differenceWholeLength = 0;
};

const Reference& reference() {
    static const Reference r = [] {
        Reference out;
        const TransientScan slice = scanOf(kLiteralPoints, kIons);
        std::vector<float> t(kLiteralPoints, 0.0f);
        double best = 1e300;
        for (int pass = 0; pass < 3; ++pass) {
            std::fill(t.begin(), t.end(), 0.0f);
            const auto start = std::chrono::steady_clock::now();
            AddTransientScanLiteral(slice, t.data());
            best = std::min(best,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        out.literalRate = double(kLiteralPoints) * kIons / best;
        out.differenceAllIons = relativeDifference(slice);
        out.differenceWholeLength = relativeDifference(scanOf(kPoints, 8));
        return out;
    }();
    return r;
}

void BM_TransientBuilder_4M_1000Ions(benchmark::State& state) {
    const Reference& ref = reference();
    if (ref.differenceAllIons > 2.4e-7 || ref.differenceWholeLength > 2.4e-7)
        state.SkipWithError("the fast and the literal sums differ by more than float32 rounding");
    const TransientScan scan = scanOf(kPoints, kIons);
    std::vector<float> t(kPoints, 0.0f);
    for (auto _ : state) {
        AddTransientScan(scan, t.data());
        benchmark::DoNotOptimize(t.data());
        benchmark::ClobberMemory();
    }
    const double perPass = double(kPoints) * kIons;
    state.counters["ion_samples_per_s"] =
        benchmark::Counter(perPass * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["literal_ion_samples_per_s"] = ref.literalRate;
    state.counters["literal_diff_1000_ions"] = ref.differenceAllIons;
    state.counters["literal_diff_4M_points"] = ref.differenceWholeLength;
}
BENCHMARK(BM_TransientBuilder_4M_1000Ions)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The literal form alone, one thread, for the record.
void BM_TransientLiteral_64K_1000Ions(benchmark::State& state) {
    const TransientScan scan = scanOf(kLiteralPoints, kIons);
    std::vector<float> t(kLiteralPoints, 0.0f);
    for (auto _ : state) {
        AddTransientScanLiteral(scan, t.data());
        benchmark::DoNotOptimize(t.data());
    }
    state.counters["ion_samples_per_s"] = benchmark::Counter(
        double(kLiteralPoints) * kIons * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TransientLiteral_64K_1000Ions)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
