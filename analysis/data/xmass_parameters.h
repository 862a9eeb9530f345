// The parameter files of an XMASS folder: JCAMP-DX 5.0 texts of "##$KEY= value " lines, nearly
// all of them fixed; the calibration, bandwidth and point count come from the spectrum. Lines end
// in a single line feed.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <string>
#include <string_view>

// The lines every parameter file of this program's XMASS export begins with.
inline constexpr std::string_view kXmassHeader = "##TITLE= XMASS Parameter file\n"
                                                 "##JCAMPDX= 5.0\n"
                                                 "##DATATYPE= XMASS Parameter Values\n"
                                                 "##ORIGIN= QUARN, Quelm & QZV\n"
                                                 "##OWNER= rqm\n";

// The acquisition parameters: "acqu", or with `acqus` the status copy "acqus" (they differ in
// the VD line only).
std::string XmassAcquText(const SpectrumRecord& record, bool acqus);
// The processing parameters "proc" and "procs" (identical).
std::string XmassProcText(const SpectrumRecord& record);
