/*
 * Rotates complex points (re, im) by a phase to give absorption and dispersion outputs, and scores
 * a phased result. The phase comes from a chirp model, a per-point array or a fixed offset.
 * ChirpRotation keeps the model in point-index form; its apply handles one block, and
 * ApplyChirpPhase hands it the blocks from passes::forBlocks. Within a block, chirpRun builds each
 * run's phasors by recurrence instead of a cos and sin per point. ScoreThreshold sets a cut at 5%
 * of the largest magnitude, and ScoreValues sums the squares of values beyond it on either side.
 */
#include "analysis/phase/absorption.h"

#include "platform/parallel/parallel_passes.h"
#include "platform/signal/widest_vectors.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Multiplies (re, im) by the unit phasor of phi; a null output is skipped, and cos and sin are
// computed on every call.
inline void rotate(float re, float im, double phi, float* a, float* d, std::size_t k) {
    const double c = std::cos(phi), s = std::sin(phi);
    if (a)
        a[k] = static_cast<float>(re * c - im * s);
    if (d)
        d[k] = static_cast<float>(re * s + im * c);
}

} // namespace

namespace {

constexpr std::size_t kRun = chirp_detail::kRun;

// One run of at most kRun points: the phasors of p0 + j g + alpha j^2 from the phasor of p0,
// the phasors of j g (built by doubling: the first 2^(k+1) from the first 2^k times that of
// 2^k g) and those of alpha j^2 (qc, qs), then the rotation of (re, im). Each step is a loop
// over plain arrays, which the compiler turns into vector code.
WIDEST_VECTORS void chirpRun(const double* qc, const double* qs, double c0, double s0, double cg, double sg,
                             std::size_t len, const float* re, const float* im, float* a, float* d) {
    // The buffers are kRun long on the stack, so len must not exceed kRun.
    double ec[kRun], es[kRun];
    ec[0] = 1;
    es[0] = 0;
    double sc = cg, ss = sg; // phasor of 2^k g
    // Pass h multiplies the first h phasors by the phasor of h g and stores them from slot h
    // onward. For len 5, h = 1 fills slot 1, h = 2 fills slots 2 and 3, and h = 4 fills only slot
    // 4.
    for (std::size_t h = 1; h < len; h *= 2) {
        const std::size_t top = std::min(h, len - h);
        for (std::size_t j = 0; j < top; ++j) {
            ec[h + j] = ec[j] * sc - es[j] * ss;
            es[h + j] = es[j] * sc + ec[j] * ss;
        }
        // Squaring the phasor of 2^k g with the double-angle formulas gives the phasor of 2^(k+1)
        // g.
        const double nc = sc * sc - ss * ss;
        ss = 2 * sc * ss;
        sc = nc;
    }
    for (std::size_t j = 0; j < len; ++j) {
        // b is the phasor of p0 + j g; multiplying it by q[j] adds alpha j^2.
        const double bc = c0 * ec[j] - s0 * es[j], bs = s0 * ec[j] + c0 * es[j];
        const double pc = bc * qc[j] - bs * qs[j], ps = bs * qc[j] + bc * qs[j];
        const double r = re[j], m = im[j];
        // Absorption and dispersion are the real and imaginary parts of (r + i m) times that
        // phasor.
        a[j] = static_cast<float>(r * pc - m * ps);
        d[j] = static_cast<float>(r * ps + m * pc);
    }
}

} // namespace

// The model is converted to point-index form once here. q_ is built from alpha_ alone and supplies
// the alpha j^2 phasors that every run shares.
ChirpRotation::ChirpRotation(const float* re, const float* im, std::size_t first, const ChirpModel& model,
                             double hzppt, double add, float* absorption, float* dispersion)
    : re_(re), im_(im), first_(first), model_(model), hzppt_(hzppt), add_(add),
      // phi(i) = alpha i^2 + beta i + gamma in the point index i (see ForEachChirpPhasor).
      alpha_(model.a * hzppt * hzppt), beta_(-(2 * model.a * model.ref + model.b) * hzppt), q_(alpha_),
      absorption_(absorption), dispersion_(dispersion) {}

