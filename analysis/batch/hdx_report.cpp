/*
 * Builds the HDX report text from the first target and the result rows, and saves it through a
 * ReplacingFile. FormatHdxReport only builds the text; SaveHdxReportFile adds the file step and
 * turns any failure into -1 with a message.
 */
#include "analysis/batch/hdx_report.h"

#include "platform/text/printf_text.h"
#include "platform/text/replacing_file.h"

#include <algorithm>

std::string FormatHdxReport(const HdxTarget& first, const std::vector<HdxResultRow>& rows) {
    // The range sentence reads from the lower to the upper bound whichever way the target
    // was typed.
    const double lowMz = std::min(first.minMz, first.maxMz);
    const double highMz = std::max(first.minMz, first.maxMz);
    const int lowZ = std::min(first.minCharge, first.maxCharge);
    const int highZ = std::max(first.minCharge, first.maxCharge);
    // Fixed title line, then an empty line.
    std::string out = "QUARN HDX Report v 3.20\n\n";
    out += text::printfString(
        "Peaklist were analyzed from %.2f m/z to %.2f m/z with a charge state of %d to %d.", lowMz, highMz,
        lowZ, highZ);
    out += "\n\n";
    out +=
        text::printfString("Mass tolerance selected for this calculation was +/- %.2f%% of (1.006174922/Z) "
                           "m/z for each occurence of Z",
                           first.tolerance);
    out += "\n\n";
    // The column header line, then an empty line before the rows.
    out += "Filename,Time,Scans Searched,HDX1,HDX2,HDX3,Average HDX,SD,Charge,Neutral Mass\n\n";
    for (const auto& row : rows) {
        // Fields are joined with commas exactly as given, with no quoting, and each row ends with
        // LF.
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c)
                out += ',';
            out += row[c];
        }
        out += '\n';
    }
    out += '\n';
    return out;
}

int SaveHdxReportFile(const std::string& path, const HdxTarget& first, const std::vector<HdxResultRow>& rows,
                      std::string& message) {
    text::ReplacingFile file(path);
    // The steps short-circuit: no write if the file did not open, and no commit if the write
    // failed.
    if (!file.ok() || !file.write(FormatHdxReport(first, rows)) || !file.commit()) {
        message = "The report \"" + path + "\" cannot be written.";
        return -1;
    }
    return 0;
}
