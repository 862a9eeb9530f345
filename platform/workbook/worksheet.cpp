#include "platform/workbook/worksheet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>

namespace workbook {

namespace {
const Cell kEmptyCell;
constexpr int kMaxColumns = 16384; // XFD, the widest sheet a workbook holds
} // namespace

bool Cell::asNumber(double& out) const {
    if (kind == Kind::Number) {
        out = number;
        return true;
    }
    if (kind != Kind::Text)
        return false;
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    if (b < e && text[b] == '+')
        ++b;
    if (b == e)
        return false;
    double v = 0;
    const auto r = std::from_chars(text.data() + b, text.data() + e, v);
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
    if (r.empty() || r.back().column < column) {
        r.push_back({column, {}});
        return r.back().cell;
    }
    const auto it = std::lower_bound(r.begin(), r.end(), column, columnBefore);
    if (it != r.end() && it->column == column)
        return it->cell = Cell{};
    return r.insert(it, SheetCell{column, {}})->cell;
}

int ColumnIndex(std::string_view letters) {
    if (letters.empty() || letters.size() > 3)
        return -1;
    int index = 0;
    for (char ch : letters) {
        const int c = std::toupper(static_cast<unsigned char>(ch));
        if (c < 'A' || c > 'Z')
            return -1;
        index = index * 26 + (c - 'A' + 1);
    }
    return index <= kMaxColumns ? index - 1 : -1;
}

std::string ColumnLetters(int index) {
    std::string s;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    return s;
}

bool ParseCellReference(std::string_view ref, std::size_t& row, int& column) {
    std::size_t i = 0;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])))
        ++i;
    column = ColumnIndex(ref.substr(0, i));
    if (column < 0 || i == ref.size())
        return false;
    unsigned long r = 0;
    const auto res = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
    if (res.ec != std::errc() || res.ptr != ref.data() + ref.size() || r == 0 || r > 1048576)
        return false;
    row = r;
    return true;
}

} // namespace workbook
