/*
 * Reads the transient of a Bruker folder. readFid checks that the fid exists, that the count is
 * positive and that the file is long enough before allocating. It then reads the raw 32-bit words,
 * swaps their bytes when the folder's acqus order differs from the host's, and converts each word
 * from int32 to float. Get_Bruker_Data reads the fixed point count and fills a default record with
 * fixed acquisition and calibration values. Get_Bruker2_Data reads the count already in the record
 * and replaces only its samples. On any failure the output is left untouched.
 */
#include "analysis/data/bruker_reader.h"

#include "analysis/data/byte_order.h"
#include "analysis/data/sample_block.h"
#include "platform/text/line_reader.h"
#include "platform/text/paths.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

namespace fs = std::filesystem;

namespace {

constexpr const char* kInputError = "File Input Error";
// Parameter lines are short; a longer line is read in part and passed over.
constexpr std::size_t kMaxParameterLine = 1024;

// The value of a "##$BYTORDA=" line, or -1 when the line is not one.
int byteOrderOf(const std::string& line) {
    // For example, "##$BYTORDA= 1" gives 1. A line whose value does not parse leaves -1, so the
    // caller passes over it.
    static constexpr std::string_view key = "##$BYTORDA=";
    if (line.compare(0, key.size(), key) != 0)
        return -1;
    std::size_t at = key.size();
    while (at < line.size() && line[at] == ' ')
        ++at;
    int value = -1;
    std::from_chars(line.data() + at, line.data() + line.size(), value);
    return value;
}

// Reads `count` int32 values of the folder's fid into `out` as floats. The file's size is
// checked before anything is allocated, so a short file costs no memory.
int readFid(const std::string& folder, int32_t count, SampleArray& out, ReadReport& report) {
    const std::string path = BrukerFidPath(folder);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return report.fail(kInputError, "No fid file was found in the folder " + folder + ".");
    if (count <= 0)
        return report.fail(kInputError, "No Data Count Specified");
    // The byte count is computed in 64 bits because an int32 count times 4 can exceed 32 bits.
    const std::uint64_t bytes = std::uint64_t(count) * sizeof(std::int32_t);
    const std::string shortText =
        "The file " + path + " holds fewer than " + std::to_string(count) + " samples.";
    // Extra bytes after the requested samples are ignored; only a shorter file is refused.
    if (FileSizeOnDisk(path) < bytes) // 0 when the size cannot be had
        return report.fail(kInputError, shortText);

    SampleArray samples;
    try {
        samples.resize(std::size_t(count));
    } catch (const std::bad_alloc&) {
        return report.fail(kInputError, "Not enough memory to read the samples of " + path + ".");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return report.fail(kInputError, "The file " + path + " could not be opened.");
    // The words are read into float storage as raw bytes; they are still int32 values until the
    // loop below converts them.
    if (!file.read(reinterpret_cast<char*>(samples.data()), std::streamsize(bytes)))
        return report.fail(kInputError, shortText);

    // Flip_float only reverses the bytes of each 4-byte word, so it serves the int32 words as
    // well.
    if (BrukerFidIsBigEndian(folder) != (std::endian::native == std::endian::big))
        Flip_float(samples.data(), samples.size());
    for (float& s : samples) {
        std::int32_t raw;
        // memcpy reads the word's bits as int32 without aliasing the float. Values above 2^24 in
        // magnitude lose precision when converted to float.
        std::memcpy(&raw, &s, sizeof raw);
        s = static_cast<float>(raw);
    }
    // out is assigned only here, which is what keeps the caller's record unchanged on every
    // failure.
    out = std::move(samples);
    return 0;
}

} // namespace

std::string BrukerFidPath(const std::string& folder) {
    return text::joinPath(folder, "fid");
}

bool BrukerFidIsBigEndian(const std::string& folder) {
    const std::string path = text::joinPath(folder, "acqus");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // The first BYTORDA line decides, and any value other than 1 means little-endian. The loop
    // also ends on a read error.
    for (;;) {
        const int n = text::readLine(in, line, kMaxParameterLine);
        if (n == text::kLineEndOfFile || n == text::kLineReadError)
            break;
        const int order = byteOrderOf(line);
        if (order >= 0)
            return order == 1;
    }
    return false;
}

int Get_Bruker_Data(const std::string& folder, SpectrumRecord& record, ReadReport& report) {
    SampleArray samples;
    if (readFid(folder, kBrukerFidPoints, samples, report) != 0)
        return -1;
    SpectrumRecord& r = record;
    // Defaults are set first so that the fixed values below override them and every other field is
    // reset.
    Set_Default_Parameters(r);
    r.data = std::move(samples);
    r.point_count = kBrukerFidPoints;
    r.bandwidth = 1000000.0;
    r.cal_law = CAL_STANDARD;
    r.cal_a = 184265162.300805;
    r.cal_b = 16.417159487674827;
    r.cal_c = 0;
    r.root_sign = 1;
    r.trap_voltage = 1.0;
    r.excite_sweep_time = 0.003499;
    r.initial_frequency = 92004.1;
    r.final_frequency = 1500001.41;
    r.sweep_rate = 62.58;
    r.total_delay = static_cast<double>(0.003504f); // the acquisition keeps it in single precision
    r.detection_bw = 1000000.0;
    return 0;
}

int Get_Bruker2_Data(const std::string& folder, int, SpectrumRecord& record, ReadReport& report) {
    SampleArray samples;
    // A point_count of 0 or less fails with "No Data Count Specified".
    if (readFid(folder, record.point_count, samples, report) != 0)
        return -1;
    record.data = std::move(samples);
    return 0;
}
