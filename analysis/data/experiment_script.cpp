/*
 * Holds the last parsed script tree and the reader's flags for version, digitizer and sequencer
 * width. It also sets up detection and excitation events with their defaults and derives each
 * event's duration from them.
 */
#include "analysis/data/experiment_script.h"

#include <cmath>

std::unique_ptr<ExperimentRecord> ExperimentRoot;

double ScriptVersion = 3.0;
int HpDigitizerFlag = 0, TekDigitizerFlag = 0, NiDigitizerFlag = 0;
int Bits160Flag = 0, Bits96Flag = 0, Bits32Flag = 0;
int OldTrapDacFlag = 0;

double HpBandwidth(int index) {
    // ldexp gives 2^(index + 1), so index 1 gives 20480000 / 4 = 5120000 Hz, and each step up
    // halves the bandwidth.
    return 20480000.0 / std::ldexp(1.0, index + 1);
}

double DetectionTime(const DetectRecord& detect) {
    return detect.bandwidth > 0 ? detect.data_count / (2.0 * detect.bandwidth) : 0.0;
}

void New_Detect(EventRecord& event) {
    DetectRecord detect;
    if (HpDigitizerFlag)
        detect.bandwidth = HpBandwidth(detect.hp_bandwidth_index);
    event.detect = detect;
    event.duration = DetectionTime(detect);
}

void Reset_Excite_Time(EventRecord& event) {
    ExciteRecord& x = *event.excite;
    // The sweep time comes out in microseconds and is scaled to seconds: the defaults of 500000 Hz
    // span at 1000 Hz/µs give 500 µs, so the length is 0.0005 s.
    x.length =
        x.sweep_rate != 0 ? std::abs(x.high_frequency - x.low_frequency) / x.sweep_rate / 1000000.0 : 0.0;
    event.duration = x.loops * x.length;
}

void New_Excite(EventRecord& event) {
    ExciteRecord excite;
    excite.swift = SwiftRecord{};
    excite.msms = MsmsRecord{};
    event.excite = excite;
    Reset_Excite_Time(event);
}

void Free_All() {
    ExperimentRoot.reset();
}
