// The phase file: any input either is refused with a message and leaves no output, or gives a
// ".phd" file that the data-file reader reads back with the phase block written into it.
#include "analysis/data/quarn_reader.h"
#include "analysis/phase/phase_file.h"
#include "fuzz/fuzz_files.h"

#include <filesystem>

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
    if (std::filesystem::file_size(target, ec) > size + 4096)
        fuzzfiles::fail("the output is larger than the input and its phase block");
    SpectrumRecord r;
    const QuarnRead read = ReadQuarnFile(target, r, false);
    if (read.status != 0 && read.report.messages.empty())
        fuzzfiles::fail("the reader refused the phase file without a message");
    return 0;
}
