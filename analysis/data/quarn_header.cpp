/*
 * Parses the text header of QUARN-family data files, line by line up to the data marker, into a
 * SpectrumRecord and a QuarnHeaderState. Each key has a handler, and the handlers share one Ctx.
 * For versions other than 4, ReadQuarnHeader tests every key of a version's table on every line,
 * so several keys may act on one line. Version 4 goes through applyVersion4Keys, where a match
 * usually ends the testing. A handler that refuses a value or hits a read error sets Ctx::status,
 * and that ends the read.
 */
#include "analysis/data/quarn_header.h"

#include "analysis/data/header_text.h"
#include "analysis/data/next_line.h"
#include "analysis/data/slot_table.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string_view>

namespace {

constexpr std::string_view kMarker = "Data:";

// Bundles the stream, version, destination and error text, so that every key handler has the same
// signature.
struct Ctx {
    std::istream& file;
    QuarnVersion version;
    SpectrumRecord& r;
    QuarnHeaderState& st;
    // May be null; every write through it checks first.
    std::string* badLine;
    // Set by tryKey before each handler runs, so that refuse can rebuild the offending text from
    // the key onward.
    std::string_view key;       // the key being applied
    bool keyStartsLine = false; // only blanks before the key on its line
    int status = HEADER_OK;     // set by the comment block when the file fails inside it

    // Ends the header at a key line whose value cannot be right; `rest` starts at the key.
    void refuse(std::string_view rest, const std::string& why) {
        // For example, the line "Bandwidth: -5" leaves `a bandwidth that is not a positive number,
        // "Bandwidth: -5",` in badLine.
        status = HEADER_BAD_VALUE;
        if (badLine)
            *badLine = why + ", \"" + std::string(key) + std::string(rest) + "\",";
    }
};

// True for versions 3 and 4, whose headers share the storage, padding and single-scan rules below.
bool v34(const Ctx& c) {
    return c.version == QuarnVersion::V30 || c.version == QuarnVersion::V40;
}

// For example, pi / 2 radians gives 90.
int32_t degreesOf(double radians) {
    return roundToInt(radians * 180.0 / std::numbers::pi);
}

// --- one function per key; `rest` is the line after the key ---------------------------------

void dataPoints(std::string_view rest, Ctx& c) {
    // In versions 3 and 4, the two long transient sizes are raised to powers of two by
    // PadLongTransient.
    auto v = parseInt(rest);
    if (!v)
        return;
    c.r.point_count = *v;
    if (!v34(c))
        return;
    PadLongTransient(c.r);
}

// A key whose value is stored as it stands in one field of the record.
template <double SpectrumRecord::*Field> void realField(std::string_view rest, Ctx& c) {
    if (auto v = parseReal(rest))
        c.r.*Field = *v;
}

template <int32_t SpectrumRecord::*Field> void intField(std::string_view rest, Ctx& c) {
    if (auto v = parseInt(rest))
        c.r.*Field = *v;
}

// The key's own line (the key starts it) with a value of 0 or less, infinite or not a number
// is refused: read on, the file would pass for data at the default 1 MHz. Values up to 1 are
// passed over, as are lines (script lines such as "msms_bandwidth:") that hold the key further in.
void bandwidth(std::string_view rest, Ctx& c) {
    // strtod also takes spellings such as "inf" and "nan", which the finiteness test then refuses.
    // Values in (0, 1] are neither stored nor refused.
    if (auto v = parseReal(rest); v && *v > 1) {
        c.r.bandwidth = *v;
        return;
    }
    if (!c.keyStartsLine)
        return;
    const std::string value(rest);
    const char* text = value.c_str();
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end != text && (!std::isfinite(v) || v <= 0))
        c.refuse(rest, "a bandwidth that is not a positive number");
}

// The value is not read: any Calibration Type line selects the standard law.
void calibrationType(std::string_view, Ctx& c) {
    c.r.cal_law = CAL_STANDARD;
}

// The angle is kept in radians, in degrees, and as a copy in the header state.
void phasedZero(std::string_view rest, Ctx& c) {
    auto v = parseReal(rest);
    if (!v)
        return;
    c.r.phase_c = *v;
    c.r.phase_degrees = degreesOf(*v);
    c.st.manualZero = c.r.phase_c;
}

