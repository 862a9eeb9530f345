/*
 * Reads a chirp excitation's conditions from the experiment script at the head of a data file, or
 * takes typed ones, and checks them before they are used. The script is walked line by line,
 * keeping the last event time and a running delay since the excitation line. The GetExciteTime
 * readers then require a chirp mode, its three keys, a sweep rate other than 0 and a placeable
 * length. Only after that do they write the caller's outputs or record fields.
 */
#include "analysis/phase/excite_conditions.h"

#include "analysis/data/header_text.h"
#include "analysis/data/next_line.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The number after `key` in `line` when the key is there.
std::optional<double> valueAfter(const std::string& line, std::string_view key) {
    const std::size_t at = findKeyNoCase(line, key);
    if (at == std::string::npos)
        return std::nullopt;
    return parseReal(std::string_view(line).substr(at));
}

bool has(const std::string& line, std::string_view key) {
    return hasNoCase(line, key);
}

} // namespace

bool ExciteScript::chirp() const {
    const std::string m = lower(mode);
    return m.find("chirp") != std::string::npos && m.find("swift") == std::string::npos;
}

double ExciteScript::chirpLength() const {
    // Sweep rate is in Hz/us, so the quotient is in microseconds: one loop over 1e6 Hz at 100
    // Hz/us is 1e4 us, 0.01 s; usableChirp refuses a rate of 0 before calling this.
    return loops * std::fabs(final_frequency - initial_frequency) / sweep_rate / 1e6;
}

bool ReadExciteScript(std::istream& in, ScriptReading reading, ExciteScript& out) {
    // T is the last time read, D the delay since the excitation line, E the time read before that
    // line (set only in the UpToDetect reading, so event_time is 0 otherwise).
    double T = 0, D = 0, E = 0;
    bool beforeDetect = true;
    bool skipping = false;
    std::string line;
    for (;;) {
        const int n = Get_Next_Line(in, line);
        // An over-long line is still searched; any other negative result means the stream ended
        // before the marker.
        if (n < 0 && n != LINE_TOO_LONG)
            return false;
        // Before detection the last time read is taken back out of D; lines are then ignored up to
        // the next "endevent:" line, which falls through to the checks below, so a disabled detect
        // event cannot end the reading.
        if (has(line, "disabled event")) {
            if (beforeDetect)
                D -= T;
            skipping = true;
            continue;
        }
        if (skipping) {
            if (!has(line, "endevent:"))
                continue;
            skipping = false;
        }
        if (has(line, "excite:")) {
            // The delay restarts at each excitation line.
            D = 0;
            if (reading == ScriptReading::UpToDetect)
                E = T;
        }
        // Read before the detect check, so a time on the detect line itself is added and then
        // taken back.
        if (auto v = valueAfter(line, "time:")) {
            T = *v;
            if (beforeDetect)
                D += T;
        }
        if (std::size_t at = findKeyNoCase(line, "emode:"); at != std::string::npos)
            out.mode = line.substr(at);
        if (auto v = valueAfter(line, "lowfreq:")) {
            out.initial_frequency = *v;
            out.has_low = true;
        }
        if (auto v = valueAfter(line, "highfreq:")) {
            out.final_frequency = *v;
            out.has_high = true;
        }
        if (auto v = valueAfter(line, "sweeprate:")) {
            out.sweep_rate = *v;
            out.has_sweep = true;
        }
        if (auto v = valueAfter(line, "loops:"))
            out.loops = *v;
        if (has(line, "detect:")) {
            if (beforeDetect)
                D -= T;
            if (reading == ScriptReading::UpToDetect) {
                out.total_delay = D;
                out.event_time = E;
                return true;
            }
            // Later times no longer add to D, and the continue skips the remaining checks for the
            // detect line.
            beforeDetect = false;
            continue;
        }
        if (auto v = valueAfter(line, "dbandwidth:"))
            out.detection_bw = *v;
        // The marker is matched case-sensitively, unlike the keys.
        if (hasCase(line, "Data:")) {
            out.total_delay = D;
            out.event_time = E;
            return true;
        }
    }
}

