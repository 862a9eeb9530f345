#pragma once
// Finding the small programs of our own that the program starts (the FFTW plan measuring, the
// ".xls" reading): beside the program's own executable, where an installation puts them.
#include <string>

namespace launch {

// `name` beside this program's executable; else, for a program run from inside `buildFolder`
// (the tests, the benchmarks), `built`, where the build put it. A program installed elsewhere
// never runs a program from a build folder that may since belong to anybody. Empty when
// neither is there.
std::string helperProgram(const std::string& name, const char* built = nullptr,
                          const char* buildFolder = nullptr);

} // namespace launch
