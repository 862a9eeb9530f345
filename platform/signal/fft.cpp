/*
 * Runs the transforms declared in fft.h by fetching a cached plan for the kind, the size and the
 * caller's own pointers, then executing it with FFTW's new-array functions on those same pointers.
 * Every entry returns at once for n == 0, before any plan is looked up. Double precision plans
 * through planDouble with two arrays; single precision through planFloat, which also serves the
 * split transform with four.
 */
#include "platform/signal/fft.h"

#include "platform/signal/fft_plans.h"

namespace sig {
namespace {

using detail::FftKind;
using detail::planDouble;
using detail::planFloat;

// std::complex<T> is layout-compatible with T[2], so these casts pass C++ arrays as FFTW's complex
// type; the const overloads drop const because FFTW's execute functions take non-const pointers.
fftwf_complex* cx(std::complex<float>* p) {
    return reinterpret_cast<fftwf_complex*>(p);
}
fftwf_complex* cx(const std::complex<float>* p) {
    return cx(const_cast<std::complex<float>*>(p));
}
fftw_complex* cx(std::complex<double>* p) {
    return reinterpret_cast<fftw_complex*>(p);
}
fftw_complex* cx(const std::complex<double>* p) {
    return cx(const_cast<std::complex<double>*>(p));
}

} // namespace

void realForward(const float* in, std::complex<float>* out, std::size_t n) {
    if (n == 0)
        return;
    // The plan is keyed on these pointers' alignment and on whether input equals output, so the
    // same pointers must go to planning and to execution.
    auto* i = const_cast<float*>(in);
    fftwf_execute_dft_r2c(planFloat(FftKind::RealForward, n, i, out).get(), i, cx(out));
}

void realForward(const double* in, std::complex<double>* out, std::size_t n) {
    if (n == 0)
        return;
    auto* i = const_cast<double*>(in);
    fftw_execute_dft_r2c(planDouble(FftKind::RealForward, n, i, out).get(), i, cx(out));
}

void realForwardInPlace(float* buf, std::size_t n) {
    if (n == 0)
        return;
    // The buffer is read as reals and written as complex pairs, so it must hold 2*(n/2+1) values:
    // n = 8 needs 10 floats.
    auto* o = reinterpret_cast<fftwf_complex*>(buf);
    fftwf_execute_dft_r2c(planFloat(FftKind::RealForward, n, buf, buf).get(), buf, o);
}

void prepareRealForwardInPlace(float* buf, std::size_t n) {
    // Makes or finds the plan and drops the handle; the cache keeps it for the later transform on
    // the same buffer.
    if (n != 0)
        planFloat(FftKind::RealForward, n, buf, buf);
}

void prepareComplexForward(std::complex<float>* buf, std::size_t n) {
    if (n != 0)
        planFloat(FftKind::ComplexForward, n, buf, buf);
}

void realForwardInPlace(double* buf, std::size_t n) {
    if (n == 0)
        return;
    auto* o = reinterpret_cast<fftw_complex*>(buf);
    fftw_execute_dft_r2c(planDouble(FftKind::RealForward, n, buf, buf).get(), buf, o);
}

void realInverse(std::complex<float>* in, float* out, std::size_t n) {
    if (n == 0)
        return;
    fftwf_execute_dft_c2r(planFloat(FftKind::RealInverse, n, in, out).get(), cx(in), out);
}

void realInverse(std::complex<double>* in, double* out, std::size_t n) {
    if (n == 0)
        return;
    fftw_execute_dft_c2r(planDouble(FftKind::RealInverse, n, in, out).get(), cx(in), out);
}

void realInverseInPlace(float* buf, std::size_t n) {
    if (n == 0)
        return;
    auto* i = reinterpret_cast<fftwf_complex*>(buf);
    fftwf_execute_dft_c2r(planFloat(FftKind::RealInverse, n, buf, buf).get(), i, buf);
}

void realInverseInPlace(double* buf, std::size_t n) {
    if (n == 0)
        return;
    auto* i = reinterpret_cast<fftw_complex*>(buf);
    fftw_execute_dft_c2r(planDouble(FftKind::RealInverse, n, buf, buf).get(), i, buf);
}

void complexForward(const std::complex<float>* in, std::complex<float>* out, std::size_t n) {
    if (n == 0)
        return;
    auto* i = const_cast<std::complex<float>*>(in);
    fftwf_execute_dft(planFloat(FftKind::ComplexForward, n, i, out).get(), cx(in), cx(out));
}

void complexForward(const std::complex<double>* in, std::complex<double>* out, std::size_t n) {
    if (n == 0)
        return;
    auto* i = const_cast<std::complex<double>*>(in);
    fftw_execute_dft(planDouble(FftKind::ComplexForward, n, i, out).get(), cx(in), cx(out));
}

void complexInverse(const std::complex<float>* in, std::complex<float>* out, std::size_t n) {
    if (n == 0)
        return;
    auto* i = const_cast<std::complex<float>*>(in);
    fftwf_execute_dft(planFloat(FftKind::ComplexInverse, n, i, out).get(), cx(in), cx(out));
}

void complexInverse(const std::complex<double>* in, std::complex<double>* out, std::size_t n) {
    if (n == 0)
        return;
    auto* i = const_cast<std::complex<double>*>(in);
    fftw_execute_dft(planDouble(FftKind::ComplexInverse, n, i, out).get(), cx(in), cx(out));
}

void complexForwardSplit(float* re, float* im, std::size_t n) {
    if (n == 0)
        return;
    // re and im are passed as both input and output, so the plan is made and run in place.
    fftwf_execute_split_dft(planFloat(FftKind::SplitForward, n, re, re, im, im).get(), re, im, re, im);
}

} // namespace sig
