#include "analysis/workbench/processing/fourier_transform.h"

#include "analysis/workbench/processing/processing_settings.h"
#include "platform/parallel/parallel_passes.h"
#include "platform/runtime/popups.h"
#include "platform/signal/fft.h"
#include "platform/signal/transform_scratch.h"

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>

namespace {

float magnitude(float re, float im) {
    const double r = re, i = im;
    return static_cast<float>(std::sqrt(r * r + i * i));
}

bool transformable(const SpectrumRecord& r) {
    return r.point_count >= 2 && r.data.size() >= static_cast<std::size_t>(r.point_count);
}

void realSpectrum(SpectrumRecord& record, float* buffer, std::size_t n) {
    using clock = std::chrono::steady_clock;
    const bool timing = processingSettings.FftTimingFlag != 0;
    const auto start = clock::now();
    sig::realForwardInPlace(buffer, n); // R0, 0, R1, I1, ..., R(n/2), 0
    if (timing) {
        char line[64];
        std::snprintf(line, sizeof line, "The FFT took %f  seconds\n",
                      std::chrono::duration<double>(clock::now() - start).count());
        ui::consoleWrite(line);
    }
    const std::size_t half = n / 2;
    const float s = static_cast<float>(1e6 / static_cast<double>(n));
    record.data.resize(half);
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
    record.data.resize(m);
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
