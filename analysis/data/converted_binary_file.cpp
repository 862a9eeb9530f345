/*
 * Holds what the Wox and Brunto readers share. openConvertedFile gives the stream and its size,
 * and readFloats reads a block of floats from that stream. failShortFile reports a file shorter
 * than the points asked for, and storeConvertedRead fills the record once the samples are ready.
 */
#include "analysis/data/converted_binary_file.h"

#include <bit>
#include <filesystem>

// readFloats copies file bytes straight into floats, so a big-endian host fails to compile instead
// of misreading the values.
static_assert(std::endian::native == std::endian::little, "the float32 values are read as stored");

bool openConvertedFile(const std::string& path, ConvertedBinaryFile& file, ReadReport& report) {
    std::error_code ec;
    // The size is taken before the open. A failure of either one gives the same message, and the
    // size is stored only on success.
    const auto size = std::filesystem::file_size(path, ec);
    file.in.open(path, std::ios::binary);
    if (ec || !file.in) {
        report.fail("File Input Error", "Can not open the file " + path + ".");
        return false;
    }
    file.size = size;
    return true;
}

bool readFloats(std::ifstream& in, uint64_t count, std::vector<float>& out) {
    out.resize(count);
    const auto bytes = static_cast<std::streamsize>(count * sizeof(float));
    in.read(reinterpret_cast<char*>(out.data()), bytes);
    // A short read leaves `out` at the full requested size, so callers must check the return value
    // before using it.
    return in.gcount() == bytes;
}

int failShortFile(const std::string& path, int64_t count, ReadReport& report) {
    return report.fail("File Input Error", "The file " + path + " holds fewer than the " +
                                               std::to_string(count) + " points asked for.");
}

void storeConvertedRead(SpectrumRecord& record, int32_t domain, const CalibrationInput& input,
                        SampleArray&& samples, double bandwidth) {
    // Defaults come first so that fields not set here are reset. point_count follows the actual
    // sample count, not the count requested.
    Set_Default_Parameters(record);
    record.domain = domain;
    record.bandwidth = bandwidth;
    record.cal_a = input.a;
    record.cal_b = input.b;
    record.trap_voltage = input.trapVoltage;
    record.point_count = static_cast<int32_t>(samples.size());
    record.data = std::move(samples);
    record.data64.clear();
    record.imag64.clear();
    record.y_from_zero = 0;
}
