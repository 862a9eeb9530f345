/*
 * Implements the cell model, the memory budget of a read and A1-style addressing. Cells hold their
 * text through a SharedText, so cells that name one shared-string entry share one string. A Sheet
 * maps row numbers to rows whose cells are kept sorted by column. put() keeps that order on every
 * write, while append() leaves sorting to a single order() call made before the sheet is used.
 * ReadBudget adds up estimated bytes and refuses once the total passes its limit.
 */
#include "platform/workbook/worksheet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace workbook {

namespace {
// at() and text() return references, so an absent cell or text needs a lasting object to refer to.
const Cell kEmptyCell;
const std::string kNoText;
constexpr int kMaxColumns = 16384; // XFD, the widest sheet a workbook holds

// What the sheet model spends besides the texts: a row's node in the row map, a cell's place in
// its row (twice its size: a row's vector grows by doubling), a text's own allocation.
constexpr std::size_t kRowBytes = 96;
constexpr std::size_t kCellBytes = 2 * sizeof(SheetCell);
constexpr std::size_t kTextBytes = 64;
constexpr std::size_t kFloorBytes = std::size_t(256) << 20;
constexpr std::uintmax_t kBytesPerFileByte = 64;
} // namespace

const std::string& Cell::text() const {
    return text_ ? *text_ : kNoText;
}

// An empty text is stored as null, so the cell allocates nothing and empty() sees it as empty.
void Cell::setText(std::string text) {
    if (text.empty())
        text_.reset();
    else
        text_ = std::make_shared<const std::string>(std::move(text));
}

void Cell::setText(SharedText text) {
    text_ = std::move(text);
}

ReadBudget ReadBudget::ForFile(std::uintmax_t fileBytes) {
    // The multiply saturates instead of wrapping: 10 MiB of file gives 640 MiB, and any file under
    // 4 MiB gets the 256 MiB floor.
    const std::uintmax_t scaled =
        fileBytes > SIZE_MAX / kBytesPerFileByte ? SIZE_MAX : fileBytes * kBytesPerFileByte;
    return ReadBudget(std::max<std::size_t>(kFloorBytes, static_cast<std::size_t>(scaled)));
}

bool ReadBudget::take(std::size_t bytes) {
    // The add saturates, so a huge request cannot wrap the total back under the limit.
    used_ = bytes > SIZE_MAX - used_ ? SIZE_MAX : used_ + bytes;
    return used_ <= limit_;
}

bool ReadBudget::takeCell(const Cell& cell, bool newRow) {
    std::size_t bytes = kCellBytes + (newRow ? kRowBytes : 0);
    // A text with another holder, such as an entry of a shared-string table, has a use count above
    // one and was counted by takeText(), so it is not counted again.
    if (cell.sharedText() && cell.sharedText().use_count() == 1)
        bytes += kTextBytes + cell.text().size();
    return take(bytes);
}

bool ReadBudget::takeText(const std::string& text) {
    // sizeof(SharedText) pays for the entry's slot in the table's vector.
    return take(sizeof(SharedText) + kTextBytes + text.size());
}

std::string ReadBudget::refusal() const {
    // The shift gives whole MiB, with any remainder dropped.
    return "its cells and texts would take more than " + std::to_string(limit_ >> 20) + " MiB of memory.";
}

