// Saving spectra as Quarn data files: the header of the file a spectrum came from, rewritten
// for the samples being saved, followed by the samples. Every save goes to a temporary file
// beside the target and replaces the target only when complete.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/data/write_result.h"

#include <string>

// Writes the rewritten header of `source` (a Quarn data file, or its ".Z" archive when an
// unpacking tool is configured) into a new file `destination`; `sed` 0 plain, 1 SED.
WriteResult CopyHeader(const std::string& source, const std::string& destination, int sed,
                       const SpectrumRecord& record, int32_t count);

// A transient as a Quarn data file: the header of `source`, then the record's `point_count`
// samples as float32.
WriteResult SaveQuarnData(const std::string& source, const std::string& destination,
                          const SpectrumRecord& record);

// Transformed and phased SED data as an SED frequency file (".ftd"): the header of `source` with
// the SED parameter lines of `phased`, then its real (`data64`) and imaginary (`imag64`) blocks
// as float64. `count` is written into the header's point-count lines.
WriteResult SaveQuarnSedData(const std::string& source, const std::string& destination,
                             const SpectrumRecord& phased, int32_t count);

// Appends `count` float32 values to the file; on failure the file is cut back to its old size.
WriteResult StoreNewData(const float* values, int32_t count, const std::string& path);
// Appends the marker of block 0 ("Real Data:") or block 1 (two empty lines and "Imaginary
// Data:"), then `count` float64 values; on failure the file is cut back to its old size.
WriteResult StoreNewDataSED(const double* values, int32_t count, const std::string& path, int block);
