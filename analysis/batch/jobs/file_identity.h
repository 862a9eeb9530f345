// Which file a path names, and its size and time: a file replaced or rewritten under the same
// name differs. The daemon keeps the identities of the files a job takes, so that it never
// moves or removes a file that came after them. The device number is noted but not compared
// with a noted identity: a disk mounted again through another device (a reboot that finds the
// disks in another order, a network mount) gives its files another device number, not other
// files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct stat;

struct FileIdentity {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modified = 0; // modified: nanoseconds since the epoch
    bool operator==(const FileIdentity&) const = default;
};
// The file noted as `noted` is the one now at a name whose identity is `now`: the inode, size
// and modification time agree, whatever device numbers the two were seen through.
bool SameFile(const FileIdentity& now, const FileIdentity& noted);
bool SameFile(const std::optional<FileIdentity>& now, const std::optional<FileIdentity>& noted);
// Two names seen now lead to one file: the same inode on the same device.
bool OneFileNow(const FileIdentity& a, const FileIdentity& b);
// The device of the file system that holds `path`, or the folder it would be in when it is not
// there; nothing when neither is.
std::optional<std::uint64_t> DeviceOf(const std::string& path);

// The identity of the file at `path` itself (a link is not followed); nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// The identity of the regular file at `path`; nothing when there is none, or when a link, a
// FIFO, a folder or a device stands there (a link is not followed).
std::optional<FileIdentity> RegularFileIdentityOf(const std::string& path);
// The change time (st_ctim, nanoseconds) of the regular file at `path`, or of what stat()
// or fstat() gave; -1 when there is no regular file there.
std::int64_t RegularFileChangeTimeOf(const std::string& path);
std::int64_t ChangeTimeOfStat(const struct stat& st);
// What a file of the type in `mode` (st_mode) is when it is not a regular file, as a phrase
// following its name: " is a symbolic link", " is a FIFO", " is a folder" or " is not a
// regular file"; empty for a regular file.
std::string NotARegularFile(unsigned mode);
// The identity in what stat() or fstat() gave for a file.
FileIdentity IdentityOfStat(const struct stat& st);

// "device inode size modified" in decimal, for the daemon's state files.
std::string IdentityText(const FileIdentity& id);
// The identity in that text; nothing when the text is not exactly four decimal numbers.
std::optional<FileIdentity> ParseIdentity(std::string_view text);
