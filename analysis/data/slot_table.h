// The table of open-spectrum slots: every open spectrum lives in one of 32 slots, and the
// current slot selects the spectrum that commands act on.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <array>
#include <cstdint>

struct SpectrumSlot {
    int32_t in_use = 0;
    SpectrumRecord spectrum;
    int32_t plot_panel = -1;  // plot window handle; -1 before first use, 0 after a close
    int32_t plot_handle = -1; // plotted trace; -1 none
    double shown_first = 0, shown_last = 0;
    double home_first = 0, home_last = 0;
    double previous_first = 0, previous_last = 0;
    float y_max = 0, y_min = 0;
    float local_y_min = 0, local_y_max = 0;
    double pan_step = 0;
    int32_t x_unit = XUNIT_POINT;
    int32_t y_relative = 0;
    int32_t y_global = 0;
    int16_t new_panel = 0;
};

constexpr int kSlotCount = 32;

extern std::array<SpectrumSlot, kSlotCount> panels;
extern int CurrentSlotIndex;           // -1: no spectrum chosen
extern SpectrumRecord* CurrentSpectrum; // the spectrum of CurrentSlotIndex, or null
extern int SedDataFlag;

// Makes `index` the current slot (or none for -1) and re-points CurrentSpectrum.
void SetCurrentSlot(int index);
// First free slot from 0 upward, or -1 when all are in use; does not mark it used.
int Get_New_Panel(std::array<SpectrumSlot, kSlotCount>& slots);
// Copies the whole current slot into `out` and returns it.
SpectrumSlot& Get_Active_Panel(SpectrumSlot& out);
