// Applying a phase re-processes the rotated spectrum through its transient: with no window and
// no zero fill the round trip must give back the spectrum it started from, at the same scale,
// however often it is applied, and the transient shown on the way is the one it came from.
#include "analysis/phase/apply_reprocess.h"
#include "analysis/phase/phased_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

TEST(ApplyReprocess, TheRoundTripKeepsTheSpectrumAndItsScale) {
    const std::size_t n = 4096;
    std::vector<float> x(n);
    for (std::size_t t = 0; t < n; ++t)
        x[t] =
            static_cast<float>(std::exp(-double(t) / 900) * std::cos(2 * std::numbers::pi * 0.123 * t + 0.4) +
                               0.3 * std::cos(2 * std::numbers::pi * 0.31 * t));
    SpectrumRecord r;
    r.data.assign(x.begin(), x.end());
    r.point_count = static_cast<int32_t>(n);
    r.bandwidth = 1e5;
    ASSERT_EQ(Fourier_Transform_Phased(r, false), 0);
    const std::vector<float> re(r.phase_re.begin(), r.phase_re.end());
    const std::vector<float> im(r.phase_im.begin(), r.phase_im.end());
    const float tallest = *std::max_element(re.begin(), re.end());

    ReprocessSettings s; // absorption, no window, no zero fill
    std::vector<float> shown;
    for (int apply = 1; apply <= 8; ++apply) {
        SCOPED_TRACE(apply);
        const std::vector<float> absorption(r.phase_re.begin(), r.phase_re.end());
        const std::vector<float> dispersion(r.phase_im.begin(), r.phase_im.end());
        ASSERT_EQ(ReprocessAppliedPhase(
                      r, nullptr, absorption, dispersion, s,
                      [&](const SpectrumRecord& t) { shown.assign(t.data.begin(), t.data.end()); })
                      .status,
                  0);
        ASSERT_EQ(r.point_count, static_cast<int32_t>(n / 2));
        ASSERT_EQ(shown.size(), n);
        for (std::size_t t = 0; t < n; t += 97)
            ASSERT_NEAR(shown[t], x[t], 1e-4) << "the transient it came from, at t = " << t;
        for (std::size_t k = 1; k < n / 2; ++k) {
            ASSERT_NEAR(r.data[k], re[k], 1e-4 * tallest) << "k = " << k;
            ASSERT_NEAR(r.phase_im[k], im[k], 1e-4 * tallest) << "k = " << k;
        }
    }
}

} // namespace
