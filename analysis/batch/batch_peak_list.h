// The ".pks" peak-list files of the batch runs: the list of a picked file and the list of an
// auto-calibrated one, and the names they are written under.
#pragma once

#include "analysis/batch/batch_peak_picker.h"
#include "analysis/data/spectrum_record.h"

#include <optional>
#include <string>
#include <vector>

// "sample.dat" -> "sample_dat": the last '.' of the file name becomes '_' (the folders are
// never touched; a name without a '.' stays as it is).
std::string BatchOutputStem(const std::string& path);

// For each file of a run, the index of an earlier file of the run whose outputs would take the
// same names ("e.dat" and "e_dat" both give "e_dat.pks"), or -1 when its names are its own.
std::vector<int> BatchStemClashes(const std::vector<std::string>& files);
// Why a file whose outputs would take the names of the outputs of `earlier` is skipped.
std::string BatchStemClashReason(const std::string& earlier);

// The name of the peak list of a batch file: the stem, for an Xcalibur scan "_" and the scan
// number (scan index + 1) in four digits (none above 9999), then ".pks". Quarn, Wox and
// Odyssey files get "<stem>.pks"; other source kinds get no list.
std::optional<std::string> BatchPeakListPath(const std::string& path, int sourceKind, int scanIndex);

// The header lines the batch lists share: the peak count and search range, the ion mode, the
// thresholds and the detection time.
struct BatchListHeader {
    double searchLowMz = 0, searchHighMz = 0;
    float noiseThreshold = 0, peakThreshold = 0;
};

// The batch peak list: header, centre of mass, heading (with "SN" when `withSn`), and one row
// per peak: a mass list in finding order with five decimals, a spectrum from the last peak
// found to the first (ascending m/z) with `decimals` m/z decimals and, with `withSn`, the S/N.
// Heights are given in percent of `maximum` and scaled by `scale`.
std::string FormatBatchPeakList(const SpectrumRecord& record, const std::vector<BatchPickedPeak>& peaks,
                                const BatchListHeader& header, double maximum, double scale, int decimals,
                                bool withSn);

// One row of the auto-calibrated list, in the order the list gives them (ascending m/z).
struct RecalibratedPeak {
    double mz = 0;        // under the fitted law
    double height = 0;    // fitted apex height
    double apexPoint = 0; // fractional data point
    double fwhm = 0;      // m/z, as picked
};

// The auto-calibrated peak list: header, centre of mass, heading, and the rows in list order
// (m/z with `decimals` decimals, percent of `maximum`, scaled height, resolving power under
// the fitted law, frequency of the apex point). The record carries the fitted law.
std::string FormatAutoCalPeakList(const SpectrumRecord& record, const std::vector<RecalibratedPeak>& peaks,
                                  const BatchListHeader& header, double maximum, double scale, int decimals);
