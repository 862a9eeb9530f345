/*
 * Converts an HdxTarget to and from its target line. HdxTargetLine pads fixed fields through
 * printf and appends the label. ParseHdxTargetLine cuts seven fields at commas and reads each with
 * strict number readers, and it assigns the target only when every field reads.
 */
#include "analysis/batch/hdx_target.h"

#include "platform/text/printf_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

std::string count(const std::optional<int>& n) {
    // A missing count gives an empty string, so its field holds only the padding.
    return n ? std::to_string(*n) : std::string();
}

} // namespace

std::string HdxTargetLine(const HdxTarget& t) {
    return text::printfString(
               "            %.4f,             %.4f,                %d,                %d,        "
               "         %.2f,                   %s,               %s,                      ",
               t.minMz, t.maxMz, t.minCharge, t.maxCharge, t.tolerance, count(t.nTerm).c_str(),
               count(t.cTerm).c_str()) +
           t.label;
}

namespace {

bool readDouble(std::string_view field, double& out) {
    const std::string s(field);
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    char* end = nullptr;
    // errno is cleared so that ERANGE comes from this call; out-of-range values and "inf" or "nan"
    // are refused.
    errno = 0;
    const double v = std::strtod(p, &end);
    if (end == p || errno == ERANGE || !std::isfinite(v))
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Trailing text other than blanks refuses the field: "12.5x" fails, "12.5 " reads.
    if (*end != '\0')
        return false;
    out = v;
    return true;
}

bool readInt(std::string_view field, int& out) {
    double v = 0;
    // The number must be whole and within int range: "2.0" gives 2, "2.5" fails.
    if (!readDouble(field, v) || v != std::trunc(v) || std::fabs(v) > 2147483647.0)
        return false;
    out = static_cast<int>(v);
    return true;
}

// A count that may be left blank.
bool readOptionalInt(std::string_view field, std::optional<int>& out) {
    // An empty or all-blank field means no count, and it still succeeds.
    if (field.find_first_not_of(" \t") == std::string_view::npos) {
        out.reset();
        return true;
    }
    int v = 0;
    if (!readInt(field, v))
        return false;
    out = v;
    return true;
}

} // namespace

bool ParseHdxTargetLine(std::string_view line, HdxTarget& t) {
    std::vector<std::string_view> fields;
    std::size_t b = 0;
    // Fewer than seven commas fails; everything after the seventh comma, commas included, is the
    // label.
    while (fields.size() < 7) {
        const auto comma = line.find(',', b);
        if (comma == std::string_view::npos)
            return false;
        fields.push_back(line.substr(b, comma - b));
        b = comma + 1;
    }
    std::string_view label = line.substr(b);
    while (!label.empty() && label.front() == ' ')
        label.remove_prefix(1);
    // Fields are read into r, so `t` is untouched when any field fails.
    HdxTarget r;
    if (!readDouble(fields[0], r.minMz) || !readDouble(fields[1], r.maxMz) ||
        !readInt(fields[2], r.minCharge) || !readInt(fields[3], r.maxCharge) ||
        !readDouble(fields[4], r.tolerance) || !readOptionalInt(fields[5], r.nTerm) ||
        !readOptionalInt(fields[6], r.cTerm))
        return false;
    r.label = std::string(label);
    t = std::move(r);
    return true;
}
