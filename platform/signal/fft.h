#pragma once
// Fast Fourier transforms over FFTW on caller-owned arrays of any alignment.
//
// All transforms are unnormalised in both directions: a forward transform followed by the
// inverse returns n times the input. The sign convention is the usual one:
//   forward  X[k] = sum_t x[t] * exp(-2*pi*i*k*t/n)
//   inverse  x[t] = sum_k X[k] * exp(+2*pi*i*k*t/n)
// Any size n >= 1 works (powers of two are fastest); n == 0 does nothing. Plans are made once
// per size, kind and alignment class and kept for the life of the process, so repeated calls
// cost only the transform itself. Calls may come from several threads at once. Transforms of
// 2^18 points and more run on all hardware threads.
//
// Real transforms keep the non-redundant half of the spectrum, n/2 + 1 complex bins:
// bin 0 is the (real) sum, and for even n bin n/2 is the (real) Nyquist term.
#include <complex>
#include <cstddef>

namespace sig {

// Real forward: n samples -> n/2 + 1 bins. The input is left as it was.
void realForward(const float* in, std::complex<float>* out, std::size_t n);
void realForward(const double* in, std::complex<double>* out, std::size_t n);

// Real forward in place: buf holds 2*(n/2 + 1) values (n + 2 for even n). On entry its first n
// values are the samples; on return it holds the n/2 + 1 bins as (re, im) pairs:
// R0, 0, R1, I1, ..., R(n/2), 0 for even n. See fft_layout.h for the packed layouts.
void realForwardInPlace(float* buf, std::size_t n);
void realForwardInPlace(double* buf, std::size_t n);

// Real inverse: n/2 + 1 bins -> n samples. The bins are used as scratch space and are
// overwritten. The imaginary parts of bin 0 (and of bin n/2 for even n) are ignored.
void realInverse(std::complex<float>* in, float* out, std::size_t n);
void realInverse(std::complex<double>* in, double* out, std::size_t n);

// Real inverse in place: the reverse of realForwardInPlace on a buffer of 2*(n/2 + 1) values.
void realInverseInPlace(float* buf, std::size_t n);
void realInverseInPlace(double* buf, std::size_t n);

// Complex transforms of n points, interleaved (re, im). in == out transforms in place; other
// overlaps are not allowed. The input of an out-of-place transform is left as it was.
void complexForward(const std::complex<float>* in, std::complex<float>* out, std::size_t n);
void complexForward(const std::complex<double>* in, std::complex<double>* out, std::size_t n);
void complexInverse(const std::complex<float>* in, std::complex<float>* out, std::size_t n);
void complexInverse(const std::complex<double>* in, std::complex<double>* out, std::size_t n);

// Makes the plan that complexForward(buf, buf, n) or realForwardInPlace(buf, n) will run (or
// finds it made), so that a caller meets a planning failure (std::bad_alloc,
// std::runtime_error) before it changes anything. The array is not read or written.
void prepareComplexForward(std::complex<float>* buf, std::size_t n);
void prepareRealForwardInPlace(float* buf, std::size_t n);

// Complex forward transform in place on split arrays: re[t] + i*im[t], n values each.
void complexForwardSplit(float* re, float* im, std::size_t n);

} // namespace sig
