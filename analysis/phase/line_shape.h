// The transform of a damped line as a spectrum is made from it, in closed form: the samples
// exp((-decay + 2 pi i u / N) m), m < L (L the record's own samples, N the transform's length
// with the zeros that follow them), optionally weighted by the falling half of a Hann window,
// at point k of the spectrum. u is the line's frequency in points of that spectrum.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>

namespace line_shape {

using cplx = std::complex<double>;

// a / b, without the rescaling and the infinity checks of the library's complex division: the
// shapes' denominators are 1 - exp(s), neither tiny (that case is summed as L) nor huge.
inline cplx quotient(cplx a, cplx b) {
    const double d = b.real() * b.real() + b.imag() * b.imag();
    return {(a.real() * b.real() + a.imag() * b.imag()) / d, (a.imag() * b.real() - a.real() * b.imag()) / d};
}

// a b, without the library's checks for infinite and undefined parts: the shapes' factors are
// finite.
inline cplx times(cplx a, cplx b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// exp(x + i y) from a real exponential and one sine-cosine pair.
inline cplx expi(double x, double y) {
    const double r = std::exp(x);
    return {r * std::cos(y), r * std::sin(y)};
}

// Sum over m < L of exp(s m), given exp(s) and exp(L s).
inline cplx geometric(cplx s, double L, cplx e1, cplx eL) {
    if (std::norm(s) < 1e-24)
        return L;
    return quotient(1.0 - eL, 1.0 - e1);
}

// Sum over m < L of exp(s m).
inline cplx geometric(cplx s, double L) {
    return geometric(s, L, expi(s.real(), s.imag()), expi(L * s.real(), L * s.imag()));
}

// exp(s) and exp(L s) of a line's exponent s, or the factors of them that a line's frequency and
// decay, or a point of the spectrum, give.
struct Turns {
    cplx e1, eL;
};

struct LineShape {
    double N, L, theta; // theta = pi / (2L - 1)
    bool halfHann;
    // The Hann window's terms are the line's own shifted by +-2 theta: exp(+-2 i theta) and
    // exp(+-2 i theta L) turn the line's exp(s) and exp(L s) into theirs; w = exp(i theta) / 4.
    cplx turn1, turnL, w;

    LineShape(double n, double l, bool hann)
        : N(n), L(l), theta(std::numbers::pi / (2 * l - 1)), halfHann(hann), turn1(std::polar(1.0, 2 * theta)),
          turnL(std::polar(1.0, 2 * theta * l)), w(0.25 * std::polar(1.0, theta)) {}

    cplx at(double u, double decay, double k) const {
        const cplx z(-decay, 2 * std::numbers::pi * (u - k) / N);
        return fromExponent(z, expi(z.real(), z.imag()), expi(L * z.real(), L * z.imag()));
    }

    // A line's factors of exp(s) and exp(L s), and a point's: a fit that evaluates many lines at
    // the same points makes each once, and `at` from them takes no exponential.
    Turns line(double u, double decay) const {
        const double y = 2 * std::numbers::pi * u / N;
        return {expi(-decay, y), expi(-decay * L, y * L)};
    }
    Turns point(double k) const {
        const double y = -2 * std::numbers::pi * k / N;
        return {expi(0, y), expi(0, y * L)};
    }
    cplx at(double u, double decay, double k, const Turns& line, const Turns& point) const {
        return fromExponent(cplx(-decay, 2 * std::numbers::pi * (u - k) / N), times(line.e1, point.e1),
                           times(line.eL, point.eL));
    }

    // The shape for the exponent z, given exp(z) and exp(L z).
    cplx fromExponent(cplx z, cplx e1, cplx eL) const {
        if (!halfHann)
            return geometric(z, L, e1, eL);
        // The falling half of a Hann window: 1/2 + cos(theta (2m + 1)) / 2.
        const cplx i2(0, 2 * theta);
        return 0.5 * geometric(z, L, e1, eL) + times(w, geometric(z + i2, L, times(e1, turn1), times(eL, turnL))) +
               times(std::conj(w), geometric(z - i2, L, times(e1, std::conj(turn1)), times(eL, std::conj(turnL))));
    }
};

} // namespace line_shape
