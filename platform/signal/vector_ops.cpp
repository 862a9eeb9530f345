/*
 * Element-wise loops over raw arrays: complex magnitudes, in-place scaling and int16-to-float
 * conversion.
 */
#include "platform/signal/vector_ops.h"

#include <cmath>

namespace sig {

void magnitude(const std::complex<float>* in, float* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Squaring in double avoids the overflow or underflow that float squares of large or tiny
        // parts would hit.
        const double re = in[i].real(), im = in[i].imag();
        out[i] = float(std::sqrt(re * re + im * im));
    }
}

void magnitude(const std::complex<double>* in, double* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::hypot(in[i].real(), in[i].imag());
}

void multiplyBy(float* v, std::size_t count, float factor) {
    for (std::size_t i = 0; i < count; ++i)
        v[i] *= factor;
}

void int16ToFloat(const std::int16_t* in, float* out, std::size_t count, float scale) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = float(in[i]) * scale;
}

} // namespace sig
