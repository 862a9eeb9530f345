// Apodising after phasing: the phased spectrum, rotated into absorption and dispersion, goes back
// to its transient, is windowed and zero-filled, and is transformed again by the PHASE panel's
// process mode, so the window shapes the lines rather than the transient the phase was found on.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <functional>
#include <string>
#include <vector>

struct ReprocessSettings {
    int process = 2;       // 1 magnitude, 2 absorption, 3 complex division, 4 transfer function
    int apod = 0;          // 0 none, 1 Hann, 2 half Hamming, 3 half Blackman-Harris
    int fills = 0;         // zero-fill doublings
    int skipStart = 0;     // first point the half Hamming / Blackman-Harris windows act on
    bool baseline = false; // "Zero DC Offset": Hann is applied as its half window
};

struct ReprocessOutcome {
    int status = 0; // 0 done, -1 nothing changed (message says why)
    std::string message;
};

// `record` holds the rotated spectrum, `absorption` and `dispersion` (point_count values each).
// They become its complex spectrum, the inverse phased transform makes a transient of
// T = 2 x point_count samples (handed to `onTransient` when given), which is windowed and
// zero-filled and transformed by settings.process:
//  1: the magnitude spectrum; `second` receives the same values;
//  2: the phased transform; the samples take its real part, `second` its imaginary part;
//  3: the phased transform divided point by point by the spectrum of `second`'s own transient
//     (its complex spectrum, processed the same way); the samples take the quotient's real part,
//     `second` its imaginary part (a zero divisor gives 0);
//  4: the transfer function from `second`'s own transient (the stimulus) to the phased one (the
//     response): the samples take its magnitude, `second` its phase.
// Modes 3 and 4 need `second` holding a complex spectrum of the same length (the blank of a
// complex division). Every mode clears the per-point phase (it is in the data now) and leaves
// domain 1. `second` may be null for modes 1 and 2. On failure both records are left as they
// were.
ReprocessOutcome ReprocessAppliedPhase(SpectrumRecord& record, SpectrumRecord* second,
                                       const std::vector<float>& absorption,
                                       const std::vector<float>& dispersion,
                                       const ReprocessSettings& settings,
                                       const std::function<void(const SpectrumRecord&)>& onTransient = {});
