#include "analysis/formula/multinomial_probability.h"

namespace {

constexpr double kScale = 1e12;

// The running product v takes the numerator factors 1, 2 ... N while it lies below the scale,
// divides by each isotope's next denominator factor it is not smaller than, and takes the
// abundance powers while it lies above the scale; the powers left at the end follow round by
// round. Where v is exactly 1 and the next numerator factor equals the first denominator factor
// due, the pair cancels exactly (m * 1 = m, m / m = 1, both exact for integers below 2^53): such
// a stretch only moves the two counters on, and is taken in one step.

// The running product and the powers still to take once every numerator and denominator factor
// is in.
template <int K> struct Running {
    double v = 1.0;
    int powersLeft[K];
};

// Up to the powers left; false when the product turned negative (a negative abundance) on the
// way, where AbundanceCalc answers -1.
template <int K> bool Front(const int* counts, const double* abundances, Running<K>& state) {
    const int total = counts[0];
    double v = 1.0;
    int nextNumerator = 1;
    int nextDenominator[K];
    int* powersLeft = state.powersLeft;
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
            return false; // a negative abundance: what AbundanceCalc answers below its cut-off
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
    state.v = v;
    return true;
}

// The powers left, one of each isotope per round, exactly as AbundanceCalc takes them.
template <int K> double Finish(Running<K> state, const double* abundances) {
    double v = state.v;
    int* powersLeft = state.powersLeft;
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

// Many compositions at once. With every abundance in [0, 1] the running product stays finite and
// not negative, so AbundanceCalc's checks on it always pass: each product takes its rounds of one
// power of each isotope left and then, with one isotope left, a run of that one power. Those
// runs, the bulk of the work, go side by side over the compositions (each product still takes
// its own factors in its own order, so each rounds as before), where one alone waits for every
// multiplication in turn.
template <int K>
void EvaluateMany(const int* counts, std::size_t howMany, const double* abundances, double* out) {
    bool plain = true;
    for (int j = 0; j < K; ++j) {
        plain = plain && abundances[j] >= 0.0 && abundances[j] <= 1.0;
    }
    constexpr std::size_t kLanes = 8;
    for (std::size_t first = 0; first < howMany; first += kLanes) {
        const std::size_t lanes = howMany - first < kLanes ? howMany - first : kLanes;
        double v[kLanes], factor[kLanes];
        int run[kLanes];
        bool done[kLanes];
        int shortest = -1;
        for (std::size_t i = 0; i < kLanes; ++i) {
            v[i] = 0;
            factor[i] = 1;
            run[i] = 0;
            done[i] = true;
        }
        for (std::size_t i = 0; i < lanes; ++i) {
            Running<K> state;
            const std::size_t at = first + i;
            if (!Front<K>(counts + at * kCountsStride, abundances, state)) {
                out[at] = -1;
                continue;
            }
            if (!plain) {
                out[at] = Finish<K>(state, abundances);
                continue;
            }
            // Whole rounds while two or more isotopes have powers left.
            for (;;) {
                int with = 0;
                for (int j = 0; j < K; ++j) {
                    with += state.powersLeft[j] > 0;
                }
                if (with < 2) {
                    break;
                }
                for (int j = 0; j < K; ++j) {
                    if (state.powersLeft[j] > 0) {
                        state.v *= abundances[j];
                        --state.powersLeft[j];
                    }
                }
            }
            done[i] = false;
            v[i] = state.v;
            for (int j = 0; j < K; ++j) {
                if (state.powersLeft[j] > 0) {
                    factor[i] = abundances[j];
                    run[i] = state.powersLeft[j];
                }
            }
            shortest = shortest < 0 || run[i] < shortest ? run[i] : shortest;
        }
        // The runs side by side as far as the shortest goes, then each to its end.
        for (int t = 0; t < shortest; ++t) {
            for (std::size_t i = 0; i < kLanes; ++i) {
                v[i] *= factor[i];
            }
        }
        for (std::size_t i = 0; i < lanes; ++i) {
            if (done[i]) {
                continue;
            }
            double w = v[i];
            for (int t = shortest; t < run[i]; ++t) {
                w *= factor[i];
            }
            out[first + i] = w;
        }
    }
}

} // namespace

void MultinomialProbabilities(int isotopes, const int* counts, std::size_t howMany, const double* abundances,
                              double* out) {
    switch (isotopes) {
    case 1:
        return EvaluateMany<1>(counts, howMany, abundances, out);
    case 2:
        return EvaluateMany<2>(counts, howMany, abundances, out);
    case 3:
        return EvaluateMany<3>(counts, howMany, abundances, out);
    default:
        return EvaluateMany<4>(counts, howMany, abundances, out);
    }
}

double MultinomialProbability(int isotopes, const int* counts, const double* abundances) {
    int row[kCountsStride] = {};
    for (int j = 0; j <= isotopes; ++j) {
        row[j] = counts[j];
    }
    double p = 0;
    MultinomialProbabilities(isotopes, row, 1, abundances, &p);
    return p;
}
