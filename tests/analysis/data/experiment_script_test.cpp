/*
 * Checks LoadQuarnScript, which reads an experiment script into the global ExperimentRoot tree of
 * loops, tables and events with voltage and trigger labels; with third argument 1 it only reads
 * the version, digitizer and bit width. The parse reads and sets globals: the digitizer, bit-width
 * and trap DAC flags and ScriptVersion. So parse() and the version-pass test set them first, and
 * tests touching the current slot or temp folder restore them. Refused scripts return -1 with the
 * message that ends the parse; a missing file can be replaced through a ScriptLocator callback,
 * and .Z archives are read from an unpacked copy.
 */
#include "analysis/data/experiment_script.h"
#include "analysis/data/slot_table.h"
#include "analysis/data/zip_archive.h"
#include "analysis/workbench/settings/program_settings.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using testsupport::ScratchDir;
namespace fs = std::filesystem;

namespace {

// A version-4 data file: two loops (the second without tables), a table of one event and one
// of three, and the label sections with nine of the voltages and sixteen of the triggers.
constexpr const char* kScript = R"(Vantorix Data File v4.00
Begin Experiment Sequence
expcount: 3
experiment: Demo
Main: 2

Empty: 1
endexperiment:
loop:
Quench: 1
Measure: 5
endloop:
loop:
endloop:
table:
quench event
endtable:
table:
excite event
delay event
detect event
endtable:
label: Quench
time: 0.25
volt: 1 -3.5
volt: 2 7
trig: 3 1
endevent:
label: Sweep
excite:
emode: chirp
lowfreq: 100000
highfreq: 900000
sweeprate: 200
loops: 3
eswiftfile_name: none.swf
endevent:
disabled event
volt: 5 2.5
endevent:
label: Acquire   
detect:
dmode: dheterodyne
datacount: 65536
dhpbandwidth: 3
trig: 24 1
endevent:
[Voltage Labels]
Voltage 1: "Front trap"
V2
"V3
V4
V5
V6
V7
V8
Voltage 9: "Quad"
V10
V11
V12
V13
V14
Trap DAC: 3
[Trigger Labels]
T1
T2
T3
T4
T5
T6
T7
T8
T9
T10
T11
T12
T13
T14
T15
T16
Data Points: 4
Data:
)";

// dir is declared before path, so it is set up before path is built from it; the text is written
// in binary so line endings stay as given.
struct ScriptFile {
    ScratchDir dir;
    std::string path;
    explicit ScriptFile(const std::string& text, const std::string& name = "s.dat")
        : path((dir / name).string()) {
        std::ofstream(path, std::ios::binary) << text;
    }
};

// Parses `text` in full as the viewer does: digitizer flags as the viewer sets them, version 4.
int parse(const std::string& text, ReadReport& report, double version = 4.0) {
    // Third argument 0 asks for the full parse, against 1 in the version-pass tests; the flags are
    // set every time because an earlier parse may change them, as the HP digitizer test shows.
    ScriptFile file(text);
    HpDigitizerFlag = 1;
    TekDigitizerFlag = 1;
    NiDigitizerFlag = 0;
    ScriptVersion = version;
    return LoadQuarnScript(file.path, version, 0, report);
}

// Needs both title and text to match exactly, against any message, for reports that may hold more
// than one.
bool holdsMessage(const ReadReport& report, const std::string& title, const std::string& text) {
    for (const ReaderMessage& m : report.messages)
        if (m.title == title && m.text == text)
            return true;
    return false;
}

