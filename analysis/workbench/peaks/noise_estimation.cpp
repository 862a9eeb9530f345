#include "analysis/workbench/peaks/noise_estimation.h"

#include "analysis/workbench/calibration/conversions.h"
#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kLevels = 100;
constexpr int kCentreLevel = 50;
constexpr std::size_t kBucketFrom = std::size_t(1) << 11;   // bucketed median selection
constexpr std::size_t kParallelFrom = std::size_t(1) << 20; // passes split over threads
constexpr int kBuckets = 1 << 16;                           // by the top 16 bits of a key

// Runs fn(part, chunk) over `parts` contiguous chunks of the samples, on the worker threads
// and the calling thread.
template <class Fn> void forChunks(std::span<const float> samples, int parts, Fn&& fn) {
    const std::size_t n = samples.size();
    passes::runTasks(parts, [&](int p) {
        const std::size_t from = n * static_cast<std::size_t>(p) / static_cast<std::size_t>(parts);
        const std::size_t to = n * static_cast<std::size_t>(p + 1) / static_cast<std::size_t>(parts);
        fn(p, samples.subspan(from, to - from));
    });
}

// The chunk layout depends only on the window size, never on the machine, so the partial
// sums add up in the same order everywhere and every machine finds the same noise.
int partsFor(std::size_t n) {
    return n < kParallelFrom ? 1 : 8;
}

// Order-preserving integer key of a float (NaNs sort above +inf), so selection never meets
// an unordered comparison.
inline std::uint32_t orderKey(float v) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    return bits ^ ((bits >> 31) ? 0xFFFFFFFFu : 0x80000000u);
}

inline float fromOrderKey(std::uint32_t key) {
    return std::bit_cast<float>(key ^ ((key >> 31) ? 0x80000000u : 0xFFFFFFFFu));
}

// Per-chunk counts of the samples' keys in buckets by the top 16 bits. The tables belong to
// the calling thread and are all zero between uses: only the buckets between each chunk's
// lowest and highest key can be touched, and only those are walked and cleared, so an
// estimate pays neither for fresh memory nor for the whole table.
class KeyBuckets {
public:
    explicit KeyBuckets(int parts) : touched_(static_cast<std::size_t>(parts), {1, 0}) {
        thread_local std::vector<std::uint32_t> block;
        if (block.size() < touched_.size() * kBuckets)
            block.resize(touched_.size() * kBuckets, 0);
        tables_ = block.data(); // the calling thread's, also while chunks are counted on others
    }
    KeyBuckets(const KeyBuckets&) = delete;
    KeyBuckets& operator=(const KeyBuckets&) = delete;
    ~KeyBuckets() {
        for (std::size_t p = 0; p < touched_.size(); ++p)
            for (std::uint32_t b = touched_[p].first; b <= touched_[p].second; ++b)
                table(static_cast<int>(p))[b] = 0;
    }

    std::uint32_t* table(int part) { return tables_ + static_cast<std::size_t>(part) * kBuckets; }
    const std::uint32_t* table(int part) const { return tables_ + static_cast<std::size_t>(part) * kBuckets; }

    // Records the lowest and highest key counted in the part's table.
    void touched(int part, std::uint32_t lowKey, std::uint32_t highKey) {
        if (lowKey <= highKey)
            touched_[static_cast<std::size_t>(part)] = {lowKey >> 16, highKey >> 16};
    }

    // The buckets [first, last] holding ranks loRank and hiRank, and the count below them.
    struct Middle {
        std::uint32_t first = 0, last = 0;
        std::size_t below = 0;
    };
    Middle middle(std::size_t loRank, std::size_t hiRank) const {
        std::uint32_t from = kBuckets - 1;
        for (const auto& [low, high] : touched_)
            if (low <= high)
                from = std::min(from, low);
        Middle m;
        std::size_t running = 0;
        bool haveFirst = false;
        for (std::uint32_t b = from; b < static_cast<std::uint32_t>(kBuckets); ++b) {
            std::size_t inBucket = 0;
            for (std::size_t p = 0; p < touched_.size(); ++p)
                inBucket += table(static_cast<int>(p))[b];
            if (!haveFirst && running + inBucket > loRank) {
                m.first = b;
                m.below = running;
                haveFirst = true;
            }
            if (running + inBucket > hiRank) {
                m.last = b;
                break;
            }
            running += inBucket;
        }
        return m;
    }

private:
    std::uint32_t* tables_ = nullptr;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> touched_; // bucket range per chunk
};

struct Spread {
    double median = 0;
    double sigma = 0; // sample standard deviation (n - 1); 0 for fewer than two samples
};

