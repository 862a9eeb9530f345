/*
 * Defines the shared peak-search settings; ReferenceIntensityMax starts at -1.
 */
#include "analysis/workbench/peak_search_settings.h"

PeakSearchSettings PeakSearch;
int ReferenceIntensityMax = -1;
