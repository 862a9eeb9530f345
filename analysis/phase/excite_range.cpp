/*
 * Reads the last "lowfreq:" and "highfreq:" values before a script's data marker, or takes given
 * ones, and converts the two frequencies to an m/z range under a record's calibration. The outputs
 * are written only after the band has been read, so a failed read leaves them as they were.
 */
#include "analysis/phase/excite_range.h"

#include "analysis/data/header_text.h"
#include "analysis/data/next_line.h"
#include "analysis/workbench/calibration/conversions.h"

#include <algorithm>
#include <fstream>

namespace {
// Reads the script's excitation band; false when the file ends (or cannot be read) before a
// line holding the data marker.
bool readBand(const std::string& path, double& lowFreq, double& highFreq) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string line;
    for (;;) {
        int n = Get_Next_Line(file, line);
        if (n < 0 && n != LINE_TOO_LONG)
            return false;
        // Later lines overwrite earlier values; a key without a parsable number keeps the previous
        // value, or the caller's 1.0.
        if (std::size_t at = findKeyNoCase(line, "lowfreq:"); at != std::string::npos)
            if (auto v = parseReal(std::string_view(line).substr(at)))
                lowFreq = *v;
        if (std::size_t at = findKeyNoCase(line, "highfreq:"); at != std::string::npos)
            if (auto v = parseReal(std::string_view(line).substr(at)))
                highFreq = *v;
        if (hasCase(line, "Data:"))
            return true;
    }
}

void toMzRange(const double freqs[2], const SpectrumRecord& record, double& high, double& low) {
    double mz[2] = {0, 0};
    Freq_tomass(freqs, mz, 2, record);
    // The ends are ordered by value, so the result does not depend on which frequency maps to the
    // larger m/z.
    high = std::max(mz[0], mz[1]);
    low = std::min(mz[0], mz[1]);
}
} // namespace

bool ReadExciteRange(double& high, double& low, const std::string& path, const SpectrumRecord& record) {
    double freqs[2] = {1.0, 1.0}; // initial, final
    if (!readBand(path, freqs[0], freqs[1]))
        return false;
    toMzRange(freqs, record, high, low);
    return true;
}

int GetExciteMaxMinfromFile(double& high, double& low, const std::string& path, const SpectrumRecord& record,
                            ReadReport& report) {
    if (!ReadExciteRange(high, low, path, record))
        return report.fail("File Input Error", "No Data Marker Found");
    return 0;
}

int GetExciteMaxMinfromScript(double& high, double& low, const SpectrumSlot& slot, int useGiven,
                              double givenLow, double givenHigh, ReadReport& report) {
    // Any nonzero useGiven takes the given frequencies unchecked, opens no file and returns 0.
    if (!useGiven)
        return GetExciteMaxMinfromFile(high, low, slot.spectrum.path, slot.spectrum, report);
    const double freqs[2] = {givenLow, givenHigh};
    toMzRange(freqs, slot.spectrum, high, low);
    return 0;
}
