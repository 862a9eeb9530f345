// The graph and start-up preferences: "preference.ini" in the program folder names the
// preference file in use and holds three start-up switches; the preference file ("default.txt"
// unless the user saved another) holds the nineteen plot and dialog values.
#pragma once

#include "analysis/data/read_report.h"

#include <istream>
#include <ostream>
#include <string>

inline constexpr const char* kPreferenceIniFile = "preference.ini";
inline constexpr const char* kDefaultPreferenceFile = "default.txt";
inline constexpr const char* kDefaultPlotProgram = "tracepad"; // built beside the program

// The values of a preference file, under its keys. Their start values are the default file's.
struct PreferenceValues {
    int COLOR = 0xFF0000;   // trace colour 0xRRGGBB
    int LINESTYLE = 0;      // plot style of the trace
    int LINETHICK = 1;      // trace thickness
    int BGCOLOR = 0xFFFFFF; // plot-area colour
    int ZOOMPAN = 1;        // the graph's own zoom and pan
    int PREVIEW = 1;        // dialog changes shown on the current plot at once
    int GRID = 1;           // x and y grid lines
    int ADDCURSOR = 0;      // cursor 4 (height) and its read-outs
    int CHECKFFT = 0;       // print the FFT time
    int DISABLERIGHTZOOM = 0;
    int PROCESSQUARN = 0; // transform a Quarn transient right after it opens
    int THRASHWINDOW = 0;
    int DOMASSRANGE = 0; // zoom a new m/z plot to LEFTRANGE..RIGHTRANGE
    double LEFTRANGE = 0.0;
    double RIGHTRANGE = 0.0;
    int TEXTFONT = 0; // index into the peak-label font list
    int TEXTSIZE = 3; // index into the peak-label size list
    int PEAKMZ = 5;   // m/z decimals of peak labels
    int PEAKABUN = 1; // abundance decimals of peak labels

    bool operator==(const PreferenceValues&) const = default;
};

// The process-wide preferences: "preference.ini"'s values, the preference file's values and the
// copies the Preference dialog's Cancel restores.
struct Preferences {
    int AutoLoadFlag = 0;           // 1: every open applies the preference file to the new plot
    int AutoSaveFlag = 0;           // 1: applying the dialog also saves the preference file
    std::string PreferenceFilePath; // the preference file in use
    std::string PlotProgramPath;    // the program "Export to Tracepad" starts
    PreferenceValues values;
    PreferenceValues restore; // COLOR, LINESTYLE, LINETHICK, BGCOLOR, ZOOMPAN, PREVIEW, GRID,
                              // DOMASSRANGE and ADDCURSOR as the dialog found them
};

extern Preferences preferences;

// --- the preference file ----------------------------------------------------------------
enum class PreferenceRead { Loaded, NotOpened, NotAPreferenceFile };

// Reads a preference file's keys over `values` (keys it lacks keep their values, unknown keys
// are ignored). The first line must be exactly "[Preference File]".
PreferenceRead ReadPreferenceValues(std::istream& in, PreferenceValues& values);
// Writes the header, the comment line (the saved form's when `saved`) and the nineteen keys.
void WritePreferenceValues(std::ostream& out, const PreferenceValues& values, bool saved);

// Loads the file into the process-wide values and their restore copies. Returns 1 loaded, 0 not
// opened or not a preference file (nothing changed, the failure's message in `report`).
int LoadPreferenceFile(const std::string& path, ReadReport& report);
// Writes `values` to `path` as a saved preference file, beside the target and then renamed so
// a failure leaves no half-written file. Returns 0, or -1 with the failure's message in `report`.
int WritePreferenceFile(const std::string& path, const PreferenceValues& values, ReadReport& report);
// Writes "default.txt" in the program folder with the default values. Returns 0, or -1 with the
// failure's message in `report`.
int CreatePreferenceFile(const std::string& programFolder, ReadReport& report);
// The values a newly opened plot takes: with automatic loading on, the preference file is read
// again and its values (now the process-wide ones) returned; off, or when the file cannot be
// read, null (the plot keeps its own style; the failure's message in `report`).
const PreferenceValues* PreferencesForNewPlot(ReadReport& report);
// The restore copies the dialog's Cancel uses, taken from the current values.
void TakeRestoreCopies(Preferences& prefs);

// --- "preference.ini" --------------------------------------------------------------------
// The values "preference.ini" holds.
struct PreferenceIni {
    int AutoLoadFlag = 1;
    int AutoSaveFlag = 1;
    int DragDropFileKind = 0;
    std::string PreferenceFilePath;
    std::string PlotProgramPath;
};

// Reads the keys over `ini`; lines with other keys are ignored.
void ReadPreferenceIni(std::istream& in, PreferenceIni& ini);
void WritePreferenceIni(std::ostream& out, const PreferenceIni& ini);

// Reads "preference.ini" into the process-wide preferences and `dragDropFileKind`. When the
// file does not exist it names "default.txt" and "TRACEPAD.EXE" of the program folder and writes
// a new file (AUTOLOAD=1, AUTOSAVE=1, DRAGNDROPTYPE=0) whose switches apply from the next start.
// Returns 1; 0 when the file is there but cannot be opened (it names the same files and is
// left as it is).
int OpenPreference(const std::string& programFolder, int& dragDropFileKind);
// Rewrites "preference.ini" from the process-wide preferences and `dragDropFileKind`.
void CreatePreference(const std::string& programFolder, int dragDropFileKind);
