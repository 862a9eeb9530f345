// Cosines and sines of an evenly stepped angle, angle(m) = c * m / d + phase, for the
// apodisation windows of long transients. Each run of 256 values starts from a directly
// computed angle and steps by a table of directly computed offsets, which keeps every value
// within a few units in the last place of double precision at a small fraction of the cost
// of one libm call per sample.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

class CosineSweep {
public:
    static constexpr std::size_t kRun = 256;

    CosineSweep(double c, double d, double phase = 0) : c_(c), d_(d), phase_(phase) {
        for (std::size_t j = 0; j < kRun; ++j) {
            const double a = c_ * static_cast<double>(j) / d_;
            cos_[j] = std::cos(a);
            sin_[j] = std::sin(a);
        }
    }

    double angle(std::int64_t m) const { return c_ * static_cast<double>(m) / d_ + phase_; }

    // Calls f(i, cos(angle(m0 + i)), sin(angle(m0 + i))) for i = 0 .. count - 1.
    template <class F> void run(std::int64_t m0, std::size_t count, F&& f) const {
        for (std::size_t first = 0; first < count; first += kRun) {
            const double a = angle(m0 + static_cast<std::int64_t>(first));
            const double ca = std::cos(a), sa = std::sin(a);
            const std::size_t last = std::min(count - first, kRun);
            for (std::size_t j = 0; j < last; ++j)
                f(first + j, ca * cos_[j] - sa * sin_[j], sa * cos_[j] + ca * sin_[j]);
        }
    }

private:
    double c_, d_, phase_;
    std::array<double, kRun> cos_{}, sin_{};
};
