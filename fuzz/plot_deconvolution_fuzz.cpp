// Charge & Mass, the deconvolution of the plot window and the mass-domain view on any display:
// the walks stay within the points, the run ends, and what it delivers is ordered and drawable.
//
// Input: a mode byte (well resolved, poorly resolved, mixed), an S/N byte, an intensity-scale
// byte, the top m/z and the step as two raw doubles (replaced by 1000 and 0.005 when not
// finite), then three bytes a point: a step code and a 16-bit intensity. Step codes below 128
// step down by code/64 steps (0 repeats the point); 128..191 by 2^(code - 160) steps (from far
// finer to far coarser than the rest); 192..255 up by 2^(code - 224) steps. Intensities
// 65534 and 65535 are infinite and NaN; with bit 2 of the scale byte set the others are
// centred, v - 32768, as a heterodyne record's are (at the largest scale, from -3.3e38 to
// 3.3e38).
#include "analysis/tools/plotwindow/mass_domain.h"
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "fuzz/fuzz_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

double rawDouble(const std::uint8_t* p, double fallback) {
    double v;
    std::memcpy(&v, p, sizeof v);
    return std::isfinite(v) ? v : fallback;
}

double stepMultiplier(std::uint8_t c) {
    if (c < 128)
        return c / 64.0;
    if (c < 192)
        return std::ldexp(1.0, c - 160);
    return -std::ldexp(1.0, c - 224);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 3 + 2 * sizeof(double);
    if (size < kHeader)
        return 0;
    static const double kFactors[] = {1, 2, 3, 4, 5, 12.5, 25};
    static const double kScales[] = {1, 0.01, 1000, 1e34};
    DeconvolutionSettings settings;
    settings.mode = static_cast<DeconvolutionMode>(data[0] % 3);
    settings.snFactor = kFactors[data[1] % 7];
    settings.maxMassKDa = 5 + data[1] / 8;
    const double scale = kScales[data[2] % 4];
    const bool centred = (data[2] & 4) != 0;
    double mz = rawDouble(data + 3, 1000);
    const double step = rawDouble(data + 3 + sizeof(double), 0.005);

    std::vector<double> x;
    std::vector<float> y;
    for (std::size_t at = kHeader; at + 3 <= size; at += 3) {
        if (!x.empty())
            mz -= step * stepMultiplier(data[at]);
        const unsigned v = data[at + 1] | (data[at + 2] << 8);
        x.push_back(mz);
        y.push_back(v == 65535   ? std::numeric_limits<float>::quiet_NaN()
                    : v == 65534 ? std::numeric_limits<float>::infinity()
                                 : static_cast<float>((centred ? v - 32768.0 : v) * scale));
    }
    // The vectors hold exactly the display, so that a read past either end is caught.
    x.shrink_to_fit();
    y.shrink_to_fit();

    const ChargeAndMassResult cm = ChargeAndMass(x, y);
    if (!x.empty() && (cm.peak < 0 || cm.peak >= static_cast<int>(x.size())))
        fuzzfiles::fail("Charge & Mass labelled a point outside the display");
    if (cm.charge < -1 || cm.charge > 32)
        fuzzfiles::fail("Charge & Mass gave a charge outside -1 .. 32");

    const DeconvolutionResult r = DeconvolveDisplayed(x, y, settings);
    if (r.masses.size() != r.intensities.size())
        fuzzfiles::fail("masses and intensities differ in number");
    if (r.masses.size() > x.size() + 4096)
        fuzzfiles::fail("the output grew beyond its capacity");
    if (!std::is_sorted(r.masses.begin(), r.masses.end()))
        fuzzfiles::fail("the masses are not ascending");
    for (double m : r.masses)
        if (!(m > 0) || !std::isfinite(m))
            fuzzfiles::fail("a neutral mass is not positive and finite");
    for (double v : r.intensities)
        if (!std::isfinite(v))
            fuzzfiles::fail("a mass-domain intensity is not finite");
    for (const ClusterLabel& l : r.labels)
        if (l.charge < 1 || !(l.mz > kChargeProtonMass) || !std::isfinite(l.intensity))
            fuzzfiles::fail("a label without a charge, a neutral mass or a finite height");

    MassDomainView view;
    if (view.Replace(r.masses, r.intensities)) {
        const std::vector<float> rel = view.Relative();
        for (std::size_t k = 0; k < rel.size(); ++k)
            if (view.max > 0 && !(rel[k] <= 100.0001f))
                fuzzfiles::fail("a relative intensity above 100 %");
    }
    return 0;
}
