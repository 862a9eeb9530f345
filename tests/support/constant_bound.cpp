#include "support/constant_bound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace testsupport {

namespace {

// x solving M x = b by elimination with partial pivoting (M is n x n, row-major); false when M
// is singular.
bool solve(std::vector<double> M, std::vector<double>& b, std::size_t n) {
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(M[r * n + c]) > std::abs(M[p * n + c]))
                p = r;
        if (M[p * n + c] == 0)
            return false;
        if (p != c) {
            for (std::size_t k = 0; k < n; ++k)
                std::swap(M[p * n + k], M[c * n + k]);
            std::swap(b[p], b[c]);
        }
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = M[r * n + c] / M[c * n + c];
            for (std::size_t k = c; k < n; ++k)
                M[r * n + k] -= f * M[c * n + k];
            b[r] -= f * b[c];
        }
    }
    for (std::size_t c = n; c-- > 0;) {
        double v = b[c];
        for (std::size_t k = c + 1; k < n; ++k)
            v -= M[c * n + k] * b[k];
        b[c] = v / M[c * n + c];
    }
    return true;
}

} // namespace

double ConstantBoundDegrees(const BoundInput& in, bool told) {
    constexpr double pi = std::numbers::pi;
    const std::size_t K = in.lines.size(), per = told ? 1 : 3, P = 1 + per * K;
    if (K == 0 || in.samples == 0 || in.noise_sd <= 0)
        return HUGE_VAL;
    const double L = static_cast<double>(in.samples), rate = 2 * in.bandwidth;
    // Frequencies in points of the record's transform (rate / L Hz) and decay rates per record
    // length, so that the entries of the information are of like size.
    const double hzPerUnit = rate / L;
    std::vector<double> J(P * P, 0.0), g(P);
    std::vector<double> w(K), damp(K), step(K);
    for (std::size_t i = 0; i < K; ++i) {
        const BoundLine& l = in.lines[i];
        w[i] = 2 * pi * l.frequency / rate;
        damp[i] = l.decay_time > 0 ? 1 / (l.decay_time * rate) : 0.0;
    }
    for (std::size_t t = 0; t < in.samples; ++t) {
        const double tt = static_cast<double>(t);
        g[0] = 0;
        for (std::size_t i = 0; i < K; ++i) {
            const BoundLine& l = in.lines[i];
            const double env = std::exp(-damp[i] * tt);
            const double arg = w[i] * tt - l.start_phase;
            const double c = std::cos(arg), s = std::sin(arg);
            g[0] += l.amplitude * env * s;
            const std::size_t o = 1 + per * i;
            g[o] = env * c;
            if (!told) {
                // d/df of the argument: 2 pi t / rate - psi'(f), per unit of frequency.
                g[o + 1] = -l.amplitude * env * s * (2 * pi * tt / rate - l.model_slope) * hzPerUnit;
                // d/d(decay rate per record): -t / L times the line.
                g[o + 2] = -l.amplitude * env * c * tt / L;
            }
        }
        for (std::size_t a = 0; a < P; ++a) {
            const double ga = g[a];
            if (ga == 0)
                continue;
            double* row = &J[a * P];
            for (std::size_t b = a; b < P; ++b)
                row[b] += ga * g[b];
        }
    }
    for (std::size_t a = 0; a < P; ++a)
        for (std::size_t b = 0; b < a; ++b)
            J[a * P + b] = J[b * P + a];
    // C's entry of the inverse: 1 / (J_CC - J_Cn J_nn^-1 J_nC), the Schur complement.
    const std::size_t n = P - 1;
    std::vector<double> Jnn(n * n), x(n);
    for (std::size_t a = 0; a < n; ++a) {
        x[a] = J[(a + 1) * P];
        for (std::size_t b = 0; b < n; ++b)
            Jnn[a * n + b] = J[(a + 1) * P + b + 1];
    }
    if (!solve(Jnn, x, n))
        return HUGE_VAL;
    double schur = J[0];
    for (std::size_t a = 0; a < n; ++a)
        schur -= J[a + 1] * x[a];
    if (!(schur > 0))
        return HUGE_VAL;
    return in.noise_sd / std::sqrt(schur) * 180 / pi;
}

} // namespace testsupport
