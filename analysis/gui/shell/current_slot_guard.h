// The check every command on the current spectrum starts with.
#pragma once

#include "analysis/data/slot_table.h"

// The current slot, or null after telling the user "No Spectrum Chosen".
SpectrumSlot* CurrentSlotOrRefuse();
