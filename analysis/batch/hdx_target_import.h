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

// What the window's target lists may hold together, over every import of the program's run:
// the temporary lists keep every import, so the bound is on all of them, not on one import.
constexpr std::size_t kHdxTargetListBytes = std::size_t(256) << 20;

// What the target lists keep of one imported row whose label is `labelBytes` long: its entries
// in the six temporary lists and in the target list, and the label as the text and the value
// of its temporary entry and, within the target line, of its target entry.
std::size_t HdxTargetListRowBytes(std::size_t labelBytes);

// The budget of an import into target lists that already hold `heldBytes` (see
// HdxTargetListRowBytes) from earlier imports.
workbook::ReadBudget HdxTargetListBudget(std::size_t heldBytes);

// The rows of `sheet`; what the target lists will keep of them is taken from `budget`, and past
// it the import is refused, saying what earlier imports already hold.
HdxImport ReadHdxTargetRows(const workbook::Sheet& sheet, workbook::ReadBudget budget);

// The first worksheet of an ".xlsx" or ".xls" workbook read and imported into target lists that
// hold `heldBytes`; a workbook that cannot be read is a failure with the reader's message.
HdxImport ImportHdxTargetWorkbook(const std::string& path, std::size_t heldBytes = 0);

// One target per row: the m/z window, the row's charge as both ends of the charge range, its
// tolerance and its label (column G); the worksheet holds no terminal counts, so the target has
// none.
HdxTarget HdxTargetFromRow(double minMz, double maxMz, int charge, double error, const std::string& label);
