/*
 * Builds the tapered, zero-filled spectrum that the zero-order search scores, and the threshold it
 * scores above. SearchCopyShapeFor picks how many samples to take and the transform length;
 * SearchCopySpectrum tapers and pads them into one array and transforms it in place;
 * SearchThreshold pairs the shown spectrum's threshold with a noise floor from the median band
 * power.
 */
#include "analysis/phase/search_copy.h"

#include "analysis/phase/absorption.h"
#include "analysis/phase/half_apodisation.h"
#include "analysis/phase/phased_transform.h"
#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr std::size_t kWholeRecordUpTo = std::size_t(1) << 16;
constexpr std::size_t kLeastPrefix = std::size_t(1) << 19;
constexpr double kNoiseMultiple = 4;
constexpr std::size_t kNoiseSample = 16384;

} // namespace

SearchCopyShape SearchCopyShapeFor(std::size_t n) {
    if (n <= kWholeRecordUpTo)
        return {n, 4 * n};
    // A record of 2^20 samples takes max(2^17, 2^19) = 2^19 samples in a 2^20 copy; one of 2^17
    // keeps all its samples but is only doubled.
    const std::size_t used = std::min(n, std::max(n / 8, kLeastPrefix));
    return {used, 2 * used};
}

std::optional<SearchSpectrum> SearchCopySpectrum(const SpectrumRecord& t, std::size_t samples, bool apodised) {
    const std::size_t n =
        std::min(samples, static_cast<std::size_t>(std::clamp<long long>(t.point_count, 0, t.data.size())));
    if (n < 4)
        return std::nullopt;
    const SearchCopyShape shape = SearchCopyShapeFor(n);
    const std::size_t used = shape.used, length = shape.length;
    // A cut record is tapered even when apodised, since its half window ended at the record's end,
    // not the cut.
    const bool taper = !apodised || used < n;
    SearchSpectrum c;
    c.points = length / 2;
    resizeForOverwrite(c.store, 2 * length);
    float* copy = c.store.data();
    const HalfWindowShape window(1, used);
    passes::forBlocks(0, length, [&](std::size_t b, std::size_t e) {
        const std::size_t d = std::min(e, used);
        if (b < d) {
            if (taper)
                window.apply(t.data.data() + b, copy + b, b, d - b, 0.0f);
            else
                std::copy(t.data.data() + b, t.data.data() + d, copy + b);
        }
        std::fill(copy + std::max(b, d), copy + e, 0.0f);
    });
    // The real and imaginary parts land at 2 and 3 times `points`, where re() and im() read them.
    if (Fourier_Transform_Phased_Over(copy, copy + length, copy + length + c.points, length, false) != 0)
        return std::nullopt;
    return c;
}

double NoiseThreshold(const float* re, const float* im, std::size_t from, std::size_t to) {
    if (to <= from)
        return 0;
    // The stride keeps the sample near 16384 points; 100000 points give a stride of 6.
    const std::size_t count = to - from, step = std::max<std::size_t>(1, count / kNoiseSample);
    std::vector<float> power;
    power.reserve(count / step + 1);
    for (std::size_t k = from; k < to; k += step)
        power.push_back(re[k] * re[k] + im[k] * im[k]);
    const auto mid = power.begin() + static_cast<std::ptrdiff_t>(power.size() / 2);
    std::nth_element(power.begin(), mid, power.end());
    // Dividing the median power by ln 2 gives the mean power, whose root is the noise's rms
    // magnitude.
    return kNoiseMultiple * std::sqrt(static_cast<double>(*mid) / std::numbers::ln2);
}

SearchThresholdParts SearchThreshold(const float* re, const float* im, std::size_t from, std::size_t to) {
    return {ScoreThreshold(re, im, from, to), NoiseThreshold(re, im, from, to)};
}
