#include "analysis/formula/multinomial_probability.h"

namespace {

constexpr double kScale = 1e12;

// The running product v takes the numerator factors 1, 2 ... N while it lies below the scale,
// divides by each isotope's next denominator factor it is not smaller than, and takes the
// abundance powers while it lies above the scale; the powers left at the end follow round by
// round. Where v is exactly 1 and the next numerator factor equals the first denominator factor
// due, the pair cancels exactly (m * 1 = m, m / m = 1, both exact for integers below 2^53): such
// a stretch only moves the two counters on, and is taken in one step.
template <int K> double Evaluate(const int* counts, const double* abundances) {
    const int total = counts[0];
    double v = 1.0;
    int nextNumerator = 1;
    int nextDenominator[K];
    int powersLeft[K];
    int last[K]; // the last denominator factor of each isotope
    for (int j = 0; j < K; ++j) {
        nextDenominator[j] = 1;
        powersLeft[j] = counts[j + 1];
        last[j] = counts[j + 1];
    }
    for (;;) {
        if (nextNumerator > total) {
            bool left = false;
            for (int j = 0; j < K; ++j) {
                left = left || nextDenominator[j] <= last[j];
            }
            if (!left) {
                break;
            }
        } else if (v == 1.0) {
            // v takes m = nextNumerator, then the first isotope whose next factor is due and not
            // above m divides; when that factor is m itself, v is 1 again and each later isotope
            // whose next factor is 1 divides by it.
            const int m = nextNumerator;
            int first = -1;
            for (int j = 0; j < K; ++j) {
                if (nextDenominator[j] <= last[j] && nextDenominator[j] <= m) {
                    first = j;
                    break;
                }
            }
            if (first >= 0 && nextDenominator[first] == m) {
                // The same holds for m + 1, m + 2 ... until this isotope's factors run out or an
                // earlier isotope's next factor (above m so far) comes due.
                int end = last[first] < total ? last[first] : total;
                for (int j = 0; j < first; ++j) {
                    if (nextDenominator[j] <= last[j] && nextDenominator[j] - 1 < end) {
                        end = nextDenominator[j] - 1;
                    }
                }
                const int steps = end - m + 1;
                nextNumerator += steps;
                nextDenominator[first] += steps;
                for (int j = first + 1; j < K; ++j) {
                    if (nextDenominator[j] == 1 && last[j] >= 1) {
                        nextDenominator[j] = 2;
                    }
                }
                continue;
            }
        }
        bool progressed = false;
        if (nextNumerator <= total && v < kScale) {
            v *= nextNumerator++;
            progressed = true;
        }
        if (nextNumerator > total && v < 0.0) {
            return -1; // a negative abundance: what AbundanceCalc answers below its cut-off
        }
        for (int j = 0; j < K; ++j) {
            if (nextDenominator[j] <= last[j] && v >= nextDenominator[j]) {
                v /= nextDenominator[j]++;
                progressed = true;
            }
        }
        if (v >= kScale) {
            for (int j = 0; j < K; ++j) {
                if (powersLeft[j] > 0 && v >= kScale) {
                    v *= abundances[j];
                    --powersLeft[j];
                    progressed = true;
                }
            }
        }
        if (!progressed) {
            if (nextNumerator <= total) {
                v *= nextNumerator++;
            } else {
                for (int j = 0; j < K; ++j) {
                    if (nextDenominator[j] <= last[j]) {
                        v /= nextDenominator[j]++;
                        break;
                    }
                }
            }
        }
    }
    // The powers left, one of each isotope per round.
    for (;;) {
        bool left = false;
        for (int j = 0; j < K; ++j) {
            if (powersLeft[j] > 0 && v >= 0.0) {
                v *= abundances[j];
                --powersLeft[j];
            }
            left = left || powersLeft[j] > 0;
        }
        if (!left) {
            return v;
        }
        if (v < 0.0) {
            return -1;
        }
    }
}

} // namespace

double MultinomialProbability(int isotopes, const int* counts, const double* abundances) {
    switch (isotopes) {
    case 1:
        return Evaluate<1>(counts, abundances);
    case 2:
        return Evaluate<2>(counts, abundances);
    case 3:
        return Evaluate<3>(counts, abundances);
    default:
        return Evaluate<4>(counts, abundances);
    }
}
