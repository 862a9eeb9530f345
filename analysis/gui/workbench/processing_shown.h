// The processing chain run from a command, with its messages shown.
#pragma once

#include "analysis/data/spectrum_record.h"

// Runs the chain on the record in place (see Process_Data with a report), showing each message
// in a message popup as it arises, between the periodogram's graphs.
int Process_Data(SpectrumRecord& record);