// The median (mean of the two middle values for an even count) and the two-pass standard
// deviation. All but small windows are bucketed by each sample's key while the sum is taken, so only the
// bucket(s) holding the middle ranks are collected (while the squared deviations are summed) and selected
// from: two light passes instead of a selection over a copy of the whole window.
Spread spreadOf(std::span<const float> samples) {
    const std::size_t n = samples.size();
    const std::size_t hiRank = n / 2, loRank = n % 2 ? hiRank : hiRank - 1;
    const bool bucketed = n >= kBucketFrom;
    const int parts = partsFor(n);

    std::vector<double> sums(static_cast<std::size_t>(parts), 0.0);
    std::optional<KeyBuckets> buckets;
    if (bucketed)
        buckets.emplace(parts);
    forChunks(samples, parts, [&](int p, std::span<const float> chunk) {
        double sum = 0;
        if (bucketed) {
            std::uint32_t* hist = buckets->table(p);
            std::uint32_t low = ~0u, high = 0;
            for (float v : chunk) {
                sum += v;
                const std::uint32_t k = orderKey(v);
                ++hist[k >> 16];
                low = std::min(low, k);
                high = std::max(high, k);
            }
            buckets->touched(p, low, high);
        } else {
            for (float v : chunk)
                sum += v;
        }
        sums[static_cast<std::size_t>(p)] = sum;
    });
    double total = 0;
    for (double s : sums)
        total += s;
    const double mean = total / static_cast<double>(n);

    // Buckets [first, last] hold the middle ranks; `below` samples lie under them.
    std::uint32_t first = 0, last = kBuckets - 1;
    std::size_t below = 0;
    if (bucketed) {
        const KeyBuckets::Middle m = buckets->middle(loRank, hiRank);
        first = m.first;
        last = m.last;
        below = m.below;
    }

    std::vector<double> squares(static_cast<std::size_t>(parts), 0.0);
    std::vector<std::vector<std::uint32_t>> collected(static_cast<std::size_t>(parts));
    const std::uint32_t span = last - first;
    forChunks(samples, parts, [&](int p, std::span<const float> chunk) {
        std::size_t inside = chunk.size();
        if (bucketed) {
            inside = 0;
            for (std::uint32_t b = first; b <= last; ++b)
                inside += buckets->table(p)[b];
        }
        std::vector<std::uint32_t>& keys = collected[static_cast<std::size_t>(p)];
        double sq = 0;
        if (bucketed) {
            // Branch-free collection: every key is written, only those in the buckets advance.
            keys.resize(inside + 1);
            std::size_t at = 0;
            for (float v : chunk) {
                const double d = v - mean;
                sq += d * d;
                const std::uint32_t k = orderKey(v);
                keys[at] = k;
                at += ((k >> 16) - first) <= span;
            }
            keys.resize(at);
        } else {
            keys.reserve(inside);
            for (float v : chunk) {
                const double d = v - mean;
                sq += d * d;
                keys.push_back(orderKey(v));
            }
        }
        squares[static_cast<std::size_t>(p)] = sq;
    });

    std::vector<std::uint32_t> keys = std::move(collected[0]);
    for (std::size_t p = 1; p < collected.size(); ++p)
        keys.insert(keys.end(), collected[p].begin(), collected[p].end());
    const std::size_t hiAt = hiRank - below, loAt = loRank - below;
    std::nth_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(hiAt), keys.end());
    Spread spread;
    spread.median = fromOrderKey(keys[hiAt]);
    if (loAt != hiAt) {
        const double lower =
            fromOrderKey(*std::max_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(hiAt)));
        spread.median = (lower + spread.median) / 2;
    }
    if (n >= 2) {
        double sq = 0;
        for (double s : squares)
            sq += s;
        spread.sigma = std::sqrt(sq / static_cast<double>(n - 1));
    }
    return spread;
}

// Level counts are whole numbers, so any split of the window gives the same counts: windows
// from this size on are counted on several threads, one chunk of this size at least each.
constexpr std::size_t kCountChunk = std::size_t(1) << 15;

int countPartsFor(std::size_t n) {
    return static_cast<int>(std::clamp<std::size_t>(n / kCountChunk, 1, 8));
}

// int(g) clamped to [0, kLevels], not a number going to 0. Without branches: samples far
// outside the levels on either side are common and unpredictable.
inline int levelGuess(double g) {
#if defined(__SSE2__)
    const __m128d clamped = _mm_min_sd(_mm_max_sd(_mm_set_sd(g), _mm_setzero_pd()), _mm_set_sd(kLevels));
    return _mm_cvttsd_si32(clamped);
#else
    return static_cast<int>(std::min(std::max(0.0, g), static_cast<double>(kLevels)));
#endif
}

