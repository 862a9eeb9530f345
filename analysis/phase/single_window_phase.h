// The single-window alternative to the every-point optimisation: the integrated first-order
// delay phase over the window, split at its middle point, and one search of the zero-order
// constant by the singlet scorer on top of it.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/phase/phase_arrays.h"

#include <cstddef>
#include <string>

struct SingleWindowPhase {
    int status = 0;      // 0 done; -1 refused (record unchanged)
    std::string message; // why
    double theta = 0;    // the constant found (rad)
    double score = 0;    // its score
};

// Over [start, end) of the record's complex spectrum (the window of EveryPointWindowOf), with the
// excitation conditions `delay` (spacing is filled from the record) and the threshold `fit` x the
// window's largest magnitude. record.phase becomes point_count values: zeros outside the window,
// the first-order phase plus theta inside.
SingleWindowPhase RunSingleWindowPhase(SpectrumRecord& record, std::size_t start, std::size_t end,
                                       DelayIntegral delay, double fit);

// The point a line at `frequency` (Hz) takes on the record: the nearest one (0 for a frequency
// below the spectrum).
std::size_t LinePoint(const SpectrumRecord& record, double frequency);

// Why the line at `frequency` cannot carry its angle over the window [start, end) (the window
// of EveryPointWindowOf): empty when its point lies inside, else the reason, with the line's m/z.
std::string LineOutsideWindow(const SpectrumRecord& record, std::size_t start, std::size_t end,
                              double frequency);

// The phase of one line's zero-order angle carried over the window: the first-order delay phase
// over [start, end) split at `centre`, shifted so that `centre` takes `theta` (the angle the
// single-line search found there). record.phase becomes point_count values, zeros outside the
// window. Refused (record unchanged) unless start <= centre < end <= point_count.
SingleWindowPhase AnchorWindowPhase(SpectrumRecord& record, std::size_t start, std::size_t end,
                                    std::size_t centre, DelayIntegral delay, double theta);
