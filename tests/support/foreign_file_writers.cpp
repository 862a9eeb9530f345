/*
 * Writes test files in the other laboratories' binary layouts. Odyssey files are assembled in
 * memory by odysseyFileBytes from parameter entries that odysseyInt, odysseyFloat and
 * odysseyDouble make; writeBytes then puts them on disk. The Wox and Brunto writers stream
 * little-endian float32 values straight to the file.
 */
#include "foreign_file_writers.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>

namespace testsupport {

namespace {

// Most significant byte first; only the low `bytes` bytes of value are written.
void putBigEndian(std::vector<char>& b, std::size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
}

// The unused tail of the array stays zero, so a 4-byte value fills bytes 0 to 3 of the 8.
std::array<unsigned char, 8> bigEndianBytes(uint64_t value, int bytes) {
    std::array<unsigned char, 8> out{};
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
    return out;
}

// The bytes are spelled out least significant first, so the file is little-endian whatever the
// host.
void putLittleEndianFloats(std::ofstream& out, const float* values, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t bits = std::bit_cast<uint32_t>(values[i]);
        const char b[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8),
                           static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
        out.write(b, 4);
    }
}

} // namespace

// A negative value is stored as its two's-complement bits through the unsigned cast; type 4 unless
// given.
OdysseyParameter odysseyInt(const std::string& name, int32_t value, int type) {
    return {name, type, bigEndianBytes(static_cast<uint32_t>(value), 4)};
}

// Floats are entry type 6 and doubles (below) type 7.
OdysseyParameter odysseyFloat(const std::string& name, float value) {
    return {name, 6, bigEndianBytes(std::bit_cast<uint32_t>(value), 4)};
}

OdysseyParameter odysseyDouble(const std::string& name, double value) {
    return {name, 7, bigEndianBytes(std::bit_cast<uint64_t>(value), 8)};
}

void putBigEndian32(std::vector<char>& bytes, std::size_t at, uint32_t value) {
    putBigEndian(bytes, at, value, 4);
}

// 8 leading bytes, eleven words, the script line from byte 52 running on into the first
// section (which starts at 64), a second section of 6 bytes, the samples, the entries, the
// names, and the coefficient table.
OdysseyBytes odysseyFileBytes(const OdysseyFileSpec& spec) {
    // A copy, so the table-pointer parameter is appended without changing the spec.
    std::vector<OdysseyParameter> params = spec.parameters;
    if (spec.coefficients)
        params.push_back(odysseyInt("Calib_Coefficient_Table", spec.tableOffset));

    const std::string line = spec.scriptLine + "\n";
    const std::size_t lineEnd = 52 + line.size();
    // The first section is the part of the script line past byte 64, plus 4. The default
    // 33-character line plus its newline ends at 86, so w0 is 26 and the samples start at 64 + 26
    // + 6 = 96.
    const uint32_t w0 = static_cast<uint32_t>(lineEnd > 64 ? lineEnd - 64 : 0) + 4;
    const uint32_t w1 = 6;
    const uint32_t w2 = static_cast<uint32_t>(4 * spec.samples.size()) + spec.extraSampleBytes;
    const uint32_t w3 = static_cast<uint32_t>(16 * params.size());
    const uint32_t w4 = static_cast<uint32_t>(spec.nameLength * params.size());
    // The table section reaches five 8-byte coefficients past tableOffset.
    const uint32_t tableBytes = spec.coefficients ? static_cast<uint32_t>(spec.tableOffset) + 40 : 0;

    OdysseyBytes f;
    f.samplesAt = 64 + w0 + w1;
    f.entriesAt = f.samplesAt + w2;
    f.namesAt = f.entriesAt + w3;
    f.tablesAt = f.namesAt + w4;
    // Zero-filled, so every byte the code below does not set is zero.
    f.bytes.assign(f.tablesAt + tableBytes, '\0');
    std::vector<char>& b = f.bytes;
    b[0] = 1;
    b[1] = 2;
    putBigEndian(b, 2, 0x1234, 2);
    // Eleven words from byte 8 to byte 52: the five section sizes, the parameter count sixth and
    // the name length tenth; the others are fixed fillers.
    const uint32_t words[11] = {
        w0, w1, w2, w3, w4, 0xAAAA, static_cast<uint32_t>(params.size()), 7, 8, spec.nameLength, 10};
    for (int i = 0; i < 11; ++i)
        putBigEndian32(b, 8 + 4 * i, words[i]);
    // Clamped to the buffer, so a long script line cannot write past its end.
    std::memcpy(b.data() + 52, line.data(), std::min(line.size(), b.size() - 52));
    for (std::size_t i = 0; i < spec.samples.size(); ++i)
        putBigEndian32(b, f.samplesAt + 4 * i, std::bit_cast<uint32_t>(spec.samples[i]));
    for (std::size_t e = 0; e < params.size(); ++e) {
        const std::size_t at = f.entriesAt + 16 * e;
        // Each 16-byte entry: byte 0 is 9, byte 1 the type, bytes 4 to 7 the name's offset in the
        // names section, and bytes 8 to 15 the value. A name longer than nameLength is cut, and
        // one of exactly that length has no terminating zero.
        b[at] = 9;
        b[at + 1] = static_cast<char>(params[e].type);
        putBigEndian32(b, at + 4, static_cast<uint32_t>(e * spec.nameLength));
        std::memcpy(b.data() + at + 8, params[e].value.data(), 8);
        std::memcpy(b.data() + f.namesAt + e * spec.nameLength, params[e].name.data(),
                    std::min<std::size_t>(params[e].name.size(), spec.nameLength));
    }
    // The coefficients are big-endian doubles at tableOffset within the table section.
    if (spec.coefficients)
        for (int i = 0; i < 5; ++i)
            putBigEndian(b, f.tablesAt + spec.tableOffset + 8 * i,
                         std::bit_cast<uint64_t>((*spec.coefficients)[i]), 8);
    return f;
}

std::filesystem::path writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
    // A temporary stream; a failed open or write is not reported.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::filesystem::path writeWoxFile(const std::filesystem::path& path, const std::array<float, 5>& header,
                                   const std::vector<float>& values) {
    std::ofstream out(path, std::ios::binary);
    putLittleEndianFloats(out, header.data(), header.size());
    putLittleEndianFloats(out, values.data(), values.size());
    return path;
}

std::filesystem::path writeBruntoFile(const std::filesystem::path& path,
                                      const std::vector<std::array<float, 5>>& records) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& r : records)
        putLittleEndianFloats(out, r.data(), r.size());
    return path;
}

} // namespace testsupport
