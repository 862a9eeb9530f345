// The experiment-script parser: the magic line and version pass, then the experiment, loop,
// table and event blocks, matched to each other by position.
#include "analysis/data/header_text.h"
#include "analysis/data/script_blocks.h"
#include "analysis/data/unpacked_archive.h"
#include "analysis/workbench/settings/program_settings.h"

#include <fstream>

namespace {

constexpr const char* kInputError = "File Input Error";
constexpr const char* kNotValid = "Not Valid Experiment File";

// "name: count" lines of the experiment and loop blocks; false when the name does not fit.
bool nameAndCount(std::string_view line, std::string& name, int32_t& count) {
    // Without a colon, find gives npos and substr(0, npos) takes the whole line as the name, with
    // a count of 0.
    const std::size_t colon = line.find(':');
    std::string_view n = trimBlanks(line.substr(0, colon));
    if (n.size() > kScriptTextMax)
        return false;
    name.assign(n);
    count = colon == std::string_view::npos ? 0 : leadingInt(line.substr(colon + 1));
    return true;
}

// Reads lines up to the one holding `closing`, handing each to `take`; the number taken, or
// kScriptStopped when the script ends first or `take` refuses a line (its message shown).
template <class Take> int readUntil(ScriptLineReader& file, std::string_view closing, Take take) {
    std::string line;
    int count = 0;
    for (;;) {
        if (!file.next(line)) {
            // The reader reports the end of the script itself, so callers that get kScriptStopped
            // add no message of their own.
            file.reportEnd();
            return kScriptStopped;
        }
        // The closing line is tested before `take`, so it is never stored or counted; an empty
        // block returns 0.
        if (holds(line, closing))
            return count;
        if (!take(line))
            return kScriptStopped;
        ++count;
    }
}

// Reads the line that must open a block; -1 when another line stands there.
int openBlock(ScriptLineReader& file, std::string_view opening, std::string& line) {
    if (!file.next(line)) {
        file.reportEnd();
        return kScriptStopped;
    }
    // A line other than the opening one gives -1 rather than kScriptStopped, so callers can attach
    // their own message to a misplaced block; an ended script has already been reported.
    return holds(line, opening) ? 0 : -1;
}

// A block: its opening line, then lines up to its closing line, each handed to `take`. The
// number taken, -1 when the opening line is missing, or kScriptStopped.
template <class Take>
int readBlock(ScriptLineReader& file, std::string_view opening, std::string_view closing, Take take) {
    std::string line;
    if (int opened = openBlock(file, opening, line); opened != 0)
        return opened;
    return readUntil(file, closing, take);
}

// The version in a magic line: the number that follows the first lower-case "v" with a number
// behind it.
std::optional<double> versionIn(std::string_view magic) {
    // Each "v" is tried in turn. One at the end of the line or followed by a space is passed over,
    // so a magic line ending in "v4.1" gives 4.1.
    for (std::size_t at = magic.find('v'); at != std::string_view::npos; at = magic.find('v', at + 1))
        if (auto v = parseReal(magic.substr(at + 1)); v && at + 1 < magic.size() && magic[at + 1] != ' ')
            return v;
    return std::nullopt;
}

// Scans forward to the first "Digitizer:" line and stops there. If the line names none of the
// three digitizers, the flags stay as they were. Without such a line, the reader is left at the
// end of the script.
void readDigitizer(ScriptLineReader& file) {
    std::string line;
    while (file.next(line)) {
        if (!holds(line, "Digitizer:"))
            continue;
        // Setting one digitizer flag always clears the other two, so at most one is set after a
        // recognized line.
        if (holds(line, "HP_DIGITIZER"))
            HpDigitizerFlag = 1, TekDigitizerFlag = 0, NiDigitizerFlag = 0;
        else if (holds(line, "TEK_DIGITIZER"))
            TekDigitizerFlag = 1, HpDigitizerFlag = 0, NiDigitizerFlag = 0;
        else if (holds(line, "NI_DIGITIZER"))
            NiDigitizerFlag = 1, HpDigitizerFlag = 0, TekDigitizerFlag = 0;
        return;
    }
}

void readSequencerWidth(ScriptLineReader& file) {
    std::string line;
    while (file.next(line)) {
        if (!holds(line, "Number of Bits:"))
            continue;
        const int32_t bits = leadingInt(std::string_view(line).substr(line.find(':') + 1));
        // Only a width of 160, 96 or 32 touches the flags, and then exactly one is set; any other
        // width keeps the previous flags.
        if (bits == 160 || bits == 96 || bits == 32) {
            Bits160Flag = bits == 160;
            Bits96Flag = bits == 96;
            Bits32Flag = bits == 32;
        }
        return;
    }
}

// The experiment count, after the older form's trap-DAC and process-count lines if present.
int readExperimentCount(ScriptLineReader& file, ExperimentRecord& root) {
    std::string line;
    if (!file.next(line)) {
        file.reportEnd();
        return -1;
    }
    // The newer form starts with "expcount:" directly; the older form puts a "Trap DAC =" line and
    // a process-count line before it.
    if (!holds(line, "expcount:")) {
        if (!holds(line, "Trap DAC =")) {
            file.report().warn(kInputError, "Invalid TRAP DAC");
            return -1;
        }
        // "Trap DAC =" is 10 characters, so the number is read from the eleventh on. It is stored
        // one lower as an item index, so "Trap DAC = 3" gives 2.
        root.trap_dac_index = leadingInt(line.size() > 10 ? std::string_view(line).substr(10) : "") - 1;
        OldTrapDacFlag = 1;
        // The process-count line, then anything up to the experiment count.
        bool atCount = false;
        // The first line after the DAC line is the process count and is skipped unread, even if it
        // holds "expcount:". From the next line on, lines are skipped until one holds "expcount:".
        for (bool processCount = true; !atCount; processCount = false) {
            if (!file.next(line)) {
                file.reportEnd();
                return -1;
            }
            atCount = !processCount && holds(line, "expcount:");
        }
    }
    // "expcount:" is 9 characters, so the count is read from the tenth on, and a line holding only
    // the key gives 0.
    root.expcount = line.size() > 9 ? leadingInt(std::string_view(line).substr(9)) : 0;
    return 0;
}

int readBlocks(ScriptLineReader& file, ExperimentRecord& root) {
    struct Step {
        int (*read)(ScriptLineReader&, ExperimentRecord&);
        const char* failure;
    };
    // The order matters because each step fills what the next iterates. The experiment block
    // creates the loops, the loop blocks create the tables, and the table blocks create the events
    // whose lines Read_Events then evaluates.
    const Step steps[] = {{Read_Sequence, "Error reading sequence"},
                          {Read_Loops, "Error reading loops"},
                          {Read_Tables, "Error reading tables"},
                          {Read_Events, nullptr}};
    for (const Step& step : steps) {
        const int result = step.read(file, root);
        if (result == kScriptStopped)
            return -1;
        // A -1 means a block's opening line was missing and gets this step's message; Read_Events
        // carries none.
        if (result == -1) {
            if (step.failure)
                file.report().warn("Experiment Input Error", step.failure);
            return -1;
        }
    }
    return 0;
}

int fullPass(ScriptLineReader& file, bool dataFile, const std::string& path, double version) {
    std::string line;
    // A data file must have one of these two lines right after its magic line; an experiment file
    // goes straight to the experiment count.
    if (dataFile && (!file.next(line) ||
                     !(holds(line, "Begin Experiment Sequence") || holds(line, "Global Parameters")))) {
        file.report().warn(kInputError, kNotValid);
        return -1;
    }
    // The previous tree is released only after the data-file check passes, so a refused data file
    // keeps it. A failure after this point returns with the new, partly filled tree in
    // ExperimentRoot.
    Free_All();
    ExperimentRoot = std::make_unique<ExperimentRecord>();
    ExperimentRecord& root = *ExperimentRoot;
    if (readExperimentCount(file, root) != 0 || readBlocks(file, root) != 0)
        return -1;
    // Label sections are read only for version 4 and above; `version` is the caller's value, since
    // a full pass never reads the magic line's number.
    if (version > 3)
        Read_Ini_Data(file, root);
    // Each successful parse starts the viewer at the first loop and table.
    root.current_loop = 0;
    root.current_table = 0;
    root.path = path;
    return 0;
}

// Opens the script; while it cannot be opened, `locate` may name another file to try.
bool openScript(std::string& path, std::ifstream& in, const ScriptLocator& locate) {
    for (;;) {
        in.open(path, std::ios::binary);
        if (in)
            return true;
        std::optional<std::string> chosen = locate ? locate(path) : std::nullopt;
        if (!chosen || chosen->empty())
            return false;
        path = std::move(*chosen);
        // The failed open's error state is cleared before the next path is tried.
        in.clear();
    }
}

} // namespace

