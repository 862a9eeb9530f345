#pragma once
// Conversions between the in-place real spectrum of realForwardInPlace (fft.h) and the packed
// "Perm" layout, for even n, on the same buffer of n + 2 values without copying:
//   in place: R0, 0, R1, I1, ..., R(n/2-1), I(n/2-1), R(n/2), 0
//   Perm:     R0, R(n/2), R1, I1, ..., R(n/2-1), I(n/2-1)        (first n values)
// Read as n/2 (re, im) pairs, the Perm layout gives bins 0..n/2-1 with the Nyquist term in
// the imaginary slot of bin 0.
#include <cstddef>

namespace sig {

template <typename T> void permFromInPlace(T* buf, std::size_t n) {
    if (n >= 2)
        buf[1] = buf[n];
}

template <typename T> void inPlaceFromPerm(T* buf, std::size_t n) {
    if (n < 2)
        return;
    buf[n] = buf[1];
    buf[1] = T(0);
    buf[n + 1] = T(0);
}

} // namespace sig
