#include "analysis/gui/phase/zoom_exact.h"

// The zoom itself goes through the plot windows' Zoom Range dialog, which completes this
// function; until then only the slot's state changes.
int Zoomexact(double /*high*/, double /*low*/, SpectrumSlot& slot, int /*index*/) {
    slot.new_panel = 0;
    return 0;
}
