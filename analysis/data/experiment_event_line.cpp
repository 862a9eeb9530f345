// The keyword lines of an event block. Keywords whose value is read from a fixed column count
// only where they begin the line (their column reading assumes it, and "msms_datacount:" must
// not pass for "datacount:"); keywords whose value follows them match anywhere, so one line may
// carry several.
#include "analysis/data/header_text.h"
#include "analysis/data/script_blocks.h"
#include "analysis/data/slot_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double realAt(std::string_view line, std::size_t column) {
    // A column past the line's end, or text that does not parse, reads as 0.
    return column < line.size() ? parseReal(line.substr(column)).value_or(0.0) : 0.0;
}

float floatAt(std::string_view line, std::size_t column) {
    // Clamping keeps a value such as 1e39 from becoming infinity; it becomes the largest float
    // instead.
    constexpr double top = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(realAt(line, column), -top, top));
}

int32_t intAt(std::string_view line, std::size_t column) {
    return column < line.size() ? leadingInt(line.substr(column)) : 0;
}

int16_t int16At(std::string_view line, std::size_t column) {
    // The value is read as a real and then converted by truncateToInt, so "3.7" is read as a real
    // before becoming an integer. Out-of-range results are clamped, so 40000 becomes 32767.
    const int32_t v = truncateToInt(realAt(line, column));
    return static_cast<int16_t>(
        std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// The text after a keyword or from a column, without surrounding blanks; false when it is
// longer than a script field.
bool textField(std::string_view value, std::string& field) {
    // Blanks are trimmed before the length test. An over-long value leaves the field as it was.
    value = trimBlanks(value);
    if (value.size() > kScriptTextMax)
        return false;
    field.assign(value);
    return true;
}

std::string_view after(std::string_view line, std::string_view key) {
    return line.substr(findKeyNoCase(line, key));
}

std::string_view from(std::string_view line, std::size_t column) {
    return column < line.size() ? line.substr(column) : std::string_view{};
}

// "n s" after "trig:" or "n v" after "volt:": an index, one separator character, a value. The
// index is returned with the rest of the text behind its separator.
int32_t indexAndRest(std::string_view text, std::string_view& rest) {
    // For example, " 3 1" gives index 3 and rest "1", and "12,2.5" gives 12 and "2.5". The
    // character after the digits is skipped whatever it is.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    rest = i < text.size() ? text.substr(i + 1) : std::string_view{};
    return leadingInt(text.substr(0, i));
}

void setMode(std::string_view line, int32_t& mode, std::initializer_list<std::string_view> names) {
    // A name's value is its position in the list. When several names match, the last one wins;
    // when none match, the mode keeps its old value.
    int32_t value = 0;
    for (std::string_view name : names) {
        if (holds(line, name))
            mode = value;
        ++value;
    }
}

void applyDetect(std::string_view line, DetectRecord& d, EventRecord& event, std::string& bad) {
    if (holds(line, "dmode:"))
        setMode(line, d.mode, {"direct", "aheterodyne", "dheterodyne"});
    // Each column equals the length of its key: "dreferencefreq:" has 15 characters.
    if (startsWith(line, "dreferencefreq:"))
        d.reference_frequency = realAt(line, 15);
    if (startsWith(line, "damplitude:"))
        d.amplitude = floatAt(line, 11);
    if (startsWith(line, "dhpamplitude:"))
        d.hp_amplitude_index = int16At(line, 13);
    if (startsWith(line, "dfilter:"))
        d.filter = realAt(line, 8);
    if (startsWith(line, "dbandwidth:")) {
        d.bandwidth = realAt(line, 11);
        // A bandwidth equal to the spectrum's own marks an old file as not from the HP digitizer.
        const bool same = CurrentSpectrum != nullptr && d.bandwidth == CurrentSpectrum->bandwidth;
        // A null CurrentSpectrum counts as a different bandwidth, so that case clears
        // TekDigitizerFlag.
        if (same && ScriptVersion <= 3)
            HpDigitizerFlag = 0;
        else
            TekDigitizerFlag = 0;
    }
    if (startsWith(line, "dhpbandwidth:")) {
        d.hp_bandwidth_index = int16At(line, 13);
        // This reads d.mode, so the doubling applies only when the "dmode:" line comes before this
        // one.
        if (HpDigitizerFlag)
            d.bandwidth = HpBandwidth(d.hp_bandwidth_index) * (d.mode == SCRIPT_CENTRED_HETERODYNE ? 2 : 1);
    }
    if (startsWith(line, "datacount:")) {
        d.data_count = intAt(line, 10);
        // The bandwidth is recomputed here without the heterodyne doubling, so a later
        // "datacount:" line overrides the "dhpbandwidth:" value. The event's duration also follows
        // the detect settings read so far.
        if (HpDigitizerFlag)
            d.bandwidth = HpBandwidth(d.hp_bandwidth_index);
        event.duration = DetectionTime(d);
    }
    if (startsWith(line, "datafile:") && !textField(from(line, 9), d.data_file))
        bad = "has a data file name longer than 259 characters";
}

void applyExcite(std::string_view line, ExciteRecord& x, std::string& bad) {
    if (holds(line, "emode:"))
        setMode(line, x.mode, {"chirp", "swift", "single_freq", "msms"});
    if (startsWith(line, "elength:"))
        x.length = realAt(line, 8);
    // Without a SWIFT record the file name is ignored silently; the same applies to the msms keys
    // without an MS/MS record.
    if (startsWith(line, "eswiftfile_name:") && x.swift && !textField(from(line, 16), x.swift->file_name))
        bad = "has a SWIFT file name longer than 259 characters";
    if (startsWith(line, "eamplitude:"))
        x.amplitude = floatAt(line, 11);
    if (startsWith(line, "efilter:"))
        x.filter = realAt(line, 8);
    if (startsWith(line, "lowfreq:"))
        x.low_frequency = realAt(line, 8);
    if (startsWith(line, "highfreq:"))
        x.high_frequency = realAt(line, 9);
    if (startsWith(line, "sweeprate:"))
        x.sweep_rate = floatAt(line, 10);
    if (startsWith(line, "clockrate:"))
        x.clock_rate = realAt(line, 10);
    if (startsWith(line, "loops:")) {
        const int32_t loops = intAt(line, 6);
        // Counts outside 1 to 255 become 1; for example, both 0 and 300 give 1.
        x.loops = static_cast<int16_t>(loops >= 1 && loops <= 255 ? loops : 1);
    }
    if (x.msms) {
        if (startsWith(line, "msms_datacount:"))
            x.msms->data_count = intAt(line, 15);
        if (startsWith(line, "msms_bandwidth:"))
            x.msms->bandwidth = realAt(line, 15);
        if (startsWith(line, "msms_cutoff:"))
            x.msms->cutoff = realAt(line, 12);
    }
}

void applyLine(std::string_view line, EventRecord& e, std::string& bad) {
    // When several keys on one line fail, only the last message in `bad` is reported.
    if (holds(line, "label:") && !textField(after(line, "label:"), e.label))
        bad = "has a label longer than 259 characters";
    if (holds(line, "time:"))
        e.duration = parseReal(after(line, "time:")).value_or(0.0);
    if (holds(line, "disabled event"))
        e.disabled = 1;
    // The detect record is created before its keys are applied, so a "detect:" line may carry
    // detect keys itself.
    if (holds(line, "detect:"))
        New_Detect(e);
    if (e.detect)
        applyDetect(line, *e.detect, e, bad);
    if (holds(line, "excite:"))
        New_Excite(e);
    if (e.excite)
        applyExcite(line, *e.excite, bad);
    if (holds(line, "trig:")) {
        std::string_view rest;
        const int32_t n = indexAndRest(after(line, "trig:"), rest);
        // For example, "trig: 25 1" is refused and the triggers are left unchanged.
        if (n < 1 || n > kScriptTriggers)
            bad = "names trigger " + std::to_string(n) + ", outside 1 to 24";
        else
            e.triggers[n - 1] = leadingInt(rest) != 0 ? 1 : 0;
    }
    if (holds(line, "volt:")) {
        std::string_view rest;
        const int32_t n = indexAndRest(after(line, "volt:"), rest);
        if (n < 1 || n > kScriptVoltages) {
            bad = "names voltage " + std::to_string(n) + ", outside 1 to 14";
        } else {
            e.voltages[n - 1] = floatAt(rest, 0);
            // voltage_set marks which voltages a line actually gave, since 0 is also a valid
            // voltage.
            e.voltage_set[n - 1] = 1;
        }
    }
}

} // namespace

// Returns 0 to go on to the next line, -1 at "endevent:", and kScriptStopped at the end of the
// file or on a bad line. The end test comes before applyLine, so keys on the "endevent:" line are
// ignored.
int Evaluate_Event_Line(ScriptLineReader& file, EventRecord& state) {
    std::string line;
    if (!file.next(line)) {
        file.reportEnd();
        return kScriptStopped;
    }
    if (holds(line, "endevent:"))
        return -1;
    std::string bad;
    applyLine(line, state, bad);
    if (!bad.empty()) {
        file.reportBadLine(line, bad);
        return kScriptStopped;
    }
    return 0;
}
