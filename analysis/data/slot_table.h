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
extern int CurrentSlotIndex;            // -1: no spectrum chosen
extern SpectrumRecord* CurrentSpectrum; // the spectrum of CurrentSlotIndex, or null
extern int SedDataFlag;

// Makes `index` the current slot (or none for -1) and re-points CurrentSpectrum.
void SetCurrentSlot(int index);
// First free slot from 0 upward, or -1 when all are in use; does not mark it used. Before the
// search it switches the walking calibration off (the hook below).
int Get_New_Panel(std::array<SpectrumSlot, kSlotCount>& slots);
// The step Get_New_Panel runs first: the calibration panel installs the reset of its WALKING
// switch here. Null (the start value) runs nothing.
using WalkingSwitchResetHook = void (*)();
void SetWalkingSwitchResetHook(WalkingSwitchResetHook hook);
// How many slots of the table are free.
int FreeSlotCount();
// Copies the whole current slot into `out` and returns it.
SpectrumSlot& Get_Active_Panel(SpectrumSlot& out);

// The slot-table part of closing a slot: releases the record's x_data, peaks, data, data64,
// imag64, phase_re, phase_im and file_list (phase, alt_data and the calibration segments stay),
// marks the slot free (in_use 0, plot_panel 0), clears the record's sed flag and SedDataFlag,
// and makes the highest slot still in use current (or none). The plot window is the caller's.
// Returns the new current slot index, or -1; an index outside the table changes nothing.
int CloseSlot(int index);
