// Slot indices of the phase tools: the phased slot whose transient every phasing path works on,
// and the second slot that receives the dispersion spectrum (or the imaginary block of SED data).
#pragma once

extern int phased_data;     // index into panels, -1 when unset
extern int DispersionIndex; // index into panels, -1 when none
