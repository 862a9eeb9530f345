/*
 * Export commands on the current slot's spectrum. SaveRawSpectrum asks for a target (except for a
 * batch text export) and, for raw binary, a scale, then hands the record to the matching exporter.
 * The WAV commands ask for a file name and write the sample array. Every write result goes through
 * ShowWriteResult, and a cancelled dialog returns 0.
 */
#include "analysis/gui/data/export_commands.h"

#include "analysis/data/header_text.h"
#include "analysis/data/slot_table.h"
#include "analysis/data/spectrum_export.h"
#include "analysis/gui/data/write_result_popup.h"
#include "analysis/gui/shell/current_slot_guard.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "platform/runtime/popups.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr int kSaveButton = 1;

bool askTarget(const std::string& title, const std::string& pattern, std::string& path) {
    // The pattern serves both as the proposed name and as the filter; a non-zero result means a
    // path was chosen.
    return FileSelectPopupinThread(path, title, pattern, pattern, kSaveButton) != 0;
}

// The raw binary export's scale factor; false when the prompt was cancelled or not a number.
bool askScale(double& scale) {
    std::string answer = "1";
    // A non-zero return means the prompt was cancelled; the default "1" leaves the samples
    // unscaled.
    if (ui::promptPopup("Scale Factor", "Type in the scale factor:", answer, 20) != 0)
        return false;
    const auto value = parseReal(answer);
    if (!value) {
        ui::messagePopup("Scale Factor", "\"" + answer + "\" is not a number; nothing was saved.");
        return false;
    }
    scale = *value;
    return true;
}

} // namespace

int SaveRawSpectrum(int batch, const std::string& path, int kind) {
    const SpectrumSlot* slot = CurrentSlotOrRefuse();
    if (!slot)
        return -1;
    const SpectrumRecord& record = slot->spectrum;
    std::string target = path;
    switch (kind) {
    case 0:
        // Only the text table honours batch mode; kinds 1 and 2 always show the dialog.
        if (!batch && !askTarget("Save Spectrum as ASCII", "*.csv", target))
            return 0;
        return ShowWriteResult(SpectrumCsvExport(record, target, 1.0));
    case 1: {
        double scale = 1.0;
        if (!askTarget("Save Spectrum as Binary", "*.bin", target) || !askScale(scale))
            return 0;
        return ShowWriteResult(SpectrumBinaryExport(record, target, scale));
    }
    case 2: {
        if (!askTarget("Save Spectrum as Binary", "*.bin", target))
            return 0;
        // XyExportName rewrites the chosen name, so the overwrite question is asked here for the
        // final name.
        target = XyExportName(target);
        std::error_code ec;
        // The error_code overload does not throw; on an error exists reports false, and the file
        // is written without asking.
        if (std::filesystem::exists(target, ec) &&
            ui::confirmPopup("File exists", "The file " + target + " exists. Overwrite this file?") != 1)
            return 0;
        return ShowWriteResult(SpectrumXYExport(record, target));
    }
    default:
        return -1;
    }
}

int MakeWavFile(const float* samples, int32_t count, const std::string& sourcePath) {
    std::string target;
    if (FileSelectPopupinThread(target, "Save Wave File", sourcePath + ".wav", "*.wav", kSaveButton) == 0)
        return 0;
    return ShowWriteResult(WavExport(samples, count, target));
}

int SaveAsWavCommand() {
    if (CurrentSlotIndex < 0 || !CurrentSpectrum) {
        ui::messagePopup("Error saving file.", "No file is currently opened.");
        return -1;
    }
    const SpectrumRecord& record = *CurrentSpectrum;
    // Caps the count at the samples actually held: point_count 65536 with 32768 floats writes
    // 32768.
    const int32_t count = std::min<int32_t>(record.point_count, static_cast<int32_t>(record.data.size()));
    return MakeWavFile(record.data.data(), count, record.path);
}
