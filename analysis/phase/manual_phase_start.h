// Where the manual phase panels start: the excitation conditions of the phased record and the
// chirp solution a phasing run applied, in the panels' units and terms, so that moving a term
// changes the phase from the solution rather than from zero.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/slot_table.h"
#include "analysis/phase/chirp_model.h"

#include <optional>

// The chirp conditions of a record (frequencies in Hz, the sweep rate in Hz/us as stored, the
// delay in s, the extra-point switch) and the model of its phase, phi(f) = model.at(f).
struct ChirpSolution {
    double initial_frequency = 0, final_frequency = 0, sweep_rate = 0, total_delay = 0;
    bool extra_point = false;
    double bandwidth = 0; // Hz
    ChirpModel model;
};

// The conditions as the phasing run reads them: the record's stored phase block (its model with
// the stored constants), else the chirp of the acquisition script with the standard model
// (delay less the delay-F time of `extraPoint`, constant 0). Nullopt, with the reason in
// `report`, when neither gives a sweep.
std::optional<ChirpSolution> ChirpConditionsOf(const SpectrumSlot& slot, bool extraPoint, ReadReport& report);

// The panels' values: conditions in kHz, ms and Hz/us (the excitation time from the sweep), and
// the solution as the terms of the manual formula mode 3 with the reference point 0,
//   phi_i = a (i hz - F)^2 - b i hz + c   (F the final frequency),
// the same phase as the model at every point; c within [-pi, pi].
struct ManualPhaseStart {
    double init_khz = 0, final_khz = 0, delay_ms = 0, extime_ms = 0, sweep_hz_per_us = 0;
    double bandwidth_hz = 0;
    bool delay_f = false;
    double a = 0, b = 0, c = 0;
};
inline constexpr int kManualStartMode = 3;
ManualPhaseStart ManualStartFrom(const ChirpSolution& s);
