// Callbacks of the "thrashpanels.uir" panels and the main-menu commands of the isotope-cluster
// tools.
#pragma once

// Each callback returns 0 and acts only on a commit event. The exceptions are PeakClose, which
// answers the panel's close event, and MassCallback, which refreshes the browse buttons on every
// event before it filters.
int ChooseSeqCallback(int panel, int control, int event, void* data, int e1, int e2);
int Cterm_callback(int panel, int control, int event, void* data, int e1, int e2);
int Nterm_callback(int panel, int control, int event, void* data, int e1, int e2);
// The three chart buttons select the Fourier, autocorrelation and product scores.
int ChargeCallback(int panel, int control, int event, void* data, int e1, int e2);
int SpecPropsCallback(int panel, int control, int event, void* data, int e1, int e2);
int MassCallback(int panel, int control, int event, void* data, int e1, int e2);
int NewmatchCallback(int panel, int control, int event, void* data, int e1, int e2);
int NewokCallback(int panel, int control, int event, void* data, int e1, int e2);
int ThrashCallback(int panel, int control, int event, void* data, int e1, int e2);
int SilentCallback(int panel, int control, int event, void* data, int e1, int e2);
int PeakCallback(int panel, int control, int event, void* data, int e1, int e2);
// A panel callback with no control argument; it hides the PEAK panel on its close box.
int PeakClose(int panel, int event, void* data, int e1, int e2);

// Main-menu commands.
void LoadThrashSequence();
// Appends to the current list, reading no more records than the room left under the capacity.
void LoadThrashPeakList();
// Needs a mass-domain spectrum outside the kHz unit and reads the range between the two cursors.
void ChargeStateCommand();
void MassDeterminationCommand();
void ShowNewmatchSetup();
void ShowThrashSetup();
void ShowSpectrumProperties();
void ShowThrashPeakList();
