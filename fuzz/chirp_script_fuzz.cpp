// The chirp conditions read from the experiment script at the head of any file: a reading that
// fails says why and writes no output; a chirp's outputs and length are finite, and every
// time given back counts as many points as a transient can hold.
#include "analysis/phase/excite_conditions.h"
#include "fuzz/fuzz_files.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SpectrumSlot slot;
    slot.spectrum.path = fuzzfiles::writeInput("script.dat", data, size);
    slot.spectrum.bandwidth = 1e6;
    for (int reading = 0; reading < 3; ++reading) {
        ReadReport report;
        double F = -7, I = -7, SR = -7, D = -7, BW = -7;
        const ExciteOutputs out{&F, &I, &SR, &D, &BW};
        double r = 0;
        if (reading == 0)
            r = GetExciteTime(slot, out, 1, report);
        else if (reading == 1)
            r = GetExciteTime(slot, out, 0, report);
        else
            r = GetExciteTime2(slot, out, report);
        if (r == -1) {
            if (report.messages.empty())
                fuzzfiles::fail("a failed reading said nothing");
            if (F != -7 || I != -7 || SR != -7 || D != -7 || BW != -7)
                fuzzfiles::fail("a failed reading wrote its outputs");
            continue;
        }
        if (!std::isfinite(r))
            fuzzfiles::fail("a non-finite excitation time");
        if (r < 0 || r * 2 * slot.spectrum.bandwidth > 2147483647.0)
            fuzzfiles::fail("an excitation time whose points no transient holds");
        if (F != -7 && (!std::isfinite(F) || !std::isfinite(I) || !std::isfinite(D) || SR == 0))
            fuzzfiles::fail("a chirp with a zero sweep rate or non-finite conditions");
    }
    SpectrumRecord record = slot.spectrum;
    ReadReport report;
    GetExciteTime3(record, report);
    (void)Time_topt(slot, 0.001);
    return 0;
}
