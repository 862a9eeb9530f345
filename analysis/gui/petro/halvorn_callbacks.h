// The class filter of the remote petroleum panel DROVANE: its limits, its test button and the
// porphyrin switches.
#pragma once

#include "analysis/petro/halvorn_filter.h"

#include <string>

// The DROVANE panel; -1 until loaded.
extern int DrovanePanelHandle;
// The filter's current limits: set up for each job, widened by the classes that pass.
extern HalvornFilterLimits HalvornLimits;

// The filter controls as the panel holds them now (defaults when the panel is not loaded).
HalvornControls ReadHalvornControls(int panel);
// Rebuilds the limits from DrovanePanelHandle and the reference class (none: null). Returns 0.
int HalvornFilterSetup(const std::string* referenceClass);

int Halvorn_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Vanadium_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Nickel_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Does nothing.
int ThreeTerm();
