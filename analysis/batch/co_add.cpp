/*
 * Co-adds several files into the first file's own arrays. start turns the base record into the
 * running sum, add adds each later file's first points_ values into it, and finish divides by the
 * scan or file total (unless the weighting is a plain sum) and labels the record. The three calls
 * must come in that order, on one CoAddSum with the same base part, since start sets points_,
 * files_ and scans_ and add grows them. The float64 copies and imaginary arrays follow the real
 * data only where they exist and are non-empty.
 */
#include "analysis/batch/co_add.h"

#include <algorithm>
#include <cstdio>

namespace {

// A null vector is skipped, so the optional arrays from data64Of and imag64Of can be passed
// straight in; each product is cast back to the element type.
template <class V, class F> void scale(V* v, F factor) {
    if (!v)
        return;
    for (auto& x : *v)
        x = static_cast<typename V::value_type>(x * factor);
}

// into[i] += factor × from[i] over the first n values of both.
template <class A, class B> void addScaled(A* into, const B* from, double factor, std::size_t n) {
    if (!into || !from)
        return;
    // Clamping to both sizes keeps either array from being read or written past its end, e.g. n
    // 1000 with `from` holding 800 adds 800 values.
    n = std::min({n, into->size(), from->size()});
    for (std::size_t i = 0; i < n; ++i)
        (*into)[i] = static_cast<typename A::value_type>((*into)[i] + factor * (*from)[i]);
}

// An empty float64 copy gives null, so scale and addScaled leave it alone.
std::vector<double>* data64Of(const CoAddPart& p) {
    return p.real && !p.real->data64.empty() ? &p.real->data64 : nullptr;
}
std::vector<double>* imag64Of(const CoAddPart& p) {
    return p.imaginary64 && !p.imaginary64->empty() ? p.imaginary64 : nullptr;
}

std::size_t pointsOf(const SpectrumRecord& r) {
    // A negative point_count counts as zero, and the count never exceeds the samples held:
    // point_count 2048 with 2000 samples gives 2000.
    return std::min<std::size_t>(r.data.size(), static_cast<std::size_t>(std::max(r.point_count, 0)));
}

} // namespace

void CoAddSum::start(const CoAddPart& base) {
    files_ = 1;
    points_ = pointsOf(*base.real);
    // For ScanMean the base is multiplied by its scan count so that finish's division by the total
    // scans gives a weighted mean; 4 scans multiply each sample by 4.
    const double weight = weighting_ == CoAddWeighting::ScanMean ? base.real->exp_count : 1.0;
    scans_ = weighting_ == CoAddWeighting::ScanMean ? weight : 1.0;
    if (weight != 1.0) {
        scale(&base.real->data, weight);
        scale(data64Of(base), weight);
    }
}

bool CoAddSum::add(const CoAddPart& base, const CoAddPart& next, const std::string& path,
                   ReaderMessage& refusal) {
    const std::size_t n = pointsOf(*next.real);
    // Only the real point count is compared with n; for SED data the later file must also carry an
    // imaginary block of at least points_ values.
    const bool imaginaryMissing = base.imaginary && (!next.imaginary || next.imaginary->size() < points_);
    if (n < points_ || imaginaryMissing) {
        char text[64];
        std::snprintf(text, sizeof text, "%zu points where the first file has %zu", n, points_);
        // When the real part is long enough the refusal names the missing imaginary part;
        // otherwise it gives both point counts.
        refusal = {"Warning", path + " holds " +
                                  (imaginaryMissing && n >= points_ ? std::string("no imaginary part")
                                                                    : std::string(text)) +
                                  "; it is not added."};
        return false;
    }
    const double weight = weighting_ == CoAddWeighting::ScanMean ? next.real->exp_count : 1.0;
    addScaled(&base.real->data, &next.real->data, weight, points_);
    addScaled(data64Of(base), data64Of(next), weight, points_);
    // The imaginary parts are added unweighted.
    addScaled(base.imaginary, next.imaginary, 1.0, points_);
    addScaled(imag64Of(base), imag64Of(next), 1.0, points_);
    ++files_;
    scans_ += weighting_ == CoAddWeighting::ScanMean ? weight : 1.0;
    return true;
}

void CoAddSum::finish(const CoAddPart& base, int sourceKind) {
    SpectrumRecord& r = *base.real;
    // With Mean each file added 1 to scans_, so the divisor is the file count; the zero check
    // keeps a scan total of 0 from dividing.
    if (weighting_ != CoAddWeighting::Sum && scans_ != 0) {
        const double factor = 1.0 / scans_;
        scale(&r.data, factor);
        scale(data64Of(base), factor);
        // The imaginary part is averaged like the real part, so the pair keeps its phase.
        scale(base.imaginary, factor);
        scale(imag64Of(base), factor);
    }
    // The scan count in exp_count is replaced by the number of files summed.
    r.exp_count = files_;
    r.source_kind = sourceKind;
    char text[64];
    std::snprintf(text, sizeof text, "Sum of %i Files", files_);
    setBoundedText(r.description, text, kDescriptionMax);
}