// Replaces only the first occurrence; a `from` that is not found fails the test with that text
// shown.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(ExperimentScript, BuildsTheTreeOfLoopsTablesAndEvents) {
    ReadReport report;
    ASSERT_EQ(parse(kScript, report), 0);
    EXPECT_TRUE(report.messages.empty());
    const ExperimentRecord& root = *ExperimentRoot;
    EXPECT_EQ(root.name, "Demo");
    EXPECT_EQ(root.expcount, 3);
    // The loops come from "Main: 2" and "Empty: 1" in the experiment block, name before the colon
    // and repeat count after; the tables "Quench: 1" and "Measure: 5" come from the first loop
    // block, and the second is empty.
    ASSERT_EQ(root.loops.size(), 2u);
    EXPECT_EQ(root.loops[0].name, "Main");
    EXPECT_EQ(root.loops[0].repeat_count, 2);
    EXPECT_EQ(root.loops[1].name, "Empty");
    EXPECT_TRUE(root.loops[1].tables.empty());
    const auto& tables = root.loops[0].tables;
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[1].name, "Measure");
    EXPECT_EQ(tables[1].repeat_count, 5);
    // Event lines are counted from the table blocks, one and three, and the event blocks after
    // them fill those events in order.
    ASSERT_EQ(tables[0].events.size(), 1u);
    ASSERT_EQ(tables[1].events.size(), 3u);

    const EventRecord& quench = tables[0].events[0];
    EXPECT_EQ(quench.raw, "quench event");
    EXPECT_EQ(quench.label, "Quench");
    EXPECT_DOUBLE_EQ(quench.duration, 0.25);
    // Script voltages and triggers are numbered from 1 and stored from 0: "volt: 1 -3.5" lands in
    // voltages[0] and "trig: 3 1" in triggers[2].
    EXPECT_FLOAT_EQ(quench.voltages[0], -3.5f);
    EXPECT_FLOAT_EQ(quench.voltages[1], 7.0f);
    EXPECT_EQ(quench.triggers[2], 1);
    for (uint8_t set : quench.voltage_set) // a table's first event sets all voltages
        EXPECT_EQ(set, 1);

    // A new table starts from zero voltages; a new excitation's length comes from its defaults,
    // and only SWIFT excitations keep their SWIFT record.
    const EventRecord& sweep = tables[1].events[0];
    EXPECT_EQ(sweep.raw, "excite event");
    EXPECT_FLOAT_EQ(sweep.voltages[0], 0.0f);
    ASSERT_TRUE(sweep.excite);
    EXPECT_FALSE(sweep.detect);
    EXPECT_EQ(sweep.excite->mode, EXCITE_CHIRP);
    EXPECT_DOUBLE_EQ(sweep.excite->low_frequency, 100000);
    EXPECT_DOUBLE_EQ(sweep.excite->high_frequency, 900000);
    EXPECT_FLOAT_EQ(sweep.excite->sweep_rate, 200);
    EXPECT_EQ(sweep.excite->loops, 3);
    EXPECT_DOUBLE_EQ(sweep.excite->length, 0.0005);
    EXPECT_DOUBLE_EQ(sweep.duration, 0.0005);
    EXPECT_FALSE(sweep.excite->swift);
    ASSERT_TRUE(sweep.excite->msms);
    EXPECT_EQ(sweep.excite->msms->data_count, 65536);

    // Label and duration carry over; voltages carry over within the table, but only the ones
    // the block names are marked as set.
    const EventRecord& delay = tables[1].events[1];
    EXPECT_EQ(delay.label, "Sweep");
    EXPECT_DOUBLE_EQ(delay.duration, 0.0005);
    // The bare "disabled event" line sets disabled; "volt: 5 2.5" is the only voltage the block
    // names, hence voltage_set[4] alone.
    EXPECT_EQ(delay.disabled, 1);
    EXPECT_FALSE(delay.excite);
    EXPECT_FLOAT_EQ(delay.voltages[4], 2.5f);
    for (int i = 0; i < kScriptVoltages; ++i)
        EXPECT_EQ(delay.voltage_set[i], i == 4 ? 1 : 0) << i;

    // With the HP digitizer the data count takes the bandwidth of index 1; a later index in
    // centred heterodyne mode doubles its bandwidth but leaves the duration.
    const EventRecord& acquire = tables[1].events[2];
    // The spaces after "label: Acquire" are dropped.
    EXPECT_EQ(acquire.label, "Acquire");
    EXPECT_EQ(acquire.disabled, 0);
    ASSERT_TRUE(acquire.detect);
    // "dmode: dheterodyne" gives the centred heterodyne mode; "Aheterodyne" in EventKeywords gives
    // the plain one.
    EXPECT_EQ(acquire.detect->mode, SCRIPT_CENTRED_HETERODYNE);
    EXPECT_EQ(acquire.detect->data_count, 65536);
    EXPECT_EQ(acquire.detect->hp_bandwidth_index, 3);
    EXPECT_DOUBLE_EQ(acquire.detect->bandwidth, 2560000.0);
    // Duration 65536 / (2 × 5,120,000) = 0.0064 s, from the bandwidth of index 1 and not the
    // 2,560,000 stored.
    EXPECT_DOUBLE_EQ(acquire.duration, 65536 / (2 * 5120000.0));
    EXPECT_FLOAT_EQ(acquire.voltages[4], 2.5f);
    // The 2.5 carried from the disabled event stays, but this block names no voltage so none is
    // marked set; trigger 3 of the first table does not reach this one.
    EXPECT_EQ(acquire.voltage_set[4], 0);
    EXPECT_EQ(acquire.triggers[23], 1);
    EXPECT_EQ(acquire.triggers[2], 0);

    const ScriptLabels& labels = root.labels;
    // A quoted label gives the text between the quotes, a plain line the line itself.
    EXPECT_EQ(labels.voltage[0], "Front trap");
    EXPECT_EQ(labels.voltage[1], "V2");
    EXPECT_EQ(labels.voltage[2], "V3"); // one quote: the text after it
    EXPECT_EQ(labels.voltage[8], "Quad");
    EXPECT_EQ(labels.voltage[13], "V14");
    EXPECT_EQ(labels.trigger[15], "T16");
    // Only sixteen trigger lines are given, so triggers 17 to 24 keep the default "Trigger N".
    EXPECT_EQ(labels.trigger[16], "Trigger 17");
    EXPECT_EQ(labels.trigger[23], "Trigger 24");
    // "Trap DAC: 3" is stored zero-based as 2 and sets OldTrapDacFlag.
    EXPECT_EQ(root.trap_dac_index, 2);
    EXPECT_EQ(OldTrapDacFlag, 1);
}

