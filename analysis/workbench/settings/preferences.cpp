/*
 * Reads and writes the key=value preference file and the start-up "preference.ini" that names it.
 * The nineteen preference values come from two member-pointer key tables with LEFTRANGE and
 * RIGHTRANGE between them, so reading and writing share one key list. Loading reads into a copy,
 * so a failed read changes nothing, then updates the restore copies, the trace attributes and the
 * THRASH display switch. Every write first renders the text into a string and hands it to
 * writeReplacing. OpenPreference sets the file path and the auto-load switch that
 * PreferencesForNewPlot relies on.
 */
#include "analysis/workbench/settings/preferences.h"

#include "analysis/workbench/display/trace_attributes.h"
#include "analysis/workbench/settings/program_settings.h"
#include "analysis/workbench/settings/setting_lines.h"
#include "analysis/workbench/settings/site_settings.h"
#include "platform/text/file_output.h"
#include "platform/text/number_format.h"
#include "platform/text/paths.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

// The single process-wide instance the header declares.
Preferences preferences;

namespace {

constexpr const char* kPreferenceHeader = "[Preference File]";
constexpr const char* kDefaultComment =
    "[DO NOT attempt to change this file manually. Changes made here could "
    "result error(s) in Quarn Analysis.]";
constexpr const char* kSavedComment =
    "[Warning! DO NOT attempt to change this file manually. Changes made here "
    "could result error(s) in Quarn Analysis.]";
constexpr const char* kPreferenceIniHeader =
    "[Preference. DO NOT attempt to change this file manually. Changes "
    "made here could result error(s) in Quarn Analysis.]";

// The integer keys in file order; LEFTRANGE and RIGHTRANGE go between DOMASSRANGE and TEXTFONT.
struct IntKey {
    const char* key;
    // A pointer to member: values.*field reaches that field in any PreferenceValues, so one table
    // serves both reading and writing.
    int PreferenceValues::*field;
};
// The array order sets the write order only; reading matches keys in any order.
constexpr IntKey kLeadingKeys[] = {
    {"COLOR", &PreferenceValues::COLOR},
    {"LINESTYLE", &PreferenceValues::LINESTYLE},
    {"LINETHICK", &PreferenceValues::LINETHICK},
    {"BGCOLOR", &PreferenceValues::BGCOLOR},
    {"ZOOMPAN", &PreferenceValues::ZOOMPAN},
    {"PREVIEW", &PreferenceValues::PREVIEW},
    {"GRID", &PreferenceValues::GRID},
    {"ADDCURSOR", &PreferenceValues::ADDCURSOR},
    {"CHECKFFT", &PreferenceValues::CHECKFFT},
    {"DISABLERIGHTZOOM", &PreferenceValues::DISABLERIGHTZOOM},
    {"PROCESSQUARN", &PreferenceValues::PROCESSQUARN},
    {"THRASHWINDOW", &PreferenceValues::THRASHWINDOW},
    {"DOMASSRANGE", &PreferenceValues::DOMASSRANGE},
};
constexpr IntKey kTrailingKeys[] = {
    {"TEXTFONT", &PreferenceValues::TEXTFONT},
    {"TEXTSIZE", &PreferenceValues::TEXTSIZE},
    {"PEAKMZ", &PreferenceValues::PEAKMZ},
    {"PEAKABUN", &PreferenceValues::PEAKABUN},
};

// Writes through a file beside the target and renames it over the target.
bool writeReplacing(const std::string& path, const std::string& content) {
    std::string error; // the callers give their own message
    return text::writeTextFile(path, content, error) == 0;
}

} // namespace

PreferenceRead ReadPreferenceValues(std::istream& in, PreferenceValues& values) {
    std::string first;
    // A stream with no first line at all is not a preference file.
    if (!std::getline(in, first))
        return PreferenceRead::NotAPreferenceFile;
    // Dropping a trailing carriage return lets files with CRLF line ends still match the header.
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    if (first != kPreferenceHeader)
        return PreferenceRead::NotAPreferenceFile;
    // Each key is compared with every entry. An unknown key changes nothing, and a key that
    // repeats leaves its last value.
    ForEachSetting(in, [&](const std::string& key, const std::string& value) {
        for (const auto& k : kLeadingKeys)
            if (key == k.key)
                values.*k.field = SettingInt(value);
        for (const auto& k : kTrailingKeys)
            if (key == k.key)
                values.*k.field = SettingInt(value);
        if (key == "LEFTRANGE")
            values.LEFTRANGE = SettingReal(value);
        else if (key == "RIGHTRANGE")
            values.RIGHTRANGE = SettingReal(value);
    });
    // Any file with the right header counts as loaded, even if no key matched.
    return PreferenceRead::Loaded;
}

