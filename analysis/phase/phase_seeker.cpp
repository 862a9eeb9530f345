/*
 * Searches a grid of sweep rates and delays for the chirp model whose phase correction makes the
 * absorption over a point window score highest. At each grid point, modelWindow rotates the
 * window's complex values once, by the model phase plus the initial constant. scoreAt then scores
 * further zero-order rotations of that window cheaply. RunPhaseSeek keeps the best combination in
 * a SeekOptimum and reports every grid point to the observer. SeekAbsorption rebuilds the
 * absorption at one chosen combination, and both refuse settings that SeekSettingsError rejects.
 */
#include "analysis/phase/phase_seeker.h"

#include "analysis/phase/phase_arrays.h"
#include "analysis/phase/phase_seek_grid.h"
#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// a0 and d0 are the real and imaginary parts after the model rotation with no constant added; a
// later angle theta mixes them as cos(theta) a0 - sin(theta) d0.
struct Window {
    std::vector<double> a0, d0;
};

// Absorption and dispersion of the window under the model at (sweep, delay).
Window modelWindow(const float* re, const float* im, double hzppt, const SeekSettings& s, double sweep,
                   double delay, std::size_t first, std::size_t n) {
    std::vector<double> phi(n);
    CalculateFirstOrderDelayAlt6(hzppt * static_cast<double>(n), hzppt, static_cast<int>(first),
                                 static_cast<int>(first + n), phi.data(), sweep, delay, s.final_frequency,
                                 s.initial_frequency, 0, 0);
    // The initial constant is entered in degrees.
    const double c0 = s.init_c * kPi / 180;
    for (double& v : phi)
        v += c0;
    Window w{std::vector<double>(n), std::vector<double>(n)};
    passes::forBlocks(0, n, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k) {
            const double c = std::cos(phi[k]), sn = std::sin(phi[k]);
            const double r = re[first + k], i = im[first + k];
            w.a0[k] = c * r - sn * i;
            w.d0[k] = sn * r + c * i;
        }
    });
    return w;
}

double scoreAt(const Window& w, double theta, double threshold) {
    const double c = std::cos(theta), s = std::sin(theta);
    return passes::orderedSum(0, w.a0.size(), [&](std::size_t k) {
        const double a = c * w.a0[k] - s * w.d0[k];
        // Only values above the threshold count, and they count squared, so negative lobes and
        // noise under it add nothing to the score.
        return a > threshold ? a * a : 0.0;
    });
}

} // namespace

const char* SeekSettingsError(const SeekSettings& s, std::size_t count) {
    if (s.sweep_pts < 1 || s.delay_pts < 1)
        return "The numbers of sweep and delay points must be at least 1.";
    if (s.lower < 0 || s.upper < 0 || s.lower + s.upper < 1)
        return "The window around the center point is empty.";
    if (s.centre - s.lower < 0 || s.centre + s.upper > static_cast<long long>(count))
        return "The window around the center point lies outside the spectrum.";
    // The negated comparisons reject NaN as well as 0.
    if (!(s.lower_sweep > 0 || s.lower_sweep < 0) || !(s.upper_sweep > 0 || s.upper_sweep < 0))
        return "A sweep rate of 0 cannot be searched.";
    return nullptr;
}

SeekOptimum RunPhaseSeek(const float* re, const float* im, std::size_t count, double hzppt,
                         const SeekSettings& s, const std::atomic<int>* stop,
                         const std::function<void(const SeekGridPoint&)>& observer) {
    SeekOptimum opt;
    if (SeekSettingsError(s, count))
        return opt;
    // Validation keeps both non-negative: centre 100, lower 10 and upper 20 give points 90 to 119,
    // which needs a count of at least 120.
    const std::size_t first = static_cast<std::size_t>(s.centre - s.lower);
    const std::size_t n = static_cast<std::size_t>(s.lower + s.upper);
    float pmax = 0;
    for (std::size_t k = first; k < first + n; ++k)
        pmax = std::max(pmax, re[k] * re[k] + im[k] * im[k]);
    // The threshold is fit times the window's peak magnitude: fit 0.05 and a peak power of 400
    // give 0.05 x 20 = 1.
    const double threshold = s.fit * std::sqrt(static_cast<double>(pmax));
    const std::vector<double> delays = GridValues(s.lower_delay, s.upper_delay, s.delay_pts);
    const std::vector<double> sweeps = GridValues(s.lower_sweep, s.upper_sweep, s.sweep_pts);
    // It persists across grid points, so the finer passes at each point centre on an angle that
    // may have been found at an earlier grid point.
    int centreDeg = 0; // angle of the last improvement of the whole search
    for (double d : delays) {
        for (double sweep : sweeps) {
            const Window w = modelWindow(re, im, hzppt, s, sweep, d, first, n);
            SeekGridPoint g{sweep, d, 0, 0, false};
            auto trial = [&](double theta, int deg, bool record) {
                const double sc = scoreAt(w, theta, threshold);
                g.score = sc;
                // opt.score starts at -1, below any sum of squares, so the first trial always sets
                // the optimum.
                if (sc > opt.score) {
                    opt.score = sc;
                    opt.sweep = sweep;
                    opt.delay = d;
                    opt.constant = theta;
                    if (record)
                        opt.constant_deg = deg;
                    g.improved = true;
                    return true;
                }
                return false;
            };
            if (!s.iterate_c) {
                // The model already carries the initial constant: nothing is added on top.
                trial(0, 0, false);
            } else {
                auto deg = [&](int a) {
                    if (trial(2 * kPi * a / 360, a, true))
                        centreDeg = a;
                };
                // Three passes run in turn: ten angles 36 degrees apart, then 5-degree steps
                // within 30 of centreDeg, then 1-degree steps within 5. Each pass reads centreDeg
                // after the one before it may have moved it.
                for (int a = -180; a <= 144; a += 36)
                    deg(a);
                for (int a = centreDeg - 30; a <= centreDeg + 30; a += 5)
                    deg(a);
                for (int a = centreDeg - 5; a <= centreDeg + 5; a += 1)
                    deg(a);
            }
            ++opt.grid_points;
            g.done = opt.grid_points;
            if (observer)
                observer(g);
            // The flag is read only after the observer has seen the point, so a stopped result
            // still counts that point in grid_points.
            if (stop && stop->load()) {
                opt.stopped = true;
                return opt;
            }
        }
    }
    return opt;
}

std::vector<float> SeekAbsorption(const float* re, const float* im, std::size_t count, double hzppt,
                                  const SeekSettings& s, double sweep, double delay, double constant) {
    if (SeekSettingsError(s, count))
        return {};
    const std::size_t first = static_cast<std::size_t>(s.centre - s.lower);
    const std::size_t n = static_cast<std::size_t>(s.lower + s.upper);
    // This uses the same rotation as scoreAt, with the constant in radians, but keeps every value,
    // including those under the threshold.
    const Window w = modelWindow(re, im, hzppt, s, sweep, delay, first, n);
    std::vector<float> a(n);
    const double c = std::cos(constant), sn = std::sin(constant);
    for (std::size_t k = 0; k < n; ++k)
        a[k] = static_cast<float>(c * w.a0[k] - sn * w.d0[k]);
    return a;
}
