// Exact number texts in a written ".xlsx" workbook. libxlsxwriter writes numbers with 16
// significant digits, which for some doubles reads back as a neighbouring double
// (500.09999999999127 as 500.09999999999133). The cells where that happens are noted as they are
// written, and their values are set afterwards to the shortest text that reads back exactly.
// The same pass puts in whole cells the library would not write (a text whose escapes take it
// past the library's length limit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace workbook {

struct NumberText {
    std::size_t sheet = 0; // 0-based, in the order the sheets were added
    std::size_t row = 0;   // 0-based
    int column = 0;
    std::string text;
    bool wholeCell = false; // `text` is the whole cell element, put in place of the cell written
};

// The text to note for `value`, or "" when the library's own text already reads back as it.
std::string ExactNumberText(double value);

// The texts noted during a write, kept in a file of their own (so that their number does not
// weigh on memory) in the order of their cells: sheets in order, rows ascending, columns
// ascending within a row. Nothing is created before the first text; the file goes with this.
class NumberTextNotes {
public:
    explicit NumberTextNotes(std::string path);
    ~NumberTextNotes();
    NumberTextNotes(const NumberTextNotes&) = delete;
    NumberTextNotes& operator=(const NumberTextNotes&) = delete;

    // Appends `text`, which comes after every text added before it. false, with errno, when
    // the file cannot be made or written.
    bool add(const NumberText& text);
    // Puts everything added into the file. false, with errno, when that fails.
    bool finish();

    const std::string& path() const { return path_; }
    bool empty() const { return count_ == 0; }

    // Where a sheet's texts are in the file, and how much they lengthen its worksheet part at
    // most.
    struct Sheet {
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        std::uint64_t added = 0;
    };
    const std::vector<Sheet>& sheets() const { return sheets_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t count_ = 0;
    std::size_t lastSheet_ = 0;
    std::size_t lastRow_ = 0;
    int lastColumn_ = 0;
    std::vector<Sheet> sheets_; // indexed by sheet
};

// Writes the workbook at `source` to `edited` with each number cell of a finished `notes` holding
// its text, the notes read back as each worksheet streams through; every part without such a
// cell is copied as it is. 0, or -1 with a message (and no `edited`).
int SetNumberTexts(const std::string& source, const std::string& edited, const NumberTextNotes& notes,
                   std::string& message);

} // namespace workbook
