/*
 * Weights a transient's samples by a half window that falls toward its end, in place. HalfApod
 * builds one HalfWindowShape from the record and hands blocks of the data to apply(). Each block
 * passes its absolute start index, so the weights do not depend on how the range is split into
 * blocks.
 */
#include "analysis/phase/half_apodisation.h"

#include "analysis/workbench/processing/cosine_sweep.h"
#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <numbers>

HalfWindowShape::HalfWindowShape(int kind, std::size_t n, std::size_t start)
    : kind_(kind), n_(n), start_(kind == 1 ? 0 : start) {}

void HalfWindowShape::apply(const float* in, float* out, std::size_t i0, std::size_t count,
                            float offset) const {
    constexpr double pi = std::numbers::pi;
    std::size_t j = 0;
    for (; j < count && i0 + j < start_; ++j) // before the start: weight 1
        out[j] = in[j] - offset;
    // The whole range lies before the start, so nothing is left to weight.
    if (j == count)
        return;
    const std::int64_t m0 = static_cast<std::int64_t>(i0 + j);
    const float* src = in + j;
    float* dst = out + j;
    const std::size_t rest = count - j;
    // The weight uses the absolute index m0 and not the position within the block.
    const double span = n_ > 1 ? static_cast<double>(n_ - 1) : 1.0; // one point: angle 0
    auto put = [&](std::size_t k, double w) {
        dst[k] = static_cast<float>(static_cast<double>(src[k] - offset) * w);
    };
    switch (kind_) {
    case 1: { // the falling half of a Hann window of 2n - 1 points
        const CosineSweep sweep(2 * pi, 2.0 * static_cast<double>(n_) - 1.0);
        // Offsetting the sweep by n reads the second, falling half of the longer window.
        sweep.run(static_cast<std::int64_t>(n_) + m0, rest,
                  [&](std::size_t k, double c, double) { put(k, 0.5 * (1 - c)); });
        break;
    }
    case 2: {
        const CosineSweep sweep(pi, span);
        sweep.run(m0, rest, [&](std::size_t k, double c, double) { put(k, 0.54f + 0.46f * c); });
        break;
    }
    case 3: {
        const CosineSweep sweep(pi, span), sweep2(2 * pi, span);
        // cos(2x) from its own sweep, run block by block beside the first
        constexpr std::size_t kStep = CosineSweep::kRun;
        // c2 holds one block of cos(2x), so both sweeps advance together at most kRun points at a
        // time.
        double c2[kStep];
        for (std::size_t first = 0; first < rest; first += kStep) {
            const std::size_t len = std::min(kStep, rest - first);
            const std::int64_t m = m0 + static_cast<std::int64_t>(first);
            sweep2.run(m, len, [&](std::size_t k, double c, double) { c2[k] = c; });
            sweep.run(m, len, [&](std::size_t k, double c, double) {
                put(first + k, 0.424f + 0.497f * c + 0.079f * c2[k]);
            });
        }
        break;
    }
    default:
        for (std::size_t k = 0; k < rest; ++k)
            dst[k] = src[k] - offset;
    }
}

int HalfApod(SpectrumRecord& record, int kind, int skip_start) {
    const HalfWindowShape shape(kind, static_cast<std::size_t>(std::max(record.point_count, 0)),
                                static_cast<std::size_t>(std::max(skip_start, 0)));
    if (!shape.valid())
        return -1;
    // Clamps to the data's size, so a point_count larger than the data never reads past it; a
    // negative count gives 0.
    const std::size_t n = std::min<std::size_t>(std::max(record.point_count, 0), record.data.size());
    float* v = record.data.data();
    // Input and output alias, which works because each point is read before it is written.
    passes::forBlocks(0, n, [&](std::size_t b, std::size_t e) { shape.apply(v + b, v + b, b, e - b, 0.0f); });
    return 0;
}
