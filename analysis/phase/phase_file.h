// The ".phd" phase file: a copy of a Quarn data file whose header carries a "Phase Parameters:"
// block before each "Data Parameters:" line (before its data marker when it has no such line),
// so that opening it restores the chirp phase model
// without another search. Optionally only the first 1/2^k of the samples are kept, to match a
// truncated processing.
#pragma once

#include "analysis/data/write_result.h"

#include <string>

struct PhaseCoefficients {
    double sweep_rate = 0;         // Hz/us
    double total_delay = 0;        // s
    double optimized_constant = 0; // rad
    double final_frequency = 0;    // Hz
    double initial_frequency = 0;  // Hz
    double initial_constant = 0;   // rad
    double detection_bw = 0;       // Hz
    int use_delay_f = 1;
};

// The block's lines, each ending in LF, the last one empty.
std::string PhaseParameterBlock(const PhaseCoefficients& c);

// Writes the phase file of `source` (a Quarn data file, or its ".Z" archive when an unpacking
// tool is configured) to `target`, keeping the first (Data Points >> truncations) samples in
// the file's own storage kind (SED data: of both blocks). The header is read by the data-file
// reader's rules for the file's version (where it ends, the storage kind, the count); the count
// lines keep their text with the kept count as their number, and the phase block never comes
// before the magic line, so the phase file reads back with the source's samples. The file is
// written beside `target` and renamed into place;
// an existing `target` is replaced only when `replaceExisting` is set. Failures, each with
// its message: "Cannot unzip file!", "Not Valid QUARN Data File Format", "No Data Marker Found",
// "No Data Count Specified", fewer samples in the file than kept, a header whose only line is
// its marker (no place for the block), a header that would not read back with the phase block
// and the kept count, an output that cannot be written, a
// target that exists or is the source itself.
WriteResult Save_Quarn_Phase_Coeff(const std::string& source, const std::string& target,
                                   const PhaseCoefficients& c, int truncations, bool replaceExisting = true);