void phasedFirst(std::string_view rest, Ctx& c) {
    auto v = parseReal(rest);
    if (!v)
        return;
    c.r.phase_b = *v;
    c.st.manualFirst = *v;
}

void phasedIntercept(std::string_view rest, Ctx& c) {
    auto v = parseReal(rest);
    if (!v)
        return;
    // Truncated toward an int, as phase_intercept holds a whole number.
    c.r.phase_intercept = truncateToInt(*v);
    c.st.manualZeroVal = c.r.phase_intercept;
}

void phasedDatacount(std::string_view rest, Ctx& c) {
    // Also overwrites point_count, so the line read last between this one and "Data Points:"
    // decides the count.
    if (auto v = parseInt(rest))
        c.r.phased_count = c.r.point_count = *v;
}

void dataDetected(std::string_view rest, Ctx& c) {
    auto v = parseReal(rest);
    if (!v)
        return;
    c.r.detection_delay = *v;
    if (v34(c))
        c.r.exp_count = 1; // the delay line comes from a single-scan header
}

// Opens the phase block: from here on, the keys marked phaseBlock may act.
void phaseParameters(std::string_view, Ctx& c) {
    c.r.has_phase_block = 1;
    c.st.inPhaseBlock = true;
}

void optimizedSweepRate(std::string_view rest, Ctx& c) {
    if (auto v = parseReal(rest))
        c.r.sweep_rate = c.r.phase_a = *v;
}

// phase_b is written here and by Phased_First=, so the later of the two lines wins.
void optimizedDelay(std::string_view rest, Ctx& c) {
    if (auto v = parseReal(rest))
        c.r.total_delay = c.r.phase_b = *v;
}

void optimizedConstant(std::string_view rest, Ctx& c) {
    auto v = parseReal(rest);
    if (!v)
        return;
    // Version 4 sums the constants into phase_c, other versions replace it. For example, version 4
    // with initial 0.5 and optimized 1.0, starting from 0, gives phase_c 1.5 and 86 degrees.
    c.r.optimized_constant = *v;
    if (c.version == QuarnVersion::V40)
        c.r.phase_c += *v;
    else
        c.r.phase_c = *v;
    c.r.phase_degrees = degreesOf(c.r.phase_c);
}

void initialConstant(std::string_view rest, Ctx& c) {
    auto v = parseReal(rest);
    if (!v)
        return;
    // Outside version 4, only the constant itself is kept and phase_c is left alone.
    c.r.initial_constant = *v;
    if (c.version == QuarnVersion::V40) {
        c.r.phase_c += *v;
        c.r.phase_degrees = degreesOf(c.r.phase_c);
    }
}

void detectionBw(std::string_view rest, Ctx& c) {
    c.r.detection_bw = leadingInt(rest);
}

void useDelayF(std::string_view rest, Ctx& c) {
    c.r.use_delay_f = leadingInt(rest);
}

void dataStorageMode(std::string_view rest, Ctx& c) {
    // Version 4 still tests this key, in applyVersion4Keys, so that the line is recognised, but it
    // changes nothing.
    if (c.version == QuarnVersion::V40)
        return; // recognised, no effect
    if (auto v = parseReal(rest))
        c.r.storage_mode = truncateToInt(*v);
}

// "int" and "double" name their kinds; "float" (what the writer writes) names float32. Any
// other word is refused rather than read as float32 samples.
void storageType(std::string_view rest, Ctx& c) {
    // "int" and "double" are matched case-sensitively and are tested before "float", which is
    // matched in any case.
    if (hasCase(rest, "int"))
        c.st.storage = STORAGE_INT16;
    else if (hasCase(rest, "double"))
        c.st.storage = STORAGE_FLOAT64;
    else if (hasNoCase(rest, "float"))
        c.st.storage = STORAGE_FLOAT32;
    else
        c.refuse(rest, "an unknown storage type");
}

