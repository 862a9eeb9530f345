// The settings of the processing chain, edited on the Processing Options panel and read by
// the interactive transform and the batch runs at every call.
#pragma once

#include "analysis/workbench/processing/apodisation.h"

#include <cstdint>

enum TransformMode {
    TRANSFORM_NONE = 0,          // stop after zero-filling
    TRANSFORM_FFT_MAGNITUDE = 1, // FFT and magnitude
    TRANSFORM_LOMB = 2,          // non-linear (Lomb) periodogram
};

struct ProcessingSettings {
    int ApodizationSetting = APODIZE_HANNING; // ApodizationKind
    int TruncationCount = 0;                  // halvings of the point count before processing
    int ZeroFillCount = 1;                    // doublings of the point count by zero-filling
    int UseWindowFlag = 0;                    // 1: process only the window between the cursors
    int32_t WindowStartPoint = 0;             // first point of the processing window
    int32_t WindowEndPoint = 0;               // last point of the processing window (inclusive)
    int TransformModeSetting = TRANSFORM_FFT_MAGNITUDE;
    int BaselineSetting = 1; // the BASELINE switch, read by the batch runs
    int FftTimingFlag = 0;   // print the duration of each real FFT
};

// The one instance the panel, the transform command and the batch runs share.
extern ProcessingSettings processingSettings;
