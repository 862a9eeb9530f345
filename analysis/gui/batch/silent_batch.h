// Leaving a silent batch run when it meets a file that is not a data file.
#pragma once

// The run stops being silent, the BATCH panel comes back and the QUIETBATCH progress panel is
// discarded.
void LeaveSilentBatchRun();
