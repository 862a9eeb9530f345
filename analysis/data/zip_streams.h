// The minizip loops that the ".Z" routines and the command-line archiver share: an entry's name
// read at its full length, a file streamed into a new deflated entry dated with the file's
// modification time, an entry streamed out into a file, and an entry copied still compressed.
// Data pass through in pieces; no file is held in memory whole.
#pragma once

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

namespace zipstream {

enum class Status {
    Ok,
    EntryOpenFailed, // the entry could not be opened (read) or begun (write)
    CreateFailed,    // the output file could not be created
    ReadFailed,      // reading the source or the entry failed
    WriteFailed,     // writing the output or the entry failed
    CloseFailed,     // closing the entry failed (a checksum mismatch when reading)
};

// The current entry's name, at whatever length the archive stores it, and its details;
// nothing when the entry's header cannot be read.
std::optional<std::string> currentEntryName(unzFile uf, unz_file_info64& info);

// The MS-DOS date and time a zip entry stores for a local time, clamped to the years the
// format can hold (1980 to 2107).
unsigned long dosDateOf(std::time_t t);

// What went into an entry: the number of bytes and their CRC-32, to check a read-back against.
struct EntrySummary {
    std::uint64_t size = 0;
    unsigned long crc = 0;
};

// Writes the open `source` (the file at `sourcePath`) as an entry named `name`, deflated at
// level 9, dated with the file's modification time; `written`, when given, receives what was
// read from the source.
Status writeEntry(zipFile zf, const std::string& name, const std::string& sourcePath, std::FILE* source,
                  EntrySummary* written = nullptr);

// Checks that the archive's first entry holds exactly `expected`: its recorded size and CRC
// match, and reading it through (which checks the CRC of what is actually stored) succeeds.
bool firstEntryMatches(unzFile uf, const EntrySummary& expected);

// Opens the archive's current entry and writes it to `outPath`, replacing a file of that name
// only once the entry has been read whole and its CRC checked: a failed extraction leaves an
// earlier file of that name as it was. A working copy (`durable` false) is not synced.
Status extractCurrentEntry(unzFile uf, const std::string& outPath, bool durable = true);

// Copies the current entry of `uf`, still compressed, into `zf` under `name`, with its date
// and attributes.
Status copyEntryRaw(unzFile uf, zipFile zf, const std::string& name, const unz_file_info64& info);

} // namespace zipstream
