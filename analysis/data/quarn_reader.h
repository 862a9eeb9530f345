// The reader of Quarn data files of every version: recognises the version from the magic line,
// unpacks ".Z" archives first, and fills a record. It returns what the open command needs to
// show and set up (messages, the header's presets for the phasing and comment panels, the
// imaginary block of SED data) instead of touching panels or slots itself.
#pragma once

#include "analysis/data/quarn_header.h"
#include "analysis/data/read_report.h"
#include "analysis/data/sample_block.h"
#include "analysis/data/spectrum_record.h"

#include <fstream>
#include <functional>
#include <optional>
#include <string>

struct QuarnRead {
    int status = 0; // 0, or -1 with the failure's message last in `report`
    ReadReport report;
    bool notQuarnFile = false;  // the file is of no kind this reader knows
    bool frequencyData = false; // a frequency data file (".pfd"): its m/z view starts at HighMass

    // Presets of files that carry them (versions 3 and 4, and files without a version),
    // for the manual phasing panel and the comment panel.
    std::optional<double> manualZero;
    std::optional<double> manualFirst;
    std::optional<int32_t> manualZeroVal;
    std::optional<std::string> comment;

    // SED data: the header's collection mode named SED. With `wantSedPair` the second
    // (imaginary) block is read into `second`, and for float64 samples the excitation's m/z
    // range is taken from the file actually read (an unpacked copy is gone afterwards).
    bool sed = false;
    int storage = STORAGE_INT16;
    SampleBlock second;
    std::optional<std::pair<double, double>> exciteRange; // high, low
    bool exciteRangeMissing = false;                      // the script had no data marker
};

// A file without a version does not say how its transient was detected. The answer to the
// question: a heterodyne detect mode with the reference frequency (when given), or nullopt for
// direct mode (the header's values stay).
struct HeterodyneAnswer {
    int detectMode = DETECT_POSITIVE_HETERODYNE;
    std::optional<double> referenceFrequency;
};
using DetectModeQuestion = std::function<std::optional<HeterodyneAnswer>()>;

// Reads the file into `record`. `wantSedPair`: the record is a slot of the table and SED data
// are to be opened as a pair (a batch run's own record keeps the real block only).
// `askDetectMode` is asked after a file without a version has been read (unset: direct mode).
QuarnRead ReadQuarnFile(const std::string& path, SpectrumRecord& record, bool wantSedPair,
                        const DetectModeQuestion& askDetectMode = {});

// The version readers: `file` is positioned after the magic line; they close it. 0 or -1.
int Get_Quarn_Data_v20(std::ifstream& file, SpectrumRecord& record, QuarnRead& read);
int Get_Quarn_Data_v30(std::ifstream& file, SpectrumRecord& record, QuarnRead& read);
int Get_Quarn_Data_v40(std::ifstream& file, SpectrumRecord& record, QuarnRead& read);