void collectionMode(std::string_view rest, Ctx& c) {
    // Only an upper-case "SED" anywhere in the value selects SED collection.
    int sed = hasCase(rest, "SED") ? 1 : 0;
    c.r.sed = sed;
    c.st.sed = sed != 0;
}

void voltageScale(std::string_view rest, Ctx& c) {
    auto v = parseReal(rest);
    if (!v)
        return;
    // A zero scale would make every sample zero, so it is replaced by 1.0. The warning is given
    // only when the state has a report.
    if (*v == 0) {
        if (c.st.report)
            c.st.report->warn("error",
                              "Experiment script error voltage scale was set to zero. Reset to 1.0.");
        c.st.voltageScale = 1.0;
    } else {
        c.st.voltageScale = *v;
    }
}

void detectMode(std::string_view rest, Ctx& c) {
    auto v = parseReal(rest);
    if (!v)
        return;
    int32_t mode = truncateToInt(*v);
    // Version 3 keeps any truncated mode. Other versions keep the two heterodyne modes and map
    // every other value to direct.
    if (c.version != QuarnVersion::V30 && mode != DETECT_POSITIVE_HETERODYNE &&
        mode != DETECT_CENTRED_HETERODYNE)
        mode = DETECT_DIRECT;
    c.r.detect_mode = mode;
}

// Recognised and ignored; in version 4, a match still stops the last group's testing.
void numberOfBits(std::string_view, Ctx&) {}

// The comment block: the following non-empty lines up to the one holding "End of Comment",
// joined without separators.
void comment(std::string_view, Ctx& c) {
    std::string line;
    std::string joined;
    for (;;) {
        // Reads lines of its own from the stream, so the lines of the block never reach the key
        // tables.
        int n = Get_Next_Line(c.file, line);
        if (n == LINE_TOO_LONG) {
            if (c.badLine)
                *c.badLine = line;
            c.status = HEADER_LINE_TOO_LONG;
            return;
        }
        if (n < 0) {
            // A file that ends inside the comment has no data marker, so it fails as a missing
            // marker.
            c.status = n == LINE_END_OF_FILE ? HEADER_NO_MARKER : HEADER_READ_ERROR;
            return;
        }
        if (hasNoCase(line, "End of Comment"))
            break;
        joined += line;
        // The cap is applied after each line is added, so the kept text never exceeds
        // kMaxCommentLength.
        if (joined.size() > kMaxCommentLength)
            joined.resize(kMaxCommentLength);
    }
    c.st.hasComment = true;
    c.st.comment = joined;
}

void relativeX(std::string_view rest, Ctx& c) {
    // Zero, negative and unreadable values leave the record's relative_x as it was.
    if (auto v = parseReal(rest); v && *v > 0)
        c.r.relative_x = *v;
}

void collectedOn(std::string_view rest, Ctx& c) {
    setBoundedText(c.r.collected_on, std::string(rest), kCollectedOnMax);
}
void projectCode(std::string_view rest, Ctx& c) {
    setBoundedText(c.r.project_code, std::string(rest), kProjectCodeMax);
}
void collectedBy(std::string_view rest, Ctx& c) {
    setBoundedText(c.r.collected_by, std::string(rest), kCollectedByMax);
}

using Handler = void (*)(std::string_view, Ctx&);

// A key table entry: the matched text, its handler, and how it is matched.
struct Key {
    std::string_view text;
    Handler apply;
    bool phaseBlock = false; // acts only after "Phase Parameters:"
    bool caseSensitive = false;
};

// Applies `key` when the line holds it; returns whether it was found.
bool tryKey(const Key& key, std::string_view line, Ctx& c) {
    // The key is found anywhere on the line, and `at` is the offset just past it; rest is
    // therefore the line after the key.
    std::size_t at = key.caseSensitive ? findKeyCase(line, key.text) : findKeyNoCase(line, key.text);
    if (at == std::string_view::npos)
        return false;
    // Returns false, so in version 4 a phase-block key outside a block lets the testing go on.
    if (key.phaseBlock && !c.st.inPhaseBlock)
        return false;
    c.key = key.text;
    // For example, in "  Bandwidth: 0" the first non-blank is at 2, and at (12) minus the key
    // length (10) is also 2, so the key starts the line.
    c.keyStartsLine = line.find_first_not_of(" \t") == at - key.text.size();
    key.apply(line.substr(at), c);
    return true;
}

