// The picture-saving board PRINT ("Save Panels To Disk") of "PrintSave.uir": one button per
// window of the program; AUTO names the button the main window's JPEG control repeats.
#pragma once

inline constexpr const char* kPrintSaveUir = "PrintSave.uir";

enum PrintSavePanel {
    PRINT = 1,
};

enum PrintControl {
    PRINT_CAL = 2,
    PRINT_KENDRICK = 3,
    PRINT_PEAKS = 4,
    PRINT_THRASH = 5,
    PRINT_TITLE = 6,
    PRINT_MAIN = 7,
    PRINT_THRASHSETUP = 8,
    PRINT_HDHELP = 9,
    PRINT_PREFERENCE = 10,
    PRINT_STEALTH = 11,
    PRINT_THRASHTABLE = 12,
    PRINT_SCRIPT = 13,
    PRINT_BATCHHD = 14,
    PRINT_BATCHHDMULT = 15,
    PRINT_BATCHHDRESULT = 16,
    PRINT_PHASE = 17,
    PRINT_MPHASE = 18,
    PRINT_LOADTHRASH = 19,
    PRINT_ANALYZE = 20,
    PRINT_BPHASE = 21,
    PRINT_MZERROR = 22,
    PRINT_BATCHPSSAVERANGE = 23,
    PRINT_BATCHPHASESEEK = 24,
    PRINT_AUTOTTB = 25,
    PRINT_TTB = 26,
    PRINT_SNERROR = 27,
    PRINT_AUTO = 28, // "Auto Panel": the JPEG control saves the window of button AUTO + 1
};
