// The report the ".xls" reading program (vantorix-xls-read) writes on its standard output for
// the program that started it, and the reading that writes it.
//
// Little-endian, as written: FreeXL's status (int32); when it is 0, the sheet's name (a text),
// then one entry a cell with a value, in row and column order, and kEnd; or kFailed and a
// status. A text is a uint32 byte count and its UTF-8 bytes. A cell entry is its tag, its row
// (uint32, 0-based) and column (uint16), then its value: a double (kNumber), a new text
// (kText; texts are numbered 0, 1, ... in the order they first appear), or the number of a text
// given before (kSameText), so that a text many cells name crosses once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace workbook {

enum XlsReportTag : unsigned char {
    kXlsEnd = 0,
    kXlsNumber = 1,
    kXlsText = 2,
    kXlsFailed = 3,
    kXlsSameText = 4
};

// Reads worksheet `sheet` of `stream`, a workbook stream that passed ScanBiffStream, with FreeXL
// and writes the report to `fd`. Returns the exit status of the reading program: 0, or 2 when
// the stream fails the check here (the caller checked it before).
int WriteXlsReport(std::string stream, std::size_t sheet, int fd);

} // namespace workbook
