// The "StDev & Ave" report: mean and standard deviation of the samples between the plot
// cursors, with the option to push a threshold of several standard deviations to the peak
// search.
#pragma once

#include <optional>
#include <string>

// The threshold a reply to the report pushes to the peak search: mean + v x sigma for the
// number v at the start of the reply when v is at least 3; nothing otherwise.
std::optional<double> ThresholdFromReply(const std::string& reply, double mean, double sigma);

// Plot-menu callback; acts for the "StDev & Ave" item on the plot window `panel` of the current slot.
void SpectrumCallback(int menuBar, int menuItem, void* callbackData, int panel);
// Main-menu callback of "__Calc Std Dev": the report on the current slot's plot window.
void StdDev_callback(int menuBar, int menuItem, void* callbackData, int panel);