const Key kPhaseBlockKeys[] = {
    {"Optimized Sweep Rate:", optimizedSweepRate, true},
    {"Optimized Delay:", optimizedDelay, true},
    {"Optimized Constant:", optimizedConstant, true},
    {"Initial Constant:", initialConstant, true},
    {"Final Frequency:", realField<&SpectrumRecord::final_frequency>, true},
    {"Initial Frequency:", realField<&SpectrumRecord::initial_frequency>, true},
};

const Key kPhaseKeys[] = {
    {"Phased_Zero=", phasedZero},           {"Phased_First=", phasedFirst},
    {"Phased_Intercept=", phasedIntercept}, {"DOMAIN=", intField<&SpectrumRecord::domain>},
    {"Phased_Datacount=", phasedDatacount},
};

// Every key of the reader is tested on every line, in this order; several may act on one line.
std::vector<Key> allKeysOf(QuarnVersion v) {
    // Order matters because several keys may act on one line. Without case, "Bandwidth:" also
    // matches a "dbandwidth:" line, so bandwidth runs twice on the same value. In versions 3 and
    // 4, "Data Detected at (seconds):" is listed twice and is applied twice.
    std::vector<Key> keys;
    auto addRange = [&](const auto& list) {
        for (const Key& key : list)
            keys.push_back(key);
    };
    auto add = [&](std::initializer_list<Key> list) { addRange(list); };
    switch (v) {
    case QuarnVersion::Unversioned:
        add({{"Data Points:", dataPoints},
             {"dbandwidth:", bandwidth},
             {"Bandwidth:", bandwidth},
             {"Calibration Type:", calibrationType},
             {"Source Coeff0:", realField<&SpectrumRecord::cal_a>},
             {"Source Coeff1:", realField<&SpectrumRecord::cal_b>}});
        addRange(kPhaseKeys);
        break;
    case QuarnVersion::V20:
        add({{"Data Points:", dataPoints},
             {"dbandwidth:", bandwidth},
             {"Bandwidth:", bandwidth},
             {"Calibration Type:", calibrationType},
             {"Source Coeff0:", realField<&SpectrumRecord::cal_a>},
             {"Source Coeff1:", realField<&SpectrumRecord::cal_b>},
             {"expcount:", intField<&SpectrumRecord::exp_count>},
             {"Data Detected at (seconds):", dataDetected},
             {"Data Storage Mode:", dataStorageMode},
             {"Detect Mode:", detectMode},
             {"Trap Voltage:", realField<&SpectrumRecord::trap_voltage>},
             {"Reference Frequency:", realField<&SpectrumRecord::reference_frequency>}});
        break;
    case QuarnVersion::V30:
    // ReadQuarnHeader never builds this table for version 4, so only version 3 and SWIFT files use
    // this list.
    case QuarnVersion::V40: // the version 4 header is read by its own loop; this is version 3
        add({{"expcount:", intField<&SpectrumRecord::exp_count>},
             {"Data Detected at (seconds):", dataDetected},
             {"Phase Parameters:", phaseParameters}});
        addRange(kPhaseBlockKeys);
        add({{"Data Storage Mode:", dataStorageMode},
             {"Detection BW:", detectionBw, true},
             {"Use Phase Delay F:", useDelayF, true},
             {"Data Points:", dataPoints},
             {"Storage Type:", storageType},
             {"Collection Mode:", collectionMode},
             {"Voltage Scale:", voltageScale},
             {"dbandwidth:", bandwidth},
             {"Bandwidth:", bandwidth},
             {"Calibration Type:", calibrationType},
             {"Source Coeff0:", realField<&SpectrumRecord::cal_a>},
             {"Source Coeff1:", realField<&SpectrumRecord::cal_b>}});
        addRange(kPhaseKeys);
        add({{"Detect Mode:", detectMode},
             {"Trap Voltage:", realField<&SpectrumRecord::trap_voltage>},
             {"Reference Frequency:", realField<&SpectrumRecord::reference_frequency>},
             {"Data Detected at (seconds):", dataDetected},
             {"Parent Mass:", realField<&SpectrumRecord::parent_mass>},
             {"Comment :", comment}});
        break;
    }
    return keys;
}

