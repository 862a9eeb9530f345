/*
 * Reads and writes the daemon's folder settings as lines of the form KEY=value, one line for each
 * field of DaemonFolderSettings. The shared key table keeps the key names and their order the same
 * for reading and writing. Reading starts from the caller's defaults and replaces each field whose
 * key begins a line. Writing builds the whole text first, then hands it to text::ReplacingFile.
 */
#include "analysis/batch/jobs/daemon_folders.h"

#include "platform/text/replacing_file.h"

#include <fstream>

namespace {

struct Key {
    const char* name;
    std::string DaemonFolderSettings::*field;
};
// Each key keeps its '=' so that a prefix match also checks the separator; the member pointer says
// which field the value goes to.
constexpr Key kKeys[] = {
    {"LOCALDR=", &DaemonFolderSettings::drive},  {"REMOTEDR=", &DaemonFolderSettings::remote},
    {"INPUTDIR=", &DaemonFolderSettings::input}, {"OUTPUTDIR=", &DaemonFolderSettings::output},
    {"FAILDIR=", &DaemonFolderSettings::fail},
};

} // namespace

std::optional<DaemonFolderSettings> ReadDaemonFolders(const std::string& path,
                                                      const DaemonFolderSettings& defaults) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    DaemonFolderSettings s = defaults;
    bool any = false;
    for (std::string line; std::getline(in, line);) {
        // Drops the CR of a CRLF line end, so values from a file edited with CRLF ends do not keep
        // a trailing '\r'.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (const Key& k : kKeys) {
            const std::string name = k.name;
            // This is a prefix match. A key on several lines keeps the value of its last line, and
            // "INPUTDIR=" alone sets an empty value that still counts as found.
            if (line.compare(0, name.size(), name) == 0) {
                s.*k.field = line.substr(name.size());
                any = true;
            }
        }
    }
    if (!any)
        return std::nullopt;
    return s;
}

bool WriteDaemonFolders(const std::string& path, const DaemonFolderSettings& settings) {
    std::string text;
    for (const Key& k : kKeys) {
        std::string value = settings.*k.field;
        // One value per line: a line break cannot be kept.
        for (char& c : value)
            if (c == '\n' || c == '\r')
                c = ' ';
        // Keys are written in table order, one line each, each ended by LF.
        text += k.name + value + "\n";
    }
    text::ReplacingFile file(path);
    // Short-circuits: nothing is written unless the file opened, and commit runs only after the
    // write succeeded.
    return file.ok() && file.write(text) && file.commit();
}
