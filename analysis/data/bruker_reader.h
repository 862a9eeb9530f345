// The transient of a Bruker acquisition folder: the headerless file "fid" of signed 32-bit
// integers inside the folder. The record gets a fixed set of acquisition and calibration values
// (those of the instrument whose folders this reader serves); only the byte order is taken from
// the folder's "acqus" parameter file, when it has one.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <cstdint>
#include <string>

// The number of points a Bruker transient is read with (16 MiB of fid file).
inline constexpr int32_t kBrukerFidPoints = 4194304;

// The fid file of `folder`.
std::string BrukerFidPath(const std::string& folder);

// True when the folder's "acqus" file declares big-endian samples (BYTORDA 1); false for
// BYTORDA 0 and for a folder without a readable "acqus" (the usual little-endian fid).
bool BrukerFidIsBigEndian(const std::string& folder);

// Reads the first kBrukerFidPoints values of the folder's fid into `record`: the default block,
// then the fixed Bruker values and the samples. Returns 0, or -1 with "File Input Error" in
// `report` and the record untouched when the fid is missing or holds fewer values.
int Get_Bruker_Data(const std::string& folder, SpectrumRecord& record, ReadReport& report);

// Reads `point_count` values (the count already in the record) from the folder's fid into a new
// `data` array and changes nothing else. The second argument is not used. 0, or -1 as above.
int Get_Bruker2_Data(const std::string& folder, int unused, SpectrumRecord& record, ReadReport& report);
