// The THRASH run over a 2^20-point spectrum holding 500 averagine clusters (charges 1-15,
// 2-30 kDa, many overlapping), against the literal form of the same run in the same process:
// every candidate charge fitted at every examined window and the profile pass over the whole
// working copy at every window. Both must give the same clusters; the speed-up is reported.
#include "analysis/tools/thrash/thrash_run.h"
#include "bench/bench_support.h"
#include "tests/support/cluster_spectrum.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

struct Fixture {
    AveragineTable table = ShippedAveragineTable();
    SpectrumRecord record;
    ThrashParameters params;
    Fixture() {
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> mass(2000, 30000), mz(620, 1980), height(400, 3000);
        std::vector<InjectedCluster> clusters;
        while (clusters.size() < 500) {
            const double M = mass(rng);
            const int z = static_cast<int>(std::lround(M / mz(rng)));
            if (z < 1 || z > 15)
                continue;
            const double at = M / z + kProtonMass;
            if (at < 620 || at > 1980)
                continue;
            clusters.push_back({M, z, height(rng)});
        }
        ClusterSpectrumSpec spec;
        spec.points = 1 << 20;
        spec.lowMz = 550;
        spec.highMz = 2050;
        record = MakeClusterSpectrum(spec, clusters, table);
        params.beginMz = 600;
        params.endMz = 2000;
        params.maximumMass = 40000;
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

bool SameClusters(const std::vector<ThrashClusterRecord>& a, const std::vector<ThrashClusterRecord>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].charge != b[i].charge || a[i].monoisotopicMz != b[i].monoisotopicMz ||
            a[i].reliability != b[i].reliability || a[i].pointCount != b[i].pointCount)
            return false;
    }
    return true;
}

void BM_ThrashRunAgainstLiteral(benchmark::State& state) {
    const Fixture& f = fixture();
    std::vector<ThrashClusterRecord> fast, literal;
    bench_support::pairedRatio(
        state, [&] { fast.clear(), literal.clear(); },
        [&] { RunThrash(f.record, f.table, {}, f.params, fast, kThrashCapacity, {}, ThrashRunMode::Fast); },
        [&] {
            RunThrash(f.record, f.table, {}, f.params, literal, kThrashCapacity, {}, ThrashRunMode::Literal);
        },
        "fast_ms", "literal_ms");
    if (!SameClusters(fast, literal))
        state.SkipWithError("the two forms found different clusters");
    state.counters["speedup"] = state.counters["literal_ms"] / state.counters["fast_ms"];
    state.counters["clusters"] = static_cast<double>(fast.size());
    state.counters["clusters_per_s"] =
        static_cast<double>(fast.size()) / (state.counters["fast_ms"] / 1000.0);
    state.counters["literal_clusters_per_s"] =
        static_cast<double>(literal.size()) / (state.counters["literal_ms"] / 1000.0);
}
BENCHMARK(BM_ThrashRunAgainstLiteral)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

} // namespace

namespace {

void BM_ThrashRunFast(benchmark::State& state) {
    const Fixture& f = fixture();
    std::vector<ThrashClusterRecord> found;
    for (auto _ : state) {
        found.clear();
        RunThrash(f.record, f.table, {}, f.params, found, kThrashCapacity, {}, ThrashRunMode::Fast);
    }
    state.counters["clusters_per_s"] =
        benchmark::Counter(static_cast<double>(found.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThrashRunFast)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
