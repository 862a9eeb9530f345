// One target of the HDX batch: an m/z window, a charge range, a mass tolerance (percent), the
// terminal counts and a label, and its one-line text form ("target line"), which is both the
// label and the value of its entry in the target list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct HdxTarget {
    double minMz = 0;
    double maxMz = 0;
    int minCharge = 0;
    int maxCharge = 0;
    double tolerance = 0; // percent
    // The terminal counts; nothing where the target's source gives none (a worksheet row).
    std::optional<int> nTerm = 0;
    std::optional<int> cTerm = 0;
    std::string label;
};

// The target line: m/z with four decimals, tolerance with two, blanks before each field; a
// terminal count the target does not have is a field of blanks.
std::string HdxTargetLine(const HdxTarget& t);

// Splits a target line at its commas and reads each field (leading blanks ignored); the label is
// the rest of the line after the seventh comma. False when a numeric field is not a number; a
// terminal count may also be blank (none).
bool ParseHdxTargetLine(std::string_view line, HdxTarget& t);
