// Writers of the other laboratories' binary files for tests, each following its layout byte
// by byte: Odyssey files (big-endian, with a typed parameter table) and the converted Wox and
// Brunto float32 files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// One parameter entry: its value type and the 8 value bytes as they stand in the file.
struct OdysseyParameter {
    std::string name;
    int type = 4;
    std::array<unsigned char, 8> value{};
};
OdysseyParameter odysseyInt(const std::string& name, int32_t value, int type = 4);
OdysseyParameter odysseyFloat(const std::string& name, float value);
OdysseyParameter odysseyDouble(const std::string& name, double value);

struct OdysseyFileSpec {
    std::string scriptLine = "Odyssey instrument control script";
    std::vector<float> samples;
    uint32_t extraSampleBytes = 0; // bytes after the samples inside their section
    std::vector<OdysseyParameter> parameters;
    uint32_t nameLength = 32;
    // The coefficient table A to E, at `tableOffset` in the table section; a
    // "Calib_Coefficient_Table" parameter pointing at it is added when set.
    std::optional<std::array<double, 5>> coefficients;
    int32_t tableOffset = 8;
};

// The file's bytes and where its sections start.
struct OdysseyBytes {
    std::vector<char> bytes;
    std::size_t samplesAt = 0, entriesAt = 0, namesAt = 0, tablesAt = 0;
};

OdysseyBytes odysseyFileBytes(const OdysseyFileSpec& spec);
void putBigEndian32(std::vector<char>& bytes, std::size_t at, uint32_t value);

// Writes the bytes to `path`; returns the path.
std::filesystem::path writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes);

// A Wox file: the five header values, then the records' values as given.
std::filesystem::path writeWoxFile(const std::filesystem::path& path, const std::array<float, 5>& header,
                                   const std::vector<float>& values);
// A Brunto file: records of five values each.
std::filesystem::path writeBruntoFile(const std::filesystem::path& path,
                                      const std::vector<std::array<float, 5>>& records);

} // namespace testsupport
