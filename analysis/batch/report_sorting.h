// Report sorting: a report (a workbook, or a CSV table read as a one-sheet workbook) is put
// beside a template workbook: the report's second worksheet is copied in front of the
// template's first and the result is written as a workbook beside the report, named after it
// with the extension ".xlsx". The template and the report are never modified.
#pragma once

#include <string>

// The output path: the report's path with its extension replaced by ".xlsx".
std::string SortedReportPath(const std::string& reportPath);

// 0, or -1 with a message naming the file and step. `macroName` is accepted for the callers'
// sake; no macro is run (workbooks written here carry none). `outputPath` gets the path written.
int Report_sorting(const std::string& reportPath, const std::string& templatePath,
                   const std::string& macroName, int visible, std::string& outputPath, std::string& message);
