#include "analysis/phase/phase_globals.h"

int phased_data = -1;
int DispersionIndex = -1;
