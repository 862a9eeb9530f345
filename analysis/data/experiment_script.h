// The experiment script that the acquisition system stores at the head of every data file and
// in ".exp" files: a sequence of loops, each an ordered list of event tables, each an ordered
// list of events (excitation, detection, delays) with their trigger lines and voltages. The
// parser builds the record tree below; the script viewer shows it, nothing writes it back.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Longest text a script field keeps (names, raw event lines, labels, file names).
constexpr std::size_t kScriptTextMax = 259;
constexpr int kScriptVoltages = 14;
constexpr int kScriptTriggers = 24;

enum ScriptDetectMode : int32_t { SCRIPT_DIRECT = 0, SCRIPT_HETERODYNE = 1, SCRIPT_CENTRED_HETERODYNE = 2 };
enum ExcitationMode : int32_t { EXCITE_CHIRP = 0, EXCITE_SWIFT = 1, EXCITE_SINGLE_FREQ = 2, EXCITE_MSMS = 3 };

struct DetectRecord {
    int32_t mode = SCRIPT_DIRECT;
    double bandwidth = 500000.0; // Hz
    double reference_frequency = 0;
    double filter = 500000.0;
    int32_t data_count = 4096;
    float amplitude = 1.0f;
    std::string data_file;
    int16_t hp_bandwidth_index = 1;
    int16_t hp_amplitude_index = 9;
};

// A SWIFT waveform; nothing loads its samples, so a script's SWIFT excitation has none.
struct SwiftRecord {
    std::vector<float> samples;
    double sample_rate = 0;
    int32_t point_count = 0;
    std::string file_name;
};

struct MsmsRecord {
    double bandwidth = 2500000.0; // Hz
    double cutoff = 0;
    int32_t data_count = 65536;
};

struct ExciteRecord {
    int32_t mode = EXCITE_CHIRP;
    double low_frequency = 0;         // Hz
    double high_frequency = 500000.0; // Hz
    double length = 0;                // s
    float sweep_rate = 1000.0f;       // Hz per microsecond
    double filter = 1.0;
    float amplitude = 1.0f;
    std::optional<SwiftRecord> swift; // kept for SWIFT excitations only
    std::optional<MsmsRecord> msms;
    double clock_rate = 25000000.0; // Hz
    int16_t loops = 1;              // repetitions of the waveform
    int16_t arb_page = 0;           // page given by the waveform-memory check
};

struct EventRecord {
    std::string raw;     // the event's line in its table block
    std::string label;   // "label:"
    double duration = 0; // s
    std::optional<DetectRecord> detect;
    std::optional<ExciteRecord> excite;
    std::array<uint8_t, kScriptVoltages> voltage_set{};
    std::array<float, kScriptVoltages> voltages{};
    std::array<uint8_t, kScriptTriggers> triggers{};
    int32_t disabled = 0;
};

struct TableRecord {
    std::string name;
    int32_t repeat_count = 0;
    std::vector<EventRecord> events;
};

struct LoopRecord {
    std::string name;
    int32_t repeat_count = 0;
    std::vector<TableRecord> tables;
};

// What the label sections of a version-4 data file give the viewer's controls; an entry left
// empty keeps the control's own label.
struct ScriptLabels {
    std::array<std::optional<std::string>, kScriptVoltages> voltage;
    std::array<std::optional<std::string>, kScriptTriggers> trigger;
};

struct ExperimentRecord {
    std::string name;
    std::string path; // the file that was parsed
    int32_t expcount = 0;
    int32_t current_loop = 0;
    int32_t current_table = 0;
    std::vector<LoopRecord> loops;
    // Selection of the trap-DAC ring (item index) taken from the script, if it names one.
    std::optional<int> trap_dac_index;
    ScriptLabels labels;
};

// The tree of the last full parse (null before one).
extern std::unique_ptr<ExperimentRecord> ExperimentRoot;

// Reader state: the data file's version and which digitizer and sequencer width recorded it.
extern double ScriptVersion;
extern int HpDigitizerFlag, TekDigitizerFlag, NiDigitizerFlag;
extern int Bits160Flag, Bits96Flag, Bits32Flag;
extern int OldTrapDacFlag; // a trap-DAC selection has been taken from this script

// Given the path of a script that cannot be opened, names another file to try; nullopt (or an
// empty path) gives up, and the read fails without a message.
using ScriptLocator = std::function<std::optional<std::string>(const std::string& missingPath)>;

// Reads the script of a data file (".Z" archives are unpacked to a temporary copy first) or of
// an ".exp" file. With `version_only` set, only the version, the digitizer and the sequencer
// width of a data file are read; otherwise the whole tree is built into ExperimentRoot (label
// sections only when `version` is above 3). Returns 0, or -1 with the failure's message last in
// `report`. When the file cannot be opened, `locate` (if given) may name another to read instead.
int LoadQuarnScript(const std::string& path, double& version, int version_only, ReadReport& report,
                    const ScriptLocator& locate = {});
// The same on a plain file; `path` then names the file `locate` chose.
int Open_Experiment(std::string& path, double& version, int version_only, ReadReport& report,
                    const ScriptLocator& locate = {});
// The version of the record's source file (3.0 when the file gives none).
double FindQuarnVersion(const SpectrumRecord& record);
// Releases the tree of the last parse.
void Free_All();

// Event set-up: a detection with its defaults (the duration follows from its data count and
// bandwidth), an excitation with its defaults (then Reset_Excite_Time).
void New_Detect(EventRecord& event);
void New_Excite(EventRecord& event);
// A new excitation's sweep length, and the event's duration as loops × length.
void Reset_Excite_Time(EventRecord& event);
// Detection time of data_count samples at the bandwidth (0 for a bandwidth that is not positive).
double DetectionTime(const DetectRecord& detect);
// The HP digitizer's bandwidth for a bandwidth index: 20480000 / 2^(index + 1).
double HpBandwidth(int index);
