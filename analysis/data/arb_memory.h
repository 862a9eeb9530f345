// The waveform memory of the acquisition hardware's arbitrary waveform generator: 16 pages of
// 65536 points. The check lays every excitation waveform of a script into it, in script order,
// and records the page each one gets.
#pragma once

#include "analysis/data/experiment_script.h"

constexpr int kArbPages = 16;
constexpr int kArbPagePoints = 65536;

// What the check leaves on the Excitation page.
struct ArbMemoryLights {
    int waves_avail = kArbPages; // free pages, -1 after an error
    bool page0_warning = false;  // a waveform longer than one page occupies the block from page 0
    bool total_warning = false;  // the waveforms do not fit
};

// Waveform points of an excitation: chirp from its band, clock rate and sweep rate; SWIFT from
// its record; single frequency from clock rate and length; MS/MS from its data count. Counts
// that no memory could hold (or that are not numbers) come out as a value above 16 pages.
long long WaveformPoints(const ExciteRecord& excite);
// The same for an event; -1 when the event does not excite.
long long Compute_Wave_Size(const EventRecord& event);

// Lays out every waveform of the tree (writing each `arb_page`); `report` receives an
// "Arb Memory Error!" message for each waveform that does not fit and a warning for adjacent
// excite events. 0, or -1 when the waveforms do not fit.
int Check_Total_Mem_Use(ExperimentRecord& root, ArbMemoryLights& lights, ReadReport& report);
