// Co-adding acquisitions of one kind into one spectrum, to raise the signal-to-noise ratio:
// a plain sum (Odyssey files), a mean weighted by each file's scan count (Quarn files), or a
// plain mean of the real and imaginary parts of SED data. A later file adds its first N values,
// N being the first file's point count; a shorter file is refused, never read past its end.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <string>

enum class CoAddWeighting {
    Sum,      // data summed, no scaling
    ScanMean, // each file's data times its scan count, the sum divided by the total scans
    Mean,     // SED pairs: real and imaginary parts summed and divided by the number of files
};

// The samples of one file taken part in the sum: the record's data (and float64 copy), and
// for SED data the imaginary block (float samples and, for float64 files, the float64 copy).
struct CoAddPart {
    SpectrumRecord* real = nullptr;
    SampleArray* imaginary = nullptr;           // SED: the imaginary samples
    std::vector<double>* imaginary64 = nullptr; // SED float64: the imaginary float64 samples
};

class CoAddSum {
public:
    explicit CoAddSum(CoAddWeighting weighting) : weighting_(weighting) {}

    // The first file read: its arrays become the running sum (scaled by its scan count for a
    // scan-weighted mean).
    void start(const CoAddPart& base);
    // Adds the first N values of a later file into the base (N the base's point count). A file
    // with fewer points than the base is refused: false, with a "Warning" naming the file in
    // `refusal`, and nothing added.
    bool add(const CoAddPart& base, const CoAddPart& next, const std::string& path, ReaderMessage& refusal);
    // Scales the sum to the result and writes the base record's count of files, its description
    // "Sum of %i Files" and its source kind.
    void finish(const CoAddPart& base, int sourceKind);

    int files() const { return files_; }
    double scans() const { return scans_; }

private:
    CoAddWeighting weighting_;
    int files_ = 0;
    double scans_ = 0;
    std::size_t points_ = 0;
};
