// The peak search commands and the peak-list panels they fill: the hidden PEAKLIST panel
// (numeric columns in list controls) and the "Peaks Found" panel PEAKLIST2.
#pragma once

#include "analysis/data/slot_table.h"
#include "analysis/workbench/peaks/peak_picking.h"

#include <optional>
#include <string>
#include <vector>

// Handles of the hidden PEAKLIST and of PEAKLIST2; -1 before the first search, 0 after a close.
extern int PeaklistPanelHandle;
extern int Peaklist2PanelHandle;

// Searches the record (shown against m/z) with the global settings, the ANALYZE panel's notches
// and scale factor, fills the record's peaks and peak_count and the two panels. Returns the
// number of peaks; 0 after "Incorrect Mass Range" (the record then holds no peaks);
// kNoiseAbovePeakLevel when the whole-range noise lies above the threshold: the user is told,
// and the record keeps its previous peaks.
int FindPeaks(SpectrumRecord& record, int peaklistPanel, int peaklist2Panel);
// The threshold-mode search of a mass list with explicit m/z values; as FindPeaks.
int FindPeaksProfile(SpectrumRecord& record, int peaklistPanel, int peaklist2Panel);
// Shows the record's existing peak list (a peak list read from a file) in fresh panels.
int FillInPeakPanel(SpectrumRecord& record);
// Analyze > Find Peaks on the current spectrum: fresh panels, the search the slot's x unit
// calls for, the record's peak_count, and PEAKLIST2 shown (or "No Peaks Found").
void FindPeaksCommand();
// The current slot when the peak commands may search it; otherwise null after the refusal
// (no spectrum, not a mass or frequency spectrum) or after showing a peak-list spectrum's peaks.
SpectrumSlot* SlotForPeakSearch();

// The spectrum maximum the lists use: the current slot's y_max, else ReferenceIntensityMax.
double PeakListSpectrumMaximum();
// Discards the hidden PEAKLIST panel and PEAKLIST2; both handles become 0. The rows they held
// are kept as the closed peak list.
void DiscardPeakPanels();

// One row of a peak list as the hidden lists show it: the m/z and scaled-abundance texts.
struct PeakListRowTexts {
    std::string mz, scaledAbundance;
};
// The rows of the peak list now open (as many as "Peaks Found" holds); nothing when no peak
// list is open.
std::optional<std::vector<PeakListRowTexts>> OpenPeakListRows();
// The rows of the last peak list that was closed; nothing when none was.
extern std::optional<std::vector<PeakListRowTexts>> ClosedPeakListRows;
// The ANALYZE panel's scale factor (1 when the panel is not loaded).
double PeakListScale();

// The spectrum the peak lists were made from: its slot (-1 for a record outside the slot
// table) and whether the list rows run from the record's last peak entry to its first (a
// search of a spectrum) or in entry order (a mass-list search, a peak list read from a file).
struct PeakListSource {
    int slot = -1;
    std::string path; // the slot's file when the lists were made: a reused slot is another spectrum
    bool reversed = true;
};
extern PeakListSource PeakListOrigin;
// The slot the peak lists were made from, or null after telling the user that it was closed.
SpectrumSlot* PeakListSlotOrRefuse();

// Fills the hidden lists and the rows of PEAKLIST2 from found peaks. `profile`: peaks of a mass
// list (rows in scan order, m/z as the MZ value, no S/N); otherwise the peaks are listed from
// the last found (lowest m/z) to the first.
void FillPeakLists(int peaklistPanel, int peaklist2Panel, const std::vector<FoundPeak>& peaks,
                   double spectrumMax, double scale, int mzDecimals, bool profile);

// CLOSE, SAVE, CALIBRATE_AUTO and CALIBRATE of the hidden PEAKLIST panel: nothing.
int PeakListCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
