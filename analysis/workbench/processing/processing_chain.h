// The processing chain from transient to spectrum: truncation, mean removal (or the channel
// balance of complex data without a reference), the processing window, apodisation,
// zero-filling and the transform chosen by the settings.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"
#include "analysis/workbench/processing/processing_settings.h"

#include <cstddef>

// Runs the chain on the record in place with the global processing settings. Returns 0 (also
// at once for a mass list), or -1 when the processing window lies outside the data or the
// data cannot be processed; the record is then unchanged and the reason is the last message
// of `report` (the chain's notes, such as the channels' gain ratio, come before it).
int Process_Data(SpectrumRecord& record, ReadReport& report);
// The same with the given settings, which take the window points the chain sets; threads that
// process files side by side each pass their own copy.
int Process_Data(SpectrumRecord& record, ReadReport& report, ProcessingSettings& settings);

// Halves point_count n times (never below one point) and keeps that many samples; sets
// stored_points to 0.
void Truncate(SpectrumRecord& record, int n);
// Doubles point_count n times (n >= 1), the new samples zero. Returns 0, or -1 (record
// unchanged) when the count would not fit a 32-bit point count.
int Zerofill(SpectrumRecord& record, int n);
// Sets to 0 every sample i with truncated min(a, b) <= i < max(a, b), inside the data.
void Zeroout(SpectrumRecord& record, double a, double b);
// Subtracts the single-precision mean of the n values from each.
void Baseline_Correct(float* values, std::size_t n);
// The number of right shifts that bring n to 1 (log2 of a power of two; 0 for n <= 1).
int Log_2_N(long long n);
// Square root of each of n doubles in place.
void Array_root(double* values, std::size_t n);
// The gain balance of complex data: subtracts each channel's mean and scales channel 1 to the
// absolute sum of channel 0. Returns the gain ratio (1 when a channel is empty).
float Balance_Channels(SpectrumRecord& record);
