/*
 * Computes a transfer function by taking forward real FFTs of both transients and dividing them
 * bin by bin. TryNIAA then writes its magnitudes and phases back over the two input records.
 */
#include "analysis/phase/transfer_function.h"

#include "platform/signal/fft.h"

#include <cmath>
#include <complex>

TransferFunctionResult TransferFunction(const float* stimulus, const float* response, std::size_t n,
                                        double dt) {
    TransferFunctionResult r;
    if (n < 2 || !(dt > 0))
        return r;
    // With n = 8, h = 4: the transforms are sized for bins 0 .. 4, but only bins 0 .. 3 are kept
    // in the result.
    const std::size_t h = n / 2;
    // The float samples are widened into double copies, the element type handed to realForward
    // here.
    std::vector<double> x(stimulus, stimulus + n), y(response, response + n);
    std::vector<std::complex<double>> X(h + 1), Y(h + 1);
    sig::realForward(x.data(), X.data(), n);
    sig::realForward(y.data(), Y.data(), n);
    r.magnitude.resize(h);
    r.phase.resize(h);
    for (std::size_t k = 0; k < h; ++k) {
        if (std::norm(X[k]) == 0) {
            r.magnitude[k] = r.phase[k] = 0;
            continue;
        }
        const std::complex<double> H = Y[k] / X[k];
        r.magnitude[k] = std::abs(H);
        r.phase[k] = std::arg(H);
    }
    // Bin spacing: n = 1024 at dt = 1e-6 s gives df = 976.5625 Hz.
    r.df = 1 / (static_cast<double>(n) * dt);
    return r;
}

int TryNIAA(SpectrumRecord& response, SpectrumRecord& stimulus, std::size_t n, double dt) {
    if (n < 2 || !(dt > 0) || response.data.size() < n || stimulus.data.size() < n)
        return -1;
    const TransferFunctionResult t = TransferFunction(stimulus.data.data(), response.data.data(), n, dt);
    const std::size_t h = t.magnitude.size();
    // Each record's data is replaced by h values, so both shrink from n samples to n/2.
    response.data.assign(t.magnitude.begin(), t.magnitude.end());
    stimulus.data.assign(t.phase.begin(), t.phase.end());
    response.point_count = stimulus.point_count = static_cast<int32_t>(h);
    return 0;
}