TEST(ExperimentScript, EventKeywords) {
    // Keywords read after the keyword match anywhere, so one line may carry several; keywords
    // read from a column count only at the start of the line.
    struct Case {
        const char* name;
        const char* lines;
        void (*check)(const EventRecord&);
    };
    const Case cases[] = {
        {"several on one line", "label: A time: 0.5 trig: 2 1 volt: 14 3\n",
         [](const EventRecord& e) {
             // The label takes the rest of the line, keywords and all, while time, trig and volt
             // on that same line still take effect.
             EXPECT_EQ(e.label, "A time: 0.5 trig: 2 1 volt: 14 3");
             EXPECT_DOUBLE_EQ(e.duration, 0.5);
             EXPECT_EQ(e.triggers[1], 1);
             EXPECT_FLOAT_EQ(e.voltages[13], 3.0f);
         }},
        {"msms count leaves the detection alone", "detect:\nexcite:\nmsms_datacount: 1000\n",
         [](const EventRecord& e) {
             // 4096 is the detection's count when no datacount line sets it; msms_datacount goes
             // only to the excitation's msms record.
             EXPECT_EQ(e.detect->data_count, 4096);
             EXPECT_EQ(e.excite->msms->data_count, 1000);
         }},
        {"column keyword inside a line", "detect:\nnote datacount: 9\n",
         [](const EventRecord& e) { EXPECT_EQ(e.detect->data_count, 4096); }},
        {"detection keywords need a detection", "datacount: 9\nlowfreq: 5\n",
         [](const EventRecord& e) {
             // Without a "detect:" or "excite:" line before them, datacount and lowfreq create
             // neither record.
             EXPECT_FALSE(e.detect);
             EXPECT_FALSE(e.excite);
         }},
        {"modes ignore case, last match wins", "excite:\nEMODE: SWIFT msms\ndetect:\ndmode: Aheterodyne\n",
         [](const EventRecord& e) {
             // "SWIFT msms" matches both modes and the later msms wins; mode words match in any
             // case.
             EXPECT_EQ(e.excite->mode, EXCITE_MSMS);
             EXPECT_EQ(e.detect->mode, SCRIPT_HETERODYNE);
         }},
        {"swift keeps its record", "excite:\nemode: swift\neswiftfile_name: w.swf\n",
         [](const EventRecord& e) { EXPECT_EQ(e.excite->swift->file_name, "w.swf"); }},
        {"loops 0", "excite:\nloops: 0\n", [](const EventRecord& e) { EXPECT_EQ(e.excite->loops, 1); }},
        {"loops 256", "excite:\nloops: 256\n", [](const EventRecord& e) { EXPECT_EQ(e.excite->loops, 1); }},
        {"loops -3", "excite:\nloops: -3\n", [](const EventRecord& e) { EXPECT_EQ(e.excite->loops, 1); }},
        {"loops 255", "excite:\nloops: 255\n", [](const EventRecord& e) { EXPECT_EQ(e.excite->loops, 255); }},
        {"the HP digitizer's bandwidth goes with the count", "detect:\ndbandwidth: 250000\ndatacount: 1000\n",
         [](const EventRecord& e) {
             // With the HP digitizer on, dbandwidth 250000 gives way to 5,120,000 for this count,
             // so the duration is 1000 / 10,240,000 s.
             EXPECT_DOUBLE_EQ(e.detect->bandwidth, 5120000);
             EXPECT_DOUBLE_EQ(e.duration, 1000 / 10240000.0);
         }},
    };
    // The loops cases show that counts outside 1 to 255 (0, 256, -3) fall back to 1, while 255 is
    // kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadReport report;
        // A version-3 script of one loop L, one table T and one event "ev", with each case's lines
        // forming that event's block.
        const std::string text =
            std::string("QUARN Experiment Sequence\nexpcount: 1\nexperiment: X\nL: 1\n"
                        "endexperiment:\nloop:\nT: 1\nendloop:\ntable:\nev\nendtable:\n") +
            c.lines + "endevent:\n";
        ASSERT_EQ(parse(text, report, 3.0), 0);
        EXPECT_TRUE(report.messages.empty());
        c.check(ExperimentRoot->loops[0].tables[0].events[0]);
    }
}

