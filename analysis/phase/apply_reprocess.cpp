#include "analysis/phase/apply_reprocess.h"

#include "analysis/phase/half_apodisation.h"
#include "analysis/phase/phased_transform.h"
#include "analysis/phase/transfer_function.h"
#include "analysis/workbench/processing/apodisation.h"
#include "analysis/workbench/processing/fourier_transform.h"
#include "analysis/workbench/processing/processing_chain.h"

#include <algorithm>

namespace {

std::size_t countOf(const SpectrumRecord& r) {
    return static_cast<std::size_t>(std::max(r.point_count, 0));
}

// Windows and zero-fills a transient as the PHASE panel's settings say; `halfHann` applies Hann
// as its falling half, otherwise as the full window (only on the phased transient).
bool shapeTransient(SpectrumRecord& t, const ReprocessSettings& s, bool fullHannAllowed) {
    if (s.apod == 1 && !(s.process == 2 || s.process == 3 || s.baseline)) {
        if (fullHannAllowed)
            HannWin(t.data.data(), countOf(t));
    } else if (s.apod >= 1 && s.apod <= 3 && HalfApod(t, s.apod, s.skipStart) != 0) {
        return false;
    }
    return s.fills <= 0 || Zerofill(t, s.fills) == 0;
}

// The spectrum pair of a record as the transient it came from. The inverse transform is not
// normalised and the forward one is scaled, so the samples are divided by both factors: the
// transient comes back at its own scale and the spectrum made from it again has the scale it
// had, however often a phase is applied (otherwise each Apply would multiply the intensities
// by a million and the baseline levels that follow would no longer fit).
bool toTransient(SpectrumRecord& r) {
    if (InvFourier_Transform_Phased(r) != 0)
        return false;
    const std::size_t t = countOf(r);
    const double undo = 1.0 / (static_cast<double>(t) * PhasedScale(t, false));
    for (float& v : r.data)
        v = static_cast<float>(v * undo);
    SampleArray().swap(r.phase_re);
    SampleArray().swap(r.phase_im);
    r.domain = DOMAIN_TRANSIENT;
    return true;
}

void takeSpectrum(SpectrumRecord& r, const float* values, std::size_t h) {
    r.data.assign(values, values + h);
    r.point_count = static_cast<int32_t>(h);
    r.domain = DOMAIN_FREQUENCY;
}

ReprocessOutcome failed(const char* why) {
    return {-1, why};
}

} // namespace

ReprocessOutcome ReprocessAppliedPhase(SpectrumRecord& r, SpectrumRecord* second,
                                       const std::vector<float>& absorption,
                                       const std::vector<float>& dispersion, const ReprocessSettings& s,
                                       const std::function<void(const SpectrumRecord&)>& onTransient) {
    const std::size_t n = countOf(r);
    if (n == 0 || absorption.size() < n || dispersion.size() < n)
        return failed("The phased spectrum has no absorption and dispersion to re-process.");
    if (s.fills < 0 || s.fills > 8)
        return failed("The number of zero fills must lie between 0 and 8.");
    if (s.process < 1 || s.process > 4)
        return failed("\"Process Control\" is \"None\": the phased spectrum is shown without re-processing.");
    const bool needsBlank = s.process == 3 || s.process == 4;
    if (needsBlank && (!second || second->phase_re.size() != n || second->phase_im.size() != n))
        return failed(
            s.process == 3
                ? "The complex division needs the blank's spectrum in the second slot: open the data "
                  "and the blank with File > Phase Vantorix Data > SED and phase with "
                  "\"FFT - Complex Division\" first."
                : "The transfer function needs the stimulus spectrum in the second slot: open the "
                  "data and the stimulus with File > Phase Vantorix Data > SED and phase with "
                  "\"FFT - Complex Division\" or \"FFT - Transfer Function\" first.");

    SpectrumRecord t = r; // the phased transient, taken into the record only at the end
    t.phase_re.assign(absorption.begin(), absorption.begin() + static_cast<std::ptrdiff_t>(n));
    t.phase_im.assign(dispersion.begin(), dispersion.begin() + static_cast<std::ptrdiff_t>(n));
    if (!toTransient(t))
        return failed("The phased spectrum could not be transformed back to its transient.");
    if (onTransient)
        onTransient(t);
    if (!shapeTransient(t, s, true))
        return failed("The zero-filled transient would be too long.");
    SpectrumRecord blank;
    if (needsBlank) {
        blank = *second;
        if (!toTransient(blank) || !shapeTransient(blank, s, false))
            return failed("The second slot's spectrum could not be re-processed.");
    }

    SpectrumRecord out2; // what the second record receives
    bool secondGets = second != nullptr;
    switch (s.process) {
    case 1:
        if (Fourier_Transform(t) != 0)
            return failed("The transient cannot be transformed.");
        t.domain = DOMAIN_FREQUENCY;
        if (second) {
            out2 = *second;
            takeSpectrum(out2, t.data.data(), countOf(t));
        }
        break;
    case 2: {
        if (Fourier_Transform_Phased(t, false) != 0)
            return failed("The transient's point count is not a power of two.");
        const std::size_t h = countOf(t);
        if (second) {
            out2 = *second;
            takeSpectrum(out2, t.phase_im.data(), h);
        }
        takeSpectrum(t, t.phase_re.data(), h);
        break;
    }
    case 3: {
        if (Fourier_Transform_Phased(t, false) != 0 || Fourier_Transform_Phased(blank, false) != 0)
            return failed("The transient's point count is not a power of two.");
        const std::size_t h = countOf(t);
        std::vector<float> re(h), im(h);
        for (std::size_t k = 0; k < h; ++k) {
            const double xr = t.phase_re[k], xi = t.phase_im[k];
            const double yr = blank.phase_re[k], yi = blank.phase_im[k];
            const double den = yr * yr + yi * yi;
            if (den == 0)
                continue;
            re[k] = static_cast<float>((xr * yr + xi * yi) / den);
            im[k] = static_cast<float>((xi * yr - xr * yi) / den);
        }
        t.phase_re.assign(re.begin(), re.end());
        t.phase_im.assign(im.begin(), im.end());
        takeSpectrum(t, re.data(), h);
        out2 = *second;
        out2.phase_re = blank.phase_re; // the divisor at the new length, for a further Apply
        out2.phase_im = blank.phase_im;
        takeSpectrum(out2, im.data(), h);
        break;
    }
    case 4: {
        const std::size_t T = countOf(t);
        if (!(r.bandwidth > 0) || TryNIAA(t, blank, T, 1 / r.bandwidth) != 0)
            return failed("The transfer function could not be computed.");
        t.domain = DOMAIN_FREQUENCY;
        out2 = *second;
        takeSpectrum(out2, blank.data.data(), countOf(blank));
        break;
    }
    default:
        break;
    }
    std::vector<double>().swap(t.phase);
    t.phased_count = t.point_count;
    r = std::move(t);
    if (secondGets) {
        out2.phased_count = out2.point_count;
        *second = std::move(out2);
    }
    return {};
}
