// The worksheet reader on any input. The first byte chooses the layer: 0 a worksheet part,
// 1 a shared-string part, anything else a whole workbook file (zip container and all parts).
// A failure always carries a message and success none; the rows read hold their cells in
// strictly ascending columns, so every cell is found where it was put, and no text is longer than
// a cell may hold. Run with an allocation cap: what a file claims (part sizes, row numbers) must
// not decide an allocation.
#include "fuzz/fuzz_files.h"
#include "platform/workbook/sheet_xml.h"
#include "platform/workbook/xlsx_reader.h"

#include <set>
#include <string_view>

namespace {

void checkText(const std::string& text) {
    std::size_t chars = 0;
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    if (chars > workbook::kMaxCellChars)
        fuzzfiles::fail("a text longer than a cell may hold");
}

void checkSheet(const workbook::Sheet& sheet) {
    std::set<const std::string*> checked; // a text that many cells share is counted once
    for (const auto& [number, row] : sheet.rows) {
        if (number == 0 || number > 1048576)
            fuzzfiles::fail("a row outside 1..1048576");
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0 && row[i - 1].column >= row[i].column)
                fuzzfiles::fail("cells of a row out of column order");
            if (row[i].column < 0 || row[i].column > 16383)
                fuzzfiles::fail("a column outside A..XFD");
            if (&sheet.at(number, row[i].column) != &row[i].cell)
                fuzzfiles::fail("a cell not found where it was put");
            if (checked.insert(&row[i].cell.text()).second)
                checkText(row[i].cell.text());
        }
    }
}

void checkStatus(int status, const std::string& message) {
    if (status != 0 && status != -1)
        fuzzfiles::fail("a status other than 0 and -1");
    if ((status == 0) != message.empty())
        fuzzfiles::fail("a failure without a message, or a success with one");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string message;
    if (data[0] == 0) {
        workbook::Sheet sheet;
        const std::vector<workbook::SharedText> shared = {std::make_shared<const std::string>("zero"),
                                                          std::make_shared<const std::string>("one"),
                                                          std::make_shared<const std::string>(), nullptr};
        checkStatus(workbook::ParseWorksheet(rest, shared, sheet, message), message);
        checkSheet(sheet);
    } else if (data[0] == 1) {
        std::vector<workbook::SharedText> strings;
        checkStatus(workbook::ParseSharedStrings(rest, strings, message), message);
        for (const auto& text : strings)
            if (text)
                checkText(*text);
    } else {
        const std::string path = fuzzfiles::writeInput("input.xlsx", data + 1, size - 1);
        std::vector<workbook::Sheet> sheets;
        const int status = workbook::ReadAllWorksheets(path, sheets, message);
        checkStatus(status, message);
        if (status == 0)
            for (const auto& s : sheets)
                checkSheet(s);
    }
    return 0;
}
