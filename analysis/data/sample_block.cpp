#include "analysis/data/sample_block.h"

#include "analysis/data/quarn_header.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <new>
#include <sys/mman.h>

static_assert(std::endian::native == std::endian::little, "sample blocks are read as little-endian values");

namespace {

// Bytes between the stream's position and the end of the file, whose size is taken from the file
// system: a stream that met the end of the file while reading the marker line (a marker without
// a line end) reports no position at all, yet there is simply nothing left to read.
uint64_t bytesLeft(std::istream& file, uint64_t fileSize) {
    if (!file.good())
        return 0;
    const auto at = file.tellg();
    if (at < 0 || static_cast<uint64_t>(at) > fileSize)
        return 0;
    return fileSize - static_cast<uint64_t>(at);
}

// Sizes the array without a second pass over fresh memory: large arrays are asked to be backed
// by huge pages before they are first touched, which cuts the page faults of a 2^25-point
// transient by a factor of 512 where the system allows it.
template <typename T> void sizeArray(std::vector<T>& v, std::size_t n) {
    constexpr std::uintptr_t kHuge = 2u << 20;
    v.reserve(n);
    const auto begin = reinterpret_cast<std::uintptr_t>(v.data());
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + n * sizeof(T)) & ~(kHuge - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    v.resize(n);
}

bool readBytes(std::istream& file, void* to, std::size_t bytes) {
    file.read(static_cast<char*>(to), static_cast<std::streamsize>(bytes));
    return static_cast<std::size_t>(file.gcount()) == bytes;
}

// int16 samples are read into the upper end of the float array itself and widened in place
// from the front, a chunk at a time: each chunk's floats end before the int16 values still
// unread, so no second array is needed.
bool readInt16Into(std::istream& file, std::vector<float>& out, std::size_t k, float scale) {
    const std::size_t n = out.size();
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    const std::size_t offset = 4 * n - 2 * k;
    if (!readBytes(file, bytes + offset, 2 * k))
        return false;
    constexpr std::size_t kChunk = 4096;
    int16_t chunk[kChunk];
    for (std::size_t i0 = 0; i0 < k; i0 += kChunk) {
        const std::size_t m = std::min(kChunk, k - i0);
        std::memcpy(chunk, bytes + offset + 2 * i0, 2 * m);
        float* dst = out.data() + i0;
        for (std::size_t i = 0; i < m; ++i)
            dst[i] = static_cast<float>(chunk[i]) * scale;
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(k), out.end(), 0.0f);
    return true;
}

} // namespace

int ReadSampleBlock(std::istream& file, uint64_t fileSize, int storage, int32_t count, int32_t stored,
                    double scale, SampleBlock& out) {
    if (count <= 0)
        return BLOCK_SHORT;
    const std::size_t n = static_cast<std::size_t>(count);
    const std::size_t k = stored > 0 && stored < count ? static_cast<std::size_t>(stored) : n;
    // Beyond the stored samples the array holds only the zeros that pad a long transient to the
    // power of two the transform needs (16,000,000 stored in 2^24 points); a larger count, such
    // as a phased count far above the samples present, is not backed by the file.
    if (n > std::bit_ceil(k))
        return BLOCK_SHORT;
    const std::size_t size = storage == STORAGE_INT16 ? 2 : storage == STORAGE_FLOAT64 ? 8 : 4;
    if (bytesLeft(file, fileSize) < k * size)
        return BLOCK_SHORT;

    SampleBlock block;
    try {
        sizeArray(block.data, n);
        if (storage == STORAGE_FLOAT64)
            sizeArray(block.data64, n);
    } catch (const std::bad_alloc&) {
        return BLOCK_NO_MEMORY;
    }

    switch (storage) {
    case STORAGE_INT16:
        if (!readInt16Into(file, block.data, k, static_cast<float>(scale)))
            return BLOCK_SHORT;
        break;
    case STORAGE_FLOAT64:
        if (!readBytes(file, block.data64.data(), 8 * k))
            return BLOCK_SHORT;
        std::transform(block.data64.begin(), block.data64.end(), block.data.begin(),
                       [](double v) { return static_cast<float>(v); });
        break;
    default:
        if (!readBytes(file, block.data.data(), 4 * k))
            return BLOCK_SHORT;
        break;
    }
    out = std::move(block);
    return BLOCK_OK;
}

uint64_t FileSizeOnDisk(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<uint64_t>(size);
}
