// The header of a saved spectrum, made from the header of the Quarn data file it came from:
// the source's lines in order with the lines that describe the samples rewritten, ending at the
// data marker (a plain save) or with the SED parameter lines (an SED save).
#pragma once

#include "analysis/data/spectrum_record.h"

#include <istream>
#include <string>

// Results of the rewriters besides 0.
enum HeaderCopyStatus {
    COPY_NO_MARKER = -1, // the source ended before its data marker
    COPY_READ_ERROR = -2,
};

// The rewriters for version 2.0/3 and version 4 sources. `source` is read from its start;
// `header` receives the new header text (LF line ends) up to and including the marker line
// (plain, `sed` 0) or the SED parameter lines (`sed` 1). `record` supplies `exp_count`,
// `storage_mode` and the SED parameters; `count` is written into the point-count lines.
int Write_Quarn_Data_v30(std::istream& source, std::string& header, int sed, const SpectrumRecord& record,
                         int32_t count);
int Write_Quarn_Data_v40(std::istream& source, std::string& header, int sed, const SpectrumRecord& record,
                         int32_t count);
// Version 2.0 sources are rewritten as version 3 in plain mode.
int Write_Quarn_Data_v20(std::istream& source, std::string& header, const SpectrumRecord& record,
                         int32_t count);

// The five SED parameter lines, each ending in LF.
std::string CopySEDParameters(const SpectrumRecord& record);
