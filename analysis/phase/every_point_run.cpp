/*
 * Prepares and runs the every-point phase search on a record. The excitation conditions become a
 * DelayIntegral, the point window is chosen and checked, and the window's real and imaginary
 * values are copied out. The integrated first-order phase F is built, split at a centre point, and
 * handed with the window to OptimiseEveryPoint. The record's phase array is then filled with F_j +
 * theta*. Every refusal returns before record.phase is touched.
 */
#include "analysis/phase/every_point_run.h"

#include "analysis/workbench/calibration/conversions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// True when either the float phase pair or the double data pair holds at least n values;
// RunEveryPointPhase prefers the float pair when it qualifies.
bool complexSpectrum(const SpectrumRecord& r, std::size_t n) {
    return (r.phase_re.size() >= n && r.phase_im.size() >= n) ||
           (r.data64.size() >= n && r.imag64.size() >= n);
}

} // namespace

std::optional<DelayIntegral> ExcitationDelayOf(const SpectrumSlot& slot, const ManualExcite* manual,
                                               bool adaptive, ReadReport& report) {
    double ff = 0, fi = 0, s = 0, tau = 0;
    const double t = GetExciteTime(slot, {&ff, &fi, &s, &tau, nullptr}, 0, report, manual);
    // GetExciteTime writes outputs only for a usable chirp, so for another mode s stays 0 and is
    // refused here, as is a NaN rate; the warning is added only when the reader left no message of
    // its own.
    if (t < 0 || !(s > 0 || s < 0)) {
        if (report.messages.empty())
            report.warn("Phase Optimization",
                        "The excitation conditions of the phased file could not be read.");
        return std::nullopt;
    }
    DelayIntegral c;
    c.sweep_rate = s;
    c.total_delay = tau;
    c.final_frequency = ff;
    c.initial_frequency = fi;
    // One sample period: a bandwidth of 500 kHz gives 2e-6 s.
    c.shift = 1 / slot.spectrum.bandwidth;
    c.adaptive = adaptive;
    return c;
}

EveryPointRun EveryPointWindowOf(const SpectrumRecord& r, const EveryPointRequest& q) {
    EveryPointRun run;
    const long long n = std::max(r.point_count, 0);
    long long s = 0, e = 0;
    if (r.source_kind == SOURCE_BRUKER) {
        s = kPhaseWindowDefaultStart;
        e = kPhaseWindowDefaultEnd;
    } else {
        if (!(q.mz_begin > 0) || !(q.mz_end > 0)) {
            run.status = -1;
            run.message = "The m/z window must lie above 0.";
            return run;
        }
        // The higher m/z lies at the lower point, so mz_end gives the start; clamping to [-1,
        // 1e15] keeps llround inside long long, and a non-finite point becomes -1, which the later
        // clamp turns into 0.
        const double pe = SMass_toPt(q.mz_begin, r), ps = SMass_toPt(q.mz_end, r);
        s = std::isfinite(ps) ? std::llround(std::clamp(ps, -1.0, 1e15)) : -1;
        e = std::isfinite(pe) ? std::llround(std::clamp(pe, -1.0, 1e15)) : -1;
        if (s > e)
            std::swap(s, e);
    }
    s = std::clamp(s, 0LL, n);
    e = std::clamp(e, 0LL, n);
    // A window that lies wholly beyond the data has both ends clamped to n and is refused here.
    if (e - s < 2) {
        run.status = -1;
        run.message =
            "The optimisation window holds no points of the spectrum: choose an m/z range that lies "
            "inside the data.";
        return run;
    }
    if (!complexSpectrum(r, static_cast<std::size_t>(n))) {
        run.status = -1;
        run.message = "The phased spectrum has no real and imaginary parts: run the phasing first.";
        return run;
    }
    run.start = static_cast<std::size_t>(s);
    run.end = static_cast<std::size_t>(e);
    return run;
}

EveryPointRun
RunEveryPointPhase(SpectrumRecord& r, const EveryPointRequest& q,
                   const std::function<void(const EveryPointTrial&, const EveryPointWindow&)>& observer) {
    EveryPointRun run = EveryPointWindowOf(r, q);
    if (run.status != 0)
        return run;
    if (!(q.delay.sweep_rate > 0 || q.delay.sweep_rate < 0)) {
        run.status = -1;
        run.message = "A sweep rate of 0 cannot be used for the first-order phase.";
        return run;
    }
    const std::size_t n = static_cast<std::size_t>(r.point_count), s = run.start, e = run.end, w = e - s;
    const double spacing = r.bandwidth / static_cast<double>(n);
    std::vector<double> re(w), im(w);
    const bool floats = r.phase_re.size() >= n && r.phase_im.size() >= n;
    for (std::size_t j = 0; j < w; ++j) {
        re[j] = floats ? r.phase_re[s + j] : r.data64[s + j];
        im[j] = floats ? r.phase_im[s + j] : r.imag64[s + j];
    }
    DelayIntegral c = q.delay;
    c.spacing = spacing;
    // The centre rounds half away from zero: s = 100, e = 201 gives 150.5, so p = 151; a manual
    // centre applies only to Bruker data, and either is clamped into [s, e - 1].
    int p = static_cast<int>(std::lround((static_cast<double>(s + e) / 2)));
    if (q.manual_centre && r.source_kind == SOURCE_BRUKER)
        p = q.centre_point;
    p = std::clamp(p, static_cast<int>(s), static_cast<int>(e) - 1);
    run.first_order.assign(w, 0.0);
    const auto v = IntegratedFirstOrderPhase(c, static_cast<int>(s), static_cast<int>(e), p, p * spacing,
                                             run.first_order.data());
    if (!v) {
        run.status = -1;
        run.message = "The first-order phase could not be built over the window.";
        return run;
    }
    run.slope = 2 * std::numbers::pi * *v;
    const EveryPointWindow win(re.data(), im.data(), run.first_order.data(), w, q.settings.fit,
                               q.settings.method);
    run.result = OptimiseEveryPoint(win, q.settings, [&](const EveryPointTrial& t) {
        if (observer)
            observer(t, win);
    });
    // The only write to the record: points outside the window get 0.
    r.phase.assign(n, 0.0);
    for (std::size_t j = 0; j < w; ++j)
        r.phase[s + j] = run.first_order[j] + run.result.best;
    return run;
}
