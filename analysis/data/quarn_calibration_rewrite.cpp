#include "analysis/data/calibration_rewrite.h"

#include "analysis/data/exact_real.h"
#include "analysis/data/header_text.h"
#include "analysis/data/quarn_header.h"
#include "analysis/data/rewritten_copy.h"
#include "analysis/data/unpacked_archive.h"

#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kInputError = "File Input Error";
// Header lines are copied whole; a longer "line" is taken for a file of another kind.
constexpr std::size_t kLineLimit = 1 << 20;

// One line with its ending kept, so the copy repeats the source's bytes.
struct RawLine {
    std::string text; // without the line end
    std::string end;  // "\n", "\r\n" or "" at the end of the file
};

bool readRawLine(std::istream& in, RawLine& line) {
    line.text.clear();
    line.end.clear();
    char c;
    while (line.text.size() <= kLineLimit && in.get(c)) {
        if (c == '\n') {
            line.end = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r\n";
            }
            return true;
        }
        line.text.push_back(c);
    }
    return !line.text.empty() && line.text.size() <= kLineLimit;
}

struct HeaderScan {
    bool v4 = false;
    bool typed = false; // versions 3, 4 and SWIFT files name their storage kind
    int bytesPerSample = 2;
    int64_t count = 0;
};

// The bytes of the sample blocks as the reader of the file's version will take them.
void noteStorage(std::string_view line, HeaderScan& scan) {
    const std::size_t at = findKeyNoCase(line, "Storage Type:");
    if (!scan.typed || at == std::string_view::npos)
        return;
    const std::string_view rest = line.substr(at);
    scan.bytesPerSample = hasCase(rest, "int") ? 2 : hasCase(rest, "double") ? 8 : 4;
}

// The rewrite tests its keys without regard to case, the data marker too: "data:" ends the
// header as "Data:" does (at the start of the line in version 4 files, anywhere before).
bool isDataMarkerNoCase(std::string_view line, bool v4) {
    constexpr std::string_view marker = "Data:";
    return v4 ? findKeyNoCase(line.substr(0, marker.size()), marker) != std::string_view::npos
              : hasNoCase(line, marker);
}

} // namespace

bool CalibrationParametersGiven(double a, double b) {
    return !(a < 0.00001 && b < 0.00001);
}

WriteResult Change_QUARN_Calibration_Go(const std::string& source, std::string& output, double a, double b) {
    RewriteInput input;
    if (WriteResult r = prepareRewrite(source, output, input); !r.ok())
        return r;

    std::ifstream in(input.reading, std::ios::binary);
    if (!in)
        return writeFailure(kInputError, "The file " + source + " could not be opened.");
    std::string header;
    RawLine line;
    bool more = readRawLine(in, line);
    while (more && line.text.empty()) {
        header += line.end;
        more = readRawLine(in, line);
    }
    const std::string& magic = line.text;
    if (!more || !(hasNoCase(magic, "QUARN Data File") || hasNoCase(magic, "Vantorix Data File") ||
                   hasNoCase(magic, "QUARN SWIFT File")))
        return writeFailure(kInputError, "Not Valid QUARN Data File Format");

    HeaderScan scan;
    scan.v4 = hasCase(magic, "QUARN Data File v4") || hasCase(magic, "Vantorix Data File v4");
    scan.typed = scan.v4 || hasCase(magic, "QUARN Data File v3") ||
                 !(hasNoCase(magic, "QUARN Data File") || hasNoCase(magic, "Vantorix Data File"));
    scan.bytesPerSample = scan.typed ? 2 : 4; // without a storage line: int16; old files: float32
    bool marker = false;
    for (; more; more = readRawLine(in, line)) {
        std::string text = line.text;
        if (std::size_t at = findKeyNoCase(text, "Data Points:"); at != std::string::npos)
            if (auto n = parseInt(std::string_view(text).substr(at)))
                scan.count = *n;
        noteStorage(text, scan);
        // The constants at full precision: the reader takes them back as doubles.
        if (hasNoCase(text, "Source Coeff0:"))
            text = "Source Coeff0:" + exactReal(a);
        if (hasNoCase(text, "Source Coeff1:"))
            text = "Source Coeff1:" + exactReal(b);
        header += text + line.end;
        if (isDataMarkerNoCase(line.text, scan.v4) && !line.end.empty()) {
            marker = true;
            break;
        }
    }
    if (!marker)
        return writeFailure(kInputError, "No Data Marker Found");
    if (scan.count <= 0)
        return writeFailure(kInputError, "No Data Count Specified");

    // The samples, and an SED file's second block, are copied byte for byte in their own kind.
    const std::streamoff samplesAt = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(samplesAt);
    if (samplesAt < 0 || end - samplesAt < scan.count * scan.bytesPerSample)
        return writeFailure(kInputError,
                            "The file " + source + " holds fewer samples than its header states.");

    return writeRewrittenCopy(output, input.pack, [&](text::ReplacingFile& file) {
        if (!file.write(header))
            return false;
        std::vector<char> piece(std::size_t{1} << 20);
        while (in) {
            in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            if (in.gcount() > 0 && !file.write(piece.data(), static_cast<std::size_t>(in.gcount())))
                return false;
        }
        return in.eof();
    });
}
