/*
 * Prepares the chirp model's terms and coefficients. The sweep rate gets its direction and the
 * delay-F time is summed. MakeChirpModel picks the reference frequency, delay and constant of a
 * variant, and FillChirpPhase evaluates the resulting model point by point.
 */
#include "analysis/phase/chirp_model.h"

#include "platform/parallel/parallel_passes.h"

#include <numbers>

double DirectedSweepRate(double finalFrequency, double initialFrequency, double sweepRate) {
    // Equal frequencies count as a downward sweep.
    return finalFrequency > initialFrequency ? sweepRate : -sweepRate;
}

double DelayFTime(double relativeX, bool special, bool extraPoint, double bandwidth) {
    double delta = 0;
    if (special && relativeX > 0)
        delta += relativeX;
    if (extraPoint && bandwidth > 0)
        delta += 1 / bandwidth;
    return delta;
}

ChirpModel MakeChirpModel(const ChirpTerms& t, ChirpVariant variant, bool pelkPolarity) {
    constexpr double pi = std::numbers::pi;
    ChirpModel m;
    if (variant == ChirpVariant::Fixed) {
        m.fixed = true;
        return m;
    }
    m.a = pi / (t.sweep_rate * 1e6);
    const bool pelk = variant == ChirpVariant::PelkStandard || variant == ChirpVariant::PelkAnalytical;
    m.ref = pelk ? t.initial_frequency : t.final_frequency;
    // The Pelk variants measure from the initial frequency, so the excitation length is added to
    // the delay.
    const double delay = pelk ? t.total_delay + t.excite_length - t.delta : t.total_delay - t.delta;
    m.b = 2 * pi * delay;
    switch (variant) {
    case ChirpVariant::StoredBlock:
        m.c = t.constant;
        break;
    case ChirpVariant::Analytical:
    case ChirpVariant::Inverse:
        m.c = pi / 4;
        break;
    case ChirpVariant::PelkAnalytical: {
        // Example: a rate of -150 Hz/us gives -pi / 4, or +pi / 4 with pelkPolarity. A zero rate
        // counts as positive.
        double s = t.sweep_rate >= 0 ? 1 : -1;
        if (pelkPolarity)
            s = -s;
        m.c = s * pi / 4;
        break;
    }
    default:
        m.c = 0;
    }
    return m;
}

void FillChirpPhase(const ChirpModel& model, double hzppt, std::size_t first, std::size_t count, double add,
                    double* out) {
    // Each point is evaluated directly and written only to its own slot, so the blocks may run in
    // any order.
    passes::forBlocks(0, count, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k)
            out[k] = model.at(static_cast<double>(first + k) * hzppt) + add;
    });
}
