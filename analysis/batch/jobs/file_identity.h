// Which file a path names, and its size and time: a file replaced or rewritten under the same
// name differs. The daemon keeps the identities of the files a job takes, so that it never
// moves or removes a file that came after them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct FileIdentity {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modified = 0; // modified: nanoseconds since the epoch
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the file at `path` itself (a link is not followed); nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// "device inode size modified" in decimal, for the daemon's state files.
std::string IdentityText(const FileIdentity& id);
// The identity in that text; nothing when the text is not exactly four decimal numbers.
std::optional<FileIdentity> ParseIdentity(std::string_view text);
