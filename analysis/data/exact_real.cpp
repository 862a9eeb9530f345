#include "analysis/data/exact_real.h"

#include <cstdio>
#include <cstdlib>

std::string exactReal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    // The shortest form with enough significant digits to give the same double back.
    for (int digits = 15; digits <= 17 && std::strtod(text, nullptr) != value; ++digits)
        std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}