void ChirpRotation::apply(std::size_t b, std::size_t e) const {
    // A fixed model rotates every point by add_ alone, with one cos and one sin for the whole
    // block.
    if (model_.fixed) {
        const double c = std::cos(add_), s = std::sin(add_);
        for (std::size_t k = b; k < e; ++k) {
            const double r = re_[first_ + k], m = im_[first_ + k];
            if (absorption_)
                absorption_[k] = static_cast<float>(r * c - m * s);
            if (dispersion_)
                dispersion_[k] = static_cast<float>(r * s + m * c);
        }
        return;
    }
    // chirpRun writes both outputs, so a null destination is replaced by these scratch buffers.
    float spareA[kRun], spareD[kRun];
    for (std::size_t r = b; r < e; r += kRun) {
        // Runs start at b, so the last run of a block may be shorter than kRun.
        const std::size_t i0 = first_ + r, len = std::min(kRun, e - r);
        // Each run starts from the model's exact phase at its first point, so rounding in the
        // doubling recurrence cannot carry past one run.
        const double p0 = model_.at(static_cast<double>(i0) * hzppt_) + add_;
        // Since phi(i0 + j) = phi(i0) + (2 alpha i0 + beta) j + alpha j^2, g is the linear step
        // and the qc, qs table supplies the quadratic one.
        const double g = 2 * alpha_ * static_cast<double>(i0) + beta_;
        // Inputs are read from index first_ + r while outputs are written from r, so output k
        // holds input point first + k.
        chirpRun(q_.c.data(), q_.s.data(), std::cos(p0), std::sin(p0), std::cos(g), std::sin(g), len,
                 re_ + i0, im_ + i0, absorption_ ? absorption_ + r : spareA,
                 dispersion_ ? dispersion_ + r : spareD);
    }
}

void ApplyChirpPhase(const float* re, const float* im, std::size_t first, std::size_t count,
                     const ChirpModel& model, double hzppt, double add, float* absorption,
                     float* dispersion) {
    const ChirpRotation rotation(re, im, first, model, hzppt, add, absorption, dispersion);
    // Each block writes only the output indices in [b, e), and apply is const, so the blocks share
    // the rotation without changing it.
    passes::forBlocks(0, count, [&](std::size_t b, std::size_t e) { rotation.apply(b, e); });
}

// phase and the outputs are indexed from 0, like re and im, with no first offset.
void ApplyPhaseArray(const float* re, const float* im, std::size_t count, const double* phase, double add,
                     float* absorption, float* dispersion) {
    passes::forBlocks(0, count, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k)
            rotate(re[k], im[k], phase[k] + add, absorption, dispersion, k);
    });
}

double ScoreThreshold(const float* re, const float* im, std::size_t from, std::size_t to) {
    // An empty or reversed range gives a threshold of 0.
    if (to <= from)
        return 0;
    const std::size_t count = to - from;
    // Ceiling division: with a block size of 4, a count of 10 gives 3 blocks.
    const std::size_t blocks = (count + passes::kBlock - 1) / passes::kBlock;
    std::vector<float> peak(blocks, 0.0f);
    auto block = [&](std::size_t b) {
        const std::size_t s = from + b * passes::kBlock, e = std::min(to, s + passes::kBlock);
        float m = 0;
        for (std::size_t k = s; k < e; ++k)
            m = std::max(m, re[k] * re[k] + im[k] * im[k]);
        peak[b] = m;
    };
    // Short ranges are scanned serially.
    if (count < passes::kParallelMinimum)
        for (std::size_t b = 0; b < blocks; ++b)
            block(b);
    else
        passes::runTasks(static_cast<int>(blocks), [&](int b) { block(static_cast<std::size_t>(b)); });
    // The square root of the largest squared magnitude, times 0.05: a largest magnitude of 200
    // gives a threshold of 10.
    return 0.05 * std::sqrt(static_cast<double>(*std::max_element(peak.begin(), peak.end())));
}

PhaseScores ScoreValues(const float* values, std::size_t from, std::size_t to, double threshold) {
    PhaseScores s;
    // Values within ±threshold add nothing. With threshold 10, a value of 12 adds 144 to positive,
    // -15 adds 225 to negative, and 5 adds to neither.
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
