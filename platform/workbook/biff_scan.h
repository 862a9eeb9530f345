// The records of an ".xls" workbook stream (BIFF5 or BIFF8) walked as the reading library walks
// them, before it sees them: every length a record states is checked against the record, the
// shared-string table against its CONTINUE records, and the cells that the worksheets lay out
// against what a stream of that size could hold. A stream that passes holds nothing that makes
// the library read or write outside a record or its own buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

struct BiffCell {
    std::uint32_t row = 0; // 0-based
    std::uint16_t column = 0;
    bool operator<(const BiffCell& o) const { return row != o.row ? row < o.row : column < o.column; }
    bool operator==(const BiffCell& o) const { return row == o.row && column == o.column; }
};

struct BiffLayout {
    std::size_t sheets = 0;          // sheets the workbook lists, of every kind, in its order
    std::vector<BiffCell> cells;     // value cells of the wanted sheet, in row and column order
    std::uint64_t laidOutCells = 0;  // cells the library lays out for all sheets together
    std::uint64_t cellAllowance = 0; // the most cells a stream of this size may lay out
};

enum class BiffScan {
    Ok,
    Damaged,      // a record the library would misread (why says which)
    Protected,    // encrypted with a password
    TooManyCells, // the sheets declare more cells than the stream could hold
    TextTooLong,  // a shared text longer than the library takes (why names it)
};

// The cells a workbook's sheets may lay out in the reading library (16 bytes each, in the process
// that reads): one whole sheet of the format, 65536 rows x 256 columns (256 MiB in the library),
// whatever the file's size, since a genuine sheet with one cell in IV65536 declares all of it;
// and beyond that 2 cells a byte of workbook stream (32 bytes of the library's table a byte). A
// value cell takes at least 6 bytes of stream (10 to 18 for most), so further sheets may still
// be mostly empty, while a few kilobytes can no longer ask for gigabytes. What lies within
// the bound is left to the reading process's own memory limit.
constexpr std::uint64_t kWholeSheetCells = std::uint64_t(65536) * 256;
constexpr std::uint64_t kFreeLaidOutCells = kWholeSheetCells;
constexpr std::uint64_t kLaidOutCellsPerByte = 2;

// `wantedSheet` (0-based, in the workbook's order) selects the sheet whose cells are listed.
BiffScan ScanBiffStream(std::string_view stream, std::size_t wantedSheet, BiffLayout& layout,
                        std::string& why);

} // namespace workbook
