#include "analysis/data/byte_order.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Flip_double and Unflip_double move whole 4-byte halves without reversing bytes: bytes 0 to 7
// become 4 5 6 7 0 1 2 3. Flip_float reverses each word: 0 1 2 3 becomes 3 2 1 0.
double Flip_double(void* value) {
    auto* b = static_cast<unsigned char*>(value);
    std::swap_ranges(b, b + 4, b + 4);
    double out;
    std::memcpy(&out, b, 8);
    return out;
}

void Unflip_double(const void* from, void* to) {
    const auto* in = static_cast<const unsigned char*>(from);
    auto* out = static_cast<unsigned char*>(to);
    // The two memcpy calls require that `from` and `to` do not overlap.
    std::memcpy(out, in + 4, 4);
    std::memcpy(out + 4, in, 4);
}

void Flip_float(void* words, std::size_t count) {
    auto* b = static_cast<unsigned char*>(words);
    for (std::size_t i = 0; i < count; ++i, b += 4) {
        std::swap(b[0], b[3]);
        std::swap(b[1], b[2]);
    }
}
