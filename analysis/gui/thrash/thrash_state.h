// The isotope-cluster tools' state shared by their panels: the cluster list behind the PEAK
// table (row k + 1 is cluster k), the Stop flag of a run and the loaded sequence.
#pragma once

#include "analysis/tools/thrash/thrash_files.h"

#include <vector>

extern std::vector<ThrashClusterRecord> ThrashClusters;
extern int ThrashStopFlag;
extern int ThrashSequenceLoaded;
extern ThrashSequence LoadedThrashSequence;

// Fills the PEAK table from ThrashClusters.
void RefillThrashPeakTable();
// The run over the THRASH panel's range on the current spectrum.
void thrash();
// Shows table row `row` (from 1) on the MASS panel.
void plot_peak(int row);
