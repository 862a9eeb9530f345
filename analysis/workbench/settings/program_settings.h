// Site settings of the program: the start values, overridden at start-up by "vuvarazi.ini"
// (ReadINI). The file readers, the plot windows and the calibration read them from here.
#pragma once

#include <string>

// Kinds of files dropped on the main window.
enum DropFileKind { DROP_QUARN = 0, DROP_ODYSSEY = 1, DROP_BRUKER = 2 };

struct ProgramSettings {
    std::string TracepadSitePath; // TRACEPAD: kept, used by no command
    int UnzipToolFlag = 0;        // 1: a WINZIP archiver is configured (".Z" input is unpacked)
    std::string UnzipToolPath;    // the archiver program, resolved against the program folder
    std::string TempFolderPath;   // TEMP: where archives are unpacked; empty: the system's
    double HighMass = 0;          // highest mass shown when a mass-domain spectrum opens
    int DragDropFileKind = DROP_QUARN;
    double AutoCalMassErrorLimit = 1.0;
    int AutoCalUnits = 1;     // 1 ppm, 0 m/z
    int ThrashWindowFlag = 1; // show THRASH results while it runs
    int QuickZoomFlag = 1;    // right-button drag zoom of the plots
    int FftTimingFlag = 0;    // print the duration of each FFT
};

extern ProgramSettings programSettings;

// The archive settings under the names the readers use.
extern int& UnzipToolFlag;
extern std::string& UnzipToolPath;
extern std::string& TempFolderPath;
extern double& HighMass;