namespace {

ExciteScript fromManual(const ManualExcite& m) {
    ExciteScript s;
    s.initial_frequency = m.initial_frequency;
    s.final_frequency = m.final_frequency;
    s.sweep_rate = m.sweep_rate;
    // The delay is typed in ms; mode "chirp" and the three flags let manual conditions pass
    // chirp() and the key check, and event_time stays 0.
    s.total_delay = m.delay_ms / 1000;
    s.detection_bw = m.detection_bw;
    s.mode = "chirp";
    s.has_low = s.has_high = s.has_sweep = true;
    return s;
}

// Reads the slot's script; false after recording the failure.
bool readScript(const std::string& path, ScriptReading reading, ExciteScript& s, ReadReport& report) {
    std::ifstream file(path, std::ios::binary);
    if (!file || !ReadExciteScript(file, reading, s)) {
        report.fail("File Input Error", "No Data Marker Found");
        return false;
    }
    return true;
}

// A time the transient's points can index: finite, not negative, and no more points at the
// record's bandwidth than a transient holds (the phasing run counts points as
// ceil(time x bandwidth x 2) in an integer).
bool placeableTime(double seconds, double bandwidth) {
    // The largest int: Time_topt's ceil(2 x seconds x bandwidth) must fit one. A negative
    // bandwidth counts as 0, so then any finite non-negative time passes; NaN fails isfinite.
    constexpr double kMostPoints = 2147483647.0;
    return std::isfinite(seconds) && seconds >= 0 && seconds * 2 * std::max(bandwidth, 0.0) <= kMostPoints;
}

// The excitation event's time when it can be placed in the transient; else -1 with a message.
double placedEventTime(const ExciteScript& s, double bandwidth, ReadReport& report) {
    if (placeableTime(s.event_time, bandwidth))
        return s.event_time;
    report.fail("File Input Error",
                "The excitation event's time is not finite or longer than any transient: the excitation "
                "cannot be placed.");
    return -1;
}

// A chirp whose length and model can be computed: every key present, a sweep rate not 0, and
// a length that a transient can hold.
bool usableChirp(const ExciteScript& s, double bandwidth, ReadReport& report) {
    std::string missing;
    if (!s.has_low)
        missing += " \"lowfreq:\"";
    if (!s.has_high)
        missing += " \"highfreq:\"";
    if (!s.has_sweep)
        missing += " \"sweeprate:\"";
    if (!missing.empty()) {
        report.fail("File Input Error",
                    "The experiment script names a chirp excitation but has no" + missing + " line.");
        return false;
    }
    if (s.sweep_rate == 0) {
        report.fail("File Input Error",
                    "The chirp's sweep rate is 0: the excitation length cannot be computed.");
        return false;
    }
    // A NaN sweep rate passes the zero test but yields a NaN length, refused here.
    if (!placeableTime(s.chirpLength(), bandwidth)) {
        report.fail("File Input Error", "The chirp's length is not finite or longer than any transient: the "
                                        "excitation length cannot be computed.");
        return false;
    }
    return true;
}

void writeOutputs(const ExciteScript& s, const ExciteOutputs& out) {
    if (out.final_frequency)
        *out.final_frequency = s.final_frequency;
    if (out.initial_frequency)
        *out.initial_frequency = s.initial_frequency;
    if (out.sweep_rate)
        *out.sweep_rate = s.sweep_rate;
    if (out.total_delay)
        *out.total_delay = s.total_delay;
    if (out.detection_bw)
        *out.detection_bw = s.detection_bw;
}

} // namespace

double GetExciteTime(const SpectrumSlot& slot, const ExciteOutputs& out, int lengthSwitch, ReadReport& report,
                     const ManualExcite* manual) {
    ExciteScript s;
    if (manual)
        s = fromManual(*manual);
    else if (!readScript(slot.spectrum.path, ScriptReading::UpToDetect, s, report))
        return -1;
    const double bandwidth = slot.spectrum.bandwidth;
    if (!s.chirp())
        return placedEventTime(s, bandwidth, report);
    // With lengthSwitch 0 the event time must also be placeable; outputs are written only after
    // every check passes.
    if (!usableChirp(s, bandwidth, report) || (!lengthSwitch && placedEventTime(s, bandwidth, report) < 0))
        return -1;
    writeOutputs(s, out);
    return lengthSwitch ? s.chirpLength() : s.event_time;
}

double GetExciteTime2(const SpectrumSlot& slot, const ExciteOutputs& out, ReadReport& report) {
    ExciteScript s;
    // This reading never sets event_time; another mode gives 0 with no message.
    if (!readScript(slot.spectrum.path, ScriptReading::UpToDataMarker, s, report))
        return -1;
    if (!s.chirp())
        return 0;
    if (!usableChirp(s, slot.spectrum.bandwidth, report))
        return -1;
    // A null final_frequency suppresses all outputs, even those given.
    if (out.final_frequency)
        writeOutputs(s, out);
    return s.chirpLength();
}

double GetExciteTime3(SpectrumRecord& record, ReadReport& report) {
    ExciteScript s;
    if (!readScript(record.path, ScriptReading::UpToDataMarker, s, report))
        return -1;
    if (!s.chirp())
        return 0;
    if (!usableChirp(s, record.bandwidth, report))
        return -1;
    record.excite_sweep_time = s.chirpLength();
    record.final_frequency = s.final_frequency;
    record.initial_frequency = s.initial_frequency;
    record.sweep_rate = s.sweep_rate;
    record.total_delay = s.total_delay;
    return record.excite_sweep_time;
}

int Time_topt(const SpectrumSlot& slot, double seconds) {
    // For example 0.01 s at 500 kHz gives 10000 points; placeableTime keeps script times within
    // what the cast holds.
    return static_cast<int>(std::ceil(2 * seconds * slot.spectrum.bandwidth));
}