// Number of samples strictly below each level. The levels are ascending and, apart from
// those clamped at 0, evenly spaced by `step`, so each sample's first level above it is
// guessed from its distance to the median and checked against the levels on both sides; the
// rare sample the guess misses (near a level within rounding, near the levels clamped at 0,
// or not a number) is settled by walking the levels. One pass over the window gives exactly
// the counts of a pass per level.
std::array<double, kLevels> countBelowLevels(std::span<const float> samples,
                                             const std::array<double, kLevels>& t, double median,
                                             double step) {
    const bool spaced = step > 0 && std::isfinite(step) && std::isfinite(1 / step);
    const double inverseStep = spaced ? 1 / step : 0;
    // bound[k] is level k - 1, with -inf and +inf beyond the ends: the samples with k levels at
    // or below them are those with bound[k] <= x < bound[k + 1].
    std::array<double, kLevels + 2> bound;
    bound[0] = -HUGE_VAL;
    std::copy(t.begin(), t.end(), bound.begin() + 1);
    bound[kLevels + 1] = HUGE_VAL;
    const int parts = countPartsFor(samples.size());
    using Counts = std::array<std::uint32_t, kLevels + 1>;
    std::vector<Counts> hists(static_cast<std::size_t>(parts));
    forChunks(samples, parts, [&](int p, std::span<const float> chunk) {
        const double centre = median, scale = inverseStep;
        const std::array<double, kLevels + 2> b = bound;
        // Two tables taken in turn, so runs of samples at one level do not wait on each other.
        Counts hist[2] = {};
        std::size_t i = 0;
        for (float v : chunk) {
            const double x = v;
            int k;
            if (spaced) {
                k = levelGuess((x - centre) * scale + kCentreLevel + 1);
                if (int(x < b[k]) | int(!(x < b[k + 1]))) [[unlikely]] {
                    while (k > 0 && x < t[k - 1])
                        --k;
                    while (k < kLevels && !(x < t[k]))
                        ++k;
                }
            } else {
                k = static_cast<int>(std::upper_bound(t.begin(), t.end(), x) - t.begin());
            }
            ++hist[i++ & 1][k];
        }
        for (int k = 0; k <= kLevels; ++k)
            hists[static_cast<std::size_t>(p)][k] = hist[0][k] + hist[1][k];
    });
    std::array<double, kLevels> count{};
    long long running = 0;
    for (int k = 0; k < kLevels; ++k) {
        for (const auto& h : hists)
            running += h[k];
        count[k] = static_cast<double>(running);
    }
    return count;
}

} // namespace

double* QZX_smooth(double* values, int n, int width) {
    if (n <= 0)
        return values;
    const int h = width / 2;
    std::vector<double> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        int d = (n - i > h) ? std::min(i, h) : n - i - 1;
        d = std::max(0, std::min(d, i));
        double sum = 0;
        for (int j = i - d; j <= i + d; ++j)
            sum += values[j];
        out[static_cast<std::size_t>(i)] = sum / (2 * d + 1);
    }
    std::copy(out.begin(), out.end(), values);
    return values;
}

std::optional<NoiseEstimate> EstimateNoise(std::span<const float> samples, double halfWidthMz) {
    if (samples.empty())
        return std::nullopt;
    const auto [median, sigma] = spreadOf(samples);
    double step = sigma / std::abs(halfWidthMz);
    if (!std::isfinite(step) || step < 0)
        step = 0; // a zero or undefined spread: every level sits on the median

    std::array<double, kLevels> t;
    for (int k = 0; k < kLevels; ++k)
        t[k] = std::max(0.0, median + (k - kCentreLevel) * step);
    std::array<double, kLevels> count = countBelowLevels(samples, t, median, step);

    for (int pass = 0; pass < 5; ++pass)
        QZX_smooth(count.data(), kLevels, 5);

    std::array<double, kLevels> slope;
    for (int j = 1; j < kLevels - 1; ++j)
        slope[j] = (count[j + 1] - count[j - 1]) * 0.5;
    slope[0] = (-3 * count[0] + 4 * count[1] - count[2]) * 0.5;
    slope[kLevels - 1] = (3 * count[kLevels - 1] - 4 * count[kLevels - 2] + count[kLevels - 3]) * 0.5;

    const int kmax = static_cast<int>(std::max_element(slope.begin(), slope.end()) - slope.begin());
    const double maxSlope = slope[kmax];
    const auto steep =
        std::count_if(slope.begin(), slope.end(), [&](double s) { return s > 0.5 * maxSlope; });

    NoiseEstimate e;
    e.width = 0.5 * step * static_cast<double>(steep);
    e.level = median + (kmax - kCentreLevel) * step;
    return e;
}

std::optional<std::pair<int, int>> NoiseWindowPoints(const SpectrumRecord& record, double centreMz,
                                                     double windowMz) {
    const long long count =
        std::min<long long>(record.point_count, static_cast<long long>(record.data.size()));
    if (count <= 0)
        return std::nullopt;
    const double h = windowMz * 0.5;
    const double p1 = One_mass_topt(centreMz - h, record);
    const double p2 = One_mass_topt(centreMz + h, record);
    if (std::isnan(p1) || std::isnan(p2))
        return std::nullopt;
    const double lo = std::trunc(std::min(p1, p2));
    const double hi = std::trunc(std::max(p1, p2));
    if (hi < 0 || lo > static_cast<double>(count - 1))
        return std::nullopt;
    const int first = static_cast<int>(std::max(lo, 0.0));
    const int last = static_cast<int>(std::min(hi, static_cast<double>(count - 1)));
    return std::pair{first, last};
}

std::optional<NoiseEstimate> CalculateNoise(const SpectrumRecord& record, double centreMz, double windowMz) {
    const auto range = NoiseWindowPoints(record, centreMz, windowMz);
    if (!range)
        return std::nullopt;
    const auto [first, last] = *range;
    return EstimateNoise(
        std::span<const float>(record.data.data() + first, static_cast<std::size_t>(last - first + 1)),
        windowMz * 0.5);
}