// Version 4: the first matching key acts, with the groups that go on testing noted below.
void applyVersion4Keys(std::string_view line, Ctx& c) {
    // Each group stops at its first match; the single keys between the groups are tested without
    // stopping.
    static const Key firstGroup[] = {
        {"Data Collected on ", collectedOn},
        {"Project Code = ", projectCode},
        {"Data Collected by ", collectedBy},
        {"Date: ", intField<&SpectrumRecord::date>},
        {"expcount:", intField<&SpectrumRecord::exp_count>},
        {"Data Detected at (seconds):", dataDetected},
        {"Phase Parameters:", phaseParameters},
    };
    for (const Key& k : firstGroup)
        if (tryKey(k, line, c))
            return;

    tryKey({"Data Storage Mode:", dataStorageMode}, line, c); // no effect; testing goes on

    // A phase-block key outside a block is not applied and does not stop the testing.
    for (const Key& k : kPhaseBlockKeys)
        if (tryKey(k, line, c))
            return;

    static const Key secondGroup[] = {
        {"Detection BW:", detectionBw, true}, {"Use Phase Delay F:", useDelayF, true},
        {"Data Points:", dataPoints},         {"Storage Type:", storageType},
        {"Collection Mode:", collectionMode}, {"Voltage Scale:", voltageScale},
    };
    for (const Key& k : secondGroup)
        if (tryKey(k, line, c))
            return;

    tryKey({"dbandwidth:", bandwidth}, line, c);
    // Both matched case-sensitively here: a "dbandwidth:" line meets only the first test, so
    // bandwidth runs once for it.
    tryKey({"Bandwidth:", bandwidth, false, true}, line, c);
    tryKey({"RelativeX:", relativeX, false, true}, line, c);

    static const Key thirdGroup[] = {
        {"Calibration Type:", calibrationType},
        {"Source Coeff0:", realField<&SpectrumRecord::cal_a>},
        {"Source Coeff1:", realField<&SpectrumRecord::cal_b>},
    };
    for (const Key& k : thirdGroup)
        if (tryKey(k, line, c))
            return;
    for (const Key& k : kPhaseKeys)
        if (tryKey(k, line, c))
            return;

    tryKey({"Detect Mode:", detectMode}, line, c);
    static const Key lastGroup[] = {
        {"Number of Bits:", numberOfBits},
        {"Trap Voltage:", realField<&SpectrumRecord::trap_voltage>},
        {"Reference Frequency:", realField<&SpectrumRecord::reference_frequency>},
        {"Parent Mass:", realField<&SpectrumRecord::parent_mass>},
        {"Comment :", comment},
    };
    for (const Key& k : lastGroup)
        if (tryKey(k, line, c))
            return;
}

} // namespace

QuarnFileKind QuarnFileKindOf(std::string_view magic) {
    // The family names are matched in any case, but the version tags only in exact case; "quarn
    // data file v3" is therefore Unversioned.
    const bool family = hasNoCase(magic, "QUARN Data File") || hasNoCase(magic, "Vantorix Data File") ||
                        hasNoCase(magic, "Vantorix Frequency Datafile");
    if (!family)
        return hasNoCase(magic, "QUARN SWIFT File") ? QuarnFileKind::V30 : QuarnFileKind::Invalid;
    if (hasCase(magic, "QUARN Data File v2.0"))
        return QuarnFileKind::V20;
    if (hasCase(magic, "QUARN Data File v3"))
        return QuarnFileKind::V30;
    if (hasCase(magic, "QUARN Data File v4") || hasCase(magic, "Vantorix Data File v4"))
        return QuarnFileKind::V40;
    if (hasCase(magic, "Vantorix Frequency Datafile v1"))
        return QuarnFileKind::Frequency;
    return QuarnFileKind::Unversioned;
}

