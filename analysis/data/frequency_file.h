// Frequency data files (".pfd"): a short text header with the calibration and phase terms, then
// the float32 spectrum.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"
#include "analysis/data/write_result.h"

#include <cstdint>
#include <fstream>
#include <string>

// Reads the header and samples from a file positioned after its magic line into `record`
// (default block first, then the file's values; domain 2 on success) and closes it. Returns 0,
// or -1 with the failure's message in `report` and the record as it was.
// `fileSize`: the file's size on disk, which bounds the samples it can hold.
int Get_Quarn_Frequency_Data_v10(std::ifstream& file, uint64_t fileSize, SpectrumRecord& record,
                                 ReadReport& report);

// Writes the record as a frequency data file, replacing `path` only when complete. Status 0;
// -1 when the file could not be written; -2 (nothing written) when the record's domain is
// neither 1 nor 2. `phased` is written into the "Phased:" line.
WriteResult StorePFDFile(const SpectrumRecord& record, const std::string& path, int phased);

// The frequency data file beside a spectrum's source: the file name cut at its first ".dat",
// then at its first ".new", followed by ".pfd" (run7.dat.Z, run7.dat.new and run7.new all give
// run7.pfd; run7.bin gives run7.bin.pfd). The folder is kept as it is.
std::string FrequencyFileName(const std::string& sourcePath);
