/*
 * Builds record.phase over one window in two ways. RunSingleWindowPhase splits the integrated
 * first-order phase at the window's middle and searches the zero-order constant with
 * SingletPhaseData. AnchorWindowPhase splits it at a chosen line and shifts it so that line takes
 * a given angle. Both fill delay.spacing from the record, check the window first, and write
 * record.phase only after the phase array has been built, so a refusal leaves the record as it
 * was. LinePoint and LineOutsideWindow map a line's frequency to a point and explain when it falls
 * outside the window.
 */
#include "analysis/phase/single_window_phase.h"

#include "analysis/phase/absorption.h"
#include "analysis/phase/simple_phase.h"
#include "analysis/workbench/calibration/conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

SingleWindowPhase RunSingleWindowPhase(SpectrumRecord& r, std::size_t start, std::size_t end,
                                       DelayIntegral delay, double fit) {
    SingleWindowPhase out;
    const std::size_t n = static_cast<std::size_t>(std::max(r.point_count, 0));
    // The same refusal also covers an empty window and one that runs past point_count.
    if (r.phase_re.size() < n || r.phase_im.size() < n || start >= end || end > n) {
        out.status = -1;
        out.message = "The phased spectrum has no real and imaginary parts: run the phasing first.";
        return out;
    }
    // Hz per point: a 1e6 Hz bandwidth over 500000 points gives 2 Hz.
    delay.spacing = r.bandwidth / static_cast<double>(n);
    // phi spans the whole spectrum but is written only over [start, end), because the builder is
    // handed phi.data() + start.
    std::vector<double> phi(n, 0.0), absorption(end - start);
    // The split point is the middle, rounded down: start 100, end 301 gives 200.
    const int p = static_cast<int>((start + end) / 2);
    if (!IntegratedFirstOrderPhase(delay, static_cast<int>(start), static_cast<int>(end), p,
                                   p * delay.spacing, phi.data() + start)) {
        out.status = -1;
        out.message = "The first-order phase could not be built over the window.";
        return out;
    }
    // ScoreThreshold is 0.05 x the largest magnitude: rescaled to the fit asked for.
    const double threshold = ScoreThreshold(r.phase_re.data(), r.phase_im.data(), start, end) / 0.05 * fit;
    int best = 0;
    // Example: a largest magnitude of 200 with fit 0.1 gives a threshold of 20. Search true and
    // fast false run the three-pass search with phi applied.
    SingletPhaseData(r.phase_re.data(), r.phase_im.data(), phi.data(), absorption.data(),
                     static_cast<int>(start), static_cast<int>(end), true, false, threshold, &best,
                     &out.score);
    // Degrees to radians: 90 becomes pi / 2.
    out.theta = best * std::numbers::pi / 180;
    // Zeros outside the window, so points there carry no phase.
    r.phase.assign(n, 0.0);
    for (std::size_t k = start; k < end; ++k)
        r.phase[k] = phi[k] + out.theta;
    return out;
}

std::size_t LinePoint(const SpectrumRecord& r, double frequency) {
    const double hzppt = r.bandwidth / static_cast<double>(std::max(r.point_count, 1));
    // Example: 2 Hz per point puts 1001 Hz at 500.5, and llround rounds that away from zero to
    // 501. Negative, zero and non-finite points give 0, and the cap at 1e15 keeps llround in
    // range.
    const double point = frequency / hzppt;
    return std::isfinite(point) && point > 0 ? static_cast<std::size_t>(std::llround(std::min(point, 1e15)))
                                             : 0;
}

std::string LineOutsideWindow(const SpectrumRecord& r, std::size_t start, std::size_t end, double frequency) {
    const std::size_t centre = LinePoint(r, frequency);
    // The window is half-open, so a line at point end counts as outside.
    if (start <= centre && centre < end)
        return {};
    char text[240];
    // The m/z shown is that of the rounded point, not exactly that of the frequency.
    std::snprintf(text, sizeof text,
                  "The line of interest (%.3f Hz, m/z %.3f) lies outside the m/z window (Begin m/z .. End "
                  "m/z): choose a line inside the window, or widen it, and Calculate again.",
                  frequency, SPt_tomass(static_cast<double>(centre), r));
    return text;
}

SingleWindowPhase AnchorWindowPhase(SpectrumRecord& r, std::size_t start, std::size_t end, std::size_t centre,
                                    DelayIntegral delay, double theta) {
    SingleWindowPhase out;
    const std::size_t n = static_cast<std::size_t>(std::max(r.point_count, 0));
    // Only the point bounds are checked here. The presence of the complex parts is not.
    if (start > centre || centre >= end || end > n) {
        out.status = -1;
        out.message = "The line of interest lies outside the m/z window (Begin m/z .. End m/z).";
        return out;
    }
    delay.spacing = r.bandwidth / static_cast<double>(n);
    // This phi covers only the window, so it is indexed by k - start.
    std::vector<double> phi(end - start, 0.0);
    const int c = static_cast<int>(centre);
    if (!IntegratedFirstOrderPhase(delay, static_cast<int>(start), static_cast<int>(end), c,
                                   c * delay.spacing, phi.data())) {
        out.status = -1;
        out.message = "The first-order phase could not be built over the window.";
        return out;
    }
    // If phi at the centre is 0.3 rad and theta is 1.0, every point is shifted by 0.7, so the
    // centre takes theta exactly.
    const double shift = theta - phi[centre - start];
    r.phase.assign(n, 0.0);
    for (std::size_t k = start; k < end; ++k)
        r.phase[k] = phi[k - start] + shift;
    out.theta = theta;
    return out;
}
