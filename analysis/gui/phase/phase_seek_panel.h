// The interactive phase seeker PHASESEEK: the grid search of the chirp model on the phased
// spectrum, its display and the phase file of its optimum.
#pragma once

#include <atomic>

extern int PhaseseekPanelHandle; // -1 until loaded
// Stop requests of the seekers: Halt and Cancel set both, Go clears both.
extern std::atomic<int> PhaseSeekStopFlag;
extern std::atomic<int> PhaseSeekStopFlag2;

int PhaseseekPanel();
// Resets the result boxes and shows the panel.
void OpenPhaseSeeker();
int PhaseSeek_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