int Read_Sequence(ScriptLineReader& file, ExperimentRecord& root) {
    std::string line;
    if (int opened = openBlock(file, "experiment:", line); opened != 0) {
        if (opened == -1)
            file.report().warn(kInputError, "Invalid Experiment Loops");
        return opened;
    }
    // Loops are rebuilt from an empty list, so each experiment line becomes exactly one loop, in
    // order.
    root.loops.clear();
    // "experiment:" is 11 characters; the trimmed rest of the line is the experiment name.
    const std::string_view name = trimBlanks(line.size() > 11 ? std::string_view(line).substr(11) : "");
    if (name.size() > kScriptTextMax) {
        file.reportBadLine(line, "has an experiment name longer than 259 characters");
        return kScriptStopped;
    }
    root.name = name;
    // Each line up to "endexperiment:" is a "name: repeat" loop header; a name that is too long
    // stops the whole parse.
    return readUntil(file, "endexperiment:", [&](const std::string& l) {
        LoopRecord loop;
        if (!nameAndCount(l, loop.name, loop.repeat_count)) {
            file.reportBadLine(l, "has a loop name longer than 259 characters");
            return false;
        }
        root.loops.push_back(std::move(loop));
        return true;
    });
}

// Loop blocks are matched to loops by position: the i-th "loop:" block fills the i-th loop, and
// their names are never compared. Returns the total number of tables, or the first negative
// status.
int Read_Loops(ScriptLineReader& file, ExperimentRecord& root) {
    int count = 0;
    for (LoopRecord& loop : root.loops) {
        const int n = readBlock(file, "loop:", "endloop:", [&](const std::string& l) {
            TableRecord table;
            if (!nameAndCount(l, table.name, table.repeat_count)) {
                file.reportBadLine(l, "has a table name longer than 259 characters");
                return false;
            }
            loop.tables.push_back(std::move(table));
            return true;
        });
        if (n < 0)
            return n;
        count += n;
    }
    return count;
}

