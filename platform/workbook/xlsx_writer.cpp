#include "platform/workbook/xlsx_writer.h"

#include "platform/text/replacing_file.h"
#include "platform/workbook/cell_text_escape.h"
#include "platform/workbook/sheet_names.h"
#include "platform/workbook/worksheet.h"
#include "platform/workbook/write_leftovers.h"
#include "platform/workbook/xlsx_number_text.h"
#include "platform/workbook/xlsx_part_check.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace workbook {

namespace {
constexpr std::size_t kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr std::size_t kMaxTextChars = 32767;

// A text written as a whole cell element after the library is done: an inline string the
// library would refuse for its length once escaped.
std::string inlineStringCell(std::size_t row, int column, const std::string& escaped) {
    std::string xml = "<c r=\"" + ColumnLetters(column) + std::to_string(row + 1) +
                      "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
    xml.reserve(xml.size() + escaped.size() + 20);
    for (char c : escaped) {
        if (c == '&')
            xml += "&amp;";
        else if (c == '<')
            xml += "&lt;";
        else if (c == '>')
            xml += "&gt;";
        else
            xml += c;
    }
    return xml + "</t></is></c>";
}

} // namespace

struct XlsxWriter::Impl {
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::string sheetName;
    // The cells whose texts are set after the library is done (numbers it writes a little off,
    // texts it would not write): in a file beside the workbook's temporary, made at the first,
    // but for those of the row being written, any of which a later write may replace.
    std::unique_ptr<NumberTextNotes> notes;
    std::size_t noteSheet = 0;
    std::size_t noteRow = 0;
    std::vector<NumberText> rowNotes; // in column order
    std::string scratchFolder;               // where the library keeps its scratch files
    std::vector<std::uint64_t> sheetRowBytes; // the rows each worksheet put in its scratch file
    bool sharedTexts = false;                 // texts go in the shared-string table
};

XlsxWriter::XlsxWriter(std::string target, Cells cells)
    : target_(std::move(target)), impl_(std::make_unique<Impl>()) {
    // The library writes the workbook by name into a temporary file beside the target.
    file_ = std::make_unique<text::ReplacingFile>(target_);
    if (!file_->ok()) {
        fail("\"" + target_ + "\" cannot be created: " + std::strerror(errno) + ".");
        return;
    }
    // What a write of the same target cut short left beside it goes (this write's own
    // temporary is kept: its process runs).
    RemoveLeftoverWrites(file_->destination());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    impl_->sharedTexts = cells == Cells::SharedTexts;
    // The library's scratch files (each worksheet's rows, each part before it is zipped) are kept
    // beside the output, whose file system has to hold the workbook anyway, not in the system's
    // temporary folder: in a folder of this writer's own, so that those the library leaves open
    // when a write fails can be told apart and closed.
    // Anything already at a name is passed over for the next, as for the temporary file.
    int made = -1;
    for (int attempt = 0; attempt < 100 && made != 0; ++attempt) {
        impl_->scratchFolder = text::temporaryNameBeside(file_->destination());
        made = ::mkdir(impl_->scratchFolder.c_str(), 0700);
        if (made != 0 && errno != EEXIST)
            break;
    }
    if (made != 0) {
        fail("\"" + target_ + "\" cannot be created: its scratch folder cannot be made (" + std::strerror(errno) +
             ").");
        impl_->scratchFolder.clear();
        return;
    }
    options.tmpdir = impl_->scratchFolder.data();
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
    releaseScratch();
    file_.reset(); // removes the temporary file unless it was committed
}

// After a failed write the library leaves some of its scratch files open (they have no name, so
// their space would stay taken until the program ends): whatever is still open in this writer's
// scratch folder is closed, and the folder removed.
void XlsxWriter::releaseScratch() {
    if (impl_->scratchFolder.empty())
        return;
    const std::string inside = impl_->scratchFolder + "/";
    std::error_code ec;
    std::vector<int> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        const std::string where = std::filesystem::read_symlink(entry.path(), linkError).string();
        if (!linkError && where.compare(0, inside.size(), inside) == 0)
            open.push_back(std::atoi(entry.path().filename().c_str()));
    }
    for (int fd : open)
        ::close(fd);
    ::rmdir(impl_->scratchFolder.c_str());
    impl_->scratchFolder.clear();
}

void XlsxWriter::fail(std::string why) {
    if (message_.empty())
        message_ = std::move(why);
}

