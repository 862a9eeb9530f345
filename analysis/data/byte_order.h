// Byte-order helpers for big-endian values (kept for code that converts such data by hand;
// the readers decode their fields directly).
#pragma once

#include <cstddef>

// Swaps the two 32-bit halves of the 8-byte value at `value` in place and returns the result
// as a float64.
double Flip_double(void* value);
// Copies the 8-byte value at `from` to `to` with its two 32-bit halves swapped.
void Unflip_double(const void* from, void* to);
// Reverses the byte order of each of the `count` 32-bit words at `words`, in place.
void Flip_float(void* words, std::size_t count);
