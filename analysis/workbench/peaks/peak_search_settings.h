// The peak-search settings: one process-wide record, written from the "Peak Search Options"
// panel and by the batch runs before they call the search.
#pragma once

struct PeakSearchSettings {
    double SearchLowMz = 0;          // "Find Peak from m/z:"
    double SearchHighMz = 0;         // "Find Peak to m/z:"
    double MinPeakWidth = 3.0;       // data points
    float PeakThreshold = 20.0f;     // abundance threshold (absolute, or percent when relative)
    float NoiseThreshold = 5.0f;     // shoulder threshold (absolute, or percent when relative)
    double PeakScaleFactor = 0;      // "Scale Factor"
    int RelativeThresholdFlag = 0;   // 1: thresholds in percent of the range maximum
    float SnRatio = 0;               // S/N ratio threshold of S/N mode
    float ShoulderSnRatio = 2.0f;    // S/N of the shoulder level
    float NoiseWindowWidth = 100.0f; // m/z
    int FullWidthNoiseFlag = 0;      // 1: one noise estimate over the whole search range
    int SnModeFlag = 0;              // 1: thresholds from the noise estimate
    int PeakMzDecimals = 0;          // "Decimals to display"
    int PeakAbundanceDecimals = 0;
};

extern PeakSearchSettings PeakSearch;

// The spectrum maximum the peak lists use when no spectrum is current.
extern int ReferenceIntensityMax;
