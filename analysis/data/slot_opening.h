// Taking a slot for a file being opened: the free-slot search, the current slot and the
// values a slot starts with for each way of opening. The reader and the plot window follow.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/slot_table.h"

// The ways a file is opened; each writes its own presets into the slot.
enum class OpenPreset {
    QuarnFile,  // File > Open > Vantorix File
    OtherFile,  // the other single-file opens and the Wox co-add: a new plot window
    Series,     // LC-MS series, peak lists and standing TOF: the plot window is set up later
    Dropped,    // a file dropped on the main window (shown in ms for Quarn data)
    RecentFile, // a recent-file entry of the File menu (always read as Quarn data)
};

// What the user is told when every slot is in use.
ReaderMessage TooManyFilesOpenMessage();

// Finds the first free slot, makes it current and writes the presets for `preset` with
// `sourceKind`. When every slot is in use: -1 is returned with the message for the user ("Too
// many files open ...") in `report`; no slot changes and the current spectrum stays current.
int ClaimSlotForOpen(OpenPreset preset, int sourceKind, ReadReport& report);

// After a failed read: the slot stays free and the spectrum that was current before the open
// (if its slot is still in use) is current again.
void AbandonOpen();
