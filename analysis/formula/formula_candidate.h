// The working record of one composition search, shared with the spreading and the isotope
// rules.
#pragma once

#include "analysis/formula/kendrick_peak.h"

#include <array>
#include <string>

struct ElementRange {
    int count = 0; // atoms in the candidate being tried
    int max = 0;
    int min = 0;
    int best = 0; // atoms in the stored candidate
};

struct UserElement {
    int count = 0;
    std::string symbol; // at most 7 characters on the panels
    int max = 0;
    int min = 0;
    int best = 0;
    int enabled = 0;
};

struct FormulaCandidate {
    // H, C, N, O, S, P in this order.
    std::array<ElementRange, 6> element;
    std::array<UserElement, 6> user;
    double dbe = 0;
    double calc_mass = 0;
    double best_mass = 0;
    double best_score = -1;
    double score = -1;

    ElementRange& H() { return element[0]; }
    ElementRange& C() { return element[1]; }
    const ElementRange& H() const { return element[0]; }
    const ElementRange& C() const { return element[1]; }
    // N, O, S, P by their ElementCounts slot.
    ElementRange& hetero(int slot) { return element[static_cast<std::size_t>(slot)]; }
    const ElementRange& hetero(int slot) const { return element[static_cast<std::size_t>(slot)]; }

    // The stored ("best") counts as ElementCounts, C and H from `best` as well.
    ElementCounts bestCounts() const {
        ElementCounts c{};
        c[kCarbon] = C().best;
        c[kHydrogen] = H().best;
        for (int slot = kNitrogen; slot <= kPhosphorus; ++slot) {
            c[static_cast<std::size_t>(slot)] = hetero(slot).best;
        }
        for (std::size_t k = 0; k < 6; ++k) {
            c[kUser1 + k] = user[k].best;
        }
        return c;
    }
};
