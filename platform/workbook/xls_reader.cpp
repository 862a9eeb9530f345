#include "platform/workbook/xls_reader.h"

#include <freexl.h>

namespace workbook {

namespace {

std::string prefix(const std::string& path) {
    return "The workbook \"" + path + "\" cannot be read: ";
}

std::string reasonOf(int status) {
    switch (status) {
    case FREEXL_FILE_NOT_FOUND:
        return "it is missing or cannot be opened.";
    case FREEXL_INVALID_CFBF_HEADER:
        return "it is not an .xls workbook.";
    case FREEXL_INSUFFICIENT_MEMORY:
        return "there is not enough memory to read it.";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return "it holds no workbook.";
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return "its texts are in a character set that cannot be converted.";
    default:
        return "it is damaged (FreeXL error " + std::to_string(status) + ").";
    }
}

// Closes the workbook however the reading ends.
struct XlsHandle {
    const void* handle = nullptr;
    ~XlsHandle() {
        if (handle)
            freexl_close(handle);
    }
};

void putCell(Sheet& sheet, std::size_t row, int column, const FreeXL_CellValue& value) {
    switch (value.type) {
    case FREEXL_CELL_INT: {
        Cell& c = sheet.put(row, column);
        c.kind = Cell::Kind::Number;
        c.number = value.value.int_value;
        break;
    }
    case FREEXL_CELL_DOUBLE: {
        Cell& c = sheet.put(row, column);
        c.kind = Cell::Kind::Number;
        c.number = value.value.double_value;
        break;
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (value.value.text_value && *value.value.text_value) {
            Cell& c = sheet.put(row, column);
            c.kind = Cell::Kind::Text;
            c.text = value.value.text_value;
        }
        break;
    default: // FREEXL_CELL_NULL: nothing written there
        break;
    }
}

} // namespace

int ReadXlsWorksheet(const std::string& path, std::size_t index, Sheet& sheet, std::string& message) {
    XlsHandle xls;
    int status = freexl_open(path.c_str(), &xls.handle);
    if (status != FREEXL_OK) {
        message = prefix(path) + reasonOf(status);
        return -1;
    }
    unsigned int info = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED) {
        message = prefix(path) + "it is protected by a password.";
        return -1;
    }
    unsigned int sheets = 0;
    status = freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (status != FREEXL_OK || index >= sheets) {
        message = prefix(path) + (status != FREEXL_OK ? reasonOf(status)
                                  : sheets == 0       ? std::string("it holds no worksheet.")
                                                : "it has no worksheet " + std::to_string(index + 1) + ".");
        return -1;
    }
    const auto sheetIndex = static_cast<unsigned short>(index);
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if ((status = freexl_select_active_worksheet(xls.handle, sheetIndex)) != FREEXL_OK ||
        (status = freexl_get_worksheet_name(xls.handle, sheetIndex, &name)) != FREEXL_OK ||
        (status = freexl_worksheet_dimensions(xls.handle, &rows, &columns)) != FREEXL_OK) {
        message = prefix(path) + reasonOf(status);
        return -1;
    }
    Sheet out;
    out.name = name ? name : "";
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            status = freexl_get_cell_value(xls.handle, r, c, &value);
            if (status != FREEXL_OK) {
                message = prefix(path) + "worksheet \"" + out.name + "\": " + reasonOf(status);
                return -1;
            }
            putCell(out, r + 1, c, value);
        }
    sheet = std::move(out);
    return 0;
}

} // namespace workbook
