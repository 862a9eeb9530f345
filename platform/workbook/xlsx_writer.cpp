#include "platform/workbook/xlsx_writer.h"

#include "platform/text/replacing_file.h"
#include "platform/workbook/sheet_names.h"
#include "platform/workbook/xlsx_number_text.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <unistd.h>

namespace workbook {

namespace {
constexpr std::size_t kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr std::size_t kMaxTextChars = 32767;

bool hexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Readers take "_xHHHH_" in a cell's text for an escaped character, so a text that holds such a
// sequence literally has its "_" written as the escape "_x005F_" and reads back as it was.
std::string escapeLiteralEscapes(std::string text) {
    for (std::size_t i = text.find("_x"); i != std::string::npos; i = text.find("_x", i)) {
        if (i + 7 <= text.size() && hexDigit(text[i + 2]) && hexDigit(text[i + 3]) && hexDigit(text[i + 4]) &&
            hexDigit(text[i + 5]) && text[i + 6] == '_') {
            text.replace(i, 1, "_x005F_");
            i += 7;
        }
        i += 2;
    }
    return text;
}

} // namespace

struct XlsxWriter::Impl {
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::string sheetName;
    std::vector<NumberText> exactTexts; // numbers the library writes a little off
};

XlsxWriter::XlsxWriter(std::string target) : target_(std::move(target)), impl_(std::make_unique<Impl>()) {
    // The library writes the workbook by name into a temporary file beside the target.
    file_ = std::make_unique<text::ReplacingFile>(target_);
    if (!file_->ok()) {
        fail("\"" + target_ + "\" cannot be created: " + std::strerror(errno) + ".");
        return;
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = nullptr; // the library's own scratch files go to the system's temporary folder
    options.use_zip64 = LXW_TRUE;
    impl_->book = workbook_new_opt(file_->temporary().c_str(), &options);
    if (!impl_->book)
        fail("\"" + target_ + "\" cannot be created.");
}

XlsxWriter::~XlsxWriter() {
    if (impl_->book) {
        // Never committed: the library still owns the workbook; let it write and throw it away.
        workbook_close(impl_->book);
    }
    file_.reset(); // removes the temporary file unless it was committed
}

void XlsxWriter::fail(std::string why) {
    if (message_.empty())
        message_ = std::move(why);
}

std::string XlsxWriter::addSheet(std::string_view wanted) {
    std::string name = UniqueSheetName(wanted, names_);
    if (!ok())
        return name;
    impl_->sheet = workbook_add_worksheet(impl_->book, name.c_str());
    if (!impl_->sheet) {
        fail("The worksheet \"" + name + "\" cannot be added to \"" + target_ + "\".");
        return name;
    }
    impl_->sheetName = name;
    names_.push_back(name);
    return name;
}

bool XlsxWriter::cellInRange(std::size_t row, int column) {
    if (!ok())
        return false;
    if (!impl_->sheet) {
        fail("A cell was written before any worksheet.");
        return false;
    }
    if (row >= kMaxRows || column < 0 || column >= kMaxColumns) {
        fail("The worksheet \"" + impl_->sheetName + "\" would need more than " + std::to_string(kMaxRows) +
             " rows or " + std::to_string(kMaxColumns) + " columns, the most a workbook holds.");
        return false;
    }
    return true;
}

void XlsxWriter::number(std::size_t row, int column, double value) {
    if (!cellInRange(row, column))
        return;
    const lxw_error e = worksheet_write_number(impl_->sheet, static_cast<lxw_row_t>(row),
                                               static_cast<lxw_col_t>(column), value, nullptr);
    if (e != LXW_NO_ERROR)
        fail("Writing worksheet \"" + impl_->sheetName + "\" failed: " + lxw_strerror(e) + ".");
    else if (std::string exact = ExactNumberText(value); !exact.empty())
        impl_->exactTexts.push_back({names_.size() - 1, row, column, std::move(exact)});
}

void XlsxWriter::text(std::size_t row, int column, std::string_view value) {
    if (!cellInRange(row, column))
        return;
    std::string utf8 = ToUtf8(value);
    // A cell holds at most 32767 characters; longer texts are cut rather than refused.
    std::size_t chars = 0, i = 0;
    for (; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && ++chars > kMaxTextChars)
            break;
    utf8.resize(i);
    // U+FFFE and U+FFFF are well-formed UTF-8 but characters XML does not allow, which the library
    // writes as they are: they go out escaped, as the library escapes control characters.
    utf8 = ReplaceNonCharacters(escapeLiteralEscapes(std::move(utf8)), "_xFFFE_", "_xFFFF_");
    const lxw_error e = worksheet_write_string(impl_->sheet, static_cast<lxw_row_t>(row),
                                               static_cast<lxw_col_t>(column), utf8.c_str(), nullptr);
    if (e != LXW_NO_ERROR)
        fail("Writing worksheet \"" + impl_->sheetName + "\" failed: " + lxw_strerror(e) + ".");
}

// The workbook as the library wrote it, edited so that its numbers read back exactly, in place
// of the temporary file's contents (the file itself, with the mode it took, stays).
void XlsxWriter::setExactNumbers() {
    const std::string edited = file_->temporary() + ".numbers";
    std::string why;
    if (SetNumberTexts(file_->temporary(), edited, std::move(impl_->exactTexts), why) != 0) {
        fail("\"" + target_ + "\" cannot be written: " + why);
        return;
    }
    std::ifstream in(edited, std::ios::binary);
    bool copied =
        in && ::ftruncate(file_->descriptor(), 0) == 0 && ::lseek(file_->descriptor(), 0, SEEK_SET) == 0;
    char buffer[1 << 16];
    while (copied && in.read(buffer, sizeof buffer).gcount() > 0)
        copied = file_->write(buffer, static_cast<std::size_t>(in.gcount()));
    copied = copied && in.eof();
    in.close();
    std::remove(edited.c_str());
    if (!copied)
        fail("\"" + target_ + "\" cannot be written: " + std::strerror(errno) + ".");
}

int XlsxWriter::commit() {
    if (ok() && names_.empty())
        addSheet("Sheet1"); // a workbook needs one worksheet
    lxw_workbook* book = impl_->book;
    impl_->book = nullptr;
    impl_->sheet = nullptr;
    if (book) {
        const lxw_error e = workbook_close(book);
        if (e != LXW_NO_ERROR)
            fail("\"" + target_ + "\" cannot be written: " + lxw_strerror(e) + ".");
    }
    if (ok() && !impl_->exactTexts.empty())
        setExactNumbers();
    if (!ok())
        return -1;
    if (!file_->commit()) {
        fail("\"" + target_ + "\" cannot be written: " + std::strerror(errno) + ".");
        return -1;
    }
    return 0;
}

} // namespace workbook
