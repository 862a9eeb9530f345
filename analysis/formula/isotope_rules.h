// Isotope confirmation: after a series got its formula, its 13C, 2x13C, 34S and 34S+13C
// partners are predicted from the member's S/N, looked up in the Kendrick arrays and, when
// found, given the member's formula with the isotopes in, over their whole series.
#pragma once

#include "analysis/formula/formula_settings.h"
#include "analysis/formula/formula_workspace.h"
#include "analysis/formula/kendrick_mz_order.h"

#include <optional>
#include <vector>

// Visibility checks: how many isotopologues beyond the first (second) lie above limit / sn.
// A member without a positive S/N expects none.
int check_c13_isotope(int n_carbon, double sn, double limit, double mz);
int check_2c13_isotope(int n_carbon, double sn, double limit, double mz);
int check_s34_isotope(int n_sulfur, double sn, double limit, double mz);
int check_s34_c13_isotope(int n_sulfur, int n_carbon, double sn, double limit, double mz);

// Searches: unassigned entries of `peaks` in the window around the isotope position that are
// less abundant than `peak`; returns their number, the closest one in `index` and `mz`.
// `user13C`, `user34S` are the masses of user elements 1 and 2. With `order` (the m/z order of
// `peaks`) only the entries inside the window are read; the results are the same.
struct IsotopeMasses {
    double c13 = 13.003354838;
    double s34 = 33.967866831;
};
int find_c13_isotope(const KendrickPeak& peak, const std::vector<KendrickPeak>& peaks, double ppm,
                     const IsotopeMasses& m, int& index, double& mz, const KendrickMzOrder* order = nullptr);
int find_2c13_isotope(const KendrickPeak& peak, const std::vector<KendrickPeak>& peaks, double ppm,
                      const IsotopeMasses& m, int& index, double& mz, const KendrickMzOrder* order = nullptr);
int find_s34_isotope(const KendrickPeak& peak, const std::vector<KendrickPeak>& peaks, double ppm,
                     const IsotopeMasses& m, int& index, double& mz, const KendrickMzOrder* order = nullptr);
int find_s34_c13_isotope(const KendrickPeak& peak, const std::vector<KendrickPeak>& peaks, double ppm,
                         const IsotopeMasses& m, int& index, double& mz, const KendrickMzOrder* order = nullptr);

// Assigns the isotope peak (and its series) the monoisotopic formula with n_13c carbons and
// n_34s sulfurs exchanged; marks its series rank -1. Returns the rank marked, -1 when none.
int assign_xxx_isotope(FormulaWorkspace& ws, const FormulaSettings& settings, bool mono_odd, int mono_index,
                       bool iso_odd, int iso_index, double iso_mz, double ppm, bool positive, int n_13c, int n_34s,
                       int found);
int assign_c13_isotope(FormulaWorkspace& ws, const FormulaSettings& settings, bool iso_odd, int mono_index,
                       int iso_index, double iso_mz, double ppm, bool positive, int found);

// S/N of an entry from the noise around its m/z: (abundance - noise level) / noise width, as
// the peak search computes it; nullopt without a noise estimate.
std::optional<double> CalculateSN(const KendrickPeak& peak, const NoiseAt& noiseAt);

// The rules for the series of rank `rank_position`. Members without an S/N get theirs from
// CalculateSN first. `orders`, when given, holds the m/z orders of both arrays for the look-ups.
void isotope_rules_single(FormulaWorkspace& ws, const FormulaSettings& settings, double ppm, bool positive,
                          int rank_position, const KendrickMzOrders* orders = nullptr);
