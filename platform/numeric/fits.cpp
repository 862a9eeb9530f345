/*
 * Fits lines and polynomials to points by least squares through GSL, with GSL's abort-on-error
 * handler switched off once per process so that failures come back as results with ok false. The
 * linear fit checks for at least two points with distinct x before calling gsl_fit_linear; the
 * polynomial fit builds a matrix of powers of x, solves it by truncated SVD and rejects systems of
 * too low a rank.
 */
#include "platform/numeric/fits.h"

#include <cmath>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_fit.h>
#include <gsl/gsl_multifit.h>
#include <memory>
#include <mutex>

namespace num {
namespace {

// GSL aborts the program on errors unless told otherwise; here every error is a result.
void quietGsl() {
    static std::once_flag once;
    std::call_once(once, [] { gsl_set_error_handler_off(); });
}

struct GslFree {
    void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
    void operator()(gsl_vector* v) const { gsl_vector_free(v); }
    void operator()(gsl_multifit_linear_workspace* w) const { gsl_multifit_linear_free(w); }
};
// unique_ptr with the matching GSL free call, so that every allocation is released on each return
// path.
template <typename T> using GslPtr = std::unique_ptr<T, GslFree>;

} // namespace

LinearFitResult linearFit(const double* x, const double* y, std::size_t n) {
    LinearFitResult r;
    if (n < 2)
        return r;
    // With x all equal the slope has no defined value: x = {3, 3, 3} returns ok false without
    // calling GSL.
    bool spread = false;
    for (std::size_t i = 1; i < n && !spread; ++i)
        spread = x[i] != x[0];
    if (!spread)
        return r;
    quietGsl();
    double cov00, cov01, cov11, sumsq;
    if (gsl_fit_linear(x, 1, y, 1, n, &r.intercept, &r.slope, &cov00, &cov01, &cov11, &sumsq) != GSL_SUCCESS)
        return r;
    r.mse = sumsq / double(n);
    r.ok = std::isfinite(r.slope) && std::isfinite(r.intercept);
    return r;
}

PolyFitResult polyFit(const double* x, const double* y, std::size_t n, int order) {
    PolyFitResult r;
    if (order < 0 || n < std::size_t(order) + 1)
        return r;
    quietGsl();
    const std::size_t p = std::size_t(order) + 1;
    GslPtr<gsl_matrix> X(gsl_matrix_alloc(n, p)), cov(gsl_matrix_alloc(p, p));
    GslPtr<gsl_vector> Y(gsl_vector_alloc(n)), c(gsl_vector_alloc(p));
    GslPtr<gsl_multifit_linear_workspace> work(gsl_multifit_linear_alloc(n, p));
    for (std::size_t i = 0; i < n; ++i) {
        // Row i holds 1, x, x^2 up to x^order; for x = 2 and order 2 the row is 1, 2, 4.
        double power = 1;
        for (std::size_t j = 0; j < p; ++j, power *= x[i])
            gsl_matrix_set(X.get(), i, j, power);
        gsl_vector_set(Y.get(), i, y[i]);
    }
    double chisq = 0;
    std::size_t rank = 0;
    // Singular values below 1e-12 of the largest count as zero, so a singular system shows as
    // a rank below the number of coefficients.
    if (gsl_multifit_linear_tsvd(X.get(), Y.get(), 1e-12, c.get(), cov.get(), &chisq, &rank, work.get()) !=
            GSL_SUCCESS ||
        rank < p)
        return r;
    r.coef.resize(p);
    for (std::size_t j = 0; j < p; ++j)
        r.coef[j] = gsl_vector_get(c.get(), j);
    r.mse = chisq / double(n);
    r.ok = std::isfinite(r.mse);
    return r;
}

} // namespace num
