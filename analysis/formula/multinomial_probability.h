// The probability N!/(n1!...nk!) p1^n1...pk^nk of one isotopologue, exactly as the isotopologue
// calculator's AbundanceCalc computes it without a cut-off (the same factors in the same order,
// so the same double to the last bit), with the stretches of factors that cancel exactly left
// out.
#pragma once

#include <cstddef>

// counts = {N, n1 ... nk}, 1 <= isotopes <= 4; N = n1 + ... + nk >= 0.
double MultinomialProbability(int isotopes, const int* counts, const double* abundances);

// The same for howMany compositions at once, each a row of kCountsStride ints {N, n1 ... nk, ...}
// in counts, into out[0 .. howMany - 1]: faster than one by one.
constexpr std::size_t kCountsStride = 5;
void MultinomialProbabilities(int isotopes, const int* counts, std::size_t howMany, const double* abundances,
                              double* out);
