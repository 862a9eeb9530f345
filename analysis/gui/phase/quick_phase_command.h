// Spectrum > Quick Absorption Phase: the compact absorption phasing of the current transient.
#pragma once

// Phases the current slot's transient with the chirp of its phase block or, when it has none,
// of its experiment script, and shows the absorption spectrum against m/z. A slot that is not a
// transient, or lacks the chirp, is told why and left as it was.
void QuickAbsorptionPhaseCommand();
