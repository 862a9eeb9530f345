// The phase file: any input either is refused with a message and leaves no output, or gives a
// ".phd" file that the data-file reader reads back: with the kept count (the source's count
// shifted by the truncations the first byte chooses) and, where the source reads too, the
// source's first samples, in both blocks of SED data.
#include "analysis/data/quarn_reader.h"
#include "analysis/phase/phase_file.h"
#include "fuzz/fuzz_files.h"

#include <cctype>
#include <cstring>
#include <filesystem>

namespace {

long long storedCount(const SpectrumRecord& r) {
    return r.stored_points > 0 && r.stored_points < r.point_count ? r.stored_points : r.point_count;
}

bool sameStart(const SampleArray& a, const SampleArray& b, long long n) {
    const auto count = static_cast<std::size_t>(n);
    return a.size() >= count && b.size() >= count &&
           std::memcmp(a.data(), b.data(), count * sizeof(float)) == 0;
}

// Reads the source and the phase file alike; the phase file must read whenever the source does,
// and always as a single block.
void compare(const std::string& input, const std::string& target, int truncations, bool pair) {
    SpectrumRecord source, phase;
    const QuarnRead back = ReadQuarnFile(target, phase, pair);
    const QuarnRead read = ReadQuarnFile(input, source, pair);
    if (read.status != 0) {
        if (!pair && back.status != 0)
            fuzzfiles::fail("a phase file that the reader refuses");
        return;
    }
    if (back.status != 0)
        fuzzfiles::fail("a phase file that the reader refuses, of a source that it reads");
    const long long kept = storedCount(source) >> truncations;
    if (storedCount(phase) != kept)
        fuzzfiles::fail("the phase file reads back with another sample count");
    if (!sameStart(source.data, phase.data, kept))
        fuzzfiles::fail("the phase file reads back with other samples");
    if (pair && read.sed && !sameStart(read.second.data, back.second.data, kept))
        fuzzfiles::fail("the phase file reads back with another imaginary block");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzzfiles::writeInput("input.dat", data, size);
    const std::string target = (fuzzfiles::scratch() / "out.phd").string();
    std::error_code ec;
    std::filesystem::remove(target, ec);
    PhaseCoefficients c;
    c.sweep_rate = 50.5;
    c.total_delay = 0.00125;
    c.optimized_constant = 1.5;
    c.final_frequency = 900000;
    c.initial_frequency = 100000;
    c.detection_bw = 1000000;
    c.use_delay_f = 1;
    const int truncations = size > 0 ? data[0] % 4 : 0;
    const WriteResult w = Save_Quarn_Phase_Coeff(input, target, c, truncations);
    if (!w.ok()) {
        if (w.message.empty())
            fuzzfiles::fail("a refused file without a message");
        if (std::filesystem::exists(target, ec))
            fuzzfiles::fail("a refused file left an output");
        return 0;
    }
    // At most one block a line holding "Data Parameters:", and one after the magic line.
    std::string lower(reinterpret_cast<const char*>(data), size);
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::size_t blocks = 1;
    for (std::size_t at = lower.find("data parameters:"); at != std::string::npos;
         at = lower.find("data parameters:", at + 1))
        ++blocks;
    if (std::filesystem::file_size(target, ec) > size + 1 + blocks * PhaseParameterBlock(c).size())
        fuzzfiles::fail("the output is larger than the input and its phase blocks");
    compare(input, target, truncations, false);
    compare(input, target, truncations, true);
    return 0;
}
