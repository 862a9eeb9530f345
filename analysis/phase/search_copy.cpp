#include "analysis/phase/search_copy.h"

#include "analysis/phase/half_apodisation.h"
#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <complex>
#include <cstdint>

namespace {

constexpr std::size_t kWholeRecordUpTo = std::size_t(1) << 16;
constexpr std::size_t kLeastPrefix = std::size_t(1) << 19;

} // namespace

SearchCopyShape SearchCopyShapeFor(std::size_t n) {
    if (n <= kWholeRecordUpTo)
        return {n, 4 * n};
    const std::size_t used = std::min(n, std::max(n / 8, kLeastPrefix));
    return {used, 2 * used};
}

std::optional<SpectrumRecord> SearchCopy(const SpectrumRecord& t, bool apodised) {
    const std::size_t n = static_cast<std::size_t>(std::clamp<long long>(t.point_count, 0, t.data.size()));
    if (n < 4)
        return std::nullopt;
    const SearchCopyShape shape = SearchCopyShapeFor(n);
    const std::size_t used = shape.used, length = shape.length;
    const bool taper = !apodised || used < n;
    SpectrumRecord c;
    c.bandwidth = t.bandwidth;
    c.domain = DOMAIN_TRANSIENT;
    c.point_count = static_cast<int32_t>(length);
    resizeForOverwrite(c.data, length);
    const HalfWindowShape window(1, used);
    passes::forBlocks(0, length, [&](std::size_t b, std::size_t e) {
        const std::size_t d = std::min(e, used);
        if (b < d) {
            if (taper)
                window.apply(t.data.data() + b, c.data.data() + b, b, d - b, 0.0f);
            else
                std::copy(t.data.data() + b, t.data.data() + d, c.data.data() + b);
        }
        std::fill(c.data.data() + std::max(b, d), c.data.data() + e, 0.0f);
    });
    return c;
}

void TaperedBand(const float* re, const float* im, std::size_t n, int zeroFills, std::size_t d, std::size_t e,
                 SampleArray& outRe, SampleArray& outIm) {
    e = std::min(e, n);
    d = std::min(d, e);
    resizeForOverwrite(outRe, e - d);
    resizeForOverwrite(outIm, e - d);
    if (n == 0)
        return;
    const long long s = 1LL << std::clamp(zeroFills - 1, 0, 29);
    const long long m = static_cast<long long>(n);
    // Point k of the spectrum of a real record of 2n samples: the conjugate symmetry about 0 and
    // about n, the Nyquist term (real) at n.
    auto at = [&](long long k) -> std::complex<double> {
        k %= 2 * m;
        if (k < 0)
            k += 2 * m;
        if (k == 0)
            return {re[0], 0.0};
        if (k == m)
            return {im[0], 0.0};
        if (k < m)
            return {re[k], im[k]};
        return {re[2 * m - k], -static_cast<double>(im[2 * m - k])};
    };
    passes::forBlocks(d, e, [&](std::size_t b, std::size_t end) {
        for (std::size_t k = b; k < end; ++k) {
            const long long i = static_cast<long long>(k);
            if (i - s >= 1 && i + s < m) {
                const std::size_t lo = k - static_cast<std::size_t>(s), hi = k + static_cast<std::size_t>(s);
                outRe[k - d] =
                    static_cast<float>(0.5 * re[k] + 0.25 * (static_cast<double>(re[lo]) + re[hi]));
                outIm[k - d] =
                    static_cast<float>(0.5 * im[k] + 0.25 * (static_cast<double>(im[lo]) + im[hi]));
                continue;
            }
            const std::complex<double> y = 0.5 * at(i) + 0.25 * (at(i - s) + at(i + s));
            outRe[k - d] = static_cast<float>(y.real());
            outIm[k - d] = static_cast<float>(y.imag());
        }
    });
}
