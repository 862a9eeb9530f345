// Placeholders until the Kendrick panel and the formula calculators take these buttons over.
#include "analysis/gui/petro/petro_forwarded_callbacks.h"

int PetroKendrickCallback(int, int, int, void*, int, int) {
    return 0;
}

int formulacal_callback(int, int, int, void*, int, int) {
    return 0;
}

int CheckFormulaCallback(int, int, int, void*, int, int) {
    return 0;
}

int FixNoHitManualCallback(int, int, int, void*, int, int) {
    return 0;
}

int FixNoHitAutoCallback(int, int, int, void*, int, int) {
    return 0;
}

int Petropanel_callback(int, int, void*, int, int) {
    return 0;
}
