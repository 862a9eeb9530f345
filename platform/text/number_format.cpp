/*
 * Implements the run-time format notation. format copies plain characters and, at each %
 * conversion, reads an optional bracketed modifier list into a Conversion and converts the next
 * FormatArg. Numbers are printed through C's printf via printfString; padding of the exponent and
 * of the field width is then added as string edits.
 */
#include "platform/text/number_format.h"

#include "platform/text/printf_text.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace text {
namespace {

struct Conversion {
    char kind = 'f';
    int precision = 6;
    int width = 0;
    bool exponent = false;
    // This is -1 when [e] has no number; convert pads only for values above 0.
    int exponentDigits = 0;
};

// Pads the exponent of "d.dddde+XX" to at least `digits` digits.
void padExponent(std::string& s, int digits) {
    const auto e = s.find_first_of("eE");
    if (e == std::string::npos || e + 2 > s.size())
        return;
    // first is the index of the first exponent digit.
    const std::size_t first = e + 2; // after the sign
    const int have = int(s.size() - first);
    // "1.23e+02" with digits 3 has two digits after the sign, so one '0' is inserted, giving
    // "1.23e+002".
    if (have < digits)
        s.insert(first, std::size_t(digits - have), '0');
}

// Pads on the left only; a longer string is never shortened.
std::string padLeft(std::string s, int width) {
    if (int(s.size()) < width)
        s.insert(0, std::size_t(width - int(s.size())), ' ');
    return s;
}

// Reads the modifiers in brackets after a conversion letter; `i` indexes the '['.
std::size_t parseModifiers(std::string_view p, std::size_t i, Conversion& c) {
    const std::size_t close = p.find(']', i);
    if (close == std::string_view::npos)
        throw std::invalid_argument("unterminated format modifier");
    std::size_t k = i + 1;
    while (k < close) {
        // Letters are matched in either case. number stays -1 when no digits follow, and [p] or
        // [w] without a number leaves the default. Unknown letters are skipped with their digits.
        const char letter = char(std::tolower(static_cast<unsigned char>(p[k++])));
        int number = -1;
        while (k < close && std::isdigit(static_cast<unsigned char>(p[k])))
            number = (number < 0 ? 0 : number * 10) + (p[k++] - '0');
        if (letter == 'p' && number >= 0)
            c.precision = number;
        else if (letter == 'w' && number >= 0)
            c.width = number;
        else if (letter == 'e') {
            c.exponent = true;
            c.exponentDigits = number;
        }
    }
    return close + 1;
}

double asDouble(const FormatArg& a) {
    if (auto* d = std::get_if<double>(&a.value()))
        return *d;
    if (auto* n = std::get_if<long long>(&a.value()))
        return double(*n);
    throw std::invalid_argument("a string given for a number");
}

long long asInteger(const FormatArg& a) {
    if (auto* n = std::get_if<long long>(&a.value()))
        return *n;
    // The double is truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* d = std::get_if<double>(&a.value()))
        return static_cast<long long>(*d);
    throw std::invalid_argument("a string given for a number");
}

std::string convert(const Conversion& c, const FormatArg& a) {
    switch (c.kind) {
    case 'f': {
        const double v = asDouble(a);
        std::string s = c.exponent ? formatScientific(v, c.precision) : formatFixed(v, c.precision);
        if (c.exponent && c.exponentDigits > 0)
            padExponent(s, c.exponentDigits);
        return padLeft(std::move(s), c.width);
    }
    case 'i':
    case 'd':
        return padLeft(std::to_string(asInteger(a)), c.width);
    default: {
        auto* s = std::get_if<std::string_view>(&a.value());
        // A number given to %s is printed as a plain %f with 6 digits: 3 becomes "3.000000".
        return padLeft(s ? std::string(*s) : convert(Conversion{}, a), c.width);
    }
    }
}

} // namespace

std::string formatFixed(double v, int digits) {
    return printfString("%.*f", digits, v);
}

std::string formatScientific(double v, int digits) {
    return printfString("%.*e", digits, v);
}

std::string format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::string out;
    auto next = args.begin();
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char ch = pattern[i++];
        // A '%' at the very end of the pattern is copied as it is.
        if (ch != '%' || i >= pattern.size()) {
            out.push_back(ch);
            continue;
        }
        if (pattern[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        Conversion c;
        c.kind = pattern[i++];
        // The conversion letter is case-sensitive; modifiers are read for every kind, but
        // precision and exponent matter only for 'f'.
        if (c.kind != 'f' && c.kind != 'i' && c.kind != 'd' && c.kind != 's')
            throw std::invalid_argument("unknown conversion in format");
        if (i < pattern.size() && pattern[i] == '[')
            i = parseModifiers(pattern, i, c);
        // Arguments left over after the last conversion are ignored.
        if (next == args.end())
            throw std::invalid_argument("too few values for format");
        out += convert(c, *next++);
    }
    return out;
}

} // namespace text
