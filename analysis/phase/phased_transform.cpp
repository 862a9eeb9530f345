#include "analysis/phase/phased_transform.h"

#include "analysis/workbench/processing/cosine_sweep.h"
#include "platform/parallel/parallel_passes.h"
#include "platform/signal/fft.h"
#include "platform/signal/fft_layout.h"
#include "platform/signal/transform_scratch.h"
#include "platform/signal/widest_vectors.h"

#include <algorithm>
#include <complex>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

bool powerOfTwo(std::size_t n) {
    return n >= 2 && (n & (n - 1)) == 0;
}

// Bins k and m - k (m = n/2) of the real spectrum for k in [b, e), from Z[k] and Z[m - k] of the
// half-size complex transform and the twiddles exp(-2 pi i k/n), scaled by s, into re / im.
// The untangling runs on plain arrays per run of bins, which the compiler turns into vector code.
WIDEST_VECTORS void untangleComplex(const std::complex<float>* z, float* re, float* im, std::size_t m,
                                    std::size_t b, std::size_t e, const CosineSweep& twiddle, float s) {
    constexpr std::size_t kRun = CosineSweep::kRun;
    double cs[kRun], sn[kRun], ar[kRun], ai[kRun], br[kRun], bi[kRun];
    float upr[kRun], upi[kRun], dnr[kRun], dni[kRun];
    for (std::size_t k0 = b; k0 < e; k0 += kRun) {
        const std::size_t run = std::min(kRun, e - k0);
        twiddle.run(static_cast<std::int64_t>(k0), run, [&](std::size_t j, double c, double si) {
            cs[j] = c;
            sn[j] = si;
        });
        for (std::size_t j = 0; j < run; ++j) {
            ar[j] = z[k0 + j].real();
            ai[j] = z[k0 + j].imag();
            br[j] = z[m - k0 - j].real();
            bi[j] = z[m - k0 - j].imag();
        }
        for (std::size_t j = 0; j < run; ++j) {
            const double er = 0.5 * (ar[j] + br[j]), ei = 0.5 * (ai[j] - bi[j]);       // even samples
            const double orr = 0.5 * (ai[j] + bi[j]), oi = -0.5 * (ar[j] - br[j]);     // odd samples
            const double wr = cs[j] * orr + sn[j] * oi, wi = cs[j] * oi - sn[j] * orr; // x exp(-2 pi i k/n)
            upr[j] = static_cast<float>(er + wr) * s;
            upi[j] = static_cast<float>(ei + wi) * s;
            dnr[j] = static_cast<float>(er - wr) * s; // bin m - k: the conjugate of E - W O
            dni[j] = static_cast<float>(wi - ei) * s;
        }
        for (std::size_t j = 0; j < run; ++j) {
            re[m - k0 - j] = dnr[j];
            im[m - k0 - j] = dni[j];
        }
        for (std::size_t j = 0; j < run; ++j) {
            re[k0 + j] = upr[j];
            im[k0 + j] = upi[j];
        }
    }
}

// Transforms the n samples in `buf`, read as n/2 complex values x[2t] + i x[2t+1], in place by
// one complex transform of half the size, and untangles each pair of bins k and n/2 - k of the
// real spectrum into re / im (n/2 values each) times the scale, bin 0 holding the sum and the
// Nyquist term.
void spectrumFromHalf(float* buf, float* re, float* im, std::size_t n, bool unscaled) {
    const float s = PhasedScale(n, unscaled);
    const std::size_t m = n / 2;
    auto* z = reinterpret_cast<std::complex<float>*>(buf);
    sig::complexForward(z, z, m);
    re[0] = static_cast<float>(static_cast<double>(z[0].real()) + z[0].imag()) * s; // the sum
    im[0] = static_cast<float>(static_cast<double>(z[0].real()) - z[0].imag()) * s; // Nyquist
    if (m < 2)
        return;
    const CosineSweep twiddle(2 * std::numbers::pi, static_cast<double>(n));
    // Bins 1 .. m/2 and their partners m - k (bin m/2 is its own partner, written last by the
    // upper half of its own run, where both halves agree).
    passes::forBlocks(1, m / 2 + 1,
                      [&](std::size_t b, std::size_t e) { untangleComplex(z, re, im, m, b, e, twiddle, s); });
}

