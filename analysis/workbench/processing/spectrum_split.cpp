/*
 * Splits one record of paired data into two records in place. `current` keeps one half, while
 * `fresh` is reset to defaults, takes current's calibration and a suffixed path, and receives the
 * other half. Both splits check the data with holdsPairs before changing anything, then move the
 * old samples out of `current` and build the halves from that local copy.
 */
#include "analysis/workbench/processing/spectrum_split.h"

#include <utility>
#include <vector>

namespace {

// Both conditions must hold, at least two points and as many stored samples as point_count claims,
// so every read of old stays inside the array.
bool holdsPairs(const SpectrumRecord& r) {
    return r.point_count >= 2 && r.data.size() >= static_cast<std::size_t>(r.point_count);
}

// The new record starts from the defaults, never from what its slot held before, and takes
// the calibration of the record it was split from (with the source kind and root choice that
// select the form of the law, so both halves convert m/z alike).
void startFrom(SpectrumRecord& fresh, const SpectrumRecord& current, int currentSlot, const char* suffix) {
    fresh = SpectrumRecord{};
    CopyCalibration(current, fresh);
    fresh.parent_slot = currentSlot;
    setBoundedText(fresh.path, current.path + suffix, kPathMax);
}

void halve(SpectrumRecord& r, int domain, int half, double bandwidth) {
    r.domain = domain;
    r.point_count = half;
    r.bandwidth = bandwidth;
}

} // namespace

int SplitCentredSpectrum(SpectrumRecord& current, SpectrumRecord& fresh, int currentSlot) {
    if (!holdsPairs(current))
        return -1;
    // The count is floored: 7 points give c = 3, and the last sample is not used.
    const int c = current.point_count / 2;
    const double bandwidth = current.bandwidth * 0.5;
    startFrom(fresh, current, currentSlot, "--Negative Ions");
    setBoundedText(current.path, current.path + "--Positive Ions", kPathMax);
    for (SpectrumRecord* r : {&current, &fresh}) {
        halve(*r, DOMAIN_FREQUENCY, c, bandwidth);
        r->detect_mode = DETECT_DIRECT;
    }
    const SampleArray old = std::move(current.data);
    SampleArray lower(c), upper(c);
    for (int j = 0; j < c; ++j) {
        // Both halves start at index c-1: with 6 points (c = 3), lower reads 2,1,0 and upper reads
        // 2,3,4, so sample 2 appears in both and sample 5 in neither.
        lower[j] = old[c - 1 - j];
        upper[j] = old[c - 1 + j];
    }
    current.data = std::move(lower);
    fresh.data = std::move(upper);
    return 0;
}

int SplitComplexRecord(SpectrumRecord& current, SpectrumRecord& fresh, int currentSlot) {
    if (!holdsPairs(current))
        return -1;
    const int half = current.point_count / 2;
    const double bandwidth = current.bandwidth * 0.5;
    startFrom(fresh, current, currentSlot, "--imaginary part");
    setBoundedText(current.path, current.path + "--real part", kPathMax);
    // startFrom leaves the reference frequency at its default, so it is copied here.
    fresh.reference_frequency = current.reference_frequency;
    // A zero reference frequency selects direct detection; any other value selects positive
    // heterodyne.
    const int mode = current.reference_frequency == 0 ? DETECT_DIRECT : DETECT_POSITIVE_HETERODYNE;
    for (SpectrumRecord* r : {&current, &fresh}) {
        halve(*r, DOMAIN_TRANSIENT, half, bandwidth);
        r->detect_mode = mode;
    }
    const SampleArray old = std::move(current.data);
    SampleArray re(half), im(half);
    for (int j = 0; j < half; ++j) {
        // Even samples are real and odd ones imaginary: r0,i0,r1,i1 gives re = r0,r1 and im =
        // i0,i1.
        re[j] = old[2 * j];
        im[j] = old[2 * j + 1];
    }
    current.data = std::move(re);
    fresh.data = std::move(im);
    return 0;
}
