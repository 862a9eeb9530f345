/*
 * Reads the site settings file. ParseSiteSettings maps each known key onto a ProgramSettings field
 * and records in SiteFileNotes what must be followed up. ReadINI opens the file, parses it, then
 * acts on those notes: it tests the TEMP folder and asks for a missing highest mass. Questions go
 * through the SiteSettingsQuestions callbacks and messages go into the ReadReport, so parsing
 * alone never asks the user anything.
 */
#include "analysis/workbench/settings/site_settings.h"

#include "analysis/workbench/settings/setting_lines.h"
#include "platform/text/paths.h"

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int onUnlessOff(const std::string& value) {
    // Only the exact spellings "OFF" and "off" give 0; "Off", an empty value or any other text
    // gives 1.
    return (value == "OFF" || value == "off") ? 0 : 1;
}

// A relative archiver path names a program beside this one.
std::string resolveAgainst(const std::string& folder, const std::string& path) {
    if (path.empty() || fs::path(path).is_absolute() || folder.empty())
        return path;
    return text::joinPath(folder, path);
}

// Writes and removes a probe file of its own (created exclusively under a unique name, so no
// file of the user's is ever truncated or removed by the probe).
bool folderWritable(const std::string& folder) {
    std::string probe = text::joinPath(folder, "test.XXXXXX");
    // mkstemp replaces the six X's in place and creates the file exclusively, so it needs the
    // writable, NUL-terminated buffer that std::string::data() gives.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    std::error_code ec;
    // A failed removal is ignored: creating the file already showed that the folder is writable.
    fs::remove(probe, ec);
    return true;
}

// Returns false when the program must end.
bool settleTempFolder(const std::string& folder, const SiteSettingsQuestions& ask, ReadReport& report) {
    if (folderWritable(folder))
        return true;
    // With no callback, or a No answer, the program ends and no creation is tried.
    if (!ask.createTempFolder || !ask.createTempFolder(folder))
        return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A created folder is probed again; a failed creation and a folder that still cannot be
    // written both end with the same message.
    if (ec || !folderWritable(folder)) {
        report.warn("", "Create Temp Folder Failed.");
        return false;
    }
    return true;
}

} // namespace

std::string ProgramFolderPath;

std::string HelperProgramFolder(const std::string& settingsFolder) {
    return ProgramFolderPath.empty() ? settingsFolder : ProgramFolderPath;
}

SiteFileNotes ParseSiteSettings(std::istream& in, const std::string& programFolder, ProgramSettings& s) {
    SiteFileNotes notes;
    ForEachSetting(in, [&](const std::string& key, const std::string& value) {
        if (key == "TRACEPAD") {
            s.TracepadSitePath = value;
        } else if (key == "WINZIP") {
            // An empty WINZIP clears the flag but keeps any UnzipToolPath read earlier.
            s.UnzipToolFlag = value.empty() ? 0 : 1;
            if (!value.empty())
                s.UnzipToolPath = resolveAgainst(HelperProgramFolder(programFolder), value);
        } else if (key == "TEMP") {
            s.TempFolderPath = value;
            notes.tempGiven = true;
        } else if (key == "HIGHMASS") {
            // Each HIGHMASS line overwrites the note. "HIGHMASS=500" followed by "HIGHMASS="
            // leaves the note true, and ReadINI then replaces 500 with the answer.
            notes.highMassMissing = value.empty();
            if (!value.empty())
                s.HighMass = SettingReal(value);
        } else if (key == "DRAGNDROPFTYPE") {
            // An unknown value such as "WOX" leaves DragDropFileKind as it was.
            if (value.empty() || value == "QUARN")
                s.DragDropFileKind = DROP_QUARN;
            else if (value == "ODYSSEY")
                s.DragDropFileKind = DROP_ODYSSEY;
            else if (value == "BRUKER")
                s.DragDropFileKind = DROP_BRUKER;
        } else if (key == "AUTOCALMASSERRORLIMIT") {
            s.AutoCalMassErrorLimit = SettingReal(value);
        } else if (key == "AUTOCALUNITS") {
            s.AutoCalUnits = SettingInt(value);
        } else if (key == "THRASHWINDOW") {
            s.ThrashWindowFlag = onUnlessOff(value);
        } else if (key == "QUICKZOOM") {
            s.QuickZoomFlag = onUnlessOff(value);
        } else if (key == "FFTSPEED") {
            s.FftTimingFlag = onUnlessOff(value);
        }
    });
    return notes;
}

int ReadINI(const std::string& programFolder, ProgramSettings& settings, const SiteSettingsQuestions& ask,
            ReadReport& report) {
    std::ifstream in(text::joinPath(programFolder, kSiteSettingsFile));
    if (!in && !ProgramFolderPath.empty())
        in.open(text::joinPath(ProgramFolderPath, kSiteSettingsFile));
    if (!in) {
        report.warn("Vuvarazi.ini not found.", "Unable to locate vuvarazi.ini.");
        return 0;
    }
    const SiteFileNotes notes = ParseSiteSettings(in, programFolder, settings);
    int status = 0;
    // The folder is tested only when its last TEMP value is not empty; without a TEMP line the
    // earlier folder stays untested.
    if (notes.tempGiven && !settings.TempFolderPath.empty() &&
        !settleTempFolder(settings.TempFolderPath, ask, report))
        status = -1;
    if (notes.highMassMissing)
        settings.HighMass = ask.highestMass ? ask.highestMass() : 0;
    return status;
}
