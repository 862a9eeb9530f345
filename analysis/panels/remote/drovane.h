// The remote petroleum panel DROVANE of "remote.uir": every setting of the current unattended
// job (folders, operator profile, processing, phasing, peak picking, elemental limits, error
// limits, calibration type and allowed classes, output switches) and the daemon's controls.
#pragma once

enum DrovaneControl {
    DROVANE_NMIN = 2,
    DROVANE_NMAX = 3,
    DROVANE_OMIN = 4,
    DROVANE_OMAX = 5,
    DROVANE_SMIN = 6,
    DROVANE_SMAX = 7,
    DROVANE_VPORPHORIN = 8,  // "Allow N4V104"
    DROVANE_NIPORPHORIN = 9, // "Allow N4Ni"
    DROVANE_TESTCLASS = 10,
    DROVANE_N4V1O4 = 11, // allowed class of the recalibration series
    DROVANE_N4NI1 = 12,
    DROVANE_TESTHALVORN = 13,
    DROVANE_CONSTRAINTS = 14, // "Elemental Constraints" frame
    // Folders and the job.
    DROVANE_LOCALDR = 15,
    DROVANE_REMOTEDR,
    DROVANE_INPUTDIR,
    DROVANE_OUTPUTDIR,
    DROVANE_FAILDIR,
    DROVANE_USER,
    DROVANE_FILENAME,
    DROVANE_EMAIL,
    // Processing and phasing.
    DROVANE_MODE,
    DROVANE_TRUNC,
    DROVANE_FILLS,
    DROVANE_APOD,
    DROVANE_BASELINE,
    DROVANE_PHASEMETHOD,
    DROVANE_STARTPHASE,
    DROVANE_ENDPHASE,
    DROVANE_STEPS,
    // Peak picking.
    DROVANE_STARTMASS,
    DROVANE_ENDMASS,
    DROVANE_THRESH,
    DROVANE_NOISE,
    DROVANE_SNREL,
    // Elemental limits not listed above.
    DROVANE_CMIN,
    DROVANE_CMAX,
    DROVANE_HMIN,
    DROVANE_HMAX,
    DROVANE_IONTYPE,
    // Error limits and calibration.
    DROVANE_AUTOCALERR,
    DROVANE_AUTOCALERR2,
    DROVANE_KENDRICKERR,
    DROVANE_MASSIGNERR,
    DROVANE_3TERMERR,
    DROVANE_CALMAIN,
    DROVANE_FIT,
    DROVANE_MIN_NUM,
    // Allowed classes of the recalibration series (N4V1O4 and N4NI1 above).
    DROVANE_HC,
    DROVANE_S1,
    DROVANE_S2,
    DROVANE_S1O1,
    DROVANE_N1,
    DROVANE_N1O2,
    DROVANE_O1, // O1 to O16 follow in order
    DROVANE_O16 = DROVANE_O1 + 15,
    DROVANE_HALVORNFILTER,
    DROVANE_METHOD1,
    // Output switches.
    DROVANE_PLISTSAVE,
    DROVANE_KENDRICKSAVE,
    DROVANE_SAVE3,
    DROVANE_SAVEASSIGNED,
    DROVANE_SAVEMEP,
    DROVANE_SAVESNEP,
    // Daemon controls.
    DROVANE_BYPASSDEBUG,
    DROVANE_KILLDAEMON,
    DROVANE_GO,
    DROVANE_BYPASS,
    DROVANE_EXIT,
    DROVANE_LOADFILE,
    DROVANE_SUBMIT,
    DROVANE_STORE,
    DROVANE_LOADPARAMS,
    DROVANE_DEFAULT,
    DROVANE_CUSTOM,
    DROVANE_CUSTOMCHECK,
    DROVANE_PRINT,
    DROVANE_CUSTOMCLASS,
    DROVANE_FOLDERS, // "Job Folders" frame
    DROVANE_CLASSES, // heading of the allowed classes
};

// The second panel of "remote.uir", the custom reference-series builder; never loaded.
enum CustompControl {
    CUSTOMP_DBE = 2,
    CUSTOMP_NUMS,
    CUSTOMP_NUMO,
    CUSTOMP_NUMN,
    CUSTOMP_NEGATIVE,
    CUSTOMP_POSITIVE,
    CUSTOMP_PROTON,
    CUSTOMP_RADICAL,
    CUSTOMP_FINAL,
    CUSTOMP_INITIAL,
    CUSTOMP_GO,
    CUSTOMP_CANCEL,
    CUSTOMP_CLASS,
};

// The folder texts the panel starts with: the user's home folder as the drive, and three job
// folders below it.
const char* DrovaneDefaultDrive();
inline constexpr const char* kDrovaneInputDir = "Petro Incoming/";
inline constexpr const char* kDrovaneOutputDir = "Processed Petro/";
inline constexpr const char* kDrovaneFailDir = "Petro Failed/";
