// Panel constants of the formula calculator resources: the batch calculator MOLECAL in
// "Formula Calculator.uir" and the single-peak calculator MOLECALUNO in
// "Formula Calculator2.uir". The settings controls the two panels share have the same
// constants on both (FORMCALC_*), so one reader serves either panel.
#pragma once

inline constexpr const char* kFormulaCalculatorUir = "Formula Calculator.uir";
inline constexpr const char* kFormulaCalculator2Uir = "Formula Calculator2.uir";

enum FormulaCalculatorPanel { MOLECAL = 1 };
enum FormulaCalculator2Panel { MOLECALUNO = 1 };

// Elements in the order of the panels' rows: C, H, N, O, S, P.
inline constexpr int kFormulaElements = 6;
inline constexpr int kFormulaUserElements = 6;

enum FormulaCalcControl {
    FORMCALC_C_MIN = 2, // element e (0 C ... 5 P): FORMCALC_C_MIN + 2 e is its minimum, + 1 its maximum
    FORMCALC_C_MAX = 3,
    FORMCALC_H_MIN = 4,
    FORMCALC_H_MAX = 5,
    FORMCALC_N_MIN = 6,
    FORMCALC_N_MAX = 7,
    FORMCALC_O_MIN = 8,
    FORMCALC_O_MAX = 9,
    FORMCALC_S_MIN = 10,
    FORMCALC_S_MAX = 11,
    FORMCALC_P_MIN = 12,
    FORMCALC_P_MAX = 13,
    FORMCALC_C_VALENCE = 14,       // + e
    FORMCALC_USER1_VALENCE = 20,   // + k
    FORMCALC_MASS_C = 26,          // + e, text
    FORMCALC_USER_TEXT_1 = 32,     // + k, symbol
    FORMCALC_USER_MASS_1 = 38,     // + k
    FORMCALC_USER_MIN_1 = 44,      // + k
    FORMCALC_USER_MAX_1 = 50,      // + k
    FORMCALC_ISOTOPE_1 = 56,       // + k, check box: the element takes part
    FORMCALC_C_ABUNDANCE = 62,     // + e, batch calculator only
    FORMCALC_USER1_ABUNDANCE = 68, // + k, batch calculator only
    FORMCALC_MASS_ACCURACY = 74,
    FORMCALC_NEG = 75,
    FORMCALC_NEU = 76,
    FORMCALC_POS = 77,
    FORMCALC_DBE = 78,
    FORMCALC_MAX_ITER = 79,
    FORMCALC_MULTI_USR_ELEMENTS = 80,
    FORMCALC_SHOW_ALL = 81,
    FORMCALC_RADICALS = 82,
    FORMCALC_IGNOREOVERS = 83,
    FORMCALC_SAVEELEMENTS = 84,
    FORMCALC_TOPDOWN = 85, // batch calculator only
    FORMCALC_A = 86,
    FORMCALC_B = 87,
    FORMCALC_C = 88,
};

enum MolecalControl {
    MOLECAL_ASSIGN_SN = 89,
    MOLECAL_CALC_FORM = 90,
    MOLECAL_CALC_NOHITS = 91,
    MOLECAL_QUIT = 92,
    MOLECAL_CONTINUE = 93,
};

enum MolecalunoControl {
    MOLECALUNO_MZ = 89,
    MOLECALUNO_FORMULA = 90, // list: "Error (ppm)", "Group", "Molecular Formula"
    MOLECALUNO_SORT = 91,
    MOLECALUNO_ODDEVEN = 92,
    MOLECALUNO_KENINDEX = 93,
    MOLECALUNO_OP_INDEX = 94,
    MOLECALUNO_QUICK = 95,
    MOLECALUNO_HIDE = 96,
    MOLECALUNO_PROCESSED = 97,
    MOLECALUNO_PROCESS = 98,
    MOLECALUNO_THEORMASS = 99,
    MOLECALUNO_UPMASS = 100,
    MOLECALUNO_CALC_FORM = 101,
    MOLECALUNO_UPDATE_KENDRICK = 102,
    MOLECALUNO_ASSIGN_NOHIT = 103,
    MOLECALUNO_RECAL = 104,
    MOLECALUNO_RECAL_2 = 105,
    MOLECALUNO_CLOSE = 106,
};