void WritePreferenceValues(std::ostream& out, const PreferenceValues& v, bool saved) {
    out << kPreferenceHeader << '\n' << (saved ? kSavedComment : kDefaultComment) << '\n';
    for (const auto& k : kLeadingKeys)
        out << k.key << '=' << v.*k.field << '\n';
    out << "LEFTRANGE=" << text::formatFixed(v.LEFTRANGE, 6) << '\n';
    out << "RIGHTRANGE=" << text::formatFixed(v.RIGHTRANGE, 6) << '\n';
    for (const auto& k : kTrailingKeys)
        out << k.key << '=' << v.*k.field << '\n';
}

void TakeRestoreCopies(Preferences& prefs) {
    PreferenceValues& r = prefs.restore;
    const PreferenceValues& v = prefs.values;
    // Only these eight fields are copied; the other fields of restore keep what they held before.
    r.COLOR = v.COLOR;
    r.LINESTYLE = v.LINESTYLE;
    r.LINETHICK = v.LINETHICK;
    r.BGCOLOR = v.BGCOLOR;
    r.ZOOMPAN = v.ZOOMPAN;
    r.PREVIEW = v.PREVIEW;
    r.GRID = v.GRID;
    r.DOMASSRANGE = v.DOMASSRANGE;
}

int LoadPreferenceFile(const std::string& path, ReadReport& report) {
    std::ifstream in(path);
    // A file that cannot be opened is reported as a warning and, like an invalid one, returns 0.
    if (!in) {
        report.warn("ERROR!", "Sorry! Error occurs when loading preference file.");
        return 0;
    }
    // Starting from the current values means keys the file lacks keep them, and a bad header
    // leaves the process-wide values untouched.
    PreferenceValues loaded = preferences.values;
    if (ReadPreferenceValues(in, loaded) != PreferenceRead::Loaded) {
        report.warn("Invalid File", "Sorry! Invalid preference file.");
        return 0;
    }
    preferences.values = loaded;
    // This runs after the new values are stored, so Cancel returns to the loaded file's values.
    TakeRestoreCopies(preferences);
    // The trace colour, thickness and plot-area colour are those every new trace is drawn with.
    TraceAttributes.color = loaded.COLOR;
    TraceAttributes.thickness = loaded.LINETHICK;
    TraceAttributes.plot_area = loaded.BGCOLOR;
    // The file's THRASHWINDOW is the THRASH run's display switch: loaded, it replaces the site
    // file's value, as the Preference dialog then shows it.
    programSettings.ThrashWindowFlag = loaded.THRASHWINDOW;
    return 1;
}

const PreferenceValues* PreferencesForNewPlot(ReadReport& report) {
    // With automatic loading on, every new plot reads the file again; a failed load returns null
    // and leaves its warning in report.
    if (!preferences.AutoLoadFlag || LoadPreferenceFile(preferences.PreferenceFilePath, report) != 1)
        return nullptr;
    return &preferences.values;
}

namespace {

// Writes the values to `path`; 0, or -1 with the failure's message.
int writePreferenceText(const std::string& path, const PreferenceValues& values, bool saved,
                        ReadReport& report) {
    std::ostringstream text;
    WritePreferenceValues(text, values, saved);
    if (writeReplacing(path, text.str()))
        return 0;
    // The value report.fail returns is passed on as the failure code.
    return report.fail("ERROR!", "Sorry! The preference file could not be written:\n" + path);
}

} // namespace

int WritePreferenceFile(const std::string& path, const PreferenceValues& values, ReadReport& report) {
    // saved = true selects the warning form of the comment line.
    return writePreferenceText(path, values, true, report);
}

