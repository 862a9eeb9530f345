// The MERGECSV panel of "mergeCSV.uir": the list of CSV files to merge into one workbook, the
// output name, and report sorting of a report against a template workbook.
#pragma once

enum MergeCsvControl {
    MERGECSV_FILES = 2,
    MERGECSV_ADDFILES = 3,
    MERGECSV_MERGEFILES = 4,
    MERGECSV_OUTFILE = 5,
    MERGECSV_SELECTTARGETFILE = 6,
    MERGECSV_FILESADDED = 7,
    MERGECSV_EXIT = 8,
    MERGECSV_SORTREPORT = 9, // "Sort Report..."
};
