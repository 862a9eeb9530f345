/*
 * Reads Brunto files of five-float records. The check only requires one 20-byte record. The read
 * validates the display choice before opening the file, checks the size against pointCount
 * records, and reads all n * 5 floats at once. It then takes the chosen column from each record
 * and stores the result through storeConvertedRead, with value 0 of the last record as the
 * bandwidth.
 */
#include "analysis/data/brunto_reader.h"

#include "analysis/data/converted_binary_file.h"

#include <cmath>
#include <vector>

namespace {

constexpr uint64_t kRecordValues = 5;

bool showsAColumn(int display) {
    return display == DISPLAY_REAL || display == DISPLAY_PHASE || display == DISPLAY_FIFTH ||
           display == DISPLAY_IMAGINARY;
}

float columnValue(const float* rec, int display) {
    switch (display) {
    case DISPLAY_REAL:
        return rec[2];
    case DISPLAY_PHASE: {
        // A zero real part gives an infinite quotient and a phase of ±π/2; both parts zero gives
        // NaN.
        const float quotient = rec[3] / rec[2];
        return static_cast<float>(std::atan(static_cast<double>(quotient)));
    }
    case DISPLAY_FIFTH:
        return rec[4];
    // Only DISPLAY_IMAGINARY reaches the default, since showsAColumn has already refused the other
    // choices.
    default:
        return rec[3];
    }
}

} // namespace

int CheckBruntoFile(const std::string& path, ReadReport& report) {
    ConvertedBinaryFile file;
    if (!openConvertedFile(path, file, report))
        return -1;
    if (file.size < kRecordValues * 4)
        return failShortFile(path, 1, report);
    return 0;
}

int ReadBruntoRecords(const std::string& path, const CalibrationInput& input, SpectrumRecord& record,
                      ReadReport& report) {
    if (!showsAColumn(input.display))
        return report.fail("Operator Error",
                           "Brunto files are shown by their Real, Phase, Imaginary or "
                           "Fifth value column: choose one under Display. Nothing was read.");
    ConvertedBinaryFile file;
    if (!openConvertedFile(path, file, report))
        return -1;
    const auto n = static_cast<uint64_t>(input.pointCount);
    // Dividing the size instead of multiplying n avoids overflow. For example, a 100-byte file
    // holds 5 records, so asking for 6 is refused.
    if (input.pointCount <= 0 || file.size / (4 * kRecordValues) < n)
        return failShortFile(path, input.pointCount, report);
    std::vector<float> values;
    if (!readFloats(file.in, n * kRecordValues, values))
        return failShortFile(path, input.pointCount, report);

    SampleArray samples(n);
    for (uint64_t i = 0; i < n; ++i)
        samples[i] = columnValue(&values[i * kRecordValues], input.display);

    // n is at least 1 here, so index (n - 1) * 5 is value 0 of the last record.
    storeConvertedRead(record, DOMAIN_FREQUENCY, input, std::move(samples), values[(n - 1) * kRecordValues]);
    return 0;
}
