#pragma once
// Formatting of numbers with the run-time format notation used throughout the program:
//   %f        a double with 6 digits after the point, as C's "%f"
//   %f[pN]    N digits after the point                        ("%f[p4]" -> "3.1416")
//   %f[e]     exponent form, 6 digits after the point         ("1.234560e+02")
//   %f[epN]   exponent form, N digits after the point; [eK] with a number pads the exponent to
//             at least K digits ("%f[e3p2]" -> "1.23e+002")
//   %i, %d    an integer
//   [wN]      a field of at least N characters, right-justified with blanks
//   %s        a string; %% a literal percent sign
// Modifiers that do not concern text output (binary sizes, byte orders, justification
// hints) are accepted and ignored.
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace text {

// One value for format(): an integer, a double or a string.
class FormatArg {
public:
    FormatArg(int v) : value_(static_cast<long long>(v)) {}
    FormatArg(long v) : value_(static_cast<long long>(v)) {}
    FormatArg(long long v) : value_(v) {}
    FormatArg(unsigned v) : value_(static_cast<long long>(v)) {}
    FormatArg(unsigned long v) : value_(static_cast<long long>(v)) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(float v) : value_(static_cast<double>(v)) {}
    FormatArg(const char* v) : value_(std::string_view(v)) {}
    FormatArg(std::string_view v) : value_(v) {}
    FormatArg(const std::string& v) : value_(std::string_view(v)) {}

    const std::variant<long long, double, std::string_view>& value() const { return value_; }

private:
    std::variant<long long, double, std::string_view> value_;
};

// Formats `pattern`, taking one argument per conversion in order. Numbers convert between
// integer and double as the conversion asks. Throws std::invalid_argument when the arguments
// do not match the pattern (too few, or a string for a number).
std::string format(std::string_view pattern, std::initializer_list<FormatArg> args);

// "%f[pN]" and "%f[epN]" of a single value.
std::string formatFixed(double v, int digits);
std::string formatScientific(double v, int digits);

} // namespace text
