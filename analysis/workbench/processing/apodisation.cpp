/*
 * Applies the apodisation weights. WindowShape picks a weight by kind and writes (in - offset)
 * times it for a slice of count points starting at window index k0, so a window can be shaped
 * block by block. The in-place helpers build one WindowShape over the whole array and give it the
 * blocks of passes::forBlocks with a zero offset.
 */
#include "analysis/workbench/processing/apodisation.h"

#include "analysis/workbench/processing/cosine_sweep.h"
#include "platform/parallel/parallel_passes.h"
#include "platform/signal/widest_vectors.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

void subtractOnly(const float* in, float* out, std::size_t count, float offset) {
    for (std::size_t j = 0; j < count; ++j)
        out[j] = in[j] - offset;
}

// a - b * cos(2 pi k / (n - 1)) over the window; `sweep` steps cos(2 pi k / (n - 1)).
WIDEST_VECTORS void raisedCosine(double a, double b, std::size_t n, const CosineSweep& sweep, const float* in,
                                 float* out, std::size_t k0, std::size_t count, float offset) {
    if (n < 2) { // a one-point window has no defined weight: left unweighted
        subtractOnly(in, out, count, offset);
        return;
    }
    // For Hann with n = 5, k = 0 gives 0.5 - 0.5 = 0 and k = 2 gives cos(pi) = -1, so weight 1;
    // the ends of the Hamming window get 0.54 - 0.46 = 0.08.
    sweep.run(static_cast<std::int64_t>(k0), count, [&](std::size_t j, double c, double) {
        out[j] = static_cast<float>(static_cast<double>(in[j] - offset) * (a - b * c));
    });
}

// sin(2 pi k / n) over the first quarter, sin(2 pi k / n - pi) over the last, 1 between.
void quarterSine(std::size_t n, const float* in, float* out, std::size_t k0, std::size_t count,
                 float offset) {
    if (n < 4) {
        subtractOnly(in, out, count, offset);
        return;
    }
    const std::size_t q = n / 4;
    const std::size_t end = k0 + count;
    // Every point is first offset-corrected with weight 1. Each ramp then rescales, in place, only
    // the part of the slice that overlaps its quarter, clamped to [k0, end); o is shifted so that
    // the sweep's j counts from `from`.
    subtractOnly(in, out, count, offset);
    auto ramp = [&](std::size_t from, std::size_t to, double phase) {
        from = std::max(from, k0);
        to = std::min(to, end);
        if (from >= to)
            return;
        const CosineSweep sweep(kTwoPi, static_cast<double>(n), phase);
        float* o = out + (from - k0);
        sweep.run(static_cast<std::int64_t>(from), to - from, [&](std::size_t j, double, double s) {
            o[j] = static_cast<float>(static_cast<double>(o[j]) * s);
        });
    };
    // With n = 10, q = 2: points 0 and 1 get sin(0) = 0 and sin(0.2 pi) ≈ 0.588, and points 8 and
    // 9 get sin(0.6 pi) ≈ 0.951 and sin(0.8 pi) ≈ 0.588.
    ramp(0, q, 0.0);
    ramp(n - q, n, -std::numbers::pi);
}

} // namespace

WindowShape::WindowShape(int kind, std::size_t n)
    : kind_(kind), n_(n), raised_(kTwoPi, static_cast<double>(n > 1 ? n - 1 : 1)) {}

void WindowShape::apply(const float* in, float* out, std::size_t k0, std::size_t count, float offset) const {
    switch (kind_) {
    case APODIZE_QUARTER_SINE:
        quarterSine(n_, in, out, k0, count, offset);
        break;
    case APODIZE_HAMMING:
        raisedCosine(0.54, 0.46, n_, raised_, in, out, k0, count, offset);
        break;
    case APODIZE_HANNING:
        raisedCosine(0.5, 0.5, n_, raised_, in, out, k0, count, offset);
        break;
    default:
        subtractOnly(in, out, count, offset);
        break;
    }
}

namespace {
void applyInPlace(int kind, float* values, std::size_t n) {
    const WindowShape shape(kind, n);
    // The blocks share the shape read-only, and passing b as k0 makes each weight index equal to
    // the array index.
    passes::forBlocks(
        0, n, [&](std::size_t b, std::size_t e) { shape.apply(values + b, values + b, b, e - b, 0.0f); });
}
} // namespace

void QuarterSineWin(float* values, int n) {
    if (n >= 4)
        applyInPlace(APODIZE_QUARTER_SINE, values, static_cast<std::size_t>(n));
}
void HammingWin(float* values, std::size_t n) {
    applyInPlace(APODIZE_HAMMING, values, n);
}
void HannWin(float* values, std::size_t n) {
    applyInPlace(APODIZE_HANNING, values, n);
}
