// The ideal averagine reading of a cluster: the averagine pattern of the cluster's mass, worked
// out from the averagine composition itself (not the tools' table), slid along the cluster's
// exact isotope pattern in whole isotopes with a free height, where it fits in least squares.
#pragma once

#include "analysis/tools/averagine/averagine_generator.h"

// The number of isotopes by which the best-fitting averagine pattern's monoisotopic peak lies
// above the composition's own (negative below): the isotope a sound averagine tool names as
// monoisotopic.
int IdealAveragineShift(const AveragineComposition& atoms);
