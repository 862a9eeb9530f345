#include "analysis/gui/shell/plot_style.h"

#include "analysis/panels/plotting/plotpanel.h"

// The graph control of every plot window.
int SlotGraphControl() {
    return PLOTPANEL_GRAPH;
}
