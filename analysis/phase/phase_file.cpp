#include "analysis/phase/phase_file.h"

#include "analysis/data/header_text.h"
#include "analysis/data/next_line.h"
#include "analysis/data/quarn_header.h"
#include "analysis/data/rewritten_copy.h"
#include "analysis/data/unpacked_archive.h"
#include "platform/text/replacing_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::string real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

WriteResult inputError(const std::string& text) {
    return writeFailure("File Input Error", text);
}

// What the data-file reader makes of a source's header: where the samples start, their kind
// and how many the first block holds.
struct SourceHeader {
    QuarnFileKind kind = QuarnFileKind::Invalid;
    std::streamoff end = 0; // first byte after the data-marker line
    int bytes = 4;          // bytes a sample
    long long points = 0;   // samples stored in the first block
    bool sed = false;       // a second (imaginary) block follows
};

int sampleBytes(int storage) {
    return storage == STORAGE_INT16 ? 2 : storage == STORAGE_FLOAT64 ? 8 : 4;
}

// Reads the header as the data-file reader does; a header status, or 1 when the first line
// names no Quarn data file.
int readSourceHeader(std::istream& in, SourceHeader& h) {
    std::string magic;
    if (Get_Next_Line(in, magic) < 0 ||
        !(hasNoCase(magic, "QUARN Data File") || hasNoCase(magic, "Vantorix Data File") ||
          hasNoCase(magic, "QUARN SWIFT File")))
        return 1;
    h.kind = QuarnFileKindOf(magic);
    if (h.kind == QuarnFileKind::Invalid || h.kind == QuarnFileKind::Frequency)
        return 1;
    const QuarnVersion version = QuarnVersionOf(h.kind);
    SpectrumRecord r;
    Set_Default_Parameters(r);
    r.point_count = 0; // a header without a count line keeps no samples
    QuarnHeaderState st;
    const int status = ReadQuarnHeader(in, version, version == QuarnVersion::Unversioned ? magic : "", r, st);
    if (status != HEADER_OK)
        return status;
    in.clear(); // a marker line that ends the file leaves the stream at its end
    h.end = in.tellg();
    const bool floatOnly = version == QuarnVersion::Unversioned || version == QuarnVersion::V20;
    h.bytes = sampleBytes(floatOnly ? STORAGE_FLOAT32 : st.storage);
    // The reader takes the stored count when it is below the (padded) point count.
    h.points = r.stored_points > 0 && r.stored_points < r.point_count ? r.stored_points : r.point_count;
    h.sed = !floatOnly && st.sed;
    return HEADER_OK;
}

// The count line keeps its text; only the number after "Data Points:" changes. A line without
// a number there is left as it is (the reader does not take it either).
std::string withCount(const std::string& line, long long count) {
    const std::size_t key = findKeyNoCase(line, "Data Points:");
    if (key == std::string::npos)
        return line;
    std::size_t b = key;
    while (b < line.size() && (line[b] == ' ' || line[b] == '\t'))
        ++b;
    std::size_t e = b < line.size() && (line[b] == '+' || line[b] == '-') ? b + 1 : b;
    const std::size_t digits = e;
    while (e < line.size() && std::isdigit(static_cast<unsigned char>(line[e])))
        ++e;
    if (e == digits)
        return line;
    return line.substr(0, b) + std::to_string(count) + line.substr(e);
}

bool blank(const std::string& line) {
    return line.empty() || line == "\r";
}

// The header text of the phase file: the source's lines up to its data marker, each ending in
// LF, with the count rewritten and the phase block before each "Data Parameters:" line. The
// block never comes before the magic line: a magic line holding "Data Parameters:" has it
// after itself, unless it is the marker line too. A header without a "Data Parameters:" line
// gets the block before its marker line, so that the optimum is kept in every phase file
// whose marker is not its magic line (`placed` says whether it was).
std::string phaseHeader(const std::string& source, long long count, const std::string& block, bool& placed) {
    std::string out;
    placed = false;
    bool magicSeen = false;
    std::size_t b = 0;
    while (b < source.size()) {
        std::size_t e = source.find('\n', b);
        if (e == std::string::npos)
            e = source.size();
        std::string line = source.substr(b, e - b);
        const bool last = e + 1 >= source.size();
        b = e + 1;
        if (!magicSeen && blank(line)) {
            out += line + "\n";
            continue;
        }
        const bool magic = !magicSeen;
        magicSeen = true;
        line = withCount(line, count);
        const bool parameters = hasNoCase(line, "Data Parameters:");
        if ((parameters || (last && !placed)) && !magic) {
            out += block;
            placed = true;
        }
        out += line + "\n";
        if (parameters && magic && !last) {
            out += block;
            placed = true;
        }
    }
    return out;
}

// The phase file's header must read back with the source's kind and storage and with the kept
// count: the block or the rewritten count may not move the marker or change the samples.
bool readsBack(const std::string& header, const SourceHeader& source, long long count) {
    std::istringstream in(header);
    SourceHeader back;
    return readSourceHeader(in, back) == HEADER_OK && back.kind == source.kind &&
           back.end == static_cast<std::streamoff>(header.size()) && back.bytes == source.bytes &&
           back.sed == source.sed && back.points == count;
}

