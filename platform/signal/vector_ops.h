#pragma once
// Element-wise vector operations of the processing chain.
#include <complex>
#include <cstddef>
#include <cstdint>

namespace sig {

// out[i] = |in[i]|, computed in double and rounded once to float. out may not overlap in.
void magnitude(const std::complex<float>* in, float* out, std::size_t count);
void magnitude(const std::complex<double>* in, double* out, std::size_t count);

// v[i] *= factor, in single precision.
void multiplyBy(float* v, std::size_t count, float factor);

// out[i] = float(in[i]) * scale.
void int16ToFloat(const std::int16_t* in, float* out, std::size_t count, float scale);

} // namespace sig
