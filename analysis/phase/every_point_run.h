// The every-point optimisation on a phased record: its window (an m/z range, or the fixed point
// range of Bruker data), the integrated first-order delay phase split at the window's centre,
// the search of the constant, and the record's per-point phase array.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/slot_table.h"
#include "analysis/phase/every_point_phase.h"
#include "analysis/phase/excite_conditions.h"
#include "analysis/phase/phase_arrays.h"

#include <functional>
#include <optional>
#include <string>

inline constexpr int kPhaseWindowDefaultStart = 300000;
inline constexpr int kPhaseWindowDefaultEnd = 1800000;

struct EveryPointRequest {
    double mz_begin = 300, mz_end = 700; // BEGINMZ, ENDMZ
    EveryPointSettings settings;
    DelayIntegral delay; // excitation conditions (spacing is filled from the record)
    bool manual_centre = false;
    int centre_point = 0; // MEXCITE CENTER with manual excitation
};

struct EveryPointRun {
    int status = 0;      // 0 done; -1 refused (record unchanged)
    std::string message; // why
    std::size_t start = 0, end = 0;
    double slope = 0; // 2 pi x the split point's value
    EveryPointResult result;
    std::vector<double> first_order; // F over the window
};

// The excitation conditions of the phased slot's first-order phase: those of its file's script,
// or `manual`'s; the delay counts from one sample period (1 / bandwidth) after detection
// starts. Nothing (with the reason in `report`) when they cannot be read or the sweep rate is 0.
std::optional<DelayIntegral> ExcitationDelayOf(const SpectrumSlot& slot, const ManualExcite* manual,
                                               bool adaptive, ReadReport& report);

// The window [s, e): for Bruker data the default point range, otherwise the points of mz_end and
// mz_begin (the lower m/z at the higher point), each clamped to the spectrum. Refused when it is
// empty or the record has no complex spectrum.
EveryPointRun EveryPointWindowOf(const SpectrumRecord& record, const EveryPointRequest& request);

// The whole run: record.phase becomes point_count values (zeros outside the window, F_j + theta*
// inside). `observer` sees each trial with the window it scores.
EveryPointRun
RunEveryPointPhase(SpectrumRecord& record, const EveryPointRequest& request,
                   const std::function<void(const EveryPointTrial&, const EveryPointWindow&)>& observer = {});
