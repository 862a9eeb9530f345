/*
 * Moves data between files and minizip entries in 64 KiB pieces. writeEntry deflates a source into
 * a new entry while summing its size and CRC-32; firstEntryMatches then uses that summary to check
 * the archive read back from the disk. extractCurrentEntry drains an entry into a ReplacingFile
 * that is committed only after the entry has closed with a matching CRC. copyEntryRaw moves the
 * still-compressed bytes of one archive's entry into another. drainEntry is the single reading
 * loop those three share, and dosDateOf with modificationTime dates each written entry.
 */
#include "analysis/data/zip_streams.h"

#include "platform/text/replacing_file.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace zipstream {

namespace {

// One buffer of this size is used for each read and write, so memory use does not grow with the
// file.
constexpr std::size_t kPiece = 64 * 1024;

// Entries of 4 GiB and more need the zip64 extension; it is only asked for then, so that
// small entries stay readable by every zip tool.
int needsZip64(std::uint64_t size) {
    // The threshold is inclusive: an entry of exactly 4,294,967,295 bytes already asks for zip64.
    return size >= 0xffffffffu ? 1 : 0;
}

// The file's modification time as calendar time; the current time when it cannot be read.
std::time_t modificationTime(const std::string& path) {
    std::error_code ec;
    const auto written = fs::last_write_time(path, ec);
    if (ec)
        return std::time(nullptr);
    return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
}

// Reads the open current entry to its end, handing each piece to `sink` (false: it could not
// take the piece).
Status drainEntry(unzFile uf, const std::function<bool(const char*, unsigned)>& sink) {
    std::vector<char> piece(kPiece);
    for (;;) {
        const int got = unzReadCurrentFile(uf, piece.data(), static_cast<unsigned>(piece.size()));
        // A return of 0 means the end of the entry and a negative value an error; anything else is
        // the number of bytes read. When the sink refuses a piece, the entry is left open for the
        // caller to close.
        if (got == 0)
            return Status::Ok;
        if (got < 0)
            return Status::ReadFailed;
        if (!sink(piece.data(), static_cast<unsigned>(got)))
            return Status::WriteFailed;
    }
}

} // namespace

