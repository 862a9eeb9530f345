// Exports of a spectrum for other programs: a text table, raw float32 samples, a binary x/y
// file with an m/z axis, and a WAV sound file of a transient. The m/z axis is the display's:
// the record's law under |trap voltage|, with 100000 where the law gives no finite positive
// value. Each file replaces its target only when complete.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/data/write_result.h"

#include <string>

// "Number of Points:", "Bandwidth:", then by detect mode and domain the data lines; intensities
// are multiplied by `scale`.
WriteResult SpectrumCsvExport(const SpectrumRecord& record, const std::string& path, double scale = 1.0);
// `point_count` little-endian float32 values, each multiplied by `scale`.
WriteResult SpectrumBinaryExport(const SpectrumRecord& record, const std::string& path, double scale = 1.0);
// int32 n, four int32 zeros, n float32 m/z values (the first 100000), n float32 intensities.
WriteResult SpectrumXYExport(const SpectrumRecord& record, const std::string& path);
// A 16-bit mono PCM WAV at 11025 samples per second; the samples are centred and scaled to
// +-32760.
WriteResult WavExport(const float* samples, int32_t count, const std::string& path);

// The name of a binary x/y export: the chosen name, with ".bin" appended unless it already ends
// in ".bin" (compared without regard to case).
std::string XyExportName(const std::string& chosen);
