// A Quarn transient as a folder tree of Bruker's XMASS software, beside the data file:
//   F/1/acqu, F/1/acqus       acquisition parameters
//   F/1/fid                   the transient, big-endian int32, each sample x 2^19
//   F/1/SPTYPE                "icr"
//   F/1/pdata/1/proc, procs   processing parameters
// The tree is built under a temporary name beside F and renamed to F only when every file is
// written, so a failure leaves no partial tree. An existing F is replaced only when it is an
// earlier export of this program and holds nothing else; any other F is left alone.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/data/write_result.h"

#include <cstdint>
#include <string>

// The scale from a transient sample to the fid's integer word.
inline constexpr float kXmassFidScale = 524288.0f; // 2^19

// The folder F for a data file: its name without ".Z" and without its extension, in its folder
// (run1.dat and run1.dat.Z both give run1).
std::string XmassFolderName(const std::string& dataPath);

// A sample as the fid stores it: scaled by 2^19 in single precision, rounded to the nearest
// integer and clamped to the int32 range; a NaN becomes 0.
int32_t XmassFidValue(float sample);

// Writes `record` (its first point_count samples, whatever its domain) as the XMASS tree of
// the data file `dataPath`. Status 0, or -1 with the message for the failing step.
WriteResult Store_Data_XMASS(const std::string& dataPath, const SpectrumRecord& record);
