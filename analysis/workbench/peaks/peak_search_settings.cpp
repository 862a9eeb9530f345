/*
 * Holds the one settings record every search reads and the fallback spectrum maximum.
 */
#include "analysis/workbench/peaks/peak_search_settings.h"

PeakSearchSettings PeakSearch;
int ReferenceIntensityMax = -1;
