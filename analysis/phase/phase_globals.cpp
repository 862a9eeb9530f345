/*
 * Stores the three phase slot indices, each -1 when unset, and resets any that names a closed
 * slot.
 */
#include "analysis/phase/phase_globals.h"

#include <initializer_list>

int phased_data = -1;
int DispersionIndex = -1;
int BackgroundIndex = -1;

void ForgetPhaseSlot(int slot) {
    for (int* index : {&phased_data, &DispersionIndex, &BackgroundIndex})
        if (*index == slot)
            *index = -1;
}
