// A ".pks" peak list opened as a spectrum: five points a peak (a rise in two steps to the
// peak's m/z, the peak itself, and back to zero) between the search range's ends, plus the
// record's peak list, against explicit m/z (domain 3).
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <string>

// The peak list made from a packed data file: a file name holding ".Z" (any case) is cut
// there and "_Z.pks" appended ("run.dat.Z" -> "run.dat_Z.pks"); other names are returned as
// they are. Only the file name is looked at, never the folders above it.
std::string PeakListPathOf(const std::string& path);

// Reads the peak list into `record`: the default block, `path` (changed in place as above,
// and stored as the record's path), the stick spectrum and the peaks, whose array runs from
// high to low m/z as the peak search leaves it. Returns 0, or -1 with the message in `report`
// and the record untouched.
int Get_Quarn_Peak_List(std::string& path, SpectrumRecord& record, ReadReport& report);
