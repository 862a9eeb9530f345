#include "analysis/phase/phase_file.h"

#include "analysis/data/header_text.h"
#include "analysis/data/rewritten_copy.h"
#include "analysis/data/unpacked_archive.h"
#include "platform/text/replacing_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Longest header line taken; a longer one is not a header line of a Quarn data file.
constexpr std::size_t kMaxHeaderLine = 4096;

enum class LineRead { Ok, End, TooLong };

// One line without its LF (a CR before it stays part of the line).
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    char ch;
    bool any = false;
    while (in.get(ch)) {
        any = true;
        if (ch == '\n')
            return LineRead::Ok;
        if (line.size() >= kMaxHeaderLine)
            return LineRead::TooLong;
        line.push_back(ch);
    }
    return any ? LineRead::Ok : LineRead::End;
}

bool blank(const std::string& line) {
    return line.empty() || line == "\r";
}

std::string real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

int sampleBytes(const std::string& storageLine) {
    if (hasCase(storageLine, "int"))
        return 2;
    if (hasCase(storageLine, "double"))
        return 8;
    return 4;
}

WriteResult inputError(const std::string& text) {
    return writeFailure("File Input Error", text);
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
    std::string header, line;
    LineRead got = LineRead::End;
    if (in)
        while ((got = readLine(in, line)) == LineRead::Ok && blank(line))
            header += line + "\n";
    if (got != LineRead::Ok ||
        !(hasNoCase(line, "QUARN Data File") || hasNoCase(line, "Vantorix Data File") ||
          hasNoCase(line, "QUARN SWIFT File")))
        return inputError("Not Valid QUARN Data File Format");

    const std::string block = PhaseParameterBlock(c);
    long long points = 0;
    int bytes = 2; // without a "Storage Type:" line the samples are int16
    for (;;) {
        if (std::size_t at = findKeyNoCase(line, "Data Points:"); at != std::string::npos) {
            points = leadingInt(std::string_view(line).substr(at));
            const long long kept = truncations >= 0 && truncations < 63 ? points >> truncations : 0;
            line = "Data Points: " + std::to_string(kept);
        }
        if (std::size_t at = findKeyNoCase(line, "Storage Type:"); at != std::string::npos)
            bytes = sampleBytes(line.substr(at));
        if (hasNoCase(line, "Data Parameters:"))
            header += block;
        header += line + "\n";
        if (hasNoCase(line, "Data:"))
            break;
        got = readLine(in, line);
        if (got == LineRead::End)
            return inputError("No Data Marker Found");
        if (got == LineRead::TooLong)
            return inputError("Not Valid QUARN Data File Format");
    }
    const long long kept = truncations >= 0 && truncations < 63 ? points >> truncations : 0;
    if (kept <= 0)
        return inputError("No Data Count Specified");

    // The samples must be in the file before anything is written or allocated for them.
    const std::streamoff start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const unsigned long long need = static_cast<unsigned long long>(kept) * static_cast<unsigned>(bytes);
    if (start < 0 || size < start || static_cast<unsigned long long>(size - start) < need)
        return inputError(source + " holds fewer samples than its \"Data Points:\" line gives.");
    in.seekg(start);

    text::ReplacingFile out(target);
    out.write(header);
    std::vector<char> chunk(std::min<unsigned long long>(need, 1u << 20));
    for (unsigned long long left = need; left > 0 && out.ok();) {
        const std::size_t n = static_cast<std::size_t>(std::min<unsigned long long>(left, chunk.size()));
        if (!in.read(chunk.data(), static_cast<std::streamsize>(n)))
            return inputError(source + " could not be read.");
        out.write(chunk.data(), n);
        left -= n;
    }
    if (!out.commit())
        return outputError(target);
    return {};
}
