/*
 * Saves spectra under a header rewritten from the Quarn file they came from, and appends raw
 * sample blocks to files. rewrittenHeader unpacks the source when it is an archive, checks its
 * magic line and passes the stream to the rewriter for its version, giving header text plus
 * whether it is version 4. CopyHeader, SaveQuarnData and SaveQuarnSedData first refuse a
 * destination that is one of their inputs, then hand the header and any samples to
 * writeRewrittenCopy. StoreNewData and StoreNewDataSED skip the header and append values through
 * appendBytes.
 */
#include "analysis/data/quarn_writer.h"

#include "analysis/data/header_text.h"
#include "analysis/data/next_line.h"
#include "analysis/data/quarn_header_copy.h"
#include "analysis/data/rewritten_copy.h"
#include "analysis/data/unpacked_archive.h"
#include "platform/text/replacing_file.h"

#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Samples go out as their raw in-memory bytes, so the file's byte order is the host's; a
// big-endian build stops at compile time rather than write byte-swapped values.
static_assert(std::endian::native == std::endian::little, "samples are written as little-endian values");

namespace fs = std::filesystem;

namespace {

constexpr const char* kInputError = "File Input Error";

WriteResult sameFileRefusal() {
    return writeFailure("Input file and output file can not be the same file.",
                        "Please choose a different output file name.");
}

// `v4` is set only for a version 4 source; SaveQuarnSedData uses it to choose the marker before
// the real block.
struct Header {
    std::string text;
    bool v4 = false;
};

// The source's header rewritten for the samples being saved.
// `sedBlocksFollow`: the caller appends SED blocks after the header, which a version 2.0
// header cannot announce; a bare header copy takes the plain rewrite for such a source.
WriteResult rewrittenHeader(const std::string& source, int sed, const SpectrumRecord& record, int32_t count,
                            Header& out, bool sedBlocksFollow) {
    UnpackedArchive extracted;
    std::string reading;
    if (!unpackIfArchive(source, extracted, reading))
        return writeFailure("Error", "Cannot unzip file!");
    std::ifstream in(reading, std::ios::binary);
    if (!in)
        return writeFailure(kInputError, "The file " + source + " could not be opened.");
    std::string magic;
    // The family test ignores letter case but the version tests below do not, so a magic line like
    // "quarn data file v3" passes here and is then refused as an unknown version.
    if (Get_Next_Line(in, magic) < 0 ||
        !(hasNoCase(magic, "QUARN Data File") || hasNoCase(magic, "Vantorix Data File")))
        return writeFailure(kInputError, "Not Valid QUARN Data File Format");

    int status = 0;
    if (hasCase(magic, "QUARN Data File v2.0")) {
        // Version 2.0 files always hold float32 samples; they cannot carry SED blocks.
        if (sed && sedBlocksFollow)
            return writeFailure(kInputError,
                                "The file " + source +
                                    " is a version 2.0 file; SED data cannot be saved with its header.");
        status = Write_Quarn_Data_v20(in, out.text, record, count);
    } else if (hasCase(magic, "QUARN Data File v3")) {
        status = Write_Quarn_Data_v30(in, out.text, sed, record, count);
    } else if (hasCase(magic, "QUARN Data File v4") || hasCase(magic, "Vantorix Data File v4")) {
        out.v4 = true;
        status = Write_Quarn_Data_v40(in, out.text, sed, record, count);
    } else {
        return writeFailure(kInputError, "The file " + source +
                                             " has a header of an unknown version; it cannot be copied.");
    }
    // The rewriter's own status codes are turned into messages here; any status other than 0 and
    // COPY_NO_MARKER is reported as a read failure.
    if (status == COPY_NO_MARKER)
        return writeFailure(kInputError, "No Data Marker Found");
    if (status != 0)
        return writeFailure(kInputError, "The file " + source + " could not be read.");
    return {};
}

template <typename T, typename A>
bool writeValues(text::ReplacingFile& file, const std::vector<T, A>& values, int32_t count) {
    // Writes exactly the first `count` elements, e.g. 1000 floats are 4000 bytes; callers check
    // that the vector holds at least `count` before calling.
    return file.write(values.data(), static_cast<std::size_t>(count) * sizeof(T));
}

// Appends bytes to `path` (made when missing); a failed append restores the file's old length.
WriteResult appendBytes(const std::string& path, std::string_view text, const void* bytes, std::size_t size) {
    // O_APPEND puts every write at the current end of the file; 0666 is still reduced by the
    // process umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return outputError(path);
    struct stat st {};
    // The length is taken before anything is written so a failed append can be cut back to it; if
    // fstat fails, no rollback happens.
    const bool sized = ::fstat(fd, &st) == 0;
    auto put = [fd](const char* p, std::size_t n) {
        while (n > 0) {
            // At most 2^30 bytes go to each write call; a partial write advances the pointer,
            // EINTR retries, and any other zero or negative return ends the append as failed.
            const ssize_t w = ::write(fd, p, n < (std::size_t{1} << 30) ? n : (std::size_t{1} << 30));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    };
    const bool written = put(text.data(), text.size()) && put(static_cast<const char*>(bytes), size);
    if (!written && sized && ::ftruncate(fd, st.st_size) != 0) {
        // Nothing more can be done; the message below names the file.
    }
    // A failing close is reported as well, because a write error can first show up when the
    // descriptor is closed.
    if (::close(fd) != 0 || !written)
        return outputError(path);
    return {};
}

} // namespace

WriteResult CopyHeader(const std::string& source, const std::string& destination, int sed,
                       const SpectrumRecord& record, int32_t count) {
    if (isSameFile(source, destination))
        return sameFileRefusal();
    Header header;
    if (WriteResult r = rewrittenHeader(source, sed, record, count, header, false); !r.ok())
        return r;
    return writeRewrittenCopy(destination, false,
                              [&](text::ReplacingFile& f) { return f.write(header.text); });
}

WriteResult SaveQuarnData(const std::string& source, const std::string& destination,
                          const SpectrumRecord& record) {
    // `record.path` is the file the record was read from and may differ from `source`, so both are
    // compared with the destination.
    if (isSameFile(source, destination) || isSameFile(record.path, destination))
        return sameFileRefusal();
    const int32_t n = record.point_count;
    // writeValues reads `n` elements, so the data must hold at least the point count.
    if (n <= 0 || record.data.size() < static_cast<std::size_t>(n))
        return writeFailure("Error saving file.", "The spectrum holds no samples to save.");
    Header header;
    // sed 0 asks for the plain rewrite: the header ends at the source's data marker and the
    // samples follow it directly.
    if (WriteResult r = rewrittenHeader(source, 0, record, n, header, false); !r.ok())
        return r;
    return writeRewrittenCopy(destination, false, [&](text::ReplacingFile& f) {
        return f.write(header.text) && writeValues(f, record.data, n);
    });
}

WriteResult SaveQuarnSedData(const std::string& source, const std::string& destination,
                             const SpectrumRecord& phased, int32_t count) {
    if (isSameFile(source, destination) || isSameFile(phased.path, destination))
        return sameFileRefusal();
    const int32_t n = phased.point_count;
    if (n <= 0 || phased.data64.size() < static_cast<std::size_t>(n) ||
        phased.imag64.size() < static_cast<std::size_t>(n))
        return writeFailure("Error saving file.", "The phased spectrum holds no complex data to save.");
    // The reader takes the point count of both blocks from "Phased_Datacount=", so it names the
    // blocks' length.
    SpectrumRecord params;
    // Only the fields the rewriter reads are copied into a fresh record.
    params.exp_count = phased.exp_count;
    params.storage_mode = phased.storage_mode;
    params.phase_c = phased.phase_c;
    params.phase_b = phased.phase_b;
    params.phase_intercept = phased.phase_intercept;
    params.domain = phased.domain;
    params.phased_count = n;
    Header header;
    // With `sedBlocksFollow` set, a version 2.0 source is refused instead of being given a plain
    // header that cannot announce the two blocks.
    if (WriteResult r = rewrittenHeader(source, 1, params, count, header, true); !r.ok())
        return r;
    // A version 4 header ends only at a line that begins with "Data:".
    const char* realMarker = header.v4 ? "Data:\n" : "Real Data:\n";
    return writeRewrittenCopy(destination, false, [&](text::ReplacingFile& f) {
        // The layout is header, real marker, n doubles, two blank lines, "Imaginary Data:", then n
        // more doubles; the reader reaches the second block by searching for that second marker.
        return f.write(header.text) && f.write(realMarker) && writeValues(f, phased.data64, n) &&
               f.write("\n\nImaginary Data:\n") && writeValues(f, phased.imag64, n);
    });
}

WriteResult StoreNewData(const float* values, int32_t count, const std::string& path) {
    // A negative count is refused; a null pointer is accepted only with count 0, and then nothing
    // is appended.
    if (count < 0 || (count > 0 && !values))
        return outputError(path);
    return appendBytes(path, {}, values, static_cast<std::size_t>(count) * sizeof(float));
}

WriteResult StoreNewDataSED(const double* values, int32_t count, const std::string& path, int block) {
    if (count < 0 || (count > 0 && !values))
        return outputError(path);
    // Block 0 gets the "Real Data:" marker and any other block the imaginary one, so calling with
    // 0 and then 1 builds the same layout as a non-version-4 SED save.
    return appendBytes(path, block == 0 ? "Real Data:\n" : "\n\nImaginary Data:\n", values,
                       static_cast<std::size_t>(count) * sizeof(double));
}
