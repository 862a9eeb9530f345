// Half windows that keep the start of a transient at full weight and fall to the end: half
// Hann (kind 1), half Hamming (kind 2) and half Blackman-Harris (kind 3). Used by the
// processing chain and by the phasing paths.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <cstddef>

// The weights of one kind over a transient of n points; kinds 2 and 3 start at `start`
// (earlier points keep weight 1; the weight uses the absolute index). apply() writes
// out[j] = (in[j] - offset) * w(i0 + j) for j < count, the subtraction in single precision.
class HalfWindowShape {
public:
    HalfWindowShape(int kind, std::size_t n, std::size_t start = 0);
    bool valid() const { return kind_ >= 1 && kind_ <= 3; }
    void apply(const float* in, float* out, std::size_t i0, std::size_t count, float offset) const;

private:
    int kind_;
    std::size_t n_, start_;
};

// Applies half window `kind` to the record's point_count samples in place. `skip_start` is the
// first point that kinds 2 and 3 act on: 0 for the whole transient, or the end of the
// excitation when the phase tools skip it (a negative value counts as 0; kind 1 always covers
// every point). Returns 0, or -1 for another kind, leaving the data unchanged.
int HalfApod(SpectrumRecord& record, int kind, int skip_start);
