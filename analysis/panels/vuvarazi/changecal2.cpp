/*
 * Builds CHANGECAL2, the Odyssey twin of CHANGECAL, from the shared layout, sends its buttons to
 * ChangeCal2Callback, and registers it with vuvarazi.uir.
 */
#include "analysis/panels/vuvarazi/changecal2.h"

#include "analysis/gui/data/change_calibration_commands.h"
#include "analysis/panels/vuvarazi/change_calibration_layout.h"
#include "analysis/panels/vuvarazi_panels.h"

namespace {

static_assert(CHANGECAL2_A == 2 && CHANGECAL2_TEXTMSG == 7, "the shared layout numbers the controls");

ui::PanelDef buildChangecal2Panel() {
    return changecal_layout::build(CHANGECAL2, "CHANGECAL2", "Change Odyssey Calibration",
                                   ChangeCal2Callback);
}

// reg sits in the anonymous namespace, so this object and the reg of every other panel file do not
// clash at link time.
ui::PanelRegistrar reg(kVuvaraziUir, &buildChangecal2Panel);

} // namespace
