/*
 * Removes a baseline from a window of a phased spectrum. Absorption and dispersion are transformed
 * as one complex array, a band of bins is zeroed, and the result is transformed back and
 * subtracted after scaling by 1/n.
 */
#include "analysis/phase/band_filter.h"

#include "platform/signal/fft.h"

#include <algorithm>
#include <complex>
#include <vector>

FilterBand ZeroedBand(std::size_t n, std::size_t cut, bool flip) {
    // With n = 8 and cut = 3 the zeroed band is [3, 8), or [0, 5) with flip; a cut at or above n
    // zeroes nothing.
    cut = std::min(cut, n);
    return flip ? FilterBand{0, n - cut} : FilterBand{cut, n};
}

FilterBand FilterBandBaseline(float* absorption, float* dispersion, std::size_t start, std::size_t end,
                              std::size_t cut, bool flip) {
    if (end <= start)
        return {};
    const std::size_t n = end - start;
    const FilterBand band = ZeroedBand(n, cut, flip);
    std::vector<std::complex<double>> z(n);
    for (std::size_t k = 0; k < n; ++k)
        z[k] = {absorption[start + k], dispersion ? dispersion[start + k] : 0.0f};
    sig::complexForward(z.data(), z.data(), n);
    std::fill(z.begin() + static_cast<std::ptrdiff_t>(band.first),
              z.begin() + static_cast<std::ptrdiff_t>(band.end), std::complex<double>{});
    sig::complexInverse(z.data(), z.data(), n);
    const double scale = 1.0 / static_cast<double>(n);
    for (std::size_t k = 0; k < n; ++k) {
        // After zeroing, the back-transform holds only the kept bins, so those bins are what is
        // subtracted.
        absorption[start + k] = static_cast<float>(absorption[start + k] - z[k].real() * scale);
        if (dispersion)
            dispersion[start + k] = static_cast<float>(dispersion[start + k] - z[k].imag() * scale);
    }
    return band;
}
