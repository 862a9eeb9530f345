// The job folders of the unattended daemon kept between sessions: the drive and the three
// folder texts of the remote panel, in "petro_daemon.ini" beside the program's other settings.
#pragma once

#include <optional>
#include <string>

inline constexpr const char* kDaemonFoldersFile = "petro_daemon.ini";

struct DaemonFolderSettings {
    std::string drive, remote, input, output, fail;
    bool operator==(const DaemonFolderSettings&) const = default;
};

// The settings of the file; nullopt when it is missing or holds none of the keys. Unknown
// lines are skipped; a key missing from the file keeps the value of `defaults`.
std::optional<DaemonFolderSettings> ReadDaemonFolders(const std::string& path,
                                                      const DaemonFolderSettings& defaults);
// Writes the file through the replace-writer; false when it could not be written.
bool WriteDaemonFolders(const std::string& path, const DaemonFolderSettings& settings);
