/*
 * Builds the Triggers page, registered under the duvadev resource file: 24 indicator check boxes,
 * one per trigger line, plus the CURRENT label.
 */
#include "analysis/panels/duvadev/trigger.h"

#include "analysis/panels/duvadev/page_controls.h"
#include "analysis/panels/duvadev_panels.h"

namespace {

ui::PanelDef buildTrigger() {
    ui::PanelDef p = duvadev::page(TRIGGER, "TRIGGER", "Triggers");
    for (int line = 1; line <= 24; ++line) {
        const std::string name = "TRIGGER_" + std::to_string(line);
        ui::ControlDef c =
            duvadev::check(TriggerControlOf(line), name.c_str(), ("Trigger " + std::to_string(line)).c_str(),
                           40 + ((line - 1) % 8) * 40, 20 + ((line - 1) / 8) * 190);
        c.width = 180;
        c.dimmed = line > 16; // the wider sequencers only
        p.controls.push_back(c);
    }
    p.controls.push_back(duvadev::current(TRIGGER_CURRENT, "TRIGGER_CURRENT"));
    return p;
}

ui::PanelRegistrar reg(kDuvadevUir, &buildTrigger);

} // namespace