QuarnVersion QuarnVersionOf(QuarnFileKind kind) {
    switch (kind) {
    case QuarnFileKind::V20:
        return QuarnVersion::V20;
    case QuarnFileKind::V30:
        return QuarnVersion::V30;
    case QuarnFileKind::V40:
        return QuarnVersion::V40;
    default:
        // Frequency and Invalid files both fall back to the unversioned key table.
        return QuarnVersion::Unversioned;
    }
}

namespace {
// The next non-empty header line; a header status (HEADER_OK when a line was read).
int nextHeaderLine(std::istream& file, std::string& line, std::string* badLine) {
    // Maps the line reader's results onto header statuses: a line that is too long is kept in
    // badLine, and the end of the file counts as a missing marker.
    const int n = Get_Next_Line(file, line);
    if (n == LINE_TOO_LONG) {
        if (badLine)
            *badLine = line;
        return HEADER_LINE_TOO_LONG;
    }
    if (n == LINE_END_OF_FILE)
        return HEADER_NO_MARKER;
    return n < 0 ? HEADER_READ_ERROR : HEADER_OK;
}
} // namespace

// Reads on, case-sensitively, to the next line that holds "Data:" anywhere, and leaves the stream
// just after it; no keys are applied on the way.
int SeekSecondDataMarker(std::istream& file, std::string* badLine) {
    std::string line;
    for (;;) {
        if (const int status = nextHeaderLine(file, line, badLine); status != HEADER_OK)
            return status;
        if (hasCase(line, kMarker))
            return HEADER_OK;
    }
}

bool IsQuarnDataMarker(std::string_view line, bool v4) {
    // Version 4 needs the marker at the start of the line; earlier versions accept it anywhere.
    // Unlike the calibration rewrite, the case must match.
    return v4 ? line.substr(0, kMarker.size()) == kMarker : hasCase(line, kMarker);
}

int ReadQuarnHeader(std::istream& file, QuarnVersion version, const std::string& firstLine,
                    SpectrumRecord& record, QuarnHeaderState& state, std::string* badLine) {
    Ctx c{file, version, record, state, badLine, {}};
    // Version 4 needs no table, as applyVersion4Keys holds its own.
    const std::vector<Key> keys = version == QuarnVersion::V40 ? std::vector<Key>{} : allKeysOf(version);

    std::string line = firstLine;
    // A non-empty firstLine is the line the caller has already read; it is parsed before anything
    // new is read from the stream.
    bool haveLine = !firstLine.empty();
    for (;;) {
        if (!haveLine) {
            if (const int status = nextHeaderLine(file, line, badLine); status != HEADER_OK)
                return status;
        }
        haveLine = false;

        if (version == QuarnVersion::V40) {
            applyVersion4Keys(line, c);
        } else {
            for (const Key& k : keys) {
                tryKey(k, line, c);
                // A refusal stops the remaining keys on this line and, through the check below,
                // ends the header.
                if (c.status != HEADER_OK)
                    break;
            }
        }
        if (c.status != HEADER_OK)
            return c.status;
        // The marker is tested after the keys, so a marker line's own keys are still applied.
        if (IsQuarnDataMarker(line, version == QuarnVersion::V40))
            return HEADER_OK;
    }
}

void splitFirstOrder(double value, double& mantissa, int& exponent) {
    // Zero, infinite and NaN values keep themselves (zero as 0) with exponent 0, as log10 has no
    // useful result for them.
    if (value == 0 || !std::isfinite(value)) {
        mantissa = value == 0 ? 0 : value;
        exponent = 0;
        return;
    }
    // For example, 0.00345 gives exponent -3 and mantissa 3.45.
    exponent = roundToInt(std::floor(std::log10(std::fabs(value))));
    mantissa = value / std::pow(10.0, exponent);
}

void PadLongTransient(SpectrumRecord& r) {
    // 32,000,000 points become 33,554,432 (2^25) and 16,000,000 become 16,777,216 (2^24);
    // stored_points keeps the count in the file, and every other count is left as it is.
    if (r.point_count == 32000000) {
        r.point_count = 1 << 25;
        r.stored_points = 32000000;
    } else if (r.point_count == 16000000) {
        r.point_count = 1 << 24;
        r.stored_points = 16000000;
    }
}
