// Opening a Quarn data file into a slot: the reader fills the record, then the messages are
// shown, the header's presets go to their panels, and SED data are set up as a pair of slots
// for manual phasing.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/gui/data/reader_messages.h"

#include <string>

// Reads the file into `record` (normally the current slot's spectrum). Returns 0, or -1 after
// the failure's message.
int Get_Quarn_Data(const std::string& path, SpectrumRecord& record);

struct QuarnRead;
// The two halves of Get_Quarn_Data. The reading half fills the record and shows nothing (a
// question about the detect mode goes through the popups), so it may run off the GUI thread;
// the finishing half, on the GUI thread, shows the messages, hands the header's presets to
// their panels and sets up SED data. 0, or -1 after the failure's message.
QuarnRead ReadQuarnForOpen(const std::string& path, SpectrumRecord& record);
int FinishQuarnOpen(QuarnRead& read, SpectrumRecord& record);
// SED data already read (the imaginary block in `read.second`): the current slot's `record`
// becomes the real part of a pair of slots set up for manual phasing. 0, or -1 after the
// message when no second slot is free.
int SetUpSedPair(SpectrumRecord& record, QuarnRead& read);
