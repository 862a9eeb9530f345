// A small assigned pair of Kendrick arrays for the petroleum tables: a nitrogen family with two
// series and a 13C isotope class of each, a sulfur family whose 34S class folds into S2, a
// hydrocarbon, a peak searched without a hit (","), one no search reached ("") and one marked
// "No Hit". Total abundance 356.
#pragma once

#include "analysis/formula/kendrick_peak.h"

#include <string>

namespace petro_fixture {

inline KendrickPeak Peak(int series, double mz, double abundance, const std::string& classText, double dbe,
                         ElementCounts counts, int hits = 1) {
    KendrickPeak p;
    p.series = series;
    p.mz = mz;
    p.abundance = abundance;
    p.rel_abundance = abundance / 2;
    p.rp = 100000;
    p.class_text = classText;
    p.dbe = dbe;
    p.hits = hits;
    p.sn = static_cast<float>(abundance);
    p.ppm_error = mz / 1000;
    p.kmd = series * 10;
    p.z_star = -series - 1;
    if (hits != 0)
        p.counts = counts;
    return p;
}

inline KendrickArrays Arrays() {
    KendrickArrays a;
    a.odd = {
        Peak(0, 300.1, 100, ",N1 ", 6, {20, 30, 1}),
        Peak(0, 314.1, 50, ",N1 ", 6, {21, 32, 1}),
        Peak(1, 301.1, 20, ",N1 13C1 ", 6, {19, 30, 1, 0, 0, 0, 1}),
        Peak(2, 305.0, 10, ",", 0, {}, 0),
        Peak(3, 310.0, 30, ",N1 ", 7, {20, 28, 1}),
        Peak(4, 311.0, 6, ",N1 13C1 ", 7, {19, 28, 1, 0, 0, 0, 1}),
    };
    a.even = {
        Peak(2, 302.2, 40, ",HC", 4, {22, 38}),
        Peak(3, 400.0, 30, ",S1 34S1 ", 5, {25, 40, 0, 0, 1, 0, 0, 1}),
        Peak(4, 410.0, 5, "", 0, {}, 0),
        Peak(5, 420.0, 5, "No Hit", 0, {}, 0),
        Peak(6, 430.0, 60, ",S2 ", 5, {25, 40, 0, 0, 2}),
    };
    return a;
}

inline constexpr double kTotal = 356;

} // namespace petro_fixture
