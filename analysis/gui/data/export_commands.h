// The export commands of the Save As submenu (".CSV File", "Binary File", "Binary File (XY)")
// and "Save As Wav File...".
#pragma once

#include <cstdint>
#include <string>

// kind 0 text table, 1 raw float32 samples, 2 binary x/y. `batch` 1 writes the text table to
// `path` without a dialog. 0 (also when a dialog was cancelled), or the failure's negative
// status after its message.
int SaveRawSpectrum(int batch, const std::string& path, int kind);

// Asks for the WAV file (proposing the source path followed by ".wav") and writes the samples.
int MakeWavFile(const float* samples, int32_t count, const std::string& sourcePath);
// Menu item "Save As Wav File..." on the current spectrum.
int SaveAsWavCommand();
