#include "analysis/data/slot_opening.h"

ReaderMessage TooManyFilesOpenMessage() {
    return {"Warning", "Too many files open, close some files and reload."};
}

namespace {
// The spectrum that was current when the open began; a failed open makes it current again, so
// the windows already open stay the ones the commands act on.
int slotBeforeOpen = -1;
} // namespace

int ClaimSlotForOpen(OpenPreset preset, int sourceKind, ReadReport& report) {
    slotBeforeOpen = CurrentSlotIndex;
    const int slot = Get_New_Panel(panels);
    if (slot < 0) {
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
    const int before = slotBeforeOpen;
    slotBeforeOpen = -1;
    SetCurrentSlot(before >= 0 && before < kSlotCount && panels[before].in_use ? before : -1);
}
