/*
 * Builds the Voltage page, registered under the duvadev resource file. It holds 17 value and Set
 * pairs, of which the first 14 are visible, plus the trap-DAC ring and the CURRENT label.
 */
#include "analysis/panels/duvadev/voltage.h"

#include "analysis/panels/duvadev/page_controls.h"
#include "analysis/panels/duvadev_panels.h"

namespace {

ui::PanelDef buildVoltage() {
    ui::PanelDef p = duvadev::page(VOLTAGE, "VOLTAGE", "Voltage");
    for (int n = 1; n <= kVoltageValueControls; ++n) {
        // Columns of nine: voltage 10 sits at top 40, left 300, with its Set box at left 500.
        const int top = 40 + ((n - 1) % 9) * 38, left = 20 + ((n - 1) / 9) * 280;
        const std::string label = "Voltage " + std::to_string(n);
        ui::ControlDef value = duvadev::real(VoltControlOf(n), ("VOLT_" + std::to_string(n)).c_str(),
                                             label.c_str(), 3, top, left);
        ui::ControlDef set = duvadev::check(VoltSetControlOf(n), ("VOLTAGE_SET_" + std::to_string(n)).c_str(),
                                            "Set", top, left + 200);
        // Voltages 9 to 14 belong to the wider sequencers; the spare controls are never used.
        value.dimmed = set.dimmed = n > 8;
        // Both controls of pairs 15 to 17 are built but hidden; pairs 9 to 14 show dimmed.
        value.visible = set.visible = n <= 14;
        p.controls.push_back(value);
        p.controls.push_back(set);
    }
    std::vector<ui::ItemDef> settings;
    // The items carry values 0 to 7 behind the labels Trap DAC 1 to 8; ring makes item 0 the
    // initial value.
    for (int i = 0; i < kTrapDacSettings; ++i)
        settings.push_back({"Trap DAC " + std::to_string(i + 1), i});
    p.controls.push_back(duvadev::ring(VOLTAGE_TRAP, "VOLTAGE_TRAP", "Trap DAC", settings, 330, 300));
    p.controls.push_back(duvadev::current(VOLTAGE_CURRENT, "VOLTAGE_CURRENT"));
    return p;
}

ui::PanelRegistrar reg(kDuvadevUir, &buildVoltage);

} // namespace
