// Panel constants of the resource file "mergeCSV.uir".
#pragma once

inline constexpr const char* kMergeCsvUir = "mergeCSV.uir";

enum MergeCsvUirPanel {
    MERGECSV = 1, // "Merge multiple CSV files into separate worksheets in an Excel workbook"
};
