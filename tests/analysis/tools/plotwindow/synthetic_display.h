// Displayed points for the plot-window tools' tests: a falling m/z axis, a noise floor, and
// Gaussian peaks and isotope clusters added on top.
#pragma once

#include <cmath>
#include <random>
#include <vector>

// A display of `n` points on a falling m/z axis from `top` in steps of `dx`, a flat noise
// floor, and Gaussian peaks added with `peak`.
struct Display {
    std::vector<double> x;
    std::vector<float> y;
    Display(int n, double top, double dx, float floor = 1.0f, unsigned seed = 3) : x(n), y(n) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> noise(0, 0.2f);
        for (int i = 0; i < n; ++i) {
            x[i] = top - i * dx;
            y[i] = floor + noise(rng);
        }
    }
    void peak(double mz, double height, double sigma) {
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double d = (x[i] - mz) / sigma;
            if (std::fabs(d) < 8)
                y[i] += static_cast<float>(height * std::exp(-0.5 * d * d));
        }
    }
    // An isotope cluster of charge z, monoisotopic at `mono`, with a rising then falling
    // envelope of `count` peaks.
    void cluster(double mono, int z, int count, double height, double sigma) {
        for (int k = 0; k < count; ++k) {
            const double rel = std::exp(-0.5 * std::pow((k - count / 3.0) / (count / 4.0), 2));
            peak(mono + k * 1.00335 / z, height * rel, sigma);
        }
    }
};
