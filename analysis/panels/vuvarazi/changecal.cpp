/*
 * Builds CHANGECAL for Quarn files from the layout it shares with CHANGECAL2, sends its buttons to
 * ChangeCalCallback, and registers the builder with vuvarazi.uir.
 */
#include "analysis/panels/vuvarazi/changecal.h"

#include "analysis/gui/data/change_calibration_commands.h"
#include "analysis/panels/vuvarazi/change_calibration_layout.h"
#include "analysis/panels/vuvarazi_panels.h"

namespace {

// changecal_layout::build numbers its controls 2 to 7 itself, so this stops the build if the enum
// stops matching that layout.
static_assert(CHANGECAL_A == 2 && CHANGECAL_TEXTMSG == 7, "the shared layout numbers the controls");

ui::PanelDef buildChangecalPanel() {
    return changecal_layout::build(CHANGECAL, "CHANGECAL", "Change QUARN Calibration", ChangeCalCallback);
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildChangecalPanel);

} // namespace
