// A petroleum-like peak list for tests of the assignment and what follows it: CH2 ladders of
// [M+H]+ ions with their 13C, 2x13C and 34S partners, small mass errors, and the formula
// settings and Kendrick step that go with them.
#pragma once

#include "analysis/formula/formula_settings.h"
#include "analysis/formula/formula_workspace.h"
#include "analysis/formula/kendrick_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace petroleum_ladders {

constexpr double kH = 1.007825032, kN = 14.003074005, kO = 15.994914622, kS = 31.97207069, kE = 0.00054858;
constexpr double k13C = 13.003354838, k34S = 33.967866831;

struct Ion {
    int c, h, n, o, s, c13 = 0, s34 = 0;
    double mass() const {
        return (c - c13) * 12.0 + c13 * k13C + h * kH + n * kN + o * kO + (s - s34) * kS + s34 * k34S - kE;
    }
};

struct Fixture {
    std::vector<KendrickPeakInput> peaks;
    std::vector<Ion> ions;         // per peak
    std::vector<double> errorsPpm; // per peak, relative to the theoretical m/z
    int lone = -1;

    void Add(const Ion& ion, double height, double sn) {
        const double e = 0.3 * std::sin(1.7 * static_cast<double>(peaks.size()));
        const double mz = ion.mass() * (1 + e * 1e-6);
        peaks.push_back({mz, 0, height, sn, mz / 400000});
        ions.push_back(ion);
        errorsPpm.push_back(e);
    }

    // A CH2 ladder of [M+H]+ ions, with its 13C, 2x13C and 34S partners at their natural ratios.
    void Ladder(int c0, int dbe, int n, int o, int s, int members, double top, double sn, bool partners) {
        for (int k = 0; k < members; ++k) {
            const int c = c0 + k;
            const int h = 2 * c + 2 + n - 2 * dbe + 1;
            const double height = top * (1.0 - 0.08 * std::abs(k - members / 2));
            Add({c, h, n, o, s}, height, sn * height / top);
            if (!partners) {
                continue;
            }
            const double r13 = c * 0.011 / 0.989;
            Add({c, h, n, o, s, 1}, height * r13, sn * height / top * r13);
            Add({c, h, n, o, s, 2}, height * r13 * r13 * (c - 1) / (2.0 * c), 1.0);
            if (s > 0) {
                Add({c, h, n, o, s, 0, 1}, height * s * 0.0422 / 0.95, 1.0);
            }
        }
    }
};

inline FormulaSettings Molecal() {
    FormulaSettings s;
    s.n.max = 2;
    s.o.max = 2;
    s.s.max = 2;
    s.p.max = 0;
    s.user[0].enabled = s.user[1].enabled = true;
    s.user[0].max = 2;
    s.user[1].max = 1;
    s.topDown = true;
    s.massAccuracy = 1.0;
    return s;
}

inline FormulaWorkspace Kendrick(const Fixture& f) {
    FormulaWorkspace ws;
    KendrickParameters p;
    p.spectrumMax = 1000;
    EXPECT_EQ(KendrickCalculate(f.peaks, p, ws.arrays).status, 0);
    return ws;
}

} // namespace petroleum_ladders
