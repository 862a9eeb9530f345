/*
 * Phases an unattended job in two steps. JobPhasedTransform prepares the transient (truncation,
 * offset removal, half window, zero fill) and makes its complex phased transform into phase_re /
 * phase_im. ApplyJobPhase then optimises a phase for each point, rotates those arrays into
 * absorption and, optionally, dispersion, and runs the band filter over a point window chosen by
 * JobFilterWindow. The optional dispersion record first receives the transform's imaginary part,
 * then the rotated dispersion.
 */
#include "analysis/phase/unattended_phase.h"

#include "analysis/phase/absorption.h"
#include "analysis/phase/half_apodisation.h"
#include "analysis/phase/phased_transform.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "platform/runtime/popups.h"

#include <algorithm>
#include <cmath>

namespace {

// Usable sample count: the smaller of point_count and the data size, or 0 when point_count is
// negative, so a stale count never reads past the data.
std::size_t samples(const SpectrumRecord& r) {
    return static_cast<std::size_t>(
        std::max(0, std::min<int>(r.point_count, static_cast<int>(r.data.size()))));
}

// Point index of an m/z, floored and clamped to [0, n]: a non-positive or NaN position gives 0 and
// one at or past n gives n, while 123.7 becomes 123.
std::size_t pointOf(double mz, const SpectrumRecord& r, std::size_t n) {
    const double p = std::floor(One_mass_topt(mz, r));
    if (!(p > 0))
        return 0;
    return p >= static_cast<double>(n) ? n : static_cast<std::size_t>(p);
}

} // namespace

int JobPhasedTransform(SpectrumRecord& p, SpectrumRecord* dispersion, const JobTransformSettings& s,
                       ReadReport& report) {
    if (p.domain != DOMAIN_TRANSIENT)
        return report.fail("Operator Error", "Transform of Frequency Domain\n Spectrum Not Allowed");
    if (s.truncations > 0)
        Truncate(p, s.truncations);
    // The settings are stored on the record even when they call for no step; a negative zero-fill
    // count is stored as 0.
    p.truncations = s.truncations;
    if (s.remove_offset) {
        Baseline_Correct(p.data.data(), samples(p));
        p.baseline_done = 1;
    }
    // The phased transform takes the falling half of the window: a full window would weigh the
    // start of the transient down and broaden the absorption lines.
    if (s.apodisation == 1 || s.apodisation == 2) {
        HalfApod(p, 1, 0);
        p.apodisation = 1;
        ui::consoleWrite("Half Han Apod\n");
    } else {
        ui::consoleWrite("No Apod\n");
    }
    if (s.zero_fills > 0 && Zerofill(p, s.zero_fills) != 0)
        return report.fail("Operator Error", "The zero-filled transient would be too long.");
    p.zero_fills = std::max(s.zero_fills, 0);
    // Taken before the transform changes point_count; it is only printed below.
    const int n = p.point_count;
    ui::consoleWrite("entering Fourier_transform_phased1\n");
    if (Fourier_Transform_Phased(p, false) != 0)
        return report.fail("Operator Error", "The transient's point count is not a power of two.");
    const std::size_t h = static_cast<std::size_t>(p.point_count);
    // The shown data becomes the first h real values, h being the count the transform left in
    // point_count.
    p.data.assign(p.phase_re.begin(), p.phase_re.begin() + static_cast<std::ptrdiff_t>(h));
    p.domain = DOMAIN_FREQUENCY;
    p.sed = 1;
    p.phased_count = p.point_count;
    ui::consoleWrite("Numpoints23 = " + std::to_string(n) + "\n");
    if (dispersion) {
        dispersion->data.assign(p.phase_im.begin(), p.phase_im.begin() + static_cast<std::ptrdiff_t>(h));
        dispersion->point_count = p.point_count;
        dispersion->domain = DOMAIN_FREQUENCY;
        dispersion->sed = 1;
        dispersion->phased_count = p.point_count;
    }
    return 0;
}

void JobFilterWindow(const SpectrumRecord& r, double mzBegin, double mzEnd, std::size_t& start,
                     std::size_t& end) {
    // A negative point count is treated as an empty spectrum.
    const std::size_t n = static_cast<std::size_t>(std::max(r.point_count, 0));
    if (r.source_kind == SOURCE_BRUKER) {
        start = std::min<std::size_t>(kPhaseWindowDefaultStart, n);
        end = std::min<std::size_t>(kPhaseWindowDefaultEnd, n);
        return;
    }
    // Start comes from mzEnd and end from mzBegin; the swap orders them whichever way the
    // conversion runs, so the width computed later cannot wrap.
    start = pointOf(mzEnd, r, n);
    end = pointOf(mzBegin, r, n);
    if (start > end)
        std::swap(start, end);
}

JobPhaseOutcome ApplyJobPhase(SpectrumRecord& p, SpectrumRecord* dispersion, const JobPhaseRequest& q) {
    JobPhaseOutcome out;
    out.run = RunEveryPointPhase(p, q.search);
    if (out.run.status != 0) {
        // The data and dispersion are left untouched on this path.
        out.status = -1;
        out.message = out.run.message;
        return out;
    }
    const std::size_t n = static_cast<std::size_t>(p.point_count);
    // Sized to the phased count before ApplyPhaseArray writes n values into it.
    p.data.resize(n);
    float* disp = nullptr;
    // A dispersion record that is the phasing record itself gets no dispersion, so the absorption
    // just written is not overwritten.
    if (dispersion && dispersion != &p) {
        dispersion->data.resize(n);
        dispersion->point_count = p.point_count;
        disp = dispersion->data.data();
    }
    ApplyPhaseArray(p.phase_re.data(), p.phase_im.data(), n, p.phase.data(), 0, p.data.data(), disp);
    JobFilterWindow(p, q.search.mz_begin, q.search.mz_end, out.filter_start, out.filter_end);
    const std::size_t width = out.filter_end - out.filter_start;
    // Cut is low_filter clamped to [0, width]: 2000 over a 1500-point window gives 1500, and a
    // negative setting gives 0.
    out.cut =
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(q.low_filter, 0)), width));
    if (!q.filter)
        return out;
    // Every pass filters the same data again, and band keeps only the last pass's result; with
    // sections of 0 or less no pass runs and band stays default.
    for (int pass = 0; pass < q.sections; ++pass)
        out.band = FilterBandBaseline(p.data.data(), disp, out.filter_start, out.filter_end,
                                      static_cast<std::size_t>(out.cut), q.flip);
    return out;
}
