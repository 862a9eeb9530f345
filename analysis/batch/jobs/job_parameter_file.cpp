/*
 * Parses the key=value text of a job parameter file into settings. Each line, with any trailing CR
 * removed, is cut into pieces of at most kJobLineLength characters. Each piece is matched against
 * kJobKeys in table order, and the first key found anywhere in it has its value read from the
 * offset equal to the key's length, then checked by kind and range. The first bad value discards
 * every setting gathered so far and names its line. Pieces that hold no key are ignored.
 */
#include "analysis/batch/jobs/job_parameter_file.h"

#include "platform/text/whole_file.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

// A piece takes the first key it contains, so the order of this table decides which key wins. The
// ±1e300 bounds leave most real values open to any finite number; Auto Calibration alone must not
// be negative.
const JobKey kJobKeys[kJobKeyCount] = {
    {"Analysis Mode=", JobValueKind::RingIndex, 0, 1},
    {"Truncations=", JobValueKind::RingIndex, 0, 4},
    {"Zero Fills=", JobValueKind::RingIndex, 0, 4},
    {"Apodization=", JobValueKind::RingIndex, 0, 2},
    {"Remove DC Offset=", JobValueKind::RingIndex, 0, 1},
    {"Start Phase (degrees)=", JobValueKind::Real, -1e300, 1e300},
    {"End Phase (degrees)=", JobValueKind::Real, -1e300, 1e300},
    {"Steps=", JobValueKind::Integer, 0, 360},
    {"Phase Method=", JobValueKind::RingIndex, 0, 1},
    {"12C Minimum%=", JobValueKind::Integer, -1, 1000},
    {"12C Maximum%=", JobValueKind::Integer, -1, 1000},
    {"1H Minimum%=", JobValueKind::Integer, -1, 1000},
    {"1H Maximum%=", JobValueKind::Integer, -1, 1000},
    {"14N Minimum%=", JobValueKind::Integer, -1, 1000},
    {"14N Maximum%=", JobValueKind::Integer, -1, 1000},
    {"16O Minimum%=", JobValueKind::Integer, -1, 1000},
    {"16O Maximum%=", JobValueKind::Integer, -1, 1000},
    {"32S Minimum%=", JobValueKind::Integer, -1, 1000},
    {"32S Maximum%=", JobValueKind::Integer, -1, 1000},
    {"Use Halvorn Filter=", JobValueKind::Check, 0, 1},
    {"Ionization Mode=", JobValueKind::RingIndex, 0, 3},
    {"Recal HC=", JobValueKind::Check, 0, 1},
    {"Recal S1=", JobValueKind::Check, 0, 1},
    {"Recal S2=", JobValueKind::Check, 0, 1},
    {"Recal S1O1=", JobValueKind::Check, 0, 1},
    {"Recal N1=", JobValueKind::Check, 0, 1},
    {"Recal N1O2=", JobValueKind::Check, 0, 1},
    {"Recal O1=", JobValueKind::Check, 0, 1},
    {"Recal O2=", JobValueKind::Check, 0, 1},
    {"Calibration Type=", JobValueKind::RingIndex, 0, 4},
    {"Auto Calibration=", JobValueKind::Real, 0, 1e300},
    {"Kendrick=", JobValueKind::Real, -1e300, 1e300},
    {"Mass Assgin=", JobValueKind::Real, -1e300, 1e300},
    {"3 Term Calibration=", JobValueKind::Real, -1e300, 1e300},
};

