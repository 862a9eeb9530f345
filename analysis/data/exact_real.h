// Reals that a header line carries and a reader takes back: written in the familiar six-decimal
// form where that form reads back as the same double, else with all the digits a double needs.
#pragma once

#include <string>

std::string exactReal(double value);