// The same from `source`, left as it was: the samples are copied to the transforms' working
// memory first.
void transformInto(const float* source, float* re, float* im, std::size_t n, bool unscaled) {
    TransformScratch scratch(n + 2);
    float* buf = scratch.data();
    passes::forBlocks(0, n, [&](std::size_t b, std::size_t e) {
        std::memcpy(buf + b, source + b, (e - b) * sizeof(float));
    });
    spectrumFromHalf(buf, re, im, n, unscaled);
}

bool transformable(const SpectrumRecord& record) {
    const std::size_t n = static_cast<std::size_t>(std::max(record.point_count, 0));
    return record.point_count >= 2 && powerOfTwo(n) && record.data.size() >= n;
}

// The record's new spectrum arrays, the earlier ones released first (their memory is then free
// for the new ones).
void freshSpectrum(SpectrumRecord& record, SampleArray& re, SampleArray& im) {
    SampleArray().swap(record.phase_re);
    SampleArray().swap(record.phase_im);
    const std::size_t half = static_cast<std::size_t>(record.point_count) / 2;
    resizeForOverwrite(re, half);
    resizeForOverwrite(im, half);
}

void takeSpectrum(SpectrumRecord& record, SampleArray& re, SampleArray& im) {
    record.phase_re = std::move(re);
    record.phase_im = std::move(im);
    record.point_count /= 2;
}

} // namespace

float PhasedScale(std::size_t n, bool unscaled) {
    return unscaled ? 1.0f : static_cast<float>(500000.0 / static_cast<double>(n / 2));
}

int Fourier_Transform_Phased(SpectrumRecord& record, bool unscaled) {
    if (!transformable(record))
        return -1;
    SampleArray re, im;
    freshSpectrum(record, re, im);
    transformInto(record.data.data(), re.data(), im.data(), static_cast<std::size_t>(record.point_count),
                  unscaled);
    takeSpectrum(record, re, im);
    return 0;
}

int Fourier_Transform_Phased_InPlace(SpectrumRecord& record, bool unscaled) {
    if (!transformable(record))
        return -1;
    const std::size_t n = static_cast<std::size_t>(record.point_count);
    // Everything that can fail comes before the samples change.
    sig::prepareComplexForward(reinterpret_cast<std::complex<float>*>(record.data.data()), n / 2);
    SampleArray re, im;
    freshSpectrum(record, re, im);
    spectrumFromHalf(record.data.data(), re.data(), im.data(), n, unscaled);
    takeSpectrum(record, re, im);
    return 0;
}

int Fourier_Transform_Phased_Over(float* samples, float* re, float* im, std::size_t n, bool unscaled) {
    if (!powerOfTwo(n))
        return -1;
    sig::prepareComplexForward(reinterpret_cast<std::complex<float>*>(samples), n / 2);
    spectrumFromHalf(samples, re, im, n, unscaled);
    return 0;
}

int Fourier_Transform_Phased_Alternate(const float* source, float* re, float* im, std::size_t n,
                                       bool unscaled) {
    if (!powerOfTwo(n))
        return -1;
    transformInto(source, re, im, n, unscaled);
    return 0;
}

int InvFourier_Transform_Phased(SpectrumRecord& record) {
    if (record.point_count < 1)
        return -1;
    const std::size_t half = static_cast<std::size_t>(record.point_count);
    const std::size_t n = 2 * half;
    if (!powerOfTwo(n) || record.phase_re.size() < half || record.phase_im.size() < half ||
        n > static_cast<std::size_t>(INT32_MAX))
        return -1;
    TransformScratch scratch(n + 2);
    float* buf = scratch.data();
    passes::forBlocks(0, half, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k) {
            buf[2 * k] = record.phase_re[k];
            buf[2 * k + 1] = record.phase_im[k];
        }
    });
    sig::inPlaceFromPerm(buf, n);
    sig::realInverseInPlace(buf, n);
    SampleArray data;
    resizeForOverwrite(data, n);
    passes::forBlocks(0, n, [&](std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; ++i)
            data[i] = buf[i];
    });
    record.data = std::move(data);
    record.point_count = static_cast<int32_t>(n);
    return 0;
}
