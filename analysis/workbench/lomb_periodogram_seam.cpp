// Stand-in until the periodogram itself is built: the transient is left as it is.
#include "analysis/workbench/lomb_periodogram.h"

int Uneven_Analysis(SpectrumRecord &) {
    return -1;
}
