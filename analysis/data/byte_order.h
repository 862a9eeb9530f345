// Byte-order helpers: reading and writing big-endian fields at a byte position (the callers
// check the bounds), and swapping the bytes of values read as a block.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

inline std::uint32_t loadBigEndian32(const char* at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(at[i]);
    return v;
}
inline std::int32_t loadBigEndianInt32(const char* at) {
    return static_cast<std::int32_t>(loadBigEndian32(at));
}
inline float loadBigEndianFloat(const char* at) {
    return std::bit_cast<float>(loadBigEndian32(at));
}
inline double loadBigEndianDouble(const char* at) {
    const std::uint64_t high = loadBigEndian32(at);
    return std::bit_cast<double>(high << 32 | loadBigEndian32(at + 4));
}

// Stores the low `bytes` bytes of `value` at `at`, most significant first.
inline void storeBigEndian(void* at, std::uint64_t value, int bytes) {
    auto* out = static_cast<unsigned char*>(at);
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
}
inline void storeBigEndian32(void* at, std::uint32_t value) {
    storeBigEndian(at, value, 4);
}
inline void storeBigEndianDouble(void* at, double value) {
    storeBigEndian(at, std::bit_cast<std::uint64_t>(value), 8);
}

// Swaps the two 32-bit halves of the 8-byte value at `value` in place and returns the result
// as a float64.
double Flip_double(void* value);
// Copies the 8-byte value at `from` to `to` with its two 32-bit halves swapped.
void Unflip_double(const void* from, void* to);
// Reverses the byte order of each of the `count` 32-bit words at `words`, in place.
void Flip_float(void* words, std::size_t count);
