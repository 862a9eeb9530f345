/*
 * Writes the current spectrum's frequency data to a file named from its source. After such a file
 * is opened, it starts a new m/z plot at the HIGHMASS value.
 */
#include "analysis/gui/data/frequency_file_commands.h"

#include "analysis/data/frequency_file.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/write_result_popup.h"
#include "analysis/gui/phase/zoom_exact.h"
#include "analysis/workbench/calibration/conversions.h"

int PrephaseFrequencyCommand() {
    if (CurrentSlotIndex < 0 || CurrentSlotIndex >= kSlotCount || !panels[CurrentSlotIndex].in_use)
        return 0;
    const SpectrumRecord& record = panels[CurrentSlotIndex].spectrum;
    return ShowWriteResult(StorePFDFile(record, FrequencyFileName(record.path), SedDataFlag));
}

void PrephaseFrequency_callback(int, int, void*, int) {
    PrephaseFrequencyCommand();
}

void ApplyHighMassStart(int index, double highMass) {
    if (index < 0 || index >= kSlotCount)
        return;
    SpectrumSlot& slot = panels[index];
    if (!slot.new_panel || slot.x_unit != XUNIT_MZ)
        return;
    // The flag is cleared before the checks below, so the start is applied at most once per new
    // plot, even when highMass is 0.
    slot.new_panel = 0;
    const double start = SMass_toPt(highMass, slot.spectrum);
    // The zoom happens only when the high-mass point lies before home_last; otherwise the whole
    // range stays.
    if (highMass > 0 && start < slot.home_last)
        Zoomexact(highMass, SPt_tomass(slot.home_last, slot.spectrum), slot, index);
}
