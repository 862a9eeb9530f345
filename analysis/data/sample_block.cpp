#include "analysis/data/sample_block.h"

#include "analysis/data/quarn_header.h"
#include "platform/parallel/parallel_passes.h"
#include "platform/signal/large_buffers.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <unistd.h>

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

// Sizes the sample array to n values of which the reader writes the first k: only the zero tail
// is written here, on the worker pool; the rest is written by the conversion, slice by slice on
// the pool (where fresh pages, small ones, are faulted in on the core that fills them), and
// nothing clears the array a second time.
void sizeSamples(SampleArray& v, std::size_t n, std::size_t k) {
    const SmallPageSamples smallPages;
    resizeForOverwrite(v, n);
    float* p = v.data();
    passes::forBlocks(std::min(k, n), n,
                      [p](std::size_t b, std::size_t e) { std::memset(p + b, 0, (e - b) * sizeof(float)); });
}

// The float64 copy of the samples, zero-filled. It is asked to be backed by huge pages before it
// is first touched, and its pages are faulted in by the worker pool, a slice each, so that the
// system clears them on every core rather than on the one that sizes it.
void sizeDoubles(std::vector<double>& v, std::size_t n) {
    v.reserve(n);
    sig::adviseHugePages(v.data(), n * sizeof(double));
    constexpr std::size_t kPage = 4096 / sizeof(double);
    double* p = v.data();
    passes::forBlocks(0, n, [p](std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; i += kPage)
            p[i] = 0.0;
    });
    v.resize(n);
}

bool readBytes(std::istream& file, void* to, std::size_t bytes) {
    file.read(static_cast<char*>(to), static_cast<std::streamsize>(bytes));
    return static_cast<std::size_t>(file.gcount()) == bytes;
}

// int16 samples are read into the upper end of the float array itself and widened in place
// from the front, a chunk at a time: each chunk's floats end before the int16 values still
// unread, so no second array is needed.
bool readInt16Into(std::istream& file, SampleArray& out, std::size_t k, float scale) {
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

// A file opened for reading at given offsets (pread), which several threads may do at once.
class SampleFile {
public:
    explicit SampleFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~SampleFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SampleFile(const SampleFile&) = delete;
    SampleFile& operator=(const SampleFile&) = delete;
    bool ok() const { return fd_ >= 0; }

    bool readAt(uint64_t offset, void* to, std::size_t bytes) const {
        auto* p = static_cast<char*>(to);
        while (bytes > 0) {
            const ssize_t got = ::pread(fd_, p, bytes, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            p += got;
            offset += static_cast<uint64_t>(got);
            bytes -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int fd_;
};

// Reads `count` values of `size` bytes from `offset` on the worker pool, one slice of the file
// per task; each slice is handed to convert(first value, raw bytes, value count) while it is
// still in the cache, so the bytes are passed over once.
template <class Convert>
bool readSlices(const SampleFile& f, uint64_t offset, std::size_t count, std::size_t size,
                Convert&& convert) {
    constexpr std::size_t kSlice = std::size_t(1) << 15; // values per task and per read
    const std::size_t slices = (count + kSlice - 1) / kSlice;
    std::atomic<bool> ok{true};
    passes::runTasks(static_cast<int>(slices), [&](int t) {
        thread_local std::vector<unsigned char> raw;
        const std::size_t first = static_cast<std::size_t>(t) * kSlice;
        const std::size_t m = std::min(kSlice, count - first);
        raw.resize(m * size);
        if (!ok.load(std::memory_order_relaxed) || !f.readAt(offset + first * size, raw.data(), m * size)) {
            ok = false;
            return;
        }
        convert(first, raw.data(), m);
    });
    return ok;
}

// The samples of the block from the file itself, `offset` bytes in.
bool readBlockAt(const std::string& path, uint64_t offset, int storage, std::size_t k, float scale,
                 SampleBlock& block) {
    const SampleFile f(path);
    if (!f.ok())
        return false;
    switch (storage) {
    case STORAGE_INT16:
        return readSlices(f, offset, k, 2, [&](std::size_t first, const unsigned char* raw, std::size_t m) {
            float* dst = block.data.data() + first;
            for (std::size_t i = 0; i < m; ++i) {
                int16_t v;
                std::memcpy(&v, raw + 2 * i, 2);
                dst[i] = static_cast<float>(v) * scale;
            }
        });
    case STORAGE_FLOAT64:
        return readSlices(f, offset, k, 8, [&](std::size_t first, const unsigned char* raw, std::size_t m) {
            std::memcpy(block.data64.data() + first, raw, 8 * m);
            for (std::size_t i = 0; i < m; ++i)
                block.data[first + i] = static_cast<float>(block.data64[first + i]);
        });
    default:
        return readSlices(f, offset, k, 4, [&](std::size_t first, const unsigned char* raw, std::size_t m) {
            std::memcpy(block.data.data() + first, raw, 4 * m);
        });
    }
}

// The samples of the block through the stream.
bool readBlockFromStream(std::istream& file, int storage, std::size_t k, float scale, SampleBlock& block) {
    switch (storage) {
    case STORAGE_INT16:
        return readInt16Into(file, block.data, k, scale);
    case STORAGE_FLOAT64:
        if (!readBytes(file, block.data64.data(), 8 * k))
            return false;
        std::transform(block.data64.begin(), block.data64.end(), block.data.begin(),
                       [](double v) { return static_cast<float>(v); });
        return true;
    default:
        return readBytes(file, block.data.data(), 4 * k);
    }
}

} // namespace

int ReadSampleBlock(std::istream& file, uint64_t fileSize, int storage, int32_t count, int32_t stored,
                    double scale, SampleBlock& out, const std::string& path) {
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
        sizeSamples(block.data, n, k);
        if (storage == STORAGE_FLOAT64)
            sizeDoubles(block.data64, n);
    } catch (const std::bad_alloc&) {
        return BLOCK_NO_MEMORY;
    }

    const auto scale32 = static_cast<float>(scale);
    if (path.empty()) {
        if (!readBlockFromStream(file, storage, k, scale32, block))
            return BLOCK_SHORT;
    } else {
        const auto at = static_cast<uint64_t>(file.tellg());
        if (!readBlockAt(path, at, storage, k, scale32, block))
            return BLOCK_SHORT;
        file.seekg(static_cast<std::streamoff>(at + k * size)); // on to what follows the block
    }
    out = std::move(block);
    return BLOCK_OK;
}

uint64_t FileSizeOnDisk(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<uint64_t>(size);
}
