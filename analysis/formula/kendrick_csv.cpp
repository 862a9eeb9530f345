/*
 * Builds the Kendrick report as one string. It writes a header from the spectrum record and search
 * settings, then the column headings for the chosen kind. Next come the rows of the odd array, a
 * double line of asterisks, and the rows of the even array. The row format is built once per call
 * from a template and the mass decimals. In the full kind, calibrant flags come from a single walk
 * through the record's segments that spans both arrays. A second function derives the report's
 * path beside a data file.
 */
#include "analysis/formula/kendrick_csv.h"

#include "analysis/formula/kendrick_mass.h"
#include "analysis/workbench/peaks/peak_list_file.h"
#include "platform/text/number_format.h"

#include <cmath>

namespace {

// Indexed directly by kind, so the order must stay absolute, relative, full to match
// KendrickCsvKind; the clamp in KendrickCsv keeps the index within 0 to 2.
const char* const kHeadings[] = {
    "Peak Number,Mass,Abs. Abundance,RP,Kendrick Mass,Nom. Mass,Odd/Even,Nom. Z,KMD,Series Fit,DBE,Group,,"
    "Molecular Formula\n",
    "Peak Number,Mass,Rel. Abundance,RP,Kendrick Mass,Nom. Mass,Odd/Even,Nom. Z,KMD,Series Fit,DBE,Group,,"
    "Molecular Formula\n",
    "Peak Number, Calibrant, Mass,Abs. Abundance, Frequency, SN, Theor Mass, Error, RP, Kendrick Mass, Nom. "
    "Mass, Odd/Even, Nom. Z, KMD,Series Fit, DBE,Group, , Molecular Formula\n"};

// Formatted once with the decimal count, which fills the mass column's precision, while the
// doubled percent signs are left as the per-row placeholders.
constexpr const char* kShortRowTemplate =
    "%%i[w8],%%f[p%iw11],%%f[p4w8],%%f[p2w11],%%f[p4w10],%%i[w5],%%i[w4],%%i[w4],%%i[w4],%%i[w4],%%f[w4],"
    "%%s[w50],%%s[w100]\n";
constexpr const char* kFullRowTemplate =
    "%%i[w8],%%i[w8],%%f[p%iw15],%%f[p5w10],%%f[p6w15],%%f[p4w11],%%f[p8w17],%%f[p4w11],%%f[p2w11],"
    "%%f[p4w10],%%i[w5],%%i[w4],%%i[w4],%%i[w4],%%i[w4],%%f[w4],%%s[w50],%%s[w100]\n";

double resolvingPower(const KendrickPeak& p, const KendrickCsvSettings& s) {
    const auto row = static_cast<std::size_t>(p.peak_index);
    if (p.peak_index >= 0 && row < s.widths.size())
        return p.mz / s.widths[row];
    return p.rp;
}

// The Kendrick mass's ceiling as an int; values no int can hold give 0.
int nominalMass(double km) {
    const double c = std::ceil(km);
    // The bound of 2e9 stays under the int limit so the cast is defined, and NaN or infinity give
    // 0; for example, 399.87 gives 400.
    return std::isfinite(c) && std::fabs(c) < 2e9 ? static_cast<int>(c) : 0;
}

} // namespace

std::string KendrickCsv(const KendrickArrays& arrays, const SpectrumRecord& record,
                        const KendrickCsvSettings& settings, int kind) {
    // Any kind outside 0 to 2 is written as the relative report rather than rejected.
    if (kind < KENDRICK_CSV_ABSOLUTE || kind > KENDRICK_CSV_FULL)
        kind = KENDRICK_CSV_RELATIVE;
    const int d = kind == KENDRICK_CSV_FULL ? 6 : settings.mzDecimals;
    std::string out;
    out += text::format("There were %d Peaks found from m/z= %f[p2w8]    to m/z= %f[p2w8].\n",
                        {record.peak_count, settings.searchLowMz, settings.searchHighMz});
    out += record.trap_voltage < 0 ? "NEGATIVE ION MODE\n" : "POSITIVE ION MODE\n";
    out += text::format("Noise threshold: %f        Peak threshold: %f\n",
                        {settings.noiseThreshold, settings.peakThreshold});
    // A zero delay still writes an empty line, so the header keeps the same number of lines either
    // way.
    out += record.detection_delay == 0
               ? std::string("\n")
               : text::format("Data Detected at (seconds): %f\n", {record.detection_delay});
    out += text::format("Calibration parameters: A = %f , B = %f and Trap Plate Voltage = %f\n",
                        {record.cal_a, record.cal_b, record.trap_voltage});
    out += "Center of Mass for the Assigned Window is  " +
           text::format("%f[p4w9]\n\n ", {PeakCentreOfMass(record)});
    // The commas around each count put the numbers in cells of their own when the text is read as
    // CSV.
    out += text::format("There were ,%i odd peaks, and ,%i even peaks\n\n",
                        {static_cast<int>(arrays.odd.size()), static_cast<int>(arrays.even.size())});
    out += kHeadings[kind];

    const std::string rowFormat =
        text::format(kind == KENDRICK_CSV_FULL ? kFullRowTemplate : kShortRowTemplate, {d});
    // Segments are consumed in order across both arrays: an entry is flagged as a calibrant only
    // when it matches the next unconsumed segment, so later segments wait until that one matches.
    std::size_t segment = 0;
    for (const bool odd : {true, false}) {
        const std::vector<KendrickPeak>& a = arrays.array(odd);
        if (!odd)
            out += "     " + std::string(116, '*') + "\n" + "     " + std::string(116, '*') + "\n";
        for (std::size_t i = 0; i < a.size(); ++i) {
            const KendrickPeak& p = a[i];
            const double km = KendrickMass(p.mz);
            // Numbering restarts at 1 for the even array.
            const int number = static_cast<int>(i) + 1;
            const int oddFlag = odd ? 1 : 0;
            if (kind == KENDRICK_CSV_FULL) {
                int calibrant = 0;
                if (segment < record.segments.size() &&
                    p.peak_index + 1 == record.segments[segment].peak_number) {
                    calibrant = 1;
                    ++segment;
                }
                out += text::format(rowFormat,
                                    {number, calibrant, p.mz, p.abundance, p.frequency, p.sn, p.theor_mz,
                                     p.ppm_error, resolvingPower(p, settings), km, nominalMass(km), oddFlag,
                                     p.z_star, p.kmd, p.series, p.dbe, p.class_text, p.formula});
            } else {
                const double abundance = kind == KENDRICK_CSV_ABSOLUTE ? p.abundance : p.rel_abundance;
                out += text::format(rowFormat, {number, p.mz, abundance, resolvingPower(p, settings), km,
                                                nominalMass(km), oddFlag, p.z_star, p.kmd, p.series, p.dbe,
                                                p.class_text, p.formula});
            }
        }
    }
    return out;
}

std::string KendrickCsvPathBeside(int type, const std::string& basePath) {
    static const char* const kSuffix[] = {"_preprocessed.csv", "_processed.csv", "_save3.csv"};
    if (type < 1 || type > 3)
        return {};
    const std::size_t slash = basePath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // For "/data/run.d/scan" the dot lies before the name, so type 2 gives
    // "/data/run.d/scan_processed.csv", while "/data/scan.raw" with type 1 gives
    // "/data/scan_preprocessed.csv".
    const std::size_t dot = basePath.find_last_of('.');
    // A dot that starts the name (".hidden") or lies in a folder name is no extension.
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return basePath.substr(0, hasExtension ? dot : basePath.size()) + kSuffix[type - 1];
}
