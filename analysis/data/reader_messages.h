// Showing a reader's messages through the popup seam, for readers whose callers take a plain
// status (the open commands, the chromatogram's spectra).
#pragma once

#include "analysis/data/read_report.h"

// Shows each message in order in a message popup.
void ShowReaderMessages(const ReadReport& report);
// The same, for callers that pass a reader's status on: returns `status`.
int ShowReadReport(const ReadReport& report, int status);
