/*
 * Finds keys in header lines and turns the text that follows them into numbers. The key searches
 * return the index just past the key, so the caller can pass the rest of the line to parseInt or
 * parseReal. Both parsers skip blanks and tabs and ignore whatever follows the number. The two
 * converters bring a real into int32 range and map NaN to 0.
 */
#include "analysis/data/header_text.h"

#include "platform/text/find_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return text.substr(i);
}
} // namespace

std::size_t findKeyNoCase(std::string_view line, std::string_view key) {
    // text::findText gives a negative position when the key is absent. Otherwise the key's length
    // is added: for the line "Scans: 12" and the key "Scans:", the result is 6.
    long at = text::findText(line, key, false);
    return at < 0 ? std::string_view::npos : static_cast<std::size_t>(at) + key.size();
}

std::size_t findKeyCase(std::string_view line, std::string_view key) {
    long at = text::findText(line, key, true);
    return at < 0 ? std::string_view::npos : static_cast<std::size_t>(at) + key.size();
}

std::optional<int32_t> parseInt(std::string_view text) {
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        // Capping the running value at 2^40 keeps the multiplication from overflowing on long
        // digit runs while still lying past the int32 range. So "-99999999999" clamps to
        // INT32_MIN, and "12abc" stops at 12.
        value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{1} << 40);
    }
    if (negative)
        value = -value;
    value =
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(value);
}

std::optional<double> parseReal(std::string_view text) {
    text = skipBlanks(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // Only plain decimal forms: no "inf", "nan" or hexadecimal.
    char first = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
    if (!std::isdigit(static_cast<unsigned char>(first)) && first != '.')
        return std::nullopt;
    double value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so "2.5 Hz" gives 2.5. An exponent
    // past the double range, such as "1e999", fails here.
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    (void)end;
    return value;
}

int32_t leadingInt(std::string_view text) {
    return parseInt(text).value_or(0);
}

int32_t truncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Infinities clamp to the ends of the range, and truncation goes towards zero: -7.9 gives -7.
    return static_cast<int32_t>(std::clamp(std::trunc(value), lo, hi));
}

int32_t roundToInt(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int32_t>(std::clamp(std::round(value), lo, hi));
}
