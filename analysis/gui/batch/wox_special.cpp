#include "analysis/gui/batch/wox_special.h"

void ShowWoxSpecial() {}
