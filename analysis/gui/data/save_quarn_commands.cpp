/*
 * Saves the current spectrum as a Quarn file. SaveasQUARN writes a time-domain transient with the
 * header taken from a source file, and SaveasQUARN_SEDFT writes the phased slot of an SED pair.
 * Both refuse with a popup and -1 when the spectrum is of the wrong kind, and both return 0 when
 * the dialog is cancelled.
 */
#include "analysis/gui/data/save_quarn_commands.h"

#include "analysis/data/quarn_writer.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/write_result_popup.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/phase/phase_globals.h"
#include "platform/runtime/popups.h"

namespace {

constexpr const char* kSaveError = "Error saving file.";

int refuse(const std::string& text) {
    ui::messagePopup(kSaveError, text);
    return -1;
}

// The save dialog of both commands; false when cancelled.
bool askTarget(const std::string& pattern, std::string& path) {
    return FileSelectPopupinThread(path, "Select file to save new QUARN File", pattern, pattern, 1) != 0;
}

bool slotInUse(int index) {
    return index >= 0 && index < kSlotCount && panels[index].in_use;
}

} // namespace

int SaveasQUARN(int batch, const std::string& path) {
    if (CurrentSlotIndex < 0 || !CurrentSpectrum)
        return refuse("No file is currently opened.");
    const SpectrumRecord& record = *CurrentSpectrum;
    if (record.domain != DOMAIN_TRANSIENT)
        return refuse("Only a time domain file can be processed.");
    if (record.source_kind != SOURCE_QUARN)
        return refuse("Only QUARN file type can be processed.");

    std::string target = path;
    std::string source = record.path;
    if (batch) {
        // In batch mode the header source is the parent slot's file rather than the record's own
        // path, and the given path is used without a dialog. A parent index outside
        // 0..kSlotCount-1, or a parent with no path, is refused.
        const int parent = record.parent_slot;
        if (parent < 0 || parent >= kSlotCount || panels[parent].spectrum.path.empty())
            return refuse("The spectrum has no source file to take its header from.");
        source = panels[parent].spectrum.path;
    } else if (!askTarget("*.dat", target)) {
        return 0;
    }
    return ShowWriteResult(SaveQuarnData(source, target, record));
}

int SaveasQUARN_SEDFT() {
    if (CurrentSlotIndex < 0 || !CurrentSpectrum)
        return refuse("No file is currently opened.");
    const SpectrumRecord& record = *CurrentSpectrum;
    if (record.domain != DOMAIN_FREQUENCY && record.domain != DOMAIN_FREQUENCY_MZ)
        return refuse("Only a processed Frequency domain file can be processed.");
    if (record.source_kind != SOURCE_QUARN)
        return refuse("Only QUARN file type can be processed.");
    // phased_data must name an in-use slot, since its path and data are what get written; the
    // current record supplies only the point count.
    if (record.sed != 1 || !slotInUse(phased_data))
        return refuse("Only QUARN SED data can be processed.");

    std::string target;
    if (!askTarget("*.ftd", target))
        return 0;
    const SpectrumRecord& phased = panels[phased_data].spectrum;
    return ShowWriteResult(SaveQuarnSedData(phased.path, target, phased, record.point_count));
}