TEST(ExperimentScript, BandwidthOfTheSpectrumMarksAnOldFileAsNotFromTheHpDigitizer) {
    ReadReport report;
    // The current slot and the panel's bandwidth are global, so both are saved here and put back
    // at the end.
    const int saved = CurrentSlotIndex;
    panels[0].spectrum.bandwidth = 250000;
    SetCurrentSlot(0);
    const std::string text =
        "QUARN Experiment Sequence\nexpcount: 1\nexperiment: X\nL: 1\nendexperiment:\nloop:\n"
        "T: 1\nendloop:\ntable:\nev\nendtable:\ndetect:\ndbandwidth: 250000\n"
        "datacount: 1000\nendevent:\n";
    // Version 3 with the spectrum's bandwidth equal to the dbandwidth, 250000: the HP flag is
    // cleared, the bandwidth kept and the duration is 1000 / (2 × 250000) = 0.002 s.
    ASSERT_EQ(parse(text, report, 3.0), 0);
    EXPECT_EQ(HpDigitizerFlag, 0);
    EXPECT_EQ(TekDigitizerFlag, 1);
    const EventRecord& e = ExperimentRoot->loops[0].tables[0].events[0];
    EXPECT_DOUBLE_EQ(e.detect->bandwidth, 250000);
    EXPECT_DOUBLE_EQ(e.duration, 0.002);

    ASSERT_EQ(parse(text, report, 4.0), 0); // newer files name their digitizer
    EXPECT_EQ(HpDigitizerFlag, 1);
    EXPECT_EQ(TekDigitizerFlag, 0);
    // Back to the default bandwidth, so later tests see the panel as they would fresh.
    panels[0].spectrum.bandwidth = SpectrumRecord{}.bandwidth;
    SetCurrentSlot(saved);
}

