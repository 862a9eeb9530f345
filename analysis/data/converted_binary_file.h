// What the Wox and Brunto readers share: opening a little-endian float32 file with its size,
// and the messages for a file that cannot be opened or is shorter than the points asked for.
#pragma once

#include "analysis/data/calibration_input.h"
#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct ConvertedBinaryFile {
    std::ifstream in;
    uint64_t size = 0;
};

// Opens the file; false with the message in `report` when it cannot be read.
bool openConvertedFile(const std::string& path, ConvertedBinaryFile& file, ReadReport& report);

// Reads `count` float32 values from the file's position; false when the file ends first.
bool readFloats(std::ifstream& in, uint64_t count, std::vector<float>& out);

// "File Input Error": the file holds fewer than `count` records (or is damaged). Returns -1.
int failShortFile(const std::string& path, int64_t count, ReadReport& report);

// Fills the record of a successful read: the default block, then the domain, the user's
// constants, the samples and the bandwidth; the samples are shown from their own minimum.
void storeConvertedRead(SpectrumRecord& record, int32_t domain, const CalibrationInput& input,
                        SampleArray&& samples, double bandwidth);