// One "table:" block is expected per table entry, in loop order and then table order, so a table
// listed twice in a loop reads two blocks. Each line becomes one event whose raw text is kept
// trimmed.
int Read_Tables(ScriptLineReader& file, ExperimentRecord& root) {
    int count = 0;
    for (LoopRecord& loop : root.loops)
        for (TableRecord& table : loop.tables) {
            const int n = readBlock(file, "table:", "endtable:", [&](const std::string& l) {
                if (trimBlanks(l).size() > kScriptTextMax) {
                    file.reportBadLine(l, "has an event longer than 259 characters");
                    return false;
                }
                EventRecord event;
                event.raw = trimBlanks(l);
                table.events.push_back(std::move(event));
                return true;
            });
            if (n < 0)
                return n;
            count += n;
        }
    return count;
}

int Read_Events(ScriptLineReader& file, ExperimentRecord& root) {
    // The label and the duration carry over from event to event, across tables and loops;
    // voltages carry over within a table.
    EventRecord state;
    int count = 0;
    for (LoopRecord& loop : root.loops)
        for (TableRecord& table : loop.tables) {
            state.detect.reset();
            state.excite.reset();
            state.triggers.fill(0);
            state.voltages.fill(0.0f);
            state.voltage_set.fill(1); // a table's first event sets every voltage
            for (EventRecord& event : table.events) {
                // The disabled state never carries over; each event starts enabled unless its own
                // lines say otherwise.
                state.disabled = 0;
                int status = 0;
                // Evaluate_Event_Line returns 0 for each line that adds to the current event, so
                // reading continues until another status. kScriptStopped aborts the parse, and any
                // other status ends this event.
                while ((status = Evaluate_Event_Line(file, state)) == 0) {
                }
                if (status == kScriptStopped)
                    return kScriptStopped;
                // The event is overwritten with a copy of the state, so its raw line from the
                // table block is saved and put back around the copy.
                std::string raw = std::move(event.raw);
                event = state;
                event.raw = std::move(raw);
                // New_Excite gives every excitation a SWIFT record; only SWIFT excitations keep
                // it.
                if (event.excite && event.excite->mode != EXCITE_SWIFT)
                    event.excite->swift.reset();
                // After each event, detection, excitation and triggers are cleared and no voltage
                // counts as set. The voltage values stay, so later events in the table carry the
                // earlier values with voltage_set at 0.
                state.detect.reset();
                state.excite.reset();
                state.voltage_set.fill(0);
                state.triggers.fill(0);
                ++count;
            }
        }
    return count;
}

