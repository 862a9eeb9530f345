// The protein spectra shared by the team (float32 magnitude spectra of whole charge envelopes,
// built from the proteins' exact isotope patterns through a window or none and zero fills, with
// white noise), read into records, and a tally of what Deconvolute's labels stand on: an isotope
// peak of a state at its charge, a peak labelled again, or no line of any state at all (the tail
// or ripple of a taller peak).
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/tools/averagine/averagine_generator.h"
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "tests/support/case_spectrum_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

struct CaseProtein {
    AveragineComposition atoms;
    double monoMass = 0;
    int firstCharge = 0, lastCharge = 0;
};

struct CaseSpectrum {
    const char* file;
    double bandwidth;
    int zeroFills;
    std::vector<CaseProtein> proteins;
};

// The record of a shared case (m/z = A/f + B/f^2 with A = 107492000, B = -2e8, point i at
// i x bandwidth / points); an empty record, with a failure, when the file cannot be read.
inline SpectrumRecord LoadCaseSpectrum(const CaseSpectrum& c) {
    CaseSpectrumAxis axis;
    axis.bandwidth = c.bandwidth;
    std::string error;
    SpectrumRecord r = LoadCaseSpectrum(std::string("plot-tools-round4/") + c.file, axis, error);
    if (!error.empty())
        ADD_FAILURE() << error;
    r.zero_fills = c.zeroFills;
    return r;
}

// What the labels of a run stand on.
struct LabelTally {
    int right = 0;       // an isotope peak of a state, at the state's charge
    int states = 0;      // the states so labelled
    int tails = 0;       // no line of any state within a quarter of its isotope spacing
    int doubles = 0;     // a peak already labelled (within a quarter spacing of an earlier label)
    int otherCharge = 0; // on a line, at a charge no state there has
    std::string detail;  // the labels that are not right
};

namespace protein_cases {

inline constexpr double kLineSpacing = 1.00235; // Da between the isotope lines of a protein

// The nominal isotope lines of a protein that reach 1 % of its tallest, as offsets from the
// monoisotopic mass in lines.
inline std::vector<int> VisibleIsotopes(const CaseProtein& p) {
    const auto pattern = NominalIsotopePattern(p.atoms, 100);
    const double top = *std::max_element(pattern.begin(), pattern.end());
    std::vector<int> k;
    for (int i = 0; i < static_cast<int>(pattern.size()); ++i)
        if (pattern[i] >= 0.01 * top)
            k.push_back(i);
    return k;
}

} // namespace protein_cases

inline LabelTally TallyLabels(const DeconvolutionResult& res, const std::vector<CaseProtein>& proteins) {
    using protein_cases::kLineSpacing;
    LabelTally t;
    std::vector<std::vector<int>> isotopes;
    for (const CaseProtein& p : proteins)
        isotopes.push_back(protein_cases::VisibleIsotopes(p));
    std::vector<std::pair<std::size_t, int>> labelled;
    // Whether some line of a state of charge `z` (any state when 0) lies within a quarter of that
    // state's isotope spacing of `mz`; the state of charge `z` is noted as labelled.
    auto onLine = [&](double mz, int z) {
        for (std::size_t i = 0; i < proteins.size(); ++i)
            for (int c = proteins[i].firstCharge; c <= proteins[i].lastCharge; ++c) {
                if (z != 0 && c != z)
                    continue;
                const double mass = (mz - kChargeProtonMass) * c - proteins[i].monoMass;
                const int k = static_cast<int>(std::lround(mass / kLineSpacing));
                if (std::find(isotopes[i].begin(), isotopes[i].end(), k) != isotopes[i].end() &&
                    std::fabs(mass - k * kLineSpacing) < 0.25 * kLineSpacing) {
                    if (z != 0 && std::find(labelled.begin(), labelled.end(), std::make_pair(i, c)) == labelled.end())
                        labelled.push_back({i, c});
                    return true;
                }
            }
        return false;
    };
    for (std::size_t a = 0; a < res.labels.size(); ++a) {
        const ClusterLabel& l = res.labels[a];
        const bool again = std::any_of(res.labels.begin(), res.labels.begin() + a, [&](const ClusterLabel& e) {
            return std::fabs(e.mz - l.mz) < 0.25 * kLineSpacing / std::max(e.charge, l.charge);
        });
        const char* what = nullptr;
        if (again) {
            ++t.doubles;
            what = "again";
        } else if (onLine(l.mz, l.charge)) {
            ++t.right;
        } else if (onLine(l.mz, 0)) {
            ++t.otherCharge;
            what = "other charge";
        } else {
            ++t.tails;
            what = "tail";
        }
        if (what) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s at %.4f (%d+)\n", what, l.mz, l.charge);
            t.detail += buf;
        }
    }
    t.states = static_cast<int>(labelled.size());
    return t;
}
