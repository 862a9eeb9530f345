// Charge state of the ions in a short m/z window from the periodicity of their isotope peaks:
// a Fourier score and an autocorrelation score on a grid of charges in sixths (1/6 to
// max_charge), and the charge where their product is largest.
#pragma once

#include "analysis/tools/thrash/cluster_model.h"

#include <vector>

struct ChargeScores {
    std::vector<double> fourier, autocorrelation, product; // 6 x max_charge values each
    int charge = 0;
};

// The grid's charge of step i: (i + 1) / 6.
inline double ChargeGridValue(int i) {
    return (i + 1) / 6.0;
}

// Both scores fill 6 x maxCharge values. `signal` reads the working copy when `working` is
// true (a negative value enters the Fourier score as 0), else the samples. A window of fewer
// than two points, or one in which no frequency falls between the limits, scores all zeros.
void fcharge(double lo, double hi, std::vector<double>& scores, const ClusterSignal& signal, bool working,
             int maxCharge);
void acharge(double lo, double hi, std::vector<double>& scores, const ClusterSignal& signal, int maxCharge);
// Both scores, their product and the charge: the whole part of (m + 1)/6 for the first index m
// of the largest product (0 below 5/6).
ChargeScores combo_cd(float lo, float hi, const ClusterSignal& signal, bool working, int maxCharge);
