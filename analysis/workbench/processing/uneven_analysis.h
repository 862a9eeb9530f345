// The Lomb periodogram of a transient with gaps (the non-linear transform of the chain).
#pragma once

#include "analysis/data/spectrum_record.h"

// Replaces the record's transient by its periodogram; returns 0, or -1 leaving it unchanged.
int Uneven_Analysis(SpectrumRecord& record);
