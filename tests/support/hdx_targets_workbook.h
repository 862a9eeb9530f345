// An ".xlsx" HDX target list for tests, written by Python's zipfile: rows from 3 down, each with
// m/z values, a tolerance and a charge, all naming in column G one shared text of 32767
// characters ("PEPTIDE" 4681 times), the longest a cell may hold.
#pragma once

#include <string>

namespace testsupport {

// False when the workbook could not be written.
bool writeSharedLabelTargets(const std::string& path, int rows);

} // namespace testsupport
