/*
 * Reads a case spectrum of raw float32 values into a SpectrumRecord on a frequency axis whose
 * calibration comes from the caller. Any open, size or read failure sets `error` and returns the
 * record with its axis set but no data.
 */
#include "tests/support/case_spectrum_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

SpectrumRecord LoadCaseSpectrum(const std::string& relativePath, const CaseSpectrumAxis& axis,
                                std::string& error) {
    SpectrumRecord r;
    // The axis and calibration fields are set before the file is touched, so even a failed load
    // returns a record that carries the caller's axis.
    r.domain = DOMAIN_FREQUENCY_MZ;
    r.detect_mode = DETECT_DIRECT;
    r.cal_law = CAL_STANDARD;
    r.cal_a = axis.A;
    r.cal_b = axis.B;
    r.trap_voltage = axis.trapVoltage;
    r.reference_frequency = 0;
    r.bandwidth = axis.bandwidth;
    const std::string path = std::string(VANTORIX_SHARED_CASES) + "/" + relativePath;
    // The file is opened at its end, so tellg gives its size in bytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + path;
        return r;
    }
    const std::streamoff bytes = in.tellg();
    // An empty file, or one whose length is not a multiple of 4 (for example 10 bytes), is
    // rejected before any reading.
    if (bytes <= 0 || bytes % 4 != 0) {
        error = path + " does not hold whole float32 values";
        return r;
    }
    std::vector<unsigned char> raw(static_cast<std::size_t>(bytes));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(raw.data()), bytes)) {
        error = "cannot read " + path;
        return r;
    }
    std::vector<float> values(raw.size() / 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The bytes are joined as little-endian explicitly, so the result does not depend on the
        // host's byte order. memcpy then reuses the 32 bits as a float.
        const std::uint32_t bits = static_cast<std::uint32_t>(raw[4 * i]) |
                                   static_cast<std::uint32_t>(raw[4 * i + 1]) << 8 |
                                   static_cast<std::uint32_t>(raw[4 * i + 2]) << 16 |
                                   static_cast<std::uint32_t>(raw[4 * i + 3]) << 24;
        std::memcpy(&values[i], &bits, sizeof bits);
    }
    // The point count is the number of floats, which is bytes / 4.
    r.point_count = static_cast<int32_t>(values.size());
    r.data.assign(values.begin(), values.end());
    return r;
}
