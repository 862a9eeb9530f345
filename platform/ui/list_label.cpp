/*
 * Splits list-label text into columns. parseLabelColumns walks the label and hands each escape
 * character to readEscape; a valid escape closes the current column and starts one at its pixel
 * and alignment, while plain characters, including an escape that does not parse, join the current
 * column's text. fieldColumns instead cuts a row at a separator and gives each field a pixel range
 * between two edges. listLabelColumns keeps only the text of the parsed columns.
 */
#include "platform/ui/list_label.h"

#include "platform/ui/panels.h"

#include <cctype>
#include <string_view>

namespace ui::detail {

namespace {
// Reads "p<digits><l|c|r>" after an escape at `pos`; returns the length read, 0 if none.
std::size_t readEscape(const std::string& s, std::size_t pos, LabelColumn& column) {
    std::size_t i = pos + 1;
    if (i >= s.size() || s[i] != 'p')
        return 0;
    ++i;
    std::size_t digits = i;
    int pixel = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        // Digits past the limit are still consumed but no longer added, so pixel cannot overflow.
        // "p1234567l" reads pixel 123456 and length 10.
        if (pixel < 100000)
            pixel = pixel * 10 + (s[i] - '0');
        ++i;
    }
    if (i == digits || i >= s.size() || (s[i] != 'l' && s[i] != 'c' && s[i] != 'r'))
        return 0;
    column = {pixel, s[i], ""};
    // The length counts the escape, 'p', the digits and the alignment letter: an escape followed
    // by "p40r" yields 5.
    return i + 1 - pos;
}
} // namespace

std::vector<LabelColumn> parseLabelColumns(const std::string& label) {
    std::vector<LabelColumn> columns;
    LabelColumn current{0, 'l', ""};
    bool escaped = false;
    for (std::size_t i = 0; i < label.size();) {
        LabelColumn next;
        std::size_t length = label[i] == kColumnEscape ? readEscape(label, i, next) : 0;
        if (length == 0) {
            current.text += label[i++];
            continue;
        }
        // Once an escape has been read, the column before it is kept even with empty text. Only
        // empty text before the first escape is dropped.
        if (escaped || !current.text.empty())
            columns.push_back(current);
        current = next;
        escaped = true;
        i += length;
    }
    if (escaped || !current.text.empty())
        columns.push_back(current);
    return columns;
}

std::vector<LabelColumn> fieldColumns(const std::string& label, char separator,
                                      const std::vector<int>& edges) {
    std::vector<LabelColumn> columns;
    const auto trimmed = [](std::string_view field) {
        const std::size_t first = field.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            return std::string();
        // Only leading and trailing blanks and tabs are removed; inner ones stay.
        return std::string(field.substr(first, field.find_last_not_of(" \t") - first + 1));
    };
    std::string_view rest = label;
    // Stops once the row runs out after the first column, so fewer fields give fewer columns.
    // Edges {0,50,100} with "a;b;c" give "a" over 0..50 and "b;c" over 50..100.
    for (std::size_t i = 0; i + 1 < edges.size() && (i == 0 || !rest.empty()); ++i) {
        const bool last = i + 2 == edges.size();
        const std::size_t cut = last ? std::string_view::npos : rest.find(separator);
        columns.push_back({edges[i], 'c', trimmed(rest.substr(0, cut)), edges[i + 1]});
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    return columns;
}

} // namespace ui::detail

namespace ui {
std::vector<std::string> listLabelColumns(const std::string& label) {
    std::vector<std::string> texts;
    for (const auto& column : detail::parseLabelColumns(label))
        texts.push_back(column.text);
    return texts;
}
} // namespace ui
