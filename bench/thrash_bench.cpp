// The THRASH run over a 2^20-point spectrum holding 500 averagine clusters (charges 1-15,
// 2-30 kDa, many overlapping), against the literal form of the same run in the same process:
// every candidate charge fitted at every examined window and the profile pass over the whole
// working copy at every window. Both must give the same clusters; the speed-up is reported.
#include "analysis/tools/thrash/thrash_run.h"
#include "bench/bench_support.h"
#include "tests/support/cluster_spectrum.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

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

// A digest of every field of every cluster (FNV-1a over their bytes), and the digest of the
// clusters this spectrum gave when the run's figures were last taken as right (x86-64 Linux,
// glibc and libstdc++: the spectrum's noise and the fit's exp and pow come from them).
class Digest {
public:
    template <class T> void add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        addBytes(bytes, sizeof(T));
    }
    void add(const std::string& s) {
        add(s.size());
        addBytes(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    }
    std::uint64_t value() const { return h_; }

private:
    void addBytes(const unsigned char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            h_ = (h_ ^ p[i]) * 0x100000001b3ULL;
    }
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

std::uint64_t ClusterDigest(const std::vector<ThrashClusterRecord>& clusters) {
    Digest d;
    d.add(clusters.size());
    for (const ThrashClusterRecord& r : clusters) {
        d.add(r.charge), d.add(r.monoisotopicMz), d.add(r.abundantIndex), d.add(r.reliability);
        d.add(r.assignmentText), d.add(r.theoreticalMass), d.add(r.massErrorText);
        for (const ThrashPair& p : r.theoryPairs)
            d.add(p.mz), d.add(p.abundance);
        d.add(r.pointCount), d.add(r.reliabilityText), d.add(r.peakNumber), d.add(r.monoMass);
        d.add(r.abundantMass), d.add(r.abundantMz), d.add(r.continuation), d.add(r.hasTheoreticalMass);
        d.add(r.hasReliability), d.add(r.assignmentCell), d.add(r.massDiffCell);
    }
    return d.value();
}

constexpr std::uint64_t kReferenceDigest = 12303032913028830670ULL;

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
    if (ClusterDigest(fast) != ClusterDigest(literal))
        state.SkipWithError("the two forms found different clusters");
    else if (ClusterDigest(fast) != kReferenceDigest) {
        static std::string message;
        message =
            "the clusters differ from the reference run's: digest " + std::to_string(ClusterDigest(fast));
        state.SkipWithError(message.c_str());
    }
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
    if (ClusterDigest(found) != kReferenceDigest)
        state.SkipWithError("the clusters differ from the reference run's");
    state.counters["clusters_per_s"] =
        benchmark::Counter(static_cast<double>(found.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThrashRunFast)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
