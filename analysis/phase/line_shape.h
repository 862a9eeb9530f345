// The transform of a damped line as a spectrum is made from it, in closed form: the samples
// exp((-decay + 2 pi i u / N) m), m < L (L the record's own samples, N the transform's length
// with the zeros that follow them), optionally weighted by the falling half of a Hann window,
// at point k of the spectrum. u is the line's frequency in points of that spectrum.
#pragma once

#include <complex>
#include <numbers>

namespace line_shape {

using cplx = std::complex<double>;

// Sum over m < L of exp(s m).
inline cplx geometric(cplx s, double L) {
    if (std::abs(s) < 1e-12)
        return L;
    return (1.0 - std::exp(L * s)) / (1.0 - std::exp(s));
}

struct LineShape {
    double N, L, theta; // theta = pi / (2L - 1)
    bool halfHann;

    LineShape(double n, double l, bool hann) : N(n), L(l), theta(std::numbers::pi / (2 * l - 1)), halfHann(hann) {}

    cplx at(double u, double decay, double k) const {
        const cplx z(-decay, 2 * std::numbers::pi * (u - k) / N);
        if (!halfHann)
            return geometric(z, L);
        // The falling half of a Hann window: 1/2 + cos(theta (2m + 1)) / 2.
        const cplx i2(0, 2 * theta);
        return 0.5 * geometric(z, L) + 0.25 * std::polar(1.0, theta) * geometric(z + i2, L) +
               0.25 * std::polar(1.0, -theta) * geometric(z - i2, L);
    }
};

} // namespace line_shape
