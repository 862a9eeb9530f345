// Handles of the PETRO panel and its tab pages, shared by the Kendrick step, the Kendrick and
// formula panels and the petroleum tables. -1: not loaded.
#pragma once

extern int PetroPanelHandle;
extern int CarbonNumPanelHandle;
extern int ClassPanelHandle;
extern int DbeNumPanelHandle;
extern int ProcessedPanelHandle;
extern int Kendrick2PanelHandle;

// Loads a fresh PETRO panel (discarding one left from an earlier run), takes the handles of its
// five pages and hides the first four, so only the Kendrick results page shows until the
// petroleum tables are filled. Returns the panel handle, or a negative status.
int LoadPetroPanel();
// Discards the PETRO panel, if loaded, and resets all six handles to -1.
void DiscardPetroPanel();
