/*
 * Turns an assigned formula into a comma-separated row and a heteroatom class text, plus a marker
 * for how the formula was assigned. The row holds C, H, then N, O, S, P, then six user elements,
 * each field cut to a width. BuildFormula feeds both texts from the same counts and symbols.
 */
#include "analysis/formula/formula_text.h"

#include <cstdio>

namespace {

// One element of the formula text: symbol, count, commas and a blank, cut to `width`.
void AppendField(std::string& out, const std::string& symbol, int count, int width) {
    // An absent or negative count still takes two commas, so the number of fields stays fixed.
    if (count <= 0) {
        out += ",,";
        return;
    }
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%s,%i, ", symbol.c_str(), count);
    // The width drops the trailing blank: carbon 20 formats as "C,20, " (6 characters), MainWidth
    // gives 5, so "C,20," is appended.
    out.append(buffer, static_cast<std::size_t>(std::min(n, width)));
}

int MainWidth(int count) { return count <= 9 ? 4 : count <= 99 ? 5 : count <= 999 ? 6 : 7; }
int HeteroWidth(int count) { return count <= 9 ? 4 : count <= 99 ? 5 : 6; }

// C and H take their current `count`, the other elements their best counts.
ElementCounts CountsOf(const FormulaCandidate& f) {
    ElementCounts c = f.bestCounts();
    c[kCarbon] = f.C().count;
    c[kHydrogen] = f.H().count;
    return c;
}

std::array<std::string, 6> SymbolsOf(const FormulaCandidate& f) {
    std::array<std::string, 6> s;
    for (std::size_t k = 0; k < 6; ++k) {
        s[k] = f.user[k].symbol.empty() ? "??" : f.user[k].symbol;
    }
    return s;
}

} // namespace

// Odd-array rows drop the blank after the marker; any other code gives a bare comma.
std::string FormulaMarker(int code, bool oddArray) {
    switch (code) {
    case 100:
        return oddArray ? "*," : "*, ";
    case 200:
        return oddArray ? "#," : "#, ";
    case 400:
        return oddArray ? "#*," : "#*, ";
    default:
        return ",";
    }
}

std::string FormulaText(const ElementCounts& c, const std::array<std::string, 6>& userSymbols) {
    std::string out;
    AppendField(out, "C", c[kCarbon], MainWidth(c[kCarbon]));
    AppendField(out, "H", c[kHydrogen], MainWidth(c[kHydrogen]));
    static const char* const hetero[] = {"N", "O", "S", "P"};
    for (int i = 0; i < 4; ++i) {
        const int n = c[static_cast<std::size_t>(kNitrogen + i)];
        AppendField(out, hetero[i], n, HeteroWidth(n));
    }
    for (std::size_t k = 0; k < 6; ++k) {
        AppendField(out, userSymbols[k], c[kUser1 + k], 7);
    }
    return out;
}

std::string ClassText(const ElementCounts& c, const std::array<std::string, 6>& userSymbols) {
    std::string pieces;
    char buffer[64];
    static const char* const hetero[] = {"N", "O", "S", "P"};
    for (int i = 0; i < 4; ++i) {
        const int n = c[static_cast<std::size_t>(kNitrogen + i)];
        if (n > 0) {
            std::snprintf(buffer, sizeof buffer, "%s%i ", hetero[i], n);
            pieces += buffer;
        }
    }
    for (std::size_t k = 0; k < 6; ++k) {
        if (c[kUser1 + k] > 0) {
            std::snprintf(buffer, sizeof buffer, "%s%i ", userSymbols[k].c_str(), c[kUser1 + k]);
            pieces += buffer;
        }
    }
    // Hydrocarbon mark: 2 pure hydrocarbon, 1 hydrocarbon with 13C or 34S only, 0 otherwise.
    int mark = (c[kCarbon] > 0 ? 1 : 0) + (c[kHydrogen] > 0 ? 1 : 0);
    for (int slot = kNitrogen; slot <= kPhosphorus; ++slot) {
        if (c[static_cast<std::size_t>(slot)] > 0) {
            mark = 0;
        }
    }
    // C and H together with user element 1 or 2 drop to 1; a mark of 1 from C or H alone stays 1
    // and also gets the HC prefix.
    if (mark == 2 && (c[kUser1] > 0 || c[kUser2] > 0)) {
        mark = 1;
    }
    // Any of user elements 3 to 6 clears the mark, leaving only the pieces.
    for (std::size_t k = 2; k < 6; ++k) {
        if (c[kUser1 + k] > 0) {
            mark = 0;
        }
    }
    if (mark == 1) {
        return "HC" + pieces;
    }
    if (mark == 2) {
        return "HC";
    }
    return pieces;
}

void BuildFormula(std::string& formulaOut, const FormulaCandidate& candidate, std::string& classOut) {
    const ElementCounts c = CountsOf(candidate);
    const std::array<std::string, 6> symbols = SymbolsOf(candidate);
    formulaOut = FormulaText(c, symbols);
    classOut = ClassText(c, symbols);
}
