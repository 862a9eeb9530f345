// HDX targets from the first worksheet of a workbook: per row from row 3 down, the minimum and
// maximum m/z in columns L and M, the tolerance (percent) in N, the charge in O and the target's
// label in G. Rows are read while L and M hold values.
#pragma once

#include "analysis/batch/hdx_target.h"
#include "platform/workbook/worksheet.h"

#include <string>
#include <vector>

// One imported row as the temporary lists hold it: each value with the text its list shows.
struct HdxImportRow {
    std::string minMzText, maxMzText, errorText, chargeText;
    // Column G's text, the one copy the worksheet's cells hold (many rows may name one shared
    // text); " " for a row without one.
    workbook::SharedText sequence;
    double minMz = 0, maxMz = 0, error = 0;
    int charge = 0;

    const std::string& label() const;
};

struct HdxImport {
    int status = 0;      // 0, or -1 when nothing was imported
    std::string message; // the failure, or how many rows were read and which were left out
    std::vector<HdxImportRow> rows;
};

// The target list keeps a row's label several times over: as the label and the value of its
// temporary entry and of its target line, and in each of the two lists shown once more, in
// characters of two bytes. The import takes that much of the read's budget for each row, so
// that a label the worksheet shares among many rows cannot make the list outgrow the file.
constexpr std::size_t kHdxLabelCopies = 8;

// The rows of `sheet`; what the target list will keep of them is taken from `budget`, and past
// it the import is refused.
HdxImport ReadHdxTargetRows(const workbook::Sheet& sheet, workbook::ReadBudget budget);

// The first worksheet of an ".xlsx" or ".xls" workbook read and imported; a workbook that cannot
// be read is a failure with the reader's message.
HdxImport ImportHdxTargetWorkbook(const std::string& path);

// One target per row: the m/z window, the row's charge as both ends of the charge range, its
// tolerance and its label (column G); the worksheet holds no terminal counts, so the target has
// none.
HdxTarget HdxTargetFromRow(double minMz, double maxMz, int charge, double error, const std::string& label);
