// The mass-domain window: the neutral-mass spectrum of the last plot-window deconvolution as
// relative intensity against mass, zoomed with the graph cursor, printed or saved as a peak
// table. One window per process.
#pragma once

#include "analysis/tools/plotwindow/mass_domain.h"

#include <vector>

extern int MassDomainPanelHandle; // 0 when not loaded
extern MassDomainView MassDomain;

// Takes a deconvolution's result; loads and shows the window when it is not loaded and
// redraws it when there are two points or more.
void display_mass_domain(std::vector<double> masses, std::vector<double> intensities);
// Redraws the range in view.
void display_spectrum();
// Saves the range in view to `path` as a peak table; 0, or -1 with a message shown.
int SaveMassDomainTo(const std::string& path);

int Redisplay(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int PanelCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);
void MainMenuCallback(int menuBar, int item, void* callbackData, int panel);
void SaveSpectrum();
// The OK buttons of the two option panels: hide the panel.
int CloseOption(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
