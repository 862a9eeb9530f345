#include "analysis/phase/joint_line_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using line_shape::cplx;

// Own points either side of a line that the fit takes, and how far (own points) a line's shape
// is followed into the points of its neighbours.
constexpr double kHalfWidth = 4, kReach = 48;
constexpr int kIterations = 40;
// How far (rad) the fit may move the constant from where it started: further, it has left the
// lines it was given.
constexpr double kWander = 0.6;

// Cholesky solve of the symmetric positive definite A x = b (A P x P, row-major); false when A
// is not positive definite.
bool choleskySolve(std::vector<double> A, std::vector<double>& b, std::size_t P) {
    for (std::size_t j = 0; j < P; ++j) {
        double d = A[j * P + j];
        for (std::size_t k = 0; k < j; ++k)
            d -= A[j * P + k] * A[j * P + k];
        if (!(d > 0))
            return false;
        d = std::sqrt(d);
        A[j * P + j] = d;
        for (std::size_t i = j + 1; i < P; ++i) {
            double v = A[i * P + j];
            for (std::size_t k = 0; k < j; ++k)
                v -= A[i * P + k] * A[j * P + k];
            A[i * P + j] = v / d;
        }
    }
    for (std::size_t i = 0; i < P; ++i) {
        double v = b[i];
        for (std::size_t k = 0; k < i; ++k)
            v -= A[i * P + k] * b[k];
        b[i] = v / A[i * P + i];
    }
    for (std::size_t i = P; i-- > 0;) {
        double v = b[i];
        for (std::size_t k = i + 1; k < P; ++k)
            v -= A[k * P + i] * b[k];
        b[i] = v / A[i * P + i];
    }
    return true;
}

struct Problem {
    const JointSpectrum& s;
    const ChirpModel& model;
    std::vector<double> points;            // fitted points
    std::vector<cplx> x;                   // the spectrum there
    std::vector<std::vector<std::size_t>> near; // per line, the indices of the points it reaches
    double reach;

    // Parameters: [C, (a, u, decay) per line].
    // The line's term at point k: a exp(-i (model(u) + C)) shape(u, decay, k).
    cplx unit(double u, double decay, double C, double k) const {
        return std::polar(1.0, -(model.at(u * s.hzppt) + C)) * s.shape.at(u, decay, k);
    }

    double misfit(const std::vector<double>& p) const {
        std::vector<cplx> r = x;
        const std::size_t K = (p.size() - 1) / 3;
        for (std::size_t i = 0; i < K; ++i)
            for (std::size_t j : near[i])
                r[j] -= p[1 + 3 * i] * unit(p[2 + 3 * i], p[3 + 3 * i], p[0], points[j]);
        double sum = 0;
        for (const cplx& v : r)
            sum += std::norm(v);
        return sum;
    }

    // J^T J and J^T r at p (P = 1 + 3K); the misfit there.
    double normal(const std::vector<double>& p, std::vector<double>& JtJ, std::vector<double>& Jtr) const {
        const std::size_t K = (p.size() - 1) / 3, P = p.size(), M = points.size();
        // Per point, the nonzero columns (index, value).
        std::vector<std::vector<std::pair<std::size_t, cplx>>> cols(M);
        std::vector<cplx> r = x, dC(M, 0.0);
        const double C = p[0];
        for (std::size_t i = 0; i < K; ++i) {
            const double a = p[1 + 3 * i], u = p[2 + 3 * i], g = p[3 + 3 * i];
            const double du = 1e-4 * s.shape.N / s.shape.L, dg = 1e-4 / s.shape.L;
            for (std::size_t j : near[i]) {
                const double k = points[j];
                const cplx e = unit(u, g, C, k);
                r[j] -= a * e;
                dC[j] += a * cplx(0, -1) * e;
                cols[j].push_back({1 + 3 * i, e});
                cols[j].push_back({2 + 3 * i, a * (unit(u + du, g, C, k) - unit(u - du, g, C, k)) / (2 * du)});
                const double lo = std::max(0.0, g - dg);
                cols[j].push_back({3 + 3 * i, a * (unit(u, g + dg, C, k) - unit(u, lo, C, k)) / (g + dg - lo)});
            }
        }
        JtJ.assign(P * P, 0.0);
        Jtr.assign(P, 0.0);
        double sum = 0;
        for (std::size_t j = 0; j < M; ++j) {
            cols[j].push_back({0, dC[j]});
            sum += std::norm(r[j]);
            for (const auto& [a, va] : cols[j]) {
                Jtr[a] += (std::conj(va) * r[j]).real();
                for (const auto& [b, vb] : cols[j])
                    JtJ[a * P + b] += (std::conj(va) * vb).real();
            }
        }
        return sum;
    }
};

} // namespace