TEST(ExperimentScript, VersionPassReadsVersionDigitizerAndWidth) {
    struct Case {
        const char* name;
        const char* text;
        double version;
        int hp, tek, ni, bits160, bits32;
    };
    // A Digitizer line counts only before "Data:" and only in version 4 files; "Number of Bits" of
    // 160 or 32 sets its flag, and magic and digitizer words match in any case.
    const Case cases[] = {
        {"version 4 NI", "Vantorix Data File v4.00\nDigitizer: NI_DIGITIZER\nNumber of Bits: 32\nData:\n",
         4.0, 0, 0, 1, 0, 1},
        {"lower case", "vantorix data file v4.00\nDigitizer: tek_digitizer\nNumber of Bits: 160\nData:\n",
         4.0, 0, 1, 0, 1, 0},
        {"no digitizer before the marker", "QUARN Data File v4\nData:\nDigitizer: NI_DIGITIZER\n", 4.0, 1, 1,
         0, 0, 0},
        {"version 3 ignores the digitizer", "QUARN Data File v3\nDigitizer: NI_DIGITIZER\nData:\n", 3.0, 1, 1,
         0, 0, 0},
        {"experiment file keeps the version",
         "QUARN Experiment Sequence\nexpcount: 1\nexperiment: x\n"
         "endexperiment:\n",
         3.0, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadReport report;
        ScriptFile file(c.text);
        // Reset for each case to the viewer's HP and Tek setting, so each case's flags come from
        // its own text.
        HpDigitizerFlag = 1, TekDigitizerFlag = 1, NiDigitizerFlag = 0;
        Bits160Flag = Bits96Flag = Bits32Flag = 0;
        // Starts at 3.0 so the experiment-file case shows the version left as passed, while data
        // files set it from the magic line, v4.00 giving 4.0.
        double version = 3.0;
        ASSERT_EQ(LoadQuarnScript(file.path, version, 1, report), 0);
        EXPECT_DOUBLE_EQ(version, c.version);
        EXPECT_EQ(HpDigitizerFlag, c.hp);
        EXPECT_EQ(TekDigitizerFlag, c.tek);
        EXPECT_EQ(NiDigitizerFlag, c.ni);
        EXPECT_EQ(Bits160Flag, c.bits160);
        EXPECT_EQ(Bits32Flag, c.bits32);
        EXPECT_TRUE(report.messages.empty());
    }
}

TEST(ExperimentScript, OldLayoutTakesTheTrapDacAndHasNoLabels) {
    ReadReport report;
    // The old layout takes "Trap DAC = 4" from the global parameters, stored zero-based as 3;
    // there is no loop block, and a "[Voltage Labels]" heading followed at once by "Data:" gives
    // no labels.
    ASSERT_EQ(parse("QUARN Data File v3\nGlobal Parameters\nTrap DAC = 4\nProcess Count = 1\nother\n"
                    "expcount: 7\nexperiment: Old\nendexperiment:\n[Voltage Labels]\nData:\n",
                    report, 3.0),
              0);
    EXPECT_EQ(ExperimentRoot->expcount, 7);
    EXPECT_EQ(ExperimentRoot->trap_dac_index, 3);
    EXPECT_TRUE(ExperimentRoot->loops.empty());
    EXPECT_FALSE(ExperimentRoot->labels.voltage[0]);
    EXPECT_TRUE(report.messages.empty());
}

TEST(ExperimentScript, BadScriptsEndTheParseWithTheirMessage) {
    const std::string script = kScript;
    struct Case {
        const char* name;
        std::string text;
        const char* title;
        std::string message; // the last message
        std::size_t count = 1;
    };
    const Case cases[] = {
        {"unknown magic", "Some Other File\n", "File Input Error", "Not Valid Experiment File"},
        {"empty file", "", "File Input Error", "Not Valid Experiment File"},
        {"no sequence line", replaced(script, "Begin Experiment Sequence", "Hello"), "File Input Error",
         "Not Valid Experiment File"},
        {"no count", replaced(script, "expcount: 3", "count"), "File Input Error", "Invalid TRAP DAC"},
        {"no experiment line", replaced(script, "experiment: Demo", "exp"), "Experiment Input Error",
         "Error reading sequence", 2},
        {"loop block missing", replaced(script, "loop:\nQuench", "lop\nQuench"), "Experiment Input Error",
         "Error reading loops"},
        {"table block missing", replaced(script, "table:\nquench", "tab\nquench"), "Experiment Input Error",
         "Error reading tables"},
        {"cut inside an event", script.substr(0, script.find("dmode:")), "Experiment Input Error",
         "Found end of file"},
        {"loops without end", replaced(replaced(script, "endloop:", "x"), "endloop:", "x"),
         "Experiment Input Error", "Found end of file"},
        {"sequence without end", replaced(script, "endexperiment:", "x"), "Experiment Input Error",
         "Found end of file"},
        {"trigger 25", replaced(script, "trig: 24 1", "trig: 25 1"), "Experiment Input Error",
         "Line 46 of the script names trigger 25, outside 1 to 24:\ntrig: 25 1"},
        {"trigger 0", replaced(script, "trig: 3 1", "trig: 0 1"), "Experiment Input Error",
         "Line 27 of the script names trigger 0, outside 1 to 24:\ntrig: 0 1"},
        {"voltage 15", replaced(script, "volt: 5 2.5", "volt: 15 2.5"), "Experiment Input Error",
         "Line 39 of the script names voltage 15, outside 1 to 14:\nvolt: 15 2.5"},
        {"voltage without index", replaced(script, "volt: 5 2.5", "volt:"), "Experiment Input Error",
         "Line 39 of the script names voltage 0, outside 1 to 14:\nvolt:"},
        {"long label", replaced(script, "label: Quench", "label: " + std::string(260, 'q')),
         "Experiment Input Error",
         "Line 23 of the script has a label longer than 259 characters:\nlabel: " + std::string(260, 'q')},
        {"long event line", replaced(script, "quench event", std::string(300, 'e')), "Experiment Input Error",
         "Line 16 of the script has an event longer than 259 characters:\n" + std::string(300, 'e')},
    };
    // Only the last message is compared; the missing experiment line puts one before it, hence a
    // count of 2. "loops without end" replaces both endloop lines, one call each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadReport report;
        EXPECT_EQ(parse(c.text, report), -1);
        ASSERT_EQ(report.messages.size(), c.count);
        EXPECT_EQ(report.messages.back().title, c.title);
        EXPECT_EQ(report.messages.back().text, c.message);
    }
}

