#include "analysis/data/peak_list_text.h"

#include "analysis/data/header_text.h"
#include "analysis/data/text_fields.h"
#include "platform/text/line_reader.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <string_view>

namespace {

constexpr const char* kInputError = "File Input Error";
constexpr std::string_view kFirstLineLead = "There were ";
constexpr std::string_view kDetectedAt = "Data Detected at (seconds): ";
// The batch writers begin this line with a blank, the peak-list panel does not.
constexpr std::string_view kCentreOfMass = "Center of Mass for the Assigned Window is";
constexpr std::string_view kColumnHeading = "Peak Location";

bool isBlank(std::string_view line) {
    return blankSeparatedFields(line).empty();
}

// "There were %d Peaks found from m/z= %8.2f    to m/z= %8.2f." The numbers are found by
// their labels: the m/z fields move with the width of the count.
bool parseFirstLine(std::string_view line, PeakFileContents& c) {
    if (line.substr(0, kFirstLineLead.size()) != kFirstLineLead)
        return false;
    const auto count = parseInt(line.substr(kFirstLineLead.size()));
    const std::size_t from = findKeyCase(line, "from m/z=");
    const std::size_t to = findKeyCase(line, "to m/z=");
    if (!count || *count < 0 || from == std::string_view::npos || to == std::string_view::npos)
        return false;
    const auto low = parseReal(line.substr(from));
    const auto high = parseReal(line.substr(to));
    if (!low || !high)
        return false;
    c.count = *count;
    c.lowMz = *low;
    c.highMz = *high;
    return true;
}

std::optional<PeakFileRow> parseRow(std::string_view line) {
    const auto fields = blankSeparatedFields(line);
    if (fields.size() < 5)
        return std::nullopt;
    double v[5];
    for (int i = 0; i < 5; ++i) {
        const auto n = wholeFieldNumber(fields[i]);
        if (!n)
            return std::nullopt;
        v[i] = *n;
    }
    if (std::fabs(v[1]) > FLT_MAX) // heights become single-precision samples
        return std::nullopt;
    return PeakFileRow{v[0], v[1], v[2], v[3], v[4]};
}

class Lines {
public:
    explicit Lines(std::istream& in) : in_(in) {}
    // The next line; false at the end of the file or on a read error (see failed()).
    bool next(std::string& line) {
        const int n = text::readLine(in_, line, kPeakFileLineMax);
        if (n == text::kLineEndOfFile || n == text::kLineReadError) {
            failed_ = n == text::kLineReadError;
            line.clear();
            return false;
        }
        ++number_;
        return true;
    }
    int number() const { return number_; }
    bool failed() const { return failed_; }

private:
    std::istream& in_;
    int number_ = 0;
    bool failed_ = false;
};

} // namespace

int ReadPeakFileContents(const std::string& path, PeakFileContents& out, ReadReport& report) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return report.fail(kInputError, "Could not open the peak list " + path + ".");
    Lines lines(file);
    PeakFileContents c;
    std::string line;
    if (!lines.next(line) || !parseFirstLine(line, c))
        return report.fail(kInputError, "The file " + path + " is not a peak list.");

    // Lines 2 and 3: ion mode and thresholds; line 4: the detection time or empty.
    bool more = lines.next(line) && lines.next(line) && lines.next(line);
    if (more && line.compare(0, kDetectedAt.size(), kDetectedAt) == 0)
        c.detectionTime = parseReal(std::string_view(line).substr(kDetectedAt.size()));
    more = more && lines.next(line);
    c.centreOfMass = more && hasCase(line, kCentreOfMass);
    // Without the centre-of-mass line, line 5 held the heading and line 6 follows it.
    if (more && !c.centreOfMass)
        more = lines.next(line);

    // The blank lines and the column heading before the first row, then the rows.
    bool inRows = false;
    while (static_cast<int>(c.rows.size()) < c.count && more && lines.next(line)) {
        if (!line.empty() && static_cast<unsigned char>(line[0]) == 255)
            break;
        if (isBlank(line) || (!inRows && hasCase(line, kColumnHeading)))
            continue;
        const auto row = parseRow(line);
        if (!row)
            return report.fail(kInputError, "Line " + std::to_string(lines.number()) + " of the peak list " +
                                                path + " is not a peak.");
        c.rows.push_back(*row);
        inRows = true;
    }
    if (lines.failed())
        return report.fail(kInputError, "The peak list " + path + " could not be read.");
    if (static_cast<int>(c.rows.size()) < c.count)
        return report.fail(kInputError, "The peak list " + path + " holds " + std::to_string(c.rows.size()) +
                                            " peaks where its first line promises " +
                                            std::to_string(c.count) + ".");
    out = std::move(c);
    return 0;
}