std::string XlsxWriter::addSheet(std::string_view wanted) {
    std::string name = UniqueSheetName(wanted, names_);
    endSheet();
    if (!ok())
        return name;
    impl_->sheet = workbook_add_worksheet(impl_->book, name.c_str());
    if (!impl_->sheet) {
        fail("The worksheet \"" + name + "\" cannot be added to \"" + target_ + "\": its scratch file cannot be created (" +
             std::strerror(errno) + ").");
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
    else if (checkScratch(); !ok())
        return;
    else
        noteCell(row, column, ExactNumberText(value));
}

void XlsxWriter::text(std::size_t row, int column, std::string_view value) {
    if (!cellInRange(row, column))
        return;
    const std::string utf8 = ToUtf8(value);
    if (Utf8Chars(utf8) > kMaxTextChars) {
        fail("Cell " + ColumnLetters(column) + std::to_string(row + 1) + " of worksheet \"" + impl_->sheetName +
             "\" holds a text of more than " + std::to_string(kMaxTextChars) +
             " characters, the most a cell holds.");
        return;
    }
    // Every character XML cannot hold is escaped here, in one pass, so the library has none of
    // its own to escape and every text reads back as it was.
    const std::string escaped = EscapeCellText(utf8);
    lxw_error e = LXW_NO_ERROR;
    if (Utf8Chars(escaped) > kMaxTextChars) {
        // The library counts the escapes against the cell's limit; such a text is put in place
        // after the library is done, over a number written to hold its cell.
        e = worksheet_write_number(impl_->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), 0,
                                   nullptr);
        if (e == LXW_NO_ERROR)
            noteCell(row, column, inlineStringCell(row, column, escaped), true);
    } else if (impl_->sharedTexts && !escaped.empty()) {
        e = static_cast<lxw_error>(sharedText(row, column, escaped));
        if (e == LXW_NO_ERROR)
            noteCell(row, column, {});
    } else {
        e = worksheet_write_string(impl_->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                   escaped.c_str(), nullptr);
        if (e == LXW_NO_ERROR && !escaped.empty()) // an empty text is not written: the cell stays
            noteCell(row, column, {});
    }
    if (e != LXW_NO_ERROR)
        fail("Writing worksheet \"" + impl_->sheetName + "\" failed: " + lxw_strerror(e) + ".");
    else
        checkScratch();
}

// A streamed row's cells are written inline by the library; a cell naming an entry of the
// shared-string table is made here instead: the text goes into the workbook's table (once, the
// library's table keeping each distinct text once) and the cell, put in the row as a number,
// becomes a cell of that entry. The library writes the table, and its part in the workbook's
// lists, whenever it holds a text.
int XlsxWriter::sharedText(std::size_t row, int column, const std::string& escaped) {
    lxw_worksheet* sheet = impl_->sheet;
    struct sst_element* entry = lxw_get_sst_index(impl_->book->sst, escaped.c_str(), LXW_FALSE);
    if (!entry)
        return LXW_ERROR_SHARED_STRING_INDEX_NOT_FOUND;
    const lxw_error e =
        worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), 0, nullptr);
    if (e != LXW_NO_ERROR)
        return e;
    lxw_cell* cell = sheet->array[column];
    if (!cell || cell->type != NUMBER_CELL)
        return LXW_ERROR_SHARED_STRING_INDEX_NOT_FOUND;
    cell->type = STRING_CELL;
    cell->u.string_id = static_cast<int32_t>(entry->index);
    cell->sst_string = entry->string;
    return LXW_NO_ERROR;
}

// Notes `text` for the cell just written (or, when empty, that the cell no longer needs one). The
// library takes a worksheet's rows in ascending order only, refusing a cell above its current row,
// and writes a row out when a cell below it comes; until then any of the row's cells may be
// written again. So the row's notes are held here, one a cell in column order, and go to the
// file, in cell order, when the writing moves past the row.
void XlsxWriter::noteCell(std::size_t row, int column, std::string text, bool wholeCell) {
    const std::size_t sheet = names_.size() - 1;
    std::vector<NumberText>& notes = impl_->rowNotes;
    if (sheet != impl_->noteSheet || row != impl_->noteRow) {
        putRowNotes();
        impl_->noteSheet = sheet;
        impl_->noteRow = row;
    }
    if (notes.empty() || notes.back().column < column) {
        if (!text.empty())
            notes.push_back({sheet, row, column, std::move(text), wholeCell});
        return;
    }
    const auto at = std::lower_bound(notes.begin(), notes.end(), column,
                                     [](const NumberText& n, int c) { return n.column < c; });
    if (at != notes.end() && at->column == column) {
        if (text.empty())
            notes.erase(at);
        else
            *at = {sheet, row, column, std::move(text), wholeCell};
    } else if (!text.empty()) {
        notes.insert(at, {sheet, row, column, std::move(text), wholeCell});
    }
}

