/*
 * Reads a method text into a list of joined lines, each keeping the number of the file line it
 * started on. It then searches each line for four fixed keys and parses the number after the first
 * key found. Fields whose key never appears stay unset. A file that cannot be opened or read to
 * its end, or a value that cannot be read, gives nullopt, so a half-filled result is never
 * returned.
 */
#include "analysis/phase/thermo_method.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// The decimal number at the start of `text`, read up to the first character that cannot
// belong to it.
std::optional<double> leadingNumber(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    // strtod sets errno only on error, so errno is cleared first. ERANGE rejects values too large
    // or too small for a double.
    errno = 0;
    const double v = std::strtod(start, &end);
    if (end == start || errno == ERANGE)
        return std::nullopt;
    return v;
}

} // namespace

std::optional<ThermoPhaseSettings> ReadThermoPhaseSettings(const std::string& path, ReadReport& report) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.fail("File Input Error", "Could not open the file " + path + ".");
        return std::nullopt;
    }
    // Lines with their numbers; a line of at most 3 characters joins the line before it.
    struct Line {
        std::string text;
        int number;
    };
    std::vector<Line> lines;
    std::string raw;
    int number = 0;
    // Counts file lines, so a joined line reports the number of its first part.
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // The 400-character cut comes after the '\r' is stripped.
        if (raw.size() > 400)
            raw.resize(400);
        // Joining adds no separator: "FTWFHIF = 1" followed by "23" becomes "FTWFHIF = 123". The
        // file's first line always starts its own entry, however short.
        if (!lines.empty() && raw.size() <= 3)
            lines.back().text += raw;
        else
            lines.push_back({raw, number});
    }
    if (in.bad()) {
        report.fail("File Input Error", "The file " + path + " could not be read to its end.");
        return std::nullopt;
    }
    static const char* const keys[] = {
        "FTDDelay = ", "FTWFHIF = ", "FTWFLOF = ", "ftexwflength[ftcmodemsr] = "};
    ThermoPhaseSettings s;
    for (const Line& l : lines) {
        for (int k = 0; k < 4; ++k) {
            // Keys are tried in array order, and the break after a match stops the search, so on a
            // line holding two keys the earlier one in the array wins.
            const std::string key = keys[k];
            const std::size_t at = l.text.find(key);
            if (at == std::string::npos)
                continue;
            // strtod skips leading whitespace, so extra spaces after the key are accepted.
            const std::optional<double> v = leadingNumber(l.text.substr(at + key.size()));
            if (!v) {
                // Dropping the last three characters removes the " = " from the key's name in the
                // message.
                report.fail("File Input Error", "Line " + std::to_string(l.number) + " of " + path +
                                                    ": the value of \"" + key.substr(0, key.size() - 3) +
                                                    "\" cannot be read.");
                return std::nullopt;
            }
            switch (k) {
            case 0:
                // The read delay becomes a range of plus and minus 0.001 around it: 0.5 gives
                // 0.499 to 0.501.
                s.lower_delay = *v - 0.001;
                s.upper_delay = *v + 0.001;
                break;
            case 1:
                s.initial_freq = *v;
                break;
            case 2:
                s.final_freq = *v;
                break;
            default:
                s.short_time = *v - 0.001;
                s.long_time = *v + 0.001;
            }
            break;
        }
    }
    return s;
}
