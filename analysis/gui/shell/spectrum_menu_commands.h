// The Spectrum menu's commands: Process Options, Zero Out and Process.
#pragma once

// Shows the Processing Options panel filled from the current settings.
void ShowProcessOptions();
// Zeroes the transient between graph cursors 1 and 2 of the current plot.
void ZeroOutCurrentSpectrum();
// Transforms the current transient with the current settings and shows the spectrum.
void ProcessCurrentSpectrum();
