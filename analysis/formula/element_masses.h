// Monoisotopic masses of the composition search (u).
#pragma once

#include <array>

// H, C, 13C, N, O, S, 34S, P, user elements 1-6, electron.
using ElementMassList = std::array<double, 15>;
enum MassSlot { kMassH = 0, kMassC, kMass13C, kMassN, kMassO, kMassS, kMass34S, kMassP, kMassUser1, kMassElectron = 14 };

inline constexpr double kMassOfH = 1.007825032;
inline constexpr double kMassOfC = 12.0;
inline constexpr double kMassOf13C = 13.003354838;
inline constexpr double kMassOfN = 14.003074005;
inline constexpr double kMassOfO = 15.994914622;
inline constexpr double kMassOfS = 31.97207069;
inline constexpr double kMassOf34S = 33.967866831;
inline constexpr double kMassOfP = 30.973761512;
inline constexpr double kMassOfElectron = 0.00054858;

// The list with the given user masses.
inline ElementMassList MakeElementMassList(const std::array<double, 6>& userMasses) {
    ElementMassList list{kMassOfH, kMassOfC, kMassOf13C, kMassOfN, kMassOfO, kMassOfS, kMassOf34S, kMassOfP};
    for (int k = 0; k < 6; ++k) {
        list[static_cast<std::size_t>(kMassUser1 + k)] = userMasses[static_cast<std::size_t>(k)];
    }
    list[kMassElectron] = kMassOfElectron;
    return list;
}

// The list the series growth uses: 13C and 34S as user elements 1 and 2, the others 0.
inline int FillInMasslist3(ElementMassList& list) {
    list = MakeElementMassList({kMassOf13C, kMassOf34S, 0, 0, 0, 0});
    return 0;
}
