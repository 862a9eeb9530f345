// The spectrum tools of the plot window's "Spectrum" menu: the background level, the
// centroid/area report, saving the displayed trace, Charge & Mass and the deconvolution to the
// mass domain. Every item acts on the window whose menu was used.
#pragma once

#include <functional>
#include <string>

// The background level set by "Set Background Level" (0 at start and after a rejected one).
extern double BackgroundLevel;
extern int DeconvOptionsPanelHandle;    // 0 until first loaded
extern int TransformOptionsPanelHandle; // 0 until first loaded
// Shows the Transform Options panel before a poorly-resolved deconvolution and returns once
// the user has closed it. Tests replace it.
extern std::function<void(int panel)> TransformOptionsWait;

void PlotSpectrumAnalysisCallback(int menuBar, int item, void* callbackData, int panel);
void PlotSpectrumSaveCallback(int menuBar, int item, void* callbackData, int panel);
void PlotSpectrumZdetCallback(int menuBar, int item, void* callbackData, int panel);
void PlotSpectrumDeconvCallback(int menuBar, int item, void* callbackData, int panel);
void PlotSpectrumDeconOptionCallback(int menuBar, int item, void* callbackData, int panel);

// Writes the displayed points of the window's slot to `path` ("  %f        %f" lines); 0, or
// -1 with a message shown.
int SaveDisplayedSpectrumTo(int plotPanel, const std::string& path);
