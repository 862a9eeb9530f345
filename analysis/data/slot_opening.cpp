#include "analysis/data/slot_opening.h"

ReaderMessage TooManyFilesOpenMessage() {
    return {"Warning", "Too many files open, close some files and reload."};
}

int ClaimSlotForOpen(OpenPreset preset, int sourceKind, ReadReport& report) {
    const int slot = Get_New_Panel(panels);
    if (slot < 0) {
        SetCurrentSlot(-1);
        const ReaderMessage m = TooManyFilesOpenMessage();
        return report.fail(m.title, m.text);
    }
    SetCurrentSlot(slot);
    SpectrumSlot& s = panels[slot];
    SpectrumRecord& r = s.spectrum;
    if (preset != OpenPreset::Series) {
        s.new_panel = 1;
        s.pan_step = 0;
    }
    r.sed = 0;
    r.parent_slot = -1;
    r.source_kind = sourceKind;
    if (preset == OpenPreset::QuarnFile)
        r.parent_mass = 0;
    if (preset == OpenPreset::Dropped && sourceKind == SOURCE_QUARN)
        s.x_unit = XUNIT_TIME_MS;
    return slot;
}

void AbandonOpen() {
    SetCurrentSlot(-1);
}
