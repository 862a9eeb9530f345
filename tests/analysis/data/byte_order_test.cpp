/*
 * Tests the byte-order helpers: Flip_double swaps a double's two 32-bit halves in place and
 * returns the value, Unflip_double writes the swapped form out, and Flip_float reverses each
 * 4-byte word.
 */
#include "analysis/data/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

TEST(ByteOrder, HalvesOfDoublesAndBytesOfWords) {
    const double value = -1234.5678;
    const auto bits = std::bit_cast<uint64_t>(value);
    const uint64_t swapped = bits << 32 | bits >> 32;

    unsigned char b[8];
    std::memcpy(b, &swapped, 8);
    EXPECT_EQ(Flip_double(b), value);
    EXPECT_EQ(std::memcmp(b, &bits, 8), 0) << "flipped in place";

    unsigned char out[8];
    Unflip_double(&bits, out);
    EXPECT_EQ(std::memcmp(out, &swapped, 8), 0);

    std::array<unsigned char, 8> words = {1, 2, 3, 4, 5, 6, 7, 8};
    Flip_float(words.data(), 2);
    EXPECT_EQ(words, (std::array<unsigned char, 8>{4, 3, 2, 1, 8, 7, 6, 5}));
    // A count of 0 leaves the bytes alone.
    Flip_float(words.data(), 0);
    EXPECT_EQ(words[0], 4);
}

} // namespace
