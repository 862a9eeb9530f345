// Showing a reader's messages in message popups, for the commands that take a reader's plain
// status (the open commands, the chromatogram's spectra), and the readers in that form.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <string>

// Shows one message in a message popup (also fit for ReadReport::showAtOnce).
void ShowReaderMessage(const ReaderMessage& message);
// Shows each message in order in a message popup.
void ShowReaderMessages(const ReadReport& report);
// The same, for callers that pass a reader's status on: returns `status`.
int ShowReadReport(const ReadReport& report, int status);

// An Odyssey file read with its messages shown. 0 or -1.
int Get_Odyssey_Data(const std::string& path, SpectrumRecord& record);
// Scan `scan` of an Xcalibur raw file (0: the user chooses) read with its messages shown. 0 or -1.
int Get_Xcalibur_Data(const std::string& path, SpectrumRecord& record, int scan);
