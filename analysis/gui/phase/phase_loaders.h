// Opening data for phasing: the phased slot, a second copy for the dispersion ("Dispersion
// Data") or the blank of a complex division, and the background file.
#pragma once

#include <string>

// Opens `path` as the phased slot (and, with secondAllowed and withDispersion, again as the
// second slot), presets the PHASE panel to the absorption transform with CLOSE ticked and
// DISPERSION as withDispersion, and shows it unless keepHidden. 1; -2 no free slot; -1 the
// file could not be read. `readFrom` (when given): where the bytes of the file named `path` are read.
int PhaseQuarnSingle(const std::string& path, int keepHidden, int secondAllowed, int withDispersion,
                     const std::string& readFrom = {});
// File > Phase Vantorix Data > SED: the data file and then the blank file, each after a dialog,
// and the PHASE panel preset to the complex division. 1, -2 or -1.
int PhaseQuarnDouble();
// The background file after a dialog (1 also when cancelled); -2 no free slot, -1 read failure.
int OpenSubtractFile();

// Kind 0: a Quarn data file after a dialog, kind 2: a Bruker fid folder after a folder dialog,
// opened as the phased slot and again as "Dispersion Data"; any other kind only shows the PHASE
// panel. The panel is shown without presets. Results as PhaseQuarnSingle (1 when cancelled).
int PhaseBrukerSingle(int kind);

// File > Phase Bruker Files > "Single File" (a Bruker folder) and "Vantorix format".
void PhaseBrukerFolderCommand();
void PhaseBrukerQuarnCommand();

// The File menu's "Single" and "Single with Dispersion" commands.
void PhaseSingleCommand();
void PhaseSingleWithDispersionCommand();
void PhaseDoubleCommand();
