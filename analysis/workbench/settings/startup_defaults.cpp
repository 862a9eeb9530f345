/*
 * Resets the global settings to their start values and settles which preference file is used.
 * SettlePreferenceFiles reads "preference.ini" through OpenPreference. When that read fails, or
 * names no existing file, it falls back to UseDefaultPreferenceFiles. ApplyStartupDefaults resets
 * programSettings, whose DragDropFileKind both preference calls are given, so it comes first.
 */
#include "analysis/workbench/settings/startup_defaults.h"

#include "analysis/batch/batch_globals.h"
#include "analysis/data/slot_table.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "analysis/workbench/settings/preferences.h"
#include "analysis/workbench/settings/program_settings.h"
#include "analysis/workbench/settings/site_settings.h"
#include "platform/text/paths.h"

#include <filesystem>

void ApplyStartupDefaults() {
    processingSettings = ProcessingSettings{};
    PeakSearch = PeakSearchSettings{};
    programSettings = ProgramSettings{};
    ReferenceIntensityMax = -1;
    BatchSilentFlag = 0;
    for (auto& slot : panels)
        slot.plot_panel = -1;
    SetCurrentSlot(-1);
}

void SettlePreferenceFiles(const std::string& programFolder, ReadReport& report) {
    // 0 means "preference.ini" could not be opened. CreatePreference is then not called, so the
    // file is not rewritten.
    if (OpenPreference(programFolder, programSettings.DragDropFileKind) == 0) {
        report.warn("Settings File Error",
                    "The settings file " + text::joinPath(programFolder, kPreferenceIniFile) +
                        " could not be opened.\nThe program starts with default settings in its place; the "
                        "file is left as it is.");
        UseDefaultPreferenceFiles(programFolder, report);
        return;
    }
    std::error_code ec;
    const std::string& named = preferences.PreferenceFilePath;
    // An empty path counts as missing, and so does a path whose check fails with ec set.
    if (!named.empty() && std::filesystem::exists(named, ec))
        return;
    UseDefaultPreferenceFiles(programFolder, report);
    // Called after the defaults are taken, so it is given DROP_QUARN.
    CreatePreference(programFolder, programSettings.DragDropFileKind);
}

void UseDefaultPreferenceFiles(const std::string& programFolder, ReadReport& report) {
    const std::string fallback = text::joinPath(programFolder, kDefaultPreferenceFile);
    std::error_code ec;
    if (!std::filesystem::exists(fallback, ec))
        CreatePreferenceFile(programFolder, report);
    preferences.PlotProgramPath = text::joinPath(HelperProgramFolder(programFolder), kDefaultPlotProgram);
    preferences.PreferenceFilePath = fallback;
    preferences.AutoLoadFlag = 1;
    preferences.AutoSaveFlag = 1;
    programSettings.DragDropFileKind = DROP_QUARN;
}