int Open_Experiment(std::string& path, double& version, int version_only, ReadReport& report,
                    const ScriptLocator& locate) {
    // Cleared before each read, so the flag only reflects a trap-DAC line in this script.
    OldTrapDacFlag = 0;
    std::ifstream in;
    if (!openScript(path, in, locate))
        return -1;
    std::string magic;
    ScriptLineReader script(in, false, report);
    if (!script.next(magic)) {
        report.warn(kInputError, kNotValid);
        // A file that is empty or carries an unknown magic line sets `version` to -1.
        version = -1;
        return -1;
    }
    const bool expFile = holds(magic, "QUARN Experiment Sequence");
    const bool dataFile = !expFile && (holds(magic, "QUARN Data File") || holds(magic, "Vantorix Data File"));
    if (!expFile && !dataFile) {
        report.warn(kInputError, kNotValid);
        version = -1;
        return -1;
    }
    script.setDataFile(dataFile);
    // version_only applies to data files only; an experiment file is always fully parsed.
    if (version_only && dataFile) {
        // Without a version in the magic line, `version` keeps the caller's value. The digitizer
        // line is looked for only above version 3.
        if (auto v = versionIn(magic))
            version = *v;
        if (version > 3)
            readDigitizer(script);
        // The digitizer scan may have reached the end of the script, so reading restarts from the
        // top for the sequencer width.
        script.rewind();
        readSequencerWidth(script);
        return 0;
    }
    return fullPass(script, dataFile, path, version);
}

int LoadQuarnScript(const std::string& path, double& version, int version_only, ReadReport& report,
                    const ScriptLocator& locate) {
    std::string parsePath;
    UnpackedArchive unpacked;
    if (!unpackIfArchive(path, unpacked, parsePath))
        return report.fail("Error", "Cannot unzip file!");
    // `locate` is offered the path being read, which for an unpacked archive is the temporary
    // copy.
    return Open_Experiment(parsePath, version, version_only, report, locate);
}

double FindQuarnVersion(const SpectrumRecord& record) {
    double version = 3.0;
    ReadReport ignored;
    // The version-only read changes the digitizer and width flags, and its messages and status are
    // dropped. An unreadable file or a magic line without a version gives 3.0, and a file that is
    // not a script gives -1.
    LoadQuarnScript(record.path, version, 1, ignored);
    return version;
}