int CreatePreferenceFile(const std::string& programFolder, ReadReport& report) {
    // The created file holds the struct's default values under the plain comment line.
    return writePreferenceText(text::joinPath(programFolder, kDefaultPreferenceFile), PreferenceValues{},
                               false, report);
}

void ReadPreferenceIni(std::istream& in, PreferenceIni& ini) {
    // A key not listed leaves ini unchanged; FILE and TOOL take the value text as it stands.
    ForEachSetting(in, [&](const std::string& key, const std::string& value) {
        if (key == "AUTOLOAD")
            ini.AutoLoadFlag = SettingInt(value);
        else if (key == "AUTOSAVE")
            ini.AutoSaveFlag = SettingInt(value);
        else if (key == "DRAGNDROPTYPE")
            ini.DragDropFileKind = SettingInt(value);
        else if (key == "FILE")
            ini.PreferenceFilePath = value;
        else if (key == "TOOL")
            ini.PlotProgramPath = value;
    });
}

void WritePreferenceIni(std::ostream& out, const PreferenceIni& ini) {
    out << kPreferenceIniHeader << '\n';
    out << "AUTOLOAD=" << ini.AutoLoadFlag << '\n';
    out << "AUTOSAVE=" << ini.AutoSaveFlag << '\n';
    out << "DRAGNDROPTYPE=" << ini.DragDropFileKind << '\n';
    out << "FILE=" << ini.PreferenceFilePath << '\n';
    out << "TOOL=" << ini.PlotProgramPath << '\n';
}

namespace {

void writePreferenceIni(const std::string& programFolder, const PreferenceIni& ini) {
    std::ostringstream text;
    WritePreferenceIni(text, ini);
    // Start-up goes on without the file; it is written again at the next Apply.
    writeReplacing(text::joinPath(programFolder, kPreferenceIniFile), text.str());
}

} // namespace

int OpenPreference(const std::string& programFolder, int& dragDropFileKind) {
    std::ifstream in(text::joinPath(programFolder, kPreferenceIniFile));
    if (in) {
        // The current values seed ini, so any key the file lacks keeps its present value.
        PreferenceIni ini{preferences.AutoLoadFlag, preferences.AutoSaveFlag, dragDropFileKind,
                          preferences.PreferenceFilePath, preferences.PlotProgramPath};
        ReadPreferenceIni(in, ini);
        preferences.AutoLoadFlag = ini.AutoLoadFlag;
        preferences.AutoSaveFlag = ini.AutoSaveFlag;
        dragDropFileKind = ini.DragDropFileKind;
        preferences.PreferenceFilePath = ini.PreferenceFilePath;
        preferences.PlotProgramPath = ini.PlotProgramPath;
        return 1;
    }
    // Without an openable file, both paths point into the program and helper folders, whether or
    // not a new ini is written.
    preferences.PlotProgramPath = text::joinPath(HelperProgramFolder(programFolder), kDefaultPlotProgram);
    preferences.PreferenceFilePath = text::joinPath(programFolder, kDefaultPreferenceFile);
    // fresh keeps PreferenceIni's own switch defaults (AUTOLOAD 1, AUTOSAVE 1, DRAGNDROPTYPE 0)
    // while the process keeps its current switches, so the written switches take effect only at a
    // later start.
    PreferenceIni fresh;
    fresh.PreferenceFilePath = preferences.PreferenceFilePath;
    fresh.PlotProgramPath = preferences.PlotProgramPath;
    // Only a missing file is created: one that is there but cannot be read stays for the user.
    const std::string file = text::joinPath(programFolder, kPreferenceIniFile);
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as present. Any status
    // other than not_found returns 0 without writing.
    if (fs::symlink_status(file, ec).type() != fs::file_type::not_found)
        return 0;
    writePreferenceIni(programFolder, fresh);
    return 1;
}

void CreatePreference(const std::string& programFolder, int dragDropFileKind) {
    // Unlike the new file OpenPreference writes, this one records the switches now in effect,
    // together with the given drop kind.
    writePreferenceIni(programFolder,
                       PreferenceIni{preferences.AutoLoadFlag, preferences.AutoSaveFlag, dragDropFileKind,
                                     preferences.PreferenceFilePath, preferences.PlotProgramPath});
}
