/*
 * Picks the reader for a workbook file by its first eight bytes: a file that opens with the
 * compound-document signature goes to the ".xls" reader, and any other file goes to the ".xlsx"
 * reader.
 */
#include "platform/workbook/workbook_file.h"

#include "platform/workbook/xls_reader.h"
#include "platform/workbook/xlsx_reader.h"

#include <cstring>
#include <fstream>

namespace workbook {

namespace {

// The signature that opens every compound document, ".xls" workbooks among them.
constexpr char kCompoundDocument[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};

bool isCompoundDocument(const std::string& path) {
    char head[sizeof kCompoundDocument] = {};
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened or is shorter than eight bytes fails the read, so it is not
    // taken for a compound document.
    return in.read(head, sizeof head) && std::memcmp(head, kCompoundDocument, sizeof head) == 0;
}

} // namespace

int ReadWorkbookWorksheet(const std::string& path, std::size_t index, Sheet& sheet, std::string& message) {
    if (isCompoundDocument(path))
        return ReadXlsWorksheet(path, index, sheet, message);
    return ReadWorksheet(path, index, sheet, message);
}

} // namespace workbook