namespace {

// The value text of a line: from the position equal to the key's length, as the job files
// are written with the key at the start of the line. Trailing blanks are dropped.
std::string valueText(std::string_view line, std::size_t keyLength) {
    // A piece no longer than the key gives an empty value, which parseValue refuses.
    if (keyLength >= line.size())
        return {};
    std::string_view v = line.substr(keyLength);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
        v.remove_suffix(1);
    return std::string(v);
}

// Parses `text` as the key's kind; false with `why` when it is not a usable value.
bool parseValue(const JobKey& key, const std::string& text, double& value, std::string& why) {
    // strtod would skip leading blanks, so a leading blank is refused here; this keeps " 5" from
    // being read as 5.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        why = text.empty() ? "no value after \"" + std::string(key.text) + "\""
                           : "\"" + text + "\" is not a number";
        return false;
    }
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    // Refused cases: no digits read, text left after the number ("5x"), a value beyond the range
    // of double, or inf and nan, which strtod accepts as words.
    if (end == begin || end != begin + text.size() || errno == ERANGE || !std::isfinite(v)) {
        why = "\"" + text + "\" is not a number";
        return false;
    }
    double taken = v;
    if (key.kind != JobValueKind::Real) {
        // Counts, indexes and switches are whole numbers; a written-out real such as 5.0 is
        // taken at its nearest whole value.
        taken = std::round(v);
        // Example: "5.0" rounds to 5 and is taken; "5.5" rounds to 6, differs by 0.5, and is
        // refused.
        if (std::fabs(taken - v) > 1e-9) {
            why = "\"" + text + "\" is not a whole number";
            return false;
        }
    }
    // Example: "Steps=400" is outside 0 to 360 and is refused, and "Truncations=-1" is refused
    // because a ring index starts at 0.
    if (taken < key.min || taken > key.max) {
        std::ostringstream s;
        s << text << " is outside " << key.min << " to " << key.max;
        why = s.str();
        return false;
    }
    value = taken;
    return true;
}

} // namespace

JobParameterReading ReadJobParameterText(std::string_view text) {
    JobParameterReading out;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        // The last line may lack its LF; then the rest of the text is the line and pos jumps to
        // the end, ending the loop. An empty text yields an ok reading with no settings.
        std::string_view whole =
            text.substr(pos, eol == std::string_view::npos ? text.size() - pos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() : eol + 1;
        ++lineNumber;
        if (!whole.empty() && whole.back() == '\r')
            whole.remove_suffix(1);
        // A line longer than the limit is read as several lines of at most that length.
        std::size_t piece = 0;
        // The do-while lets an empty line still yield one empty piece. A line of 1000 characters
        // gives pieces at 0, 499 and 998, all under the same line number; a key split across two
        // pieces is found in neither.
        do {
            const std::string_view line = whole.substr(piece, kJobLineLength);
            piece += kJobLineLength;
            for (int k = 0; k < kJobKeyCount; ++k) {
                const JobKey& key = kJobKeys[k];
                if (line.find(key.text) == std::string_view::npos)
                    continue;
                double value = 0;
                std::string why;
                if (!parseValue(key, valueText(line, std::strlen(key.text)), value, why)) {
                    // Clearing here keeps reading all or nothing: no setting read before the bad
                    // line is returned.
                    out.settings.clear();
                    out.errorLine = lineNumber;
                    out.message = "Line " + std::to_string(lineNumber) + ": " + why + " (key \"" +
                                  std::string(key.text) + "\")";
                    return out;
                }
                out.settings.push_back({k, value, lineNumber});
                // Each piece sets at most one key, even when it contains several.
                break;
            }
        } while (piece < whole.size());
    }
    out.ok = true;
    return out;
}

JobParameterReading ReadJobParameterFile(const std::string& path) {
    std::string all;
    switch (text::readWholeFile(path, all)) {
    case text::WholeFileRead::ok:
        return ReadJobParameterText(all);
    // The message takes the errno left by readWholeFile at the failed open.
    case text::WholeFileRead::cannotOpen: {
        JobParameterReading out;
        out.message = "Cannot open the job parameter file " + path + ": " + std::strerror(errno);
        return out;
    }
    // A read failure falls through to the common refusal below, which gives no system reason;
    // errorLine stays 0 for both file errors.
    case text::WholeFileRead::cannotRead:
        break;
    }
    JobParameterReading out;
    out.message = "Cannot read the job parameter file " + path;
    return out;
}
