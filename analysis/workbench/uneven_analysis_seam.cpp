// Stand-in until the periodogram command is built on the Lomb routines: the transient is left
// as it is. Remove when Uneven_Analysis is defined with the periodogram.
#include "analysis/workbench/uneven_analysis.h"

int Uneven_Analysis(SpectrumRecord &) {
    return -1;
}
