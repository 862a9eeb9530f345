// The excitation band read from the experiment script at the head of any data file: either
// "No Data Marker Found" and the outputs untouched, or an m/z range with its larger end first.
#include "analysis/phase/excite_range.h"
#include "fuzz/fuzz_files.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzfiles::writeInput("script.dat", data, size);
    SpectrumSlot slot;
    slot.spectrum.path = path;
    slot.spectrum.cal_a = 1e8;
    slot.spectrum.cal_b = -2e8;
    slot.spectrum.trap_voltage = 1.5;
    double high = -1, low = -1;
    ReadReport report;
    const int status = GetExciteMaxMinfromScript(high, low, slot, 0, 0, 0, report);
    if (status != 0 && (high != -1 || low != -1 || report.messages.size() != 1 ||
                        report.messages[0].text != "No Data Marker Found"))
        fuzzfiles::fail("a failed read touched its outputs or said nothing");
    if (status == 0 && high < low)
        fuzzfiles::fail("the larger m/z is not first");
    return 0;
}
