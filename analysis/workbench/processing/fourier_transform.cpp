#include "analysis/workbench/processing/fourier_transform.h"

#include "analysis/workbench/processing/cosine_sweep.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/parallel/parallel_passes.h"
#include "platform/runtime/popups.h"
#include "platform/signal/fft.h"
#include "platform/signal/transform_scratch.h"
#include "platform/signal/widest_vectors.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

float magnitude(float re, float im) {
    const double r = re, i = im;
    return static_cast<float>(std::sqrt(r * r + i * i));
}

bool transformable(const SpectrumRecord& r) {
    return r.point_count >= 2 && r.data.size() >= static_cast<std::size_t>(r.point_count);
}

void timed(bool timing, auto&& transform) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    transform();
    if (timing) {
        char line[64];
        std::snprintf(line, sizeof line, "The FFT took %f  seconds\n",
                      std::chrono::duration<double>(clock::now() - start).count());
        ui::consoleWrite(line);
    }
}

// Bins k and n/2 - k of the real spectrum for k in [b, e), from Z[k] and Z[m - k] (m = n/2) and
// the twiddles exp(-2 pi i k/n), as magnitudes scaled by s, put in place in `out`. Per run of
// bins: the twiddles, bins k and m - k gathered into plain arrays, the untangling on those
// arrays alone (which the compiler turns into vector code), and the magnitudes put back.
WIDEST_VECTORS void untangleBins(const std::complex<float>* z, float* out, std::size_t m, std::size_t b,
                                 std::size_t e, const CosineSweep& twiddle, float s) {
    constexpr std::size_t kRun = CosineSweep::kRun;
    double cs[kRun], sn[kRun], ar[kRun], ai[kRun], br[kRun], bi[kRun];
    float up[kRun], down[kRun];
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
            const double er = 0.5 * (ar[j] + br[j]), ei = 0.5 * (ai[j] - bi[j]);   // even samples
            const double orr = 0.5 * (ai[j] + bi[j]), oi = -0.5 * (ar[j] - br[j]); // odd samples
            const double wr = cs[j] * orr + sn[j] * oi,
                         wi = cs[j] * oi - sn[j] * orr; // x exp(-2 pi i k/n)
            up[j] = static_cast<float>(std::sqrt((er + wr) * (er + wr) + (ei + wi) * (ei + wi))) * s;
            down[j] = static_cast<float>(std::sqrt((er - wr) * (er - wr) + (ei - wi) * (ei - wi))) * s;
        }
        for (std::size_t j = 0; j < run; ++j) {
            out[k0 + j] = up[j];
            out[m - k0 - j] = down[j];
        }
    }
}

// The magnitude spectrum of n real samples (n even) from one complex transform of half the
// size: the samples, read as n/2 complex values x[2t] + i x[2t+1], transform to Z, and each
// pair of bins k and n/2 - k of the real spectrum is untangled from Z[k] and Z[n/2 - k] in the
// same pass that takes the magnitudes. This needs no plan memory beyond the half-size complex
// plan (a real plan of 2^26 points holds 256 MiB of twiddle factors) and leaves the transform
// as the only pass between the shaping of the samples and the spectrum.
void realSpectrumFromHalf(SpectrumRecord& record, float* buffer, std::size_t n) {
    const std::size_t m = n / 2;
    auto* z = reinterpret_cast<std::complex<float>*>(buffer);
    timed(processingSettings.FftTimingFlag != 0, [&] { sig::complexForward(z, z, m); });
    const float s = static_cast<float>(1e6 / static_cast<double>(n));
    resizeForOverwrite(record.data, m);
    float* out = record.data.data();
    out[0] = static_cast<float>(static_cast<double>(z[0].real()) + z[0].imag()) * s; // signed sum
    const CosineSweep twiddle(2 * std::numbers::pi, static_cast<double>(n));
    passes::forBlocks(1, m / 2 + 1,
                      [&](std::size_t b, std::size_t e) { untangleBins(z, out, m, b, e, twiddle, s); });
    record.point_count = static_cast<int32_t>(m);
}

// Odd point counts (a transient neither truncated nor zero-filled to a power of two) take the
// real transform directly.
void realSpectrum(SpectrumRecord& record, float* buffer, std::size_t n) {
    if (n % 2 == 0) {
        realSpectrumFromHalf(record, buffer, n);
        return;
    }
    timed(processingSettings.FftTimingFlag != 0, [&] { sig::realForwardInPlace(buffer, n); });
    const std::size_t half = n / 2;
    const float s = static_cast<float>(1e6 / static_cast<double>(n));
    resizeForOverwrite(record.data, half);
    float* out = record.data.data();
    out[0] = buffer[0] * s; // the signed zero-frequency term
    passes::forBlocks(1, half, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k)
            out[k] = magnitude(buffer[2 * k], buffer[2 * k + 1]) * s;
    });
    record.point_count = static_cast<int32_t>(half);
}

void complexSpectrum(SpectrumRecord& record, float* buffer, std::size_t n) {
    const std::size_t m = n / 2; // complex samples
    auto* x = reinterpret_cast<std::complex<float>*>(buffer);
    sig::complexForward(x, x, m);
    const float s = static_cast<float>(1e6 / static_cast<double>(m));
    resizeForOverwrite(record.data, m);
    float* out = record.data.data();
    const std::size_t centre = m / 2;
    // Centred order: bin k goes to (k + m/2) mod m, so zero frequency lands at m/2.
    passes::forBlocks(0, m, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k)
            out[(k + centre) % m] = magnitude(x[k].real(), x[k].imag()) * s;
    });
    record.point_count = static_cast<int32_t>(m);
}

} // namespace

namespace fourier_detail {
void prepareTransform(int detectMode, float* buffer, std::size_t n) {
    if (n < 2)
        return;
    // Centred heterodyne data and even real counts run a complex transform of n/2 points.
    if (detectMode == DETECT_CENTRED_HETERODYNE || n % 2 == 0)
        sig::prepareComplexForward(reinterpret_cast<std::complex<float>*>(buffer), n / 2);
    else
        sig::prepareRealForwardInPlace(buffer, n);
}

int transformBuffer(SpectrumRecord& record, float* buffer) {
    if (record.point_count < 2)
        return -1;
    const auto n = static_cast<std::size_t>(record.point_count);
    if (record.detect_mode == DETECT_CENTRED_HETERODYNE)
        complexSpectrum(record, buffer, n);
    else
        realSpectrum(record, buffer, n);
    return 0;
}
} // namespace fourier_detail

int Fourier_Transform(SpectrumRecord& record) {
    if (!transformable(record))
        return -1;
    const auto n = static_cast<std::size_t>(record.point_count);
    TransformScratch scratch(n + 2);
    float* buffer = scratch.data();
    const float* in = record.data.data();
    passes::forBlocks(0, n, [&](std::size_t b, std::size_t e) {
        std::memcpy(buffer + b, in + b, (e - b) * sizeof(float));
    });
    return fourier_detail::transformBuffer(record, buffer);
}
