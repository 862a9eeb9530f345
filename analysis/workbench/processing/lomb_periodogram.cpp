/*
 * Computes the Lomb periodogram of a transient whose zero samples are gaps. CollectUnevenSamples
 * turns the non-zero samples into (index, value) points and a frequency count. period evaluates
 * the periodogram of such points, normalised by the variance from avevar. StorePeriodogram writes
 * a result back into the record in reverse order, with m/z positions.
 */
#include "analysis/workbench/processing/lomb_periodogram.h"

#include "analysis/workbench/calibration/conversions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void avevar(const double* data, int n, double& ave, double& var) {
    ave = 0;
    var = 0;
    if (n <= 0)
        return;
    for (int j = 0; j < n; ++j)
        ave += data[j];
    ave /= n;
    if (n < 2)
        return;
    double ep = 0;
    for (int j = 0; j < n; ++j) {
        const double s = data[j] - ave;
        ep += s;
        var += s * s;
    }
    // ep, the sum of the deviations, is zero in exact arithmetic; subtracting ep²/n removes its
    // rounding error. For {1, 2, 3}: ave 2, deviations -1, 0, 1, var 2 / 2 = 1.
    var = (var - ep * ep / n) / (n - 1);
}

int period(const double* x, const double* y, int n, double ofac, double hifac, double* px, double* py, int np,
           int& nout, int& jmax, double& prob, const std::function<void()>& pumpEvents) {
    // nout is set before the size check, so a caller that gets -1 still learns the size it needs:
    // ofac 4, hifac 1 and n 10 give 20.
    nout = static_cast<int>(0.5 * ofac * hifac * n);
    jmax = 0;
    prob = 1;
    if (np < nout)
        return -1;
    if (n <= 0 || nout <= 0)
        return 0;
    double ave = 0, var = 0;
    avevar(y, n, ave, var);
    const auto [xminIt, xmaxIt] = std::minmax_element(x, x + n);
    const double xmin = *xminIt, xmax = *xmaxIt;
    const double xdif = xmax - xmin;
    const double xave = 0.5 * (xmax + xmin);
    double pymax = 0;
    // If every x is equal the span is zero, step is 0, and every frequency is 0.
    const double step = xdif > 0 ? 1.0 / (xdif * ofac) : 0;
    double pnow = step;

    std::vector<double> wi(n), wpi(n), wpr(n), wr(n);
    if (pumpEvents)
        pumpEvents();
    for (int j = 0; j < n; ++j) {
        const double arg = 2 * std::numbers::pi * ((x[j] - xave) * pnow);
        const float s = static_cast<float>(std::sin(0.5 * arg));
        const float s2 = s == 0 ? 0.0f : s * s;
        // wpr = -2 sin²(arg/2) = cos(arg) - 1 and wpi = sin(arg). Each frequency step adds arg to
        // the angle of wr and wi through the angle-addition formulas, without calling sin or cos.
        wpr[j] = -2.0 * s2;
        wpi[j] = std::sin(arg);
        wr[j] = std::cos(arg);
        wi[j] = wpi[j];
    }
    if (pumpEvents)
        pumpEvents();

    for (int i = 0; i < nout; ++i) {
        px[i] = pnow;
        if (pumpEvents)
            pumpEvents();
        double sumsh = 0, sumc = 0;
        for (int j = 0; j < n; ++j) {
            sumsh += wi[j] * wr[j];
            sumc += (wr[j] - wi[j]) * (wr[j] + wi[j]);
        }
        // sumsh = Σ sin·cos and sumc = Σ(cos² - sin²) are the halves of Σ sin 2x and Σ cos 2x.
        // wtau is therefore the shift that makes the sine and cosine terms independent.
        const double wtau = 0.5 * std::atan2(2.0 * sumsh, sumc);
        const double swtau = std::sin(wtau), cwtau = std::cos(wtau);
        double sums = 0, sumsy = 0, sumcy = 0;
        sumc = 0;
        for (int j = 0; j < n; ++j) {
            const double s = wi[j], c = wr[j];
            const double ss = s * cwtau - c * swtau;
            const double cc = c * cwtau + s * swtau;
            sums += ss * ss;
            sumc += cc * cc;
            const double yy = y[j] - ave;
            sumsy += yy * ss;
            sumcy += yy * cc;
            const double wtemp = wr[j];
            // wtemp keeps the old cosine, because wr is overwritten before wi needs it.
            wr[j] = wr[j] * wpr[j] - wi[j] * wpi[j] + wr[j];
            wi[j] = wi[j] * wpr[j] + wtemp * wpi[j] + wi[j];
        }
        // Constant samples (variance 0) carry no periodic power.
        double value = 0;
        if (var > 0) {
            const double cosTerm = sumc > 0 ? sumcy * sumcy / sumc : 0;
            const double sinTerm = sums > 0 ? sumsy * sumsy / sums : 0;
            value = 0.5 * (cosTerm + sinTerm) / var;
        }
        py[i] = value;
        // The >= keeps the last of equal maxima; if every value is 0, jmax ends at nout - 1.
        if (value >= pymax) {
            pymax = value;
            jmax = i;
        }
        pnow += step;
    }
    const double expy = std::exp(-pymax);
    // Small probabilities use effm·exp(-pymax), and above 0.01 the exact form replaces it. For
    // example, nout 20 and ofac 4 give effm 10. With pymax 5, expy ≈ 0.00674, so 0.0674 first,
    // then 1 - 0.99326^10 ≈ 0.0654.
    const double effm = 2.0 * nout / ofac;
    prob = effm * expy;
    if (prob > 0.01)
        prob = 1.0 - std::pow(1.0 - expy, effm);
    return 0;
}

bool CollectUnevenSamples(const SpectrumRecord& record, UnevenSamples& out, std::string& reason) {
    out = UnevenSamples{};
    const int count = static_cast<int>(
        std::min<long long>(std::max(record.point_count, 0), static_cast<long long>(record.data.size())));
    int last = -1;
    for (int i = 0; i < count; ++i)
        if (record.data[i] != 0) {
            out.x.push_back(i);
            out.y.push_back(record.data[i]);
            last = i;
        }
    const int nz = static_cast<int>(out.x.size());
    if (nz == 0) {
        reason = "The transient holds no non-zero samples.";
        return false;
    }
    if (nz < 2) {
        reason = "The transient holds only one non-zero sample.";
        return false;
    }
    // This is integer division. Non-zero samples at 0, 4 and 8 give 8 / 3 = 2 and nout 24. Ten
    // adjacent non-zero samples give 9 / 10 = 0 and nout 0.
    out.meanStep = last / nz;
    out.nout = static_cast<int>(8.0 * out.meanStep * nz * 0.5);
    if (out.nout <= 0) {
        reason = "The transient has no zero samples between its measurements.";
        return false;
    }
    return true;
}

void StorePeriodogram(SpectrumRecord& record, const std::vector<double>& py) {
    const int nout = static_cast<int>(py.size());
    record.point_count = nout;
    record.data.assign(py.size(), 0.0f);
    std::vector<double> position(py.size());
    for (int i = 0; i < nout; ++i) {
        // The values are reversed so that the highest frequency comes first, while the positions
        // stay 0 .. nout - 1 for Pt_tomass.
        record.data[i] = static_cast<float>(py[nout - 1 - i]);
        position[i] = i;
    }
    record.x_data.assign(py.size(), 0.0);
    Pt_tomass(position.data(), record.x_data.data(), nout, record);
    record.domain = DOMAIN_FREQUENCY_MZ;
}
