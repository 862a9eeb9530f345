// Runs a Python 3 script (python3 with python3-openpyxl, installed by scripts/install-deps.sh),
// for tests whose fixtures are workbooks written, or checked, by another program.
#pragma once

#include <string>

namespace testsupport {

struct PythonRun {
    bool ok = false;    // started, ended and exited with 0
    std::string output; // its standard output
};

PythonRun runPython(const std::string& script);

} // namespace testsupport
