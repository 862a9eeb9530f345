// Slot indices of the phase tools: the phased slot whose transient every phasing path works on,
// the second slot that receives the dispersion spectrum (or the imaginary block of SED data, or
// the blank of a complex division), and the background slot subtracted over the excitation.
// Each is -1 when unset, and is cleared when its slot is closed.
#pragma once

extern int phased_data;     // index into panels, -1 when unset
extern int DispersionIndex; // index into panels, -1 when none
extern int BackgroundIndex; // index into panels, -1 when none

// Forgets every phase slot index that names `slot` (called when the slot is closed).
void ForgetPhaseSlot(int slot);
