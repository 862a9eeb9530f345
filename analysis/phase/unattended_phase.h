// Phasing of an unattended job without the interactive panels: the job's transient becomes
// the real and imaginary parts of its phased transform (in the phasing and the dispersion
// record), then every point of the job's m/z window gets the optimised phase (the integrated
// first-order delay of the excitation plus the best zero-order constant), the spectrum is
// rotated into absorption and dispersion, and the baseline is taken off by the band filter.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"
#include "analysis/phase/band_filter.h"
#include "analysis/phase/every_point_run.h"
#include "analysis/phase/phased_transform.h"

#include <string>

struct JobTransformSettings {
    int truncations = 0;
    int zero_fills = 0;
    int apodisation = 0;        // 0 none, 1 half Hann, 2 Hann (the half window is used)
    bool remove_offset = false; // subtract the transient's mean before the window
};

// Truncates, removes the DC offset, applies the half Hann window and zero-fills the phasing
// record's transient, then makes its phased transform: the record keeps the complex spectrum
// of h = N/2 points in phase_re / phase_im and shows the real part; `dispersion` (may be null)
// receives the imaginary part. Both end in the frequency domain marked as two-part data.
// 0, or -1 with the reason in `report` (the records are then as far as the steps went).
int JobPhasedTransform(SpectrumRecord& phased, SpectrumRecord* dispersion,
                       const JobTransformSettings& settings, ReadReport& report);

struct JobPhaseRequest {
    EveryPointRequest search; // the m/z window, the trials and the excitation conditions
    int low_filter = 2000;    // LOWFIL: bins kept by the baseline filter
    int sections = 1;         // FREQSEC: passes of the filter (none for 0 or less)
    bool flip = true;         // FLIP: keep the top bins rather than the bottom ones
    bool filter = true;
};

struct JobPhaseOutcome {
    int status = 0;      // 0 phased; -1 the optimisation was refused (spectra left unphased)
    std::string message; // why
    EveryPointRun run;
    std::size_t filter_start = 0, filter_end = 0; // the filter's window of points
    int cut = 0;                                  // LOWFIL as used (lowered to the window)
    FilterBand band;                              // bins zeroed by the last pass
};

// The window of the baseline filter: a Bruker source's fixed range, otherwise from the point of
// the window's high m/z to that of its low m/z (each rounded down), inside the spectrum.
void JobFilterWindow(const SpectrumRecord& phased, double mzBegin, double mzEnd, std::size_t& start,
                     std::size_t& end);

// Optimises the phase of every point of the m/z window, writes absorption into the phasing
// record's data and dispersion into `dispersion`'s (may be null) for every point, and with
// `filter` runs the band filter `sections` times over the filter window.
JobPhaseOutcome ApplyJobPhase(SpectrumRecord& phased, SpectrumRecord* dispersion,
                              const JobPhaseRequest& request);