std::streamoff fileSize(std::istream& in) {
    in.clear();
    in.seekg(0, std::ios::end);
    return in.tellg();
}

// SED data: the bytes from the end of the first block (`points` samples) to the second block's
// marker line, inclusive; empty when the source has no second block to keep.
std::string secondMarkerText(std::istream& in, const SourceHeader& h) {
    const std::streamoff from = h.end + static_cast<std::streamoff>(h.points) * h.bytes;
    if (from > fileSize(in))
        return {};
    in.clear();
    in.seekg(from);
    if (SeekSecondDataMarker(in) != HEADER_OK)
        return {};
    in.clear(); // a marker line that ends the file leaves the stream at its end
    const std::streamoff to = in.tellg();
    if (to < from)
        return {};
    std::string text(static_cast<std::size_t>(to - from), '\0');
    in.clear();
    in.seekg(from);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return in ? text : std::string();
}

// Copies `bytes` bytes from `at` in the source to the output.
bool copyBytes(std::istream& in, std::streamoff at, unsigned long long bytes, text::ReplacingFile& out) {
    in.clear();
    in.seekg(at);
    std::vector<char> chunk(static_cast<std::size_t>(std::min<unsigned long long>(bytes, 1u << 20)));
    for (unsigned long long left = bytes; left > 0 && out.ok();) {
        const std::size_t n = static_cast<std::size_t>(std::min<unsigned long long>(left, chunk.size()));
        if (!in.read(chunk.data(), static_cast<std::streamsize>(n)))
            return false;
        out.write(chunk.data(), n);
        left -= n;
    }
    return true;
}

} // namespace

std::string PhaseParameterBlock(const PhaseCoefficients& c) {
    char bw[64];
    std::snprintf(bw, sizeof bw, "%f", c.detection_bw);
    return "Phase Parameters:\nOptimized Sweep Rate:" + real(c.sweep_rate) +
           "\nOptimized Delay:" + real(c.total_delay) + "\nOptimized Constant:" + real(c.optimized_constant) +
           "\nFinal Frequency:" + real(c.final_frequency) +
           "\nInitial Frequency:" + real(c.initial_frequency) +
           "\nInitial Constant:" + real(c.initial_constant) + "\nDetection BW:" + bw +
           "\nUse Phase Delay F:" + std::to_string(c.use_delay_f) + "\n\n";
}

WriteResult Save_Quarn_Phase_Coeff(const std::string& source, const std::string& target,
                                   const PhaseCoefficients& c, int truncations, bool replaceExisting) {
    UnpackedArchive extracted;
    std::string reading;
    if (!unpackIfArchive(source, extracted, reading))
        return writeFailure("Error", "Cannot unzip file!");
    if (isSameFile(source, target) || isSameFile(reading, target))
        return writeFailure("Input file and output file can not be the same file.",
                            "Please choose a different output file name.");
    std::error_code ec;
    if (!replaceExisting && std::filesystem::exists(target, ec))
        return writeFailure("File Output Error", target + " already exists.");

    std::ifstream in(reading, std::ios::binary);
    SourceHeader h;
    const int header = in ? readSourceHeader(in, h) : 1;
    if (header == HEADER_NO_MARKER)
        return inputError("No Data Marker Found");
    if (header != HEADER_OK)
        return inputError("Not Valid QUARN Data File Format");
    const long long kept = truncations >= 0 && truncations < 63 ? h.points >> truncations : 0;
    if (kept <= 0)
        return inputError("No Data Count Specified");

    std::string sourceHeader(static_cast<std::size_t>(h.end), '\0');
    in.seekg(0);
    if (!in.read(sourceHeader.data(), h.end))
        return inputError(source + " could not be read.");
    bool placed = false;
    const std::string text = phaseHeader(sourceHeader, kept, PhaseParameterBlock(c), placed);
    if (!placed)
        return inputError("The header of " + source + " has no line before its data marker to take the phase block.");
    if (!readsBack(text, h, kept))
        return inputError("The header of " + source +
                          " cannot take the phase block and the kept sample count and still read back.");

    // The samples must be in the file before anything is written or allocated for them.
    const unsigned long long need = static_cast<unsigned long long>(kept) * static_cast<unsigned>(h.bytes);
    const std::streamoff size = fileSize(in);
    if (size < h.end || static_cast<unsigned long long>(size - h.end) < need)
        return inputError(source + " holds fewer samples than its \"Data Points:\" line gives.");
    // SED data keep their second block, behind its own marker line.
    const std::string marker = h.sed ? secondMarkerText(in, h) : std::string();
    const std::streamoff second =
        h.end + static_cast<std::streamoff>(h.points) * h.bytes + static_cast<std::streamoff>(marker.size());
    if (!marker.empty() && static_cast<unsigned long long>(size - second) < need)
        return inputError(source + " holds fewer samples than its \"Data Points:\" line gives.");

    text::ReplacingFile out(target);
    out.write(text);
    bool read = copyBytes(in, h.end, need, out);
    if (read && !marker.empty()) {
        out.write(marker);
        read = copyBytes(in, second, need, out);
    }
    if (!read)
        return inputError(source + " could not be read.");
    if (!out.commit())
        return outputError(target);
    return {};
}
