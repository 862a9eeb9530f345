// The reader of Wox binary files: little-endian float32 throughout, a header of five values
// (h0 the point count, h1 the sampling interval in seconds, h2 the number of values a record
// holds, h3 and h4 unused), then records whose second value is the sample. The files carry no
// calibration: the constants, the number of points and the column come from the user
// (`CalibrationInput`).
#pragma once

#include "analysis/data/calibration_input.h"
#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <string>
#include <vector>

struct WoxHeader {
    float h[5] = {};
    float bandwidth = 0;      // 0.5 / h1, computed at single precision
    int32_t recordLength = 5; // floor(h2), 5 when that is 0
    // h0 rounded when it is a usable point count, else 0.
    int32_t pointCount() const;
};

// Reads and checks the header. 0, or -1 with the message in `report` for a file that cannot be
// opened, is shorter than its header, gives no usable sampling interval or holds records too
// short for a sample.
int ReadWoxHeader(const std::string& path, WoxHeader& header, ReadReport& report);

// Reads `input.pointCount` samples of each file and averages them into `record` (one file:
// its samples as they are): the default block, domain 0, the first file's bandwidth, the
// constants of `input`. Every file is laid out as the first one's header says; files after the
// first have their own five header values skipped. A display choice other than the Wox
// samples, or a file shorter than the points asked for, is refused; 0, or -1 with the message
// in `report`, a refused read leaving the record as it was.
int ReadWoxFiles(const std::vector<std::string>& paths, const CalibrationInput& input, SpectrumRecord& record,
                 ReadReport& report);
