/*
 * Turns a spectrum record into the chirp solution a phasing run uses, then into the starting
 * values of the manual phase panels. ChirpConditionsOf takes the conditions from the record's
 * stored phase block when it has one, else from GetExciteTime, and builds the model with
 * MakeChirpModel. ManualStartFrom converts those conditions to kHz, ms and Hz/us and re-expands
 * the model around the final frequency.
 */
#include "analysis/phase/manual_phase_start.h"

#include "analysis/phase/excite_conditions.h"

#include <cmath>
#include <numbers>

std::optional<ChirpSolution> ChirpConditionsOf(const SpectrumSlot& slot, bool extraPoint,
                                               ReadReport& report) {
    const SpectrumRecord& r = slot.spectrum;
    ChirpSolution s;
    s.bandwidth = r.bandwidth;
    ChirpTerms t;
    ChirpVariant variant = ChirpVariant::Standard;
    if (r.has_phase_block != 0) {
        s.initial_frequency = r.initial_frequency;
        s.final_frequency = r.final_frequency;
        s.sweep_rate = r.sweep_rate;
        s.total_delay = r.total_delay;
        // A stored block overrides the caller's extraPoint, so the delay-F time and the saved
        // switch follow the record.
        extraPoint = r.use_delay_f != 0;
        t.constant = r.initial_constant + r.optimized_constant;
        variant = ChirpVariant::StoredBlock;
    } else {
        ExciteOutputs o{&s.final_frequency, &s.initial_frequency, &s.sweep_rate, &s.total_delay, nullptr};
        if (GetExciteTime(slot, o, 1, report) < 0)
            return std::nullopt;
    }
    // Both sources end here with nullopt when the rate gives no sweep to model.
    if (s.sweep_rate == 0 || !std::isfinite(s.sweep_rate))
        return std::nullopt;
    s.extra_point = extraPoint;
    t.final_frequency = s.final_frequency;
    t.initial_frequency = s.initial_frequency;
    t.sweep_rate = DirectedSweepRate(s.final_frequency, s.initial_frequency, s.sweep_rate);
    t.total_delay = s.total_delay;
    t.delta = DelayFTime(r.relative_x, false, extraPoint, r.bandwidth);
    s.model = MakeChirpModel(t, variant);
    return s;
}

ManualPhaseStart ManualStartFrom(const ChirpSolution& s) {
    ManualPhaseStart m;
    m.init_khz = s.initial_frequency / 1000;
    m.final_khz = s.final_frequency / 1000;
    m.delay_ms = s.total_delay * 1000;
    m.sweep_hz_per_us = std::fabs(s.sweep_rate);
    m.extime_ms = s.sweep_rate != 0
                      ? (s.final_frequency - s.initial_frequency) / (std::fabs(s.sweep_rate) * 1e6) * 1000
                      : 0;
    m.bandwidth_hz = s.bandwidth;
    m.delay_f = s.extra_point;
    // A fixed model leaves a, b and c at their zero defaults.
    if (s.model.fixed)
        return m;
    // a (f - ref)^2 - b f + c around the final frequency F instead of ref:
    // a (f - F)^2 - (b - 2 a (F - ref)) f + c - a (F^2 - ref^2).
    const double F = s.final_frequency, ref = s.model.ref, a = s.model.a;
    m.a = a;
    m.b = s.model.b - 2 * a * (F - ref);
    // remainder folds c into [-pi, pi]; for example, c = 7 becomes 7 - 2 pi, about 0.717.
    m.c = std::remainder(s.model.c - a * (F - ref) * (F + ref), 2 * std::numbers::pi);
    return m;
}
