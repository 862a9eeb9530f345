/*
 * Reads Wox binary files through ConvertedBinaryFile. ReadWoxHeader checks the first file's five
 * header values and derives the bandwidth and the record length. ReadWoxFiles then sums the second
 * value of each record over every file, for the requested number of points, and divides by the
 * file count. The header is read first because its record length sets how each file is stepped
 * through.
 */
#include "analysis/data/wox_reader.h"

#include "analysis/data/converted_binary_file.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint64_t kHeaderValues = 5;

int failNotWox(const std::string& path, const std::string& why, ReadReport& report) {
    return report.fail("File Input Error", "The file " + path + " is not a Wox data file: " + why);
}

// Adds the second value of each of `count` records to `sum`; false when the file ends first.
bool addSamples(ConvertedBinaryFile& file, const WoxHeader& header, std::vector<double>& sum) {
    const auto length = static_cast<uint64_t>(header.recordLength);
    std::vector<float> records;
    // A block of records at a time keeps the buffer small for records of many values.
    const uint64_t perBlock = std::max<uint64_t>(1, (1u << 20) / length);
    for (uint64_t first = 0; first < sum.size(); first += perBlock) {
        const uint64_t n = std::min<uint64_t>(perBlock, sum.size() - first);
        if (!readFloats(file.in, n * length, records))
            return false;
        for (uint64_t i = 0; i < n; ++i)
            sum[first + i] += records[i * length + 1];
    }
    return true;
}

} // namespace

int32_t WoxHeader::pointCount() const {
    const float rounded = std::round(h[0]);
    // 2147483520 is the largest float below 2^31, so the cast cannot overflow; an h0 of 0.4 rounds
    // to 0 and gives 0.
    return rounded >= 1 && rounded <= 2147483520.0f ? static_cast<int32_t>(rounded) : 0;
}

int ReadWoxHeader(const std::string& path, WoxHeader& header, ReadReport& report) {
    ConvertedBinaryFile file;
    if (!openConvertedFile(path, file, report))
        return -1;
    std::vector<float> values;
    if (file.size < kHeaderValues * 4 || !readFloats(file.in, kHeaderValues, values))
        return failNotWox(path, "it is shorter than its header.", report);
    for (uint64_t i = 0; i < kHeaderValues; ++i)
        header.h[i] = values[i];
    // An h1 of 0.0001 s gives 5000. An h1 of 0 gives infinity and a negative h1 gives a negative
    // value; both are refused next.
    header.bandwidth = 0.5f / header.h[1];
    if (!std::isfinite(header.bandwidth) || header.bandwidth <= 0)
        return failNotWox(path, "its sampling interval is not a positive time.", report);
    const float length = std::floor(header.h[2]);
    // A record must hold the sample (its second value) and fit in the file.
    if (!(length >= 0 && length <= static_cast<float>(file.size / 4)) || length == 1)
        return failNotWox(path, "its records hold no sample.", report);
    header.recordLength = length == 0 ? 5 : static_cast<int32_t>(length);
    return 0;
}

int ReadWoxFiles(const std::vector<std::string>& paths, const CalibrationInput& input, SpectrumRecord& record,
                 ReadReport& report) {
    if (paths.empty())
        return -1;
    if (input.display != DISPLAY_WOX_SAMPLES)
        return report.fail("Operator Error", "Wox files hold their samples in the \"Wox samples\" column: "
                                             "choose it under Display. Nothing was read.");
    WoxHeader header;
    if (ReadWoxHeader(paths.front(), header, report) != 0)
        return -1;
    if (input.pointCount <= 0)
        return failShortFile(paths.front(), input.pointCount, report);

    const auto n = static_cast<uint64_t>(input.pointCount);
    const auto length = static_cast<uint64_t>(header.recordLength);
    std::vector<double> sum;
    for (const std::string& path : paths) {
        ConvertedBinaryFile file;
        if (!openConvertedFile(path, file, report))
            return -1;
        const uint64_t room =
            file.size < kHeaderValues * 4 ? 0 : (file.size - kHeaderValues * 4) / (4 * length);
        if (room < n)
            return failShortFile(path, input.pointCount, report);
        if (sum.empty())
            sum.assign(n, 0.0);
        file.in.seekg(static_cast<std::streamoff>(kHeaderValues * 4));
        if (!addSamples(file, header, sum))
            return failShortFile(path, input.pointCount, report);
    }

    SampleArray samples(n);
    // The sums are kept in double and divided once at the end; a single file divides by 1 and
    // keeps its samples as read.
    const double files = static_cast<double>(paths.size());
    for (uint64_t i = 0; i < n; ++i)
        samples[i] = static_cast<float>(sum[i] / files);
    storeConvertedRead(record, DOMAIN_TRANSIENT, input, std::move(samples), header.bandwidth);
    return 0;
}
