// The preference files on any text: the preference file (refused unless it starts with its
// header line, and then the values as they were) and "preference.ini" (its five settings),
// what is written reading back the same, and start-up's settling of both in a program folder
// always leaving a preference file that exists.
#include "analysis/workbench/settings/preferences.h"
#include "analysis/workbench/settings/program_settings.h"
#include "analysis/workbench/settings/startup_defaults.h"
#include "fuzz/fuzz_files.h"

#include <filesystem>
#include <sstream>

namespace {

// Values no file gives by default.
PreferenceValues marked() {
    PreferenceValues v;
    v.COLOR = 0x123456;
    v.LINETHICK = 4;
    v.GRID = 0;
    v.LEFTRANGE = 123.25;
    v.PEAKMZ = 2;
    return v;
}

std::string written(const PreferenceValues& v) {
    std::ostringstream out;
    WritePreferenceValues(out, v, true);
    return out.str();
}

std::string written(const PreferenceIni& ini) {
    std::ostringstream out;
    WritePreferenceIni(out, ini);
    return out.str();
}

bool endsInCarriageReturn(const std::string& s) {
    return !s.empty() && s.back() == '\r';
}

void preferenceFile(const std::string& text, const std::uint8_t* data, std::size_t size) {
    PreferenceValues values = marked();
    std::istringstream in(text);
    const PreferenceRead result = ReadPreferenceValues(in, values);
    if (result != PreferenceRead::Loaded) {
        if (!(values == marked()))
            fuzzfiles::fail("a refused preference file changed the values");
    } else {
        // Reals are written with six decimals: the text, once written, stays as it is.
        const std::string once = written(values);
        PreferenceValues again;
        std::istringstream back(once);
        if (ReadPreferenceValues(back, again) != PreferenceRead::Loaded || written(again) != once)
            fuzzfiles::fail("a written preference file does not read back");
    }

    // Loaded as the process-wide values: all or nothing.
    const std::string path = fuzzfiles::writeInput("preference.txt", data, size);
    preferences = Preferences{};
    preferences.values = marked();
    ReadReport report;
    const int loaded = LoadPreferenceFile(path, report);
    if (loaded != (result == PreferenceRead::Loaded ? 1 : 0))
        fuzzfiles::fail("the file loads otherwise than its text reads");
    if (loaded == 0 && (!(preferences.values == marked()) || report.messages.empty()))
        fuzzfiles::fail("a refused preference file changed the values or said nothing");
    if (loaded == 1 &&
        (written(preferences.values) != written(values) || preferences.restore.COLOR != values.COLOR))
        fuzzfiles::fail("a loaded preference file is not what it says");
}

void preferenceIni(const std::string& text, const std::uint8_t* data, std::size_t size) {
    PreferenceIni ini;
    std::istringstream in(text);
    ReadPreferenceIni(in, ini);
    if (!endsInCarriageReturn(ini.PreferenceFilePath) && !endsInCarriageReturn(ini.PlotProgramPath)) {
        PreferenceIni again;
        std::istringstream back(written(ini));
        ReadPreferenceIni(back, again);
        if (written(again) != written(ini))
            fuzzfiles::fail("a written preference.ini does not read back");
    }

    // Start-up in a program folder holding the file: a preference file that exists results.
    const std::string folder = fuzzfiles::freshFolder("program").string();
    fuzzfiles::writeInput("program/preference.ini", data, size);
    preferences = Preferences{};
    ReadReport report;
    SettlePreferenceFiles(folder, report);
    std::error_code ec;
    if (preferences.PreferenceFilePath.empty() ||
        !std::filesystem::exists(preferences.PreferenceFilePath, ec))
        fuzzfiles::fail("start-up left no preference file");
    if (!std::filesystem::exists(std::filesystem::path(folder) / kPreferenceIniFile, ec))
        fuzzfiles::fail("start-up left no preference.ini");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    preferenceFile(text, data, size);
    preferenceIni(text, data, size);
    return 0;
}
