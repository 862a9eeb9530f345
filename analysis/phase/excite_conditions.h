// The excitation conditions of a chirp-excited transient, read from the experiment script at
// the head of its data file: initial and final frequency, sweep rate, the delay between the end
// of the excitation and the start of detection, the detection bandwidth and the chirp's length.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/slot_table.h"

#include <istream>
#include <optional>
#include <string>

// What a script says about its excitation.
struct ExciteScript {
    double final_frequency = 0;   // Hz, "highfreq:"
    double initial_frequency = 0; // Hz, "lowfreq:"
    double sweep_rate = 0;        // Hz/us, "sweeprate:"
    double total_delay = 0;       // s, excitation end to detection
    double detection_bw = 0;      // Hz, "dbandwidth:" (0 when absent)
    double loops = 1;             // "loops:"
    double event_time = 0;        // s, the "time:" of the event before the excitation
    std::string mode;             // rest of the "emode:" line
    bool has_low = false, has_high = false, has_sweep = false;

    // The mode names a chirp and not a SWIFT waveform.
    bool chirp() const;
    // loops x |final - initial| / sweep rate, in seconds.
    double chirpLength() const;
};

// The two ways of reading: the first stops at the first enabled detection event; the second
// goes on to the data marker, so the detection event's "dbandwidth:" is read.
enum class ScriptReading { UpToDetect, UpToDataMarker };

// Reads the script from `in`; false when the stream ends before the data marker (or while a
// disabled event is being skipped).
bool ReadExciteScript(std::istream& in, ScriptReading reading, ExciteScript& out);

// Conditions typed in by the user in place of the script's.
struct ManualExcite {
    double initial_frequency = 0; // Hz
    double final_frequency = 0;   // Hz
    double sweep_rate = 0;        // Hz/us
    double delay_ms = 0;          // ms
    double detection_bw = 0;      // Hz
};

// The outputs of the script readers; a null pointer is not written.
struct ExciteOutputs {
    double* final_frequency = nullptr;
    double* initial_frequency = nullptr;
    double* sweep_rate = nullptr;
    double* total_delay = nullptr;
    double* detection_bw = nullptr;
};

// Reads the script of the slot's source file (or takes `manual` when given). For a chirp the
// given outputs are written and the result is the chirp's length in seconds with `lengthSwitch`
// set, else the time of the excitation event. For another mode nothing is written and the
// result is the event time. -1 with a message in `report` when the file has no data marker, and
// when a chirp lacks a "lowfreq:", "highfreq:" or "sweeprate:" line or has a sweep rate of 0
// (its length would not be finite); outputs are then untouched.
double GetExciteTime(const SpectrumSlot& slot, const ExciteOutputs& out, int lengthSwitch, ReadReport& report,
                     const ManualExcite* manual = nullptr);
// The reading that goes on to the data marker: the chirp's length (0 for another mode); the
// outputs are written only when the first (final frequency) is given. -1 as above.
double GetExciteTime2(const SpectrumSlot& slot, const ExciteOutputs& out, ReadReport& report);
// As GetExciteTime2, the results stored in the record's phase block (excite_sweep_time,
// final and initial frequency, sweep_rate, total_delay); the length, 0, or -1.
double GetExciteTime3(SpectrumRecord& record, ReadReport& report);

// The number of points that `seconds` span: ceil(2 x seconds x bandwidth).
int Time_topt(const SpectrumSlot& slot, double seconds);
