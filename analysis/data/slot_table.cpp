/*
 * Keeps the table of spectrum slots and the current slot, and SetCurrentSlot keeps
 * CurrentSlotIndex and CurrentSpectrum in step. Get_New_Panel only finds a free slot, so the
 * caller must mark in_use itself; CloseSlot frees a slot's arrays and then makes the highest slot
 * still in use current.
 */
#include "analysis/data/slot_table.h"

#include "analysis/phase/phase_globals.h"

#include <utility>

std::array<SpectrumSlot, kSlotCount> panels;
int CurrentSlotIndex = -1;
SpectrumRecord* CurrentSpectrum = nullptr;
int SedDataFlag = 0;

namespace {
WalkingSwitchResetHook walkingSwitchReset = nullptr;

// Gives the vector's memory back, not only its elements.
template <typename T, typename A> void release(std::vector<T, A>& v) {
    // Swapping with an empty temporary frees the capacity as well; clear() would keep the memory
    // allocated.
    std::vector<T, A>().swap(v);
}
} // namespace

void SetWalkingSwitchResetHook(WalkingSwitchResetHook hook) {
    walkingSwitchReset = hook;
}

void SetCurrentSlot(int index) {
    // Any out-of-range index, not only -1, clears both globals, so CurrentSpectrum never points at
    // a slot outside the table.
    if (index < 0 || index >= kSlotCount) {
        CurrentSlotIndex = -1;
        CurrentSpectrum = nullptr;
        return;
    }
    CurrentSlotIndex = index;
    CurrentSpectrum = &panels[index].spectrum;
}

int Get_New_Panel(std::array<SpectrumSlot, kSlotCount>& slots) {
    if (walkingSwitchReset)
        walkingSwitchReset();
    for (int i = 0; i < kSlotCount; ++i)
        if (slots[i].in_use == 0)
            return i;
    return -1;
}

int FreeSlotCount() {
    int n = 0;
    for (const SpectrumSlot& s : panels)
        n += s.in_use == 0 ? 1 : 0;
    return n;
}

SpectrumSlot& Get_Active_Panel(SpectrumSlot& out) {
    if (CurrentSlotIndex >= 0 && CurrentSlotIndex < kSlotCount)
        out = panels[CurrentSlotIndex];
    return out;
}

int CloseSlot(int index) {
    if (index < 0 || index >= kSlotCount)
        return CurrentSlotIndex;
    SpectrumSlot& slot = panels[index];
    SpectrumRecord& r = slot.spectrum;
    release(r.x_data);
    release(r.peaks);
    r.peak_count = 0; // the count never names entries that are gone
    release(r.data);
    release(r.data64);
    release(r.imag64);
    release(r.phase_re);
    release(r.phase_im);
    release(r.file_list);
    r.file_count = 0;
    slot.in_use = 0;
    slot.plot_panel = 0;
    r.sed = 0;
    SedDataFlag = 0;
    ForgetPhaseSlot(index);

    int next = -1;
    // The scan runs from the top, so closing slot 5 while slots 2 and 7 are in use makes slot 7
    // current.
    for (int i = kSlotCount - 1; i >= 0; --i) {
        if (panels[i].in_use > 0) {
            next = i;
            break;
        }
    }
    SetCurrentSlot(next);
    return next;
}
