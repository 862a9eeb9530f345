// The steps of an unattended petroleum job, each driving the workbench's own commands and
// panels with the settings of the DROVANE panel, as a user would with the same settings.
#pragma once

#include <array>
#include <string>

// --- loading and phasing --------------------------------------------------------------------
// Opens the job's data file into a free slot as the phasing slot (and, for the absorption
// transform, again as the dispersion slot), kept hidden; the phasing panels (PHASE and the
// manual ones) are hidden too. 1; -1 the file could not be read; -2 no free slot. `readFrom`
// (when given): where the bytes of the file named `path` are read (the descriptor the job took).
int LoadSinglePhasedHidden(const std::string& path, int absorption, const std::string& readFrom = {});
// Truncates, removes the DC offset (DROVANE's "Remove DC Offset"), apodises, zero-fills and
// transforms the phasing slot with DROVANE's settings and shows it against m/z: the magnitude
// spectrum, or with `absorption` the real and imaginary parts of the phased transform in the
// phasing and the dispersion slot, with the phase-optimisation panel shown for ApplyPhase. 0,
// or a negative status when no spectrum could be made (the step's messages say why).
int PhaseRemote(int absorption);
// The absorption spectrum: every point of the job's m/z window gets the optimised phase
// (DROVANE's start and end phase, steps and phase method on the phase-optimisation panel), the
// spectra are rotated into absorption and dispersion and, with `filter`, the baseline is taken
// off by the band filter of the panel's "Filter Transition", "Frequency Sections" and "Flip
// Filter". The trial-baseline view of a debugging session is not offered (`debug` is not
// read). 0; an optimisation that cannot run leaves the spectra unphased and says why.
int ApplyPhase(int debug, int filter);

// --- peak picking ----------------------------------------------------------------------------
// DROVANE's m/z range, thresholds and mode into the peak search, then the search: 0 peaks
// found; kJobNoPeaks none in the range; -10 an exclusion notch below the search start; the
// search's own negative result (-44).
int PeakPickParallel();
int PeakParallelSN();
int PeakParallelAbs();
int PeakPickParallelGo(int sn);
// The find-peaks command of the job for the main menu's "Find Peaks" item.
int MenuCallback2(int menuBar, int item, void* callbackData, int panel);
// Nothing.
int KillUnneededMemory();

// --- Kendrick, calibration and classes -------------------------------------------------------
// The Kendrick step on the picked peaks with DROVANE's Kendrick tolerance. 0, or -1 when the
// Kendrick arrays could not be built.
int Kendrick();
// DROVANE's elemental limits, porphyrin switches and ion type into MOLECAL, resp. MOLECALUNO.
int FillMolPanels();
int FillMolPanels2();
int SetMolCaltoPorphorin(int v, int ni);
int SetMolCaltoPorphorin2(int v, int ni);
// Checks the series of the most abundant Kendrick series. 0; -1 for an empty list.
int AssignMostAbundantKendrick();
// The single calculator on the first checked Kendrick row with AUTOCALERR (normal) or
// AUTOCALERR2. 0; -2 a separator row; -3 an empty row.
int RecalData(int normal);
// Candidate rows of an allowed class (0 none); `classText` receives the class chosen.
int VerifyAllowedClass(std::string& classText, int referenceMode, const std::string& referencePath);
int VerifyRefFileClass(std::string& classText, const std::string& referencePath);
int ApplyClassConstraint(const std::string& classText);
// The chosen candidate over its series, then the calibration from the series. 0; -1 when no
// calibration could be made.
int UpdatePeakListCal(int walking, int calibrationType);
// Formula assignment over every Kendrick series (the Halvorn filter when `halvorn`). 0.
int AssignMolForms(int halvorn);

// --- outputs -----------------------------------------------------------------------------------
// The job's peak list as the file `path`. False, with the reason, when it was not written.
bool PrintPeaklist(const std::string& path, std::string& why);
// The picture of the job's spectrum as the file `path`. False, with the reason, when it was
// not saved.
bool SaveImageFile(const std::string& path, std::string& why);
// Closes the Kendrick, calibration and "Peaks Found" panels and every open slot but those
// marked in SlotsKeptByJobs; hides the main window while the daemon runs. 0.
int HideAllPanels();
int CloseAllQuarnFiles();
// Slots that were open before the job started: the spectra the user had open stay open.
extern std::array<bool, 32> SlotsKeptByJobs;