void XlsxWriter::putRowNotes() {
    std::vector<NumberText>& notes = impl_->rowNotes;
    if (notes.empty())
        return;
    if (!impl_->notes)
        impl_->notes = std::make_unique<NumberTextNotes>(file_->temporary() + ".notes");
    for (const NumberText& n : notes) {
        if (ok() && !impl_->notes->add(n)) {
            const int why = errno;
            fail("\"" + target_ + "\" cannot be written: its exact numbers cannot be noted in \"" +
                 impl_->notes->path() + "\" (" +
                 (why == EINVAL ? std::string("its cells were not written in order") : std::strerror(why)) + ").");
        }
    }
    notes.clear();
}

// The library does not look at its writes to the scratch file of a worksheet's rows; a write
// that failed (a full disk) leaves the file's error flag set, seen here right after the cell.
void XlsxWriter::checkScratch() {
    if (impl_->sheet && impl_->sheet->optimize_tmpfile && std::ferror(impl_->sheet->optimize_tmpfile))
        fail("\"" + target_ + "\" cannot be written: the scratch file of worksheet \"" + impl_->sheetName +
             "\" beside it cannot be written (" + std::strerror(errno) + ").");
}

// Puts the current worksheet's last row into its scratch file, checks that all of it got there
// and notes its size, against which the zipped part is checked.
void XlsxWriter::endSheet() {
    lxw_worksheet* sheet = impl_->sheet;
    if (!sheet || !ok())
        return;
    FILE* scratch = sheet->optimize_tmpfile;
    if (scratch && sheet->optimize_row)
        lxw_worksheet_write_single_row(sheet);
    if (scratch && std::fflush(scratch) != 0) {
        const int why = errno;
        fail("\"" + target_ + "\" cannot be written: the scratch file of worksheet \"" + impl_->sheetName +
             "\" beside it cannot be written (" + std::strerror(why) + ").");
        return;
    }
    checkScratch();
    const long size = scratch ? std::ftell(scratch) : 0;
    impl_->sheetRowBytes.push_back(size > 0 ? static_cast<std::uint64_t>(size) : 0);
}

// The workbook as the library wrote it, edited so that its numbers read back exactly, in place
// of the temporary file's contents (the file itself, with the mode it took, stays).
void XlsxWriter::setExactNumbers() {
    const std::string edited = file_->temporary() + ".numbers";
    std::string why;
    if (!impl_->notes->finish()) {
        const int e = errno;
        fail("\"" + target_ + "\" cannot be written: its exact numbers cannot be noted in \"" +
             impl_->notes->path() + "\" (" + std::strerror(e) + ").");
        return;
    }
    if (SetNumberTexts(file_->temporary(), edited, *impl_->notes, why) != 0) {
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
    endSheet();
    putRowNotes();
    lxw_workbook* book = impl_->book;
    impl_->book = nullptr;
    impl_->sheet = nullptr;
    if (book) {
        errno = 0;
        const lxw_error e = workbook_close(book);
        const int why = errno; // the failed write's, when one failed
        if (e != LXW_NO_ERROR) {
            std::string what = lxw_strerror(e);
            while (!what.empty() && what.back() == '.')
                what.pop_back();
            fail("\"" + target_ + "\" cannot be written: " + what +
                 (why != 0 ? " (" + std::string(std::strerror(why)) + ")." : std::string(".")));
        }
    }
    releaseScratch();
    // The scratch files of the parts are written and zipped inside the library, unchecked: the
    // zip is read back to see that every part arrived whole.
    if (std::string why; ok() && CheckWrittenParts(file_->temporary(), impl_->sheetRowBytes, why) != 0)
        fail("\"" + target_ + "\" cannot be written: " + why +
             " Its scratch files could not be written in full; is the disk beside it full?");
    if (ok() && impl_->notes && !impl_->notes->empty())
        setExactNumbers();
    impl_->notes.reset(); // the notes' file goes, whatever became of the write
    if (!ok())
        return -1;
    if (!file_->commit()) {
        fail("\"" + target_ + "\" cannot be written: " + std::strerror(errno) + ".");
        return -1;
    }
    return 0;
}

} // namespace workbook