std::optional<double> JointConstant(const JointSpectrum& s, const std::vector<JointLine>& lines, double constant,
                                    const ChirpModel& model) {
    if (lines.empty() || s.n < 3 || model.fixed)
        return std::nullopt;
    const double z = s.shape.N / s.shape.L;
    const long step = std::max(1L, std::lround(z));
    Problem pr{s, model, {}, {}, {}, kReach * z};
    std::vector<long> ks;
    for (const JointLine& l : lines) {
        const long first = static_cast<long>(std::ceil((l.u - kHalfWidth * z) / step)) * step;
        for (long k = std::max(0L, first); k <= l.u + kHalfWidth * z && k < static_cast<long>(s.n); k += step)
            ks.push_back(k);
    }
    std::sort(ks.begin(), ks.end());
    ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
    if (ks.size() < 3 * lines.size() + 2)
        return std::nullopt;
    for (long k : ks) {
        pr.points.push_back(static_cast<double>(k));
        pr.x.emplace_back(s.re[k], s.im[k]);
    }
    const std::size_t K = lines.size(), P = 1 + 3 * K;
    pr.near.resize(K);
    std::vector<double> p(P);
    p[0] = constant;
    for (std::size_t i = 0; i < K; ++i) {
        p[1 + 3 * i] = lines[i].amplitude;
        p[2 + 3 * i] = lines[i].u;
        p[3 + 3 * i] = std::max(0.0, lines[i].decay);
        for (std::size_t j = 0; j < pr.points.size(); ++j)
            if (std::abs(pr.points[j] - lines[i].u) <= pr.reach)
                pr.near[i].push_back(j);
    }
    std::vector<double> JtJ, Jtr;
    double misfit = pr.normal(p, JtJ, Jtr), mu = 1e-3;
    if (!std::isfinite(misfit))
        return std::nullopt;
    for (int it = 0; it < kIterations; ++it) {
        bool taken = false;
        for (int tries = 0; tries < 8 && !taken; ++tries) {
            std::vector<double> A = JtJ, step_ = Jtr;
            for (std::size_t a = 0; a < P; ++a)
                A[a * P + a] *= 1 + mu;
            if (!choleskySolve(A, step_, P)) {
                mu *= 10;
                continue;
            }
            std::vector<double> q = p;
            for (std::size_t a = 0; a < P; ++a)
                q[a] += step_[a];
            for (std::size_t i = 0; i < K; ++i)
                q[3 + 3 * i] = std::max(0.0, q[3 + 3 * i]);
            const double m = pr.misfit(q);
            if (std::isfinite(m) && m < misfit) {
                const bool done = misfit - m <= 1e-10 * misfit;
                p = q;
                misfit = pr.normal(p, JtJ, Jtr);
                mu = std::max(1e-9, mu / 10);
                taken = true;
                if (done)
                    it = kIterations;
            } else {
                mu *= 10;
            }
        }
        if (!taken)
            break;
    }
    if (!std::isfinite(p[0]) || std::abs(std::remainder(p[0] - constant, 2 * std::numbers::pi)) > kWander)
        return std::nullopt;
    return p[0];
}
