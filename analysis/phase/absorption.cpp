#include "analysis/phase/absorption.h"

#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

inline void rotate(float re, float im, double phi, float* a, float* d, std::size_t k) {
    const double c = std::cos(phi), s = std::sin(phi);
    if (a)
        a[k] = static_cast<float>(re * c - im * s);
    if (d)
        d[k] = static_cast<float>(re * s + im * c);
}

} // namespace

void ApplyChirpPhase(const float* re, const float* im, std::size_t first, std::size_t count,
                     const ChirpModel& model, double hzppt, double add, float* absorption,
                     float* dispersion) {
    passes::forBlocks(0, count, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k) {
            const std::size_t i = first + k;
            rotate(re[i], im[i], model.at(static_cast<double>(i) * hzppt) + add, absorption, dispersion, k);
        }
    });
}

void ApplyPhaseArray(const float* re, const float* im, std::size_t count, const double* phase, double add,
                     float* absorption, float* dispersion) {
    passes::forBlocks(0, count, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k)
            rotate(re[k], im[k], phase[k] + add, absorption, dispersion, k);
    });
}

double ScoreThreshold(const float* re, const float* im, std::size_t from, std::size_t to) {
    if (to <= from)
        return 0;
    const std::size_t count = to - from;
    const std::size_t blocks = (count + passes::kBlock - 1) / passes::kBlock;
    std::vector<float> peak(blocks, 0.0f);
    auto block = [&](std::size_t b) {
        const std::size_t s = from + b * passes::kBlock, e = std::min(to, s + passes::kBlock);
        float m = 0;
        for (std::size_t k = s; k < e; ++k)
            m = std::max(m, re[k] * re[k] + im[k] * im[k]);
        peak[b] = m;
    };
    if (count < passes::kParallelMinimum)
        for (std::size_t b = 0; b < blocks; ++b)
            block(b);
    else
        passes::runTasks(static_cast<int>(blocks), [&](int b) { block(static_cast<std::size_t>(b)); });
    return 0.05 * std::sqrt(static_cast<double>(*std::max_element(peak.begin(), peak.end())));
}

PhaseScores ScoreValues(const float* values, std::size_t from, std::size_t to, double threshold) {
    PhaseScores s;
    s.positive = passes::orderedSum(from, to, [&](std::size_t k) {
        const double v = values[k];
        return v > threshold ? v * v : 0.0;
    });
    s.negative = passes::orderedSum(from, to, [&](std::size_t k) {
        const double v = values[k];
        return v < -threshold ? v * v : 0.0;
    });
    return s;
}
