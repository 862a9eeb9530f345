/*
 * Reads and writes the calibration reference list and writes the calibrant table as CSV. A list
 * from FormatCalibrationReferences reads back through ReadCalibrationReferences. Its comment line
 * starts with ';' and is skipped, and each m/z line parses through leadingNumber. A theoretical
 * m/z of 0, written as 0.000000, is dropped on reading.
 */
#include "analysis/workbench/calibration/calibration_files.h"

#include "platform/text/line_reader.h"
#include "platform/text/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kReferenceLineLength = 255;

// The number at the start of the line after leading blanks; nullopt when there is none.
std::optional<double> leadingNumber(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos)
        return std::nullopt;
    const char c = line[i];
    // The first-character test keeps strtod from accepting words such as "inf" or "nan". A signed
    // "-inf" gets past it and is caught by the isfinite test.
    const bool startsNumber = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
    if (!startsNumber)
        return std::nullopt;
    const char* begin = line.c_str() + i;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "%f" in full: a value of 1e60 has more than 60 digits before the point.
std::string fixed(double v) { return text::formatFixed(v, 6); }

} // namespace

std::vector<double> ReadCalibrationReferences(std::istream& in, int capacity) {
    std::vector<double> masses;
    std::string line;
    // A capacity of 0 or below returns an empty list without reading anything.
    while (static_cast<int>(masses.size()) < capacity) {
        const int status = text::readLine(in, line, kReferenceLineLength);
        // Only end of file and a read error stop the loop early; every other status goes on to the
        // tests below with the line as read.
        if (status == text::kLineEndOfFile || status == text::kLineReadError)
            break;
        // The length is that of the line as read, so "  5" passes while "12" is skipped.
        if (line.size() < 3 || line[0] == ';' || line[0] == '[')
            continue;
        const std::optional<double> v = leadingNumber(line);
        if (v && *v != 0)
            masses.push_back(*v);
    }
    return masses;
}

std::string FormatCalibrationReferences(const std::vector<CalibrantRow>& rows) {
    std::string out = "; Calibration file for Quarn analysis\n";
    for (const CalibrantRow& row : rows)
        out += fixed(row.theoretical) + "\n";
    return out;
}

std::string FormatCalibrationTableCsv(const std::vector<CalibrantRow>& rows) {
    std::string out =
        "Calibration results from Quarn analysis\n"
        "Number, Frequency, Theoretical, Measured, Error(ppm), Scaled Abun, Relative Abun, S/N\n";
    for (const CalibrantRow& r : rows) {
        // A missing error value gives an empty field between its two commas, so the column count
        // stays the same on every row.
        out += std::to_string(r.number) + ", " + fixed(r.frequency) + ", " + fixed(r.theoretical) + ", " +
               fixed(r.measured) + ", " + (r.errorPpm ? fixed(*r.errorPpm) : std::string()) + ", " +
               fixed(r.scaledAbundance) + ", " + fixed(r.relativeAbundance) + ", " + fixed(r.sn) + "\n";
    }
    return out;
}
