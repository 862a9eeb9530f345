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
    std::string minMzText, maxMzText, errorText, chargeText, sequence;
    double minMz = 0, maxMz = 0, error = 0;
    int charge = 0;
};

struct HdxImport {
    int status = 0;      // 0, or -1 when nothing was imported
    std::string message; // the failure, or a note on rows left out
    std::vector<HdxImportRow> rows;
};

HdxImport ReadHdxTargetRows(const workbook::Sheet& sheet);

// The first worksheet of an ".xlsx" or ".xls" workbook read and imported; a workbook that cannot
// be read is a failure with the reader's message.
HdxImport ImportHdxTargetWorkbook(const std::string& path);

// One target per row: the m/z window, the row's charge as both ends of the charge range, its
// tolerance and its label (column G); the worksheet holds no terminal counts, so the target has
// none.
HdxTarget HdxTargetFromRow(double minMz, double maxMz, int charge, double error, const std::string& label);
