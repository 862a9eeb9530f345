// CSV tables into one workbook: one worksheet per CSV file, in the list's order, named after
// the file (made valid and unique); numbers stay numbers.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Merges `files` into the workbook `output` (written beside and renamed into place).
// `filesDone` is told the number of files merged after each one. 0, or -1 with a message naming
// the file and the step that failed; on failure nothing is left at `output` that was not there.
int mergeCSVFile(const std::vector<std::string>& files, const std::string& output,
                 const std::function<void(int filesDone)>& filesDone, std::string& message);
