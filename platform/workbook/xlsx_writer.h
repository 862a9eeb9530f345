// Writing ".xlsx" workbooks with libxlsxwriter, row by row (each worksheet's rows go out in
// ascending order, so the library can stream them instead of holding the whole sheet). The workbook
// is written under a temporary name beside the target and renamed over it only when complete:
// a failed write leaves the target as it was. The library's scratch files are kept in the
// target's folder too, and every write to them is checked.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace text {
class ReplacingFile;
}

namespace workbook {

class XlsxWriter {
public:
    // How the texts are written: in full in every cell that holds them, or each distinct text
    // once, in the workbook's shared-string table, with the cells naming it (a long text in
    // 20 000 cells then takes its length once; the table is held until the file is written,
    // so it costs memory of the order of the distinct texts). The rows are streamed either way,
    // into a scratch file, one row held at a time.
    enum class Cells { Streamed, SharedTexts };

    explicit XlsxWriter(std::string target, Cells cells = Cells::Streamed);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // False once anything has failed; message() says what.
    bool ok() const { return message_.empty(); }
    const std::string& message() const { return message_; }

    // Starts a new worksheet (and ends the previous one); its name is `wanted` made valid and
    // unique. Returns the name used.
    std::string addSheet(std::string_view wanted);
    const std::vector<std::string>& sheetNames() const { return names_; }

    // Cells of the current worksheet; row 0 is the sheet's first row, column 0 is A. Rows must
    // not go back to an earlier row than the last one written. A text of more than 32767
    // characters fails the writer, naming the cell.
    void number(std::size_t row, int column, double value);
    void text(std::size_t row, int column, std::string_view value);

    // Writes the file and renames it over the target; 0, or -1 with message().
    int commit();

private:
    bool cellInRange(std::size_t row, int column);
    void setExactNumbers();
    void noteCell(std::size_t row, int column, std::string text, bool wholeCell = false);
    void putRowNotes();
    void checkScratch();
    int sharedText(std::size_t row, int column, const std::string& escaped);
    void endSheet();
    void releaseScratch();
    void fail(std::string why);

    std::string target_;
    std::unique_ptr<text::ReplacingFile> file_; // the temporary beside the target
    std::string message_;
    std::vector<std::string> names_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace workbook
