// Single-file zip archives (".Z"): a data file packed alone, as one deflated entry named after
// the file and dated with its modification time, with no comment and no extra fields.
#pragma once

#include <string>

// Packs the file at `path` into `folder`/<file name>.Z, replacing an archive of that name only
// once the new one is complete, synced to the disk and read back intact (its entry's size and
// CRC match the source). Returns 0, -1 no path, -2 no folder, -3 the source cannot be opened,
// -4 the archive cannot be created, -6 writing, closing or checking the archive failed; an
// earlier archive is then left as it was.
int zip1(const std::string& path, const std::string& folder);
// Extracts the archive's first entry, whatever its name, into `folder`/`name`, replacing a
// file of that name once the entry has been read whole and checked. Returns 0, -3 the archive
// or its first entry cannot be opened, -4 the output cannot be created, -5 reading the entry
// (or writing the output) failed, -6 closing the entry or the archive failed (for instance on
// a checksum error), -7 no first entry. A failed extraction leaves no partial output file and
// an earlier file of that name as it was. A working copy (`durable` false) is not synced.
int unzip1(const std::string& archive, const std::string& folder, const std::string& name,
           bool durable = true);
