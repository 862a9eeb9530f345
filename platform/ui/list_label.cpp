#include "platform/ui/list_label.h"

#include "platform/ui/panels.h"

#include <cctype>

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
        if (pixel < 100000)
            pixel = pixel * 10 + (s[i] - '0');
        ++i;
    }
    if (i == digits || i >= s.size() || (s[i] != 'l' && s[i] != 'c' && s[i] != 'r'))
        return 0;
    column = {pixel, s[i], ""};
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

} // namespace ui::detail

namespace ui {
std::vector<std::string> listLabelColumns(const std::string& label) {
    std::vector<std::string> texts;
    for (const auto& column : detail::parseLabelColumns(label))
        texts.push_back(column.text);
    return texts;
}
} // namespace ui
