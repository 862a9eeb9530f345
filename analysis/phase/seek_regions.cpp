/*
 * Holds the phase seeker's regions in three globals shared for the session. Each store function
 * clears one vector and refills it from table input, filtered in single precision. It then sets
 * the shared count to that vector's size, so the count follows whichever kind was stored last. The
 * reference-file reader and writer convert between a list of m/z values and a text file, and the
 * writer formats each value so that the reader gets it back.
 */
#include "analysis/phase/seek_regions.h"

#include "platform/text/replacing_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

// Every store overwrites this count, so it never holds the sum of centres and pairs.
int PsRegionCount = 0;
std::vector<float> PsRegionCentres;
std::vector<std::pair<float, float>> PsRegionPairs;

// The tests are made on the values as stored (single precision), so what is stored keeps the
// rules: a centre above 1, a pair's low bound below its high bound.
int StoreRegionCentres(const std::vector<double>& values) {
    PsRegionCentres.clear();
    // The cast comes before the test, so a double just above 1 that rounds to 1.0f is dropped.
    for (double v : values)
        if (const float f = static_cast<float>(v); f > 1)
            PsRegionCentres.push_back(f);
    PsRegionCount = static_cast<int>(PsRegionCentres.size());
    return PsRegionCount;
}

int StoreRegionPairs(const std::vector<std::pair<double, double>>& rows) {
    PsRegionPairs.clear();
    // Two values that differ as doubles but round to the same float are dropped, since a stored
    // pair with equal bounds would break low < high.
    for (auto [a, b] : rows)
        if (const float fa = static_cast<float>(a), fb = static_cast<float>(b); fa > 1 && fb > 1 && fa != fb)
            PsRegionPairs.emplace_back(std::min(fa, fb), std::max(fa, fb));
    PsRegionCount = static_cast<int>(PsRegionPairs.size());
    return PsRegionCount;
}

bool ReadRegionReferenceFile(const std::string& path, std::vector<double>& values, ReadReport& report) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.fail("Calibration error", "Could not open calibration data file");
        return false;
    }
    values.clear();
    std::string line;
    while (std::getline(in, line)) {
        // Only the first 255 characters of an over-long line are parsed.
        if (line.size() > 255)
            line.resize(255);
        // The file is opened binary, so a CRLF line keeps its '\r' until it is stripped here,
        // before the length test.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 3 || line[0] == ';' || line[0] == '[')
            continue;
        const char* start = line.c_str();
        char* end = nullptr;
        const double v = std::strtod(start, &end);
        // strtod reads only the leading number, so "123.4 xyz" gives 123.4. A line such as "abc"
        // leaves end at start and is skipped.
        if (end == start || v == 0)
            continue;
        values.push_back(v);
    }
    return true;
}

bool WriteRegionReferenceFile(const std::string& path, const std::vector<double>& values,
                              ReadReport& report) {
    // The header states that ReplacingFile writes beside the target and renames it on commit.
    text::ReplacingFile file(path);
    file.write("; m/z regions of the phase seeker\n");
    char line[64];
    for (double v : values) {
        // The reader skips lines shorter than three characters: "5" is written "5.0".
        const int n = std::snprintf(line, sizeof line, "%.17g", v);
        // %.17g gives enough digits for any double to read back to the same value.
        file.write(line);
        file.write(n < 3 ? ".0\n" : "\n");
    }
    if (!file.commit()) {
        report.fail("File Output Error", "Could not write the file " + path + ".");
        return false;
    }
    return true;
}
