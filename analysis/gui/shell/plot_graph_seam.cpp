#include "analysis/gui/shell/plot_style.h"

// The plot windows name their graph control here when they join the program.
int SlotGraphControl() {
    return 0;
}