bool Cell::asNumber(double& out) const {
    if (kind == Kind::Number) {
        out = number;
        return true;
    }
    // Boolean and Error cells never count as numbers.
    if (kind != Kind::Text)
        return false;
    const std::string& text = this->text();
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    // from_chars accepts a leading '-' but not '+', so a '+' is skipped here: " +1.5 " gives 1.5.
    if (b < e && text[b] == '+')
        ++b;
    // Blanks alone, or a lone "+", are not a number.
    if (b == e)
        return false;
    double v = 0;
    const auto r = std::from_chars(text.data() + b, text.data() + e, v);
    // from_chars accepts "inf" and "nan", and isfinite refuses them; "1e400" fails in from_chars
    // as out of range.
    if (r.ec != std::errc() || r.ptr != text.data() + e || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

namespace {
bool columnBefore(const SheetCell& c, int column) {
    return c.column < column;
}
} // namespace

const Cell& Sheet::at(std::size_t row, int column) const {
    const auto found = rows.find(row);
    if (found == rows.end())
        return kEmptyCell;
    const SheetRow& r = found->second;
    // The binary search relies on the row being sorted by column.
    const auto it = std::lower_bound(r.begin(), r.end(), column, columnBefore);
    return it != r.end() && it->column == column ? it->cell : kEmptyCell;
}

Cell& Sheet::put(std::size_t row, int column) {
    auto [at, added] = rows.try_emplace(row);
    SheetRow& r = at->second;
    // Rows of a table are mostly alike: a new last row takes the width of the row just above
    // it. Only then, so that rows written in any other order under one wide row do not each
    // reserve its width.
    if (added && at != rows.begin() && std::next(at) == rows.end() && std::prev(at)->first + 1 == row)
        r.reserve(std::prev(at)->second.size());
    // Cells written left to right are appended without a search.
    if (r.empty() || r.back().column < column) {
        r.push_back({column, {}});
        return r.back().cell;
    }
    const auto it = std::lower_bound(r.begin(), r.end(), column, columnBefore);
    if (it != r.end() && it->column == column)
        return it->cell = Cell{};
    return r.insert(it, SheetCell{column, {}})->cell;
}

Cell& Sheet::append(std::size_t row, int column, bool& newRow) {
    auto [at, added] = rows.try_emplace(row);
    newRow = added;
    // Order and duplicate columns are not checked here; order() deals with both.
    at->second.push_back({column, {}});
    return at->second.back().cell;
}

void Sheet::order() {
    const auto byColumn = [](const SheetCell& a, const SheetCell& b) { return a.column < b.column; };
    for (auto& [number, r] : rows) {
        // The test finds the first pair that is out of order or repeats a column; a row with no
        // such pair is skipped, which keeps order() linear for sorted rows.
        if (std::adjacent_find(r.begin(), r.end(), [](const SheetCell& a, const SheetCell& b) {
                return a.column >= b.column;
            }) == r.end())
            continue;
        // A stable sort keeps cells of one column in the order they were appended, so the last
        // appended ends its run.
        std::stable_sort(r.begin(), r.end(), byColumn);
        // Of cells in one column, the last appended stands.
        auto out = r.begin();
        for (auto it = r.begin(); it != r.end(); ++it) {
            // The later cell overwrites the kept one: appended columns 2, 5, 2 sort to 2, 2, 5 and
            // leave the second 2, then 5.
            if (out != r.begin() && std::prev(out)->column == it->column)
                *std::prev(out) = std::move(*it);
            else
                *out++ = std::move(*it);
        }
        r.erase(out, r.end());
    }
}

int ColumnIndex(std::string_view letters) {
    // Four letters would pass XFD.
    if (letters.empty() || letters.size() > 3)
        return -1;
    int index = 0;
    for (char ch : letters) {
        const int c = std::toupper(static_cast<unsigned char>(ch));
        if (c < 'A' || c > 'Z')
            return -1;
        // Letters count from 1 (bijective base 26): "AB" gives 1*26 + 2 = 28, which returns 27.
        index = index * 26 + (c - 'A' + 1);
    }
    // "XFE" gives 16385 and is refused; "ZZZ", the largest three letters, is 18278, well inside an
    // int.
    return index <= kMaxColumns ? index - 1 : -1;
}

std::string ColumnLetters(int index) {
    std::string s;
    // For 27: n = 28 gives 'B', then n = 1 gives 'A', so the result is "AB".
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    return s;
}

bool ParseCellReference(std::string_view ref, std::size_t& row, int& column) {
    std::size_t i = 0;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])))
        ++i;
    column = ColumnIndex(ref.substr(0, i));
    // Letters with no digits after them, such as "L", are not a reference.
    if (column < 0 || i == ref.size())
        return false;
    unsigned long r = 0;
    const auto res = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
    // Rows run from 1 to 1048576; from_chars takes no sign, so "L-3" and "L0" fail.
    if (res.ec != std::errc() || res.ptr != ref.data() + ref.size() || r == 0 || r > 1048576)
        return false;
    row = r;
    return true;
}

} // namespace workbook