TEST(ExperimentScript, UnknownMagicSetsTheVersionToMinusOne) {
    ReadReport report;
    ScriptFile file("nothing\n");
    double version = 3.0;
    // Even the version pass sets the version to -1 when the magic line is not known.
    EXPECT_EQ(LoadQuarnScript(file.path, version, 1, report), -1);
    EXPECT_EQ(version, -1);
}

TEST(ExperimentScript, LabelSections) {
    const std::string script = kScript;
    struct Case {
        const char* name;
        std::string text;
        const char* message; // a "Bad INI" message, or none
        const char* voltage9;
        const char* trigger1;
    };
    // The script cut just before "[Voltage Labels]", so each case chooses what follows the tree.
    const std::string noLabels = script.substr(0, script.find("[Voltage Labels]"));
    // Cutting before the trigger labels keeps the voltage labels read so far, "Quad" for voltage
    // 9; putting "Else" on the ninth voltage line leaves voltage 9 its default "Voltage 9", while
    // the triggers still read.
    const Case cases[] = {
        {"marker before the labels", noLabels + "Data:\n", nullptr, nullptr, nullptr},
        {"end of file before the labels", noLabels, "Read failed: voltage labels.", nullptr, nullptr},
        {"end of file before the trigger labels", script.substr(0, script.find("[Trigger Labels]")),
         "Read failed: trigger labels.", "Quad", nullptr},
        {"eight voltages", replaced(script, "Voltage 9: \"Quad\"", "Else"), nullptr, "Voltage 9", "T1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadReport report;
        // A failed label read is reported as "Bad INI" but the parse still returns 0; with "Data:"
        // before the labels nothing is reported, and a missing label reads as "-" through
        // value_or.
        ASSERT_EQ(parse(c.text, report), 0); // the tree stands whatever the labels give
        if (c.message)
            EXPECT_TRUE(holdsMessage(report, "Bad INI", c.message));
        else
            EXPECT_TRUE(report.messages.empty());
        const ScriptLabels& labels = ExperimentRoot->labels;
        EXPECT_EQ(labels.voltage[8].value_or("-"), c.voltage9 ? c.voltage9 : "-");
        EXPECT_EQ(labels.trigger[0].value_or("-"), c.trigger1 ? c.trigger1 : "-");
    }
}

TEST(ExperimentScript, MissingFileMayBeReplacedByAnotherAndIsNeverDeleted) {
    ScriptFile other(kScript, "other.exp");
    const std::string missing = (other.dir / "missing.dat").string();
    double version = 4.0;
    std::vector<std::string> asked;
    // Makes a locator that records each path it is asked about in `asked` and returns the given
    // answer.
    const auto locating = [&](std::optional<std::string> answer) -> ScriptLocator {
        return [&asked, answer](const std::string& path) {
            asked.push_back(path);
            return answer;
        };
    };
    ReadReport report;
    // The missing path is asked about once, the other file is read in its place and kept as the
    // tree's path, and that file is not deleted.
    ASSERT_EQ(LoadQuarnScript(missing, version, 0, report, locating(other.path)), 0);
    EXPECT_EQ(asked, std::vector<std::string>{missing});
    EXPECT_EQ(ExperimentRoot->path, other.path);
    EXPECT_TRUE(fs::exists(other.path));

    // Giving up, an empty answer or nobody to ask: the read fails without a message.
    for (const ScriptLocator& locate : {locating(std::nullopt), locating(std::string()), ScriptLocator{}}) {
        EXPECT_EQ(LoadQuarnScript(missing, version, 0, report, locate), -1);
        EXPECT_TRUE(report.messages.empty());
    }
}

TEST(ExperimentScript, ArchivesAreReadFromATemporaryCopy) {
    ScriptFile file(kScript, "run.dat");
    ScratchDir temp;
    const std::string savedTemp = TempFolderPath;
    const int savedFlag = UnzipToolFlag;
    // The archive is unpacked into this scratch folder; both globals were saved above and are
    // restored at the end.
    TempFolderPath = temp.path().string();
    UnzipToolFlag = 1;
    // The load below reads run.dat.Z, made by zip1 here.
    ASSERT_EQ(zip1(file.path, file.dir.path().string()), 0);
    double version = 4.0;
    ReadReport report;
    EXPECT_EQ(LoadQuarnScript(file.path + ".Z", version, 0, report), 0);
    EXPECT_EQ(ExperimentRoot->name, "Demo");
    EXPECT_TRUE(fs::is_empty(temp.path())); // the unpacked copy is gone
    EXPECT_TRUE(fs::exists(file.path + ".Z"));

    // A .Z file holding plain text fails to unpack, and the load returns -1 with an "Error"
    // message.
    std::ofstream(file.path + "2.Z") << "not an archive";
    EXPECT_EQ(LoadQuarnScript(file.path + "2.Z", version, 0, report), -1);
    EXPECT_TRUE(holdsMessage(report, "Error", "Cannot unzip file!"));
    TempFolderPath = savedTemp;
    UnzipToolFlag = savedFlag;
}

} // namespace