std::optional<std::string> currentEntryName(unzFile uf, unz_file_info64& info) {
    if (unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return std::nullopt;
    // One byte more than the name: minizip terminates the name only when the buffer has room.
    std::vector<char> name(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(uf, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK)
        return std::nullopt;
    // Takes exactly size_filename bytes, rather than stopping at the first zero byte.
    return std::string(name.data(), info.size_filename);
}

unsigned long dosDateOf(std::time_t t) {
    std::tm local{};
    if (!localtime_r(&t, &local))
        return (1u + (1u << 5)) << 16; // 1 January 1980
    int year = local.tm_year + 1900;
    // A time before 1980 becomes 1 January 1980 at 00:00:00, and one after 2107 becomes 31
    // December 2107 at 23:59:58.
    if (year < 1980) {
        year = 1980;
        local.tm_mon = 0;
        local.tm_mday = 1;
        local.tm_hour = local.tm_min = local.tm_sec = 0;
    } else if (year > 2107) {
        year = 2107;
        local.tm_mon = 11;
        local.tm_mday = 31;
        local.tm_hour = 23;
        local.tm_min = 59;
        local.tm_sec = 58;
    }
    // The date fills the upper 16 bits: the day in bits 0 to 4, the month from 1 to 12 in bits 5
    // to 8, and the years since 1980 from bit 9. For 1 January 1980 this is 1 | 1<<5 = 33, the
    // same value as the fallback above.
    const unsigned long date = static_cast<unsigned long>(local.tm_mday) |
                               static_cast<unsigned long>(local.tm_mon + 1) << 5 |
                               static_cast<unsigned long>(year - 1980) << 9;
    // Seconds are stored in two-second steps; the min folds a leap second of 60 into 29, meaning
    // 58 seconds.
    const unsigned long time = static_cast<unsigned long>(std::min(local.tm_sec, 59) / 2) |
                               static_cast<unsigned long>(local.tm_min) << 5 |
                               static_cast<unsigned long>(local.tm_hour) << 11;
    return date << 16 | time;
}

Status writeEntry(zipFile zf, const std::string& name, const std::string& sourcePath, std::FILE* source,
                  EntrySummary* written) {
    std::error_code ec;
    const auto size = fs::file_size(sourcePath, ec);
    zip_fileinfo info{};
    info.dosDate = dosDateOf(modificationTime(sourcePath));
    // When the size cannot be read it counts as 0, so zip64 is not requested.
    if (zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9,
                              needsZip64(ec ? 0 : size)) != ZIP_OK)
        return Status::EntryOpenFailed;
    Status status = Status::Ok;
    EntrySummary summary;
    // crc32 with no data returns the CRC's start value, which the loop then extends piece by
    // piece.
    summary.crc = crc32(0, nullptr, 0);
    std::vector<char> piece(kPiece);
    for (;;) {
        const std::size_t got = std::fread(piece.data(), 1, piece.size(), source);
        if (got == 0)
            break;
        // The size and CRC are summed before the write, so after a write failure the summary still
        // covers every byte read so far.
        summary.size += got;
        summary.crc =
            crc32(summary.crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(got));
        if (zipWriteInFileInZip(zf, piece.data(), static_cast<unsigned>(got)) != ZIP_OK) {
            status = Status::WriteFailed;
            break;
        }
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells the two apart.
    if (status == Status::Ok && std::ferror(source))
        status = Status::ReadFailed;
    // The entry is closed even after a failure, but the first failure is the one reported.
    if (zipCloseFileInZip(zf) != ZIP_OK && status == Status::Ok)
        status = Status::CloseFailed;
    if (written)
        *written = summary;
    return status;
}

bool firstEntryMatches(unzFile uf, const EntrySummary& expected) {
    unz_file_info64 info{};
    if (!uf || unzGoToFirstFile(uf) != UNZ_OK || !currentEntryName(uf, info))
        return false;
    // The recorded size and CRC are compared first, so a mismatch is rejected without
    // decompressing anything.
    if (info.uncompressed_size != expected.size || info.crc != expected.crc)
        return false;
    if (unzOpenCurrentFile(uf) != UNZ_OK)
        return false;
    std::uint64_t read = 0;
    const Status status = drainEntry(uf, [&](const char*, unsigned n) {
        read += n;
        return true;
    });
    // Closing the entry compares the CRC of what was read with the recorded one.
    const bool intact = unzCloseCurrentFile(uf) == UNZ_OK;
    // The count of bytes read must also equal the expected size, besides a clean read and a clean
    // close.
    return status == Status::Ok && intact && read == expected.size;
}

Status extractCurrentEntry(unzFile uf, const std::string& outPath, bool durable) {
    if (unzOpenCurrentFile(uf) != UNZ_OK)
        return Status::EntryOpenFailed;
    // The output is created only after the entry has opened, so an archive without a readable
    // entry never touches the output path.
    text::ReplacingFile out(outPath, durable);
    if (!out.ok()) {
        // The entry opened above is closed before returning, so the archive handle stays usable.
        unzCloseCurrentFile(uf);
        return Status::CreateFailed;
    }
    Status status = drainEntry(uf, [&](const char* bytes, unsigned n) { return out.write(bytes, n); });
    // Closing the entry checks its CRC, so a damaged entry read to its end still fails here.
    if (unzCloseCurrentFile(uf) != UNZ_OK && status == Status::Ok)
        status = Status::CloseFailed;
    // The commit happens only when reading, writing and the CRC check have all succeeded.
    if (status == Status::Ok && !out.commit())
        status = Status::WriteFailed;
    return status;
}

Status copyEntryRaw(unzFile uf, zipFile zf, const std::string& name, const unz_file_info64& info) {
    int method = 0, level = 0;
    // The last argument 1 opens the entry raw: it yields the compressed bytes and reports the
    // entry's method and level.
    if (unzOpenCurrentFile2(uf, &method, &level, 1) != UNZ_OK)
        return Status::EntryOpenFailed;
    zip_fileinfo zi{};
    zi.dosDate = info.dosDate;
    zi.internal_fa = info.internal_fa;
    zi.external_fa = info.external_fa;
    // The entry is opened raw in the target too, with the source's method and level. The close
    // below supplies the uncompressed size and CRC from the source's info, since the compressed
    // bytes alone do not give them here.
    if (zipOpenNewFileInZip2_64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, method, level, 1,
                                needsZip64(info.uncompressed_size)) != ZIP_OK) {
        unzCloseCurrentFile(uf);
        return Status::WriteFailed;
    }
    Status status = drainEntry(
        uf, [&](const char* bytes, unsigned n) { return zipWriteInFileInZip(zf, bytes, n) == ZIP_OK; });
    unzCloseCurrentFile(uf);
    if (zipCloseFileInZipRaw64(zf, info.uncompressed_size, info.crc) != ZIP_OK && status == Status::Ok)
        status = Status::WriteFailed;
    return status;
}

} // namespace zipstream
