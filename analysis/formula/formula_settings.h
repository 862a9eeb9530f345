// The settings of the composition search and the batch passes, as the formula calculator
// panels hold them. The search reads a fresh copy at every call.
#pragma once

#include <array>
#include <string>

struct ElementLimit {
    int min = 0;
    int max = -1; // -1: derived from the mass (for H: no upper limit)
};

struct UserElementSetting {
    std::string symbol;
    double mass = 0;
    int min = 0;
    int max = 0;
    int valence = 2;
    bool enabled = false;
};

enum class IonMode { Positive, Negative, Neutral };

struct FormulaSettings {
    // H, C, N, O, S, P
    ElementLimit h, c, n, o, s, p;
    std::array<UserElementSetting, 6> user{{{"13C", 13.003354838, 0, 0, 4, false},
                                            {"34S", 33.967866831, 0, 0, 2, false},
                                            {"", 0, 0, 0, 2, false},
                                            {"", 0, 0, 0, 2, false},
                                            {"", 0, 0, 0, 2, false},
                                            {"", 0, 0, 0, 2, false}}};
    bool onlyOneUserElement = false; // "Only 1 isotope per structure"
    int maxDbe = 100;
    bool radicals = false;
    bool showAll = false;
    int maxIter = 1000;
    double a = 50.0, b = 80.0, cWeight = 70.0; // mass error, hetero and isotope constants
    IonMode ionMode = IonMode::Positive;
    bool sort = false;            // single calculator: sort the candidate list
    bool topDown = false;         // batch: isotopes assigned top down only
    bool ignoreOverLimit = false; // no out-of-limit lines from the spreading
    double massAccuracy = 1.0;    // ppm
    float assignSn = 10.0f;       // batch: seed S/N
    int minLimit = 2;             // no-hit pass: smallest series span (last - first)

    bool positive() const { return ionMode == IonMode::Positive; }
    std::array<double, 6> userMasses() const {
        std::array<double, 6> m{};
        for (std::size_t k = 0; k < 6; ++k) {
            m[k] = user[k].mass;
        }
        return m;
    }
    // The symbol a formula shows for user element k (0-based): "??" when empty.
    std::string userSymbol(std::size_t k) const { return user[k].symbol.empty() ? "??" : user[k].symbol; }
    // The six symbols formulas and class texts show.
    std::array<std::string, 6> userSymbols() const {
        std::array<std::string, 6> s;
        for (std::size_t k = 0; k < s.size(); ++k)
            s[k] = userSymbol(k);
        return s;
    }
};
