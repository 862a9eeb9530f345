// The key lines of a Quarn data-file header, from the line after the magic line (the magic line
// itself for files without a version) to the data marker. Fills the record with the header's
// values and reports what the sample reader and the panels need.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <istream>
#include <optional>
#include <string>
#include <string_view>

enum class QuarnVersion { Unversioned, V20, V30, V40 };

// Sample storage kinds of the "Storage Type:" line.
enum SampleStorage { STORAGE_FLOAT32 = 0, STORAGE_INT16 = 1, STORAGE_FLOAT64 = 2 };

struct QuarnHeaderState {
    int storage = STORAGE_INT16; // without a "Storage Type:" line the samples are int16
    double voltageScale = 1.0;   // scale of int16 samples
    bool inPhaseBlock = false;   // after "Phase Parameters:"
    bool hasComment = false;
    std::string comment;              // joined comment block, at most kMaxCommentLength
    std::optional<double> manualZero; // values for the manual phasing panel
    std::optional<double> manualFirst;
    std::optional<int32_t> manualZeroVal;
    bool sed = false;             // "Collection Mode:" names SED data: a second (imaginary) block follows
    ReadReport* report = nullptr; // receives the header's warnings when set
};

constexpr std::size_t kMaxCommentLength = 1023;

enum HeaderStatus {
    HEADER_OK = 0,
    HEADER_NO_MARKER = -1,     // the file ended before the data marker
    HEADER_LINE_TOO_LONG = -2, // a line longer than the line limit
    HEADER_READ_ERROR = -3,
};

// Reads header lines up to and including the data marker, leaving the file at the first sample.
// `firstLine` is tested for keys first when the version has no magic line of its own
// (unversioned files); pass empty otherwise. `badLine` receives the offending line on
// HEADER_LINE_TOO_LONG.
int ReadQuarnHeader(std::istream& file, QuarnVersion version, const std::string& firstLine,
                    SpectrumRecord& record, QuarnHeaderState& state, std::string* badLine = nullptr);

// The kind of data file a magic line (the first non-empty line) names: the family is found in
// any letter case anywhere in the line, the version case-sensitively.
enum class QuarnFileKind { Invalid, Unversioned, V20, V30, V40, Frequency };
QuarnFileKind QuarnFileKindOf(std::string_view magicLine);
// The header version the reader of `kind` reads (Invalid and Frequency have none).
QuarnVersion QuarnVersionOf(QuarnFileKind kind);

// SED data: skips from the end of the first sample block to the line holding the second
// block's "Data:" marker, leaving the file at the second block; a header status.
int SeekSecondDataMarker(std::istream& file, std::string* badLine = nullptr);

// True for the line that ends a header: a version 4 file's line starting with "Data:", any line
// holding "Data:" in older files.
bool IsQuarnDataMarker(std::string_view line, bool v4);

// The acquisition system's long transients are padded to a power of two for the transform: a
// point count of 16,000,000 becomes 2^24 points and 32,000,000 becomes 2^25, the stored count
// kept in stored_points. Other counts are left as they are.
void PadLongTransient(SpectrumRecord& r);

// The mantissa and exponent the manual phasing panel shows for a first-order term:
// e = round(floor(log10(|value|))), mantissa = value / 10^e (0 and 0 for a value of 0).
void splitFirstOrder(double value, double& mantissa, int& exponent);
