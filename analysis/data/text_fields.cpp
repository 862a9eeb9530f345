/*
 * Splits a text line into fields at blanks and reads a field as a number only when all of it is a
 * plain, finite decimal. The fields are views into the caller's line, so they are valid only as
 * long as that line is.
 */
#include "analysis/data/text_fields.h"

#include <cctype>
#include <charconv>
#include <cmath>

std::vector<std::string_view> blankSeparatedFields(std::string_view line) {
    std::vector<std::string_view> out;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !blank(line[i]))
            ++i;
        // A run of trailing blanks leaves start equal to i, so no empty field is added; an
        // all-blank line gives no fields.
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::optional<double> wholeFieldNumber(std::string_view field) {
    if (!field.empty() && field[0] == '+')
        field.remove_prefix(1);
    if (field.empty())
        return std::nullopt;
    // Plain decimal forms only: from_chars would also take "inf" and "nan".
    const char first = field[0] == '-' && field.size() > 1 ? field[1] : field[0];
    // A lone "-" or "-inf" fails here, while ".5" and "-.5" go on to from_chars.
    if (!std::isdigit(static_cast<unsigned char>(first)) && first != '.')
        return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}
