/*
 * Builds the INSTRUMENT panel: an indicator check box above a tab control whose pages are the
 * seven page panels. It also supplies the panel callback that hides the panel on close.
 */
#include "analysis/panels/duvadev/instrument.h"

#include "analysis/panels/duvadev_panels.h"
#include "platform/ui/panels.h"
#include "platform/ui/resource_builders.h"

// Returns 0 for every event and acts only on EVENT_CLOSE.
int ViewPanelCallback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}

namespace {

ui::PanelDef buildInstrument() {
    ui::PanelDef p = ui::makePanel(INSTRUMENT, "INSTRUMENT", "Instrument Parameters", 620, 470);
    p.left = 600;
    p.callback = ViewPanelCallback;
    ui::ControlDef disable =
        ui::makeCheckBox(INSTRUMENT_DISABLE, "INSTRUMENT_DISABLE", "Disable Event", 10, 20);
    disable.indicator = true;
    p.controls.push_back(disable);
    ui::ControlDef tab = ui::makeControl(INSTRUMENT_TAB, "INSTRUMENT_TAB", ui::CtrlKind::Tab, "", 40, 10);
    // pages and pageLabels pair by position, so DETECT_HP gets Detection HP and VOLTAGE gets
    // Voltage; reordering one list without the other mislabels the tabs.
    tab.pages = {DETECT_HP, DETECTION, DETECT_TEK, DETECT_NI, EXCITATION, TRIGGER, VOLTAGE};
    tab.pageLabels = {"Detection HP", "Detection", "Detection Tek", "Detecttion NI",
                      "Excitation",   "Triggers",  "Voltage"};
    tab.width = 600;
    tab.height = 420;
    p.controls.push_back(tab);
    return p;
}

ui::PanelRegistrar reg(kDuvadevUir, &buildInstrument);

} // namespace
