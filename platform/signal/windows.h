#pragma once
// Symmetric apodisation windows applied in place. Each weight is computed in double and the
// product rounded once to float. Windows of fewer than two points leave the data unchanged.
#include <cstddef>

namespace sig {

// v[k] *= 0.5 - 0.5 * cos(2*pi*k / (n - 1)), k = 0..n-1.
void hannWindow(float* v, std::size_t n);

// v[k] *= 0.54 - 0.46 * cos(2*pi*k / (n - 1)), k = 0..n-1.
void hammingWindow(float* v, std::size_t n);

} // namespace sig
