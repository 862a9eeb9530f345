/*
 * Keeps the DROVANE class filter's limits in HalvornLimits. HalvornFilterSetup rebuilds them from
 * the loaded panel and a reference class, and the test button rebuilds them from the clicked panel
 * without a reference class before running UseHalvornFilter on the typed test class. The vanadium
 * and nickel switches each enable or clear and dim the class switch that belongs to them.
 */
#include "analysis/gui/petro/halvorn_callbacks.h"

#include "analysis/panels/remote/drovane.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

int DrovanePanelHandle = -1;
HalvornFilterLimits HalvornLimits;

// A handle that no longer names a panel yields a default-built HalvornControls, so
// HalvornLimitsFor always receives values.
HalvornControls ReadHalvornControls(int panel) {
    HalvornControls c;
    if (!ui::isValidPanel(panel))
        return c;
    c.nMin = ui::ctrlInt(panel, DROVANE_NMIN);
    c.nMax = ui::ctrlInt(panel, DROVANE_NMAX);
    c.oMin = ui::ctrlInt(panel, DROVANE_OMIN);
    c.oMax = ui::ctrlInt(panel, DROVANE_OMAX);
    c.sMin = ui::ctrlInt(panel, DROVANE_SMIN);
    c.sMax = ui::ctrlInt(panel, DROVANE_SMAX);
    c.vanadium = ui::ctrlInt(panel, DROVANE_VPORPHORIN) != 0;
    c.nickel = ui::ctrlInt(panel, DROVANE_NIPORPHORIN) != 0;
    return c;
}

int HalvornFilterSetup(const std::string* referenceClass) {
    HalvornLimits = HalvornLimitsFor(ReadHalvornControls(DrovanePanelHandle), referenceClass);
    return 0;
}

// Any limits set up earlier for a job are replaced here, and the text typed in the test-class box
// is what gets filtered.
int Halvorn_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    const HalvornControls controls = ReadHalvornControls(panel);
    HalvornLimits = HalvornLimitsFor(controls, nullptr);
    std::string testClass;
    ui::getCtrlString(panel, DROVANE_TESTCLASS, testClass);
    UseHalvornFilter(&testClass, controls, HalvornLimits);
    return 0;
}

namespace {
// A porphyrin switch turned off also turns off and dims its allowed-class switch.
void FollowPorphyrinSwitch(int panel, int porphyrinSwitch, int classSwitch) {
    const bool on = ui::ctrlInt(panel, porphyrinSwitch) != 0;
    if (!on)
        ui::setCtrlVal(panel, classSwitch, 0);
    ui::setCtrlAttr(panel, classSwitch, ui::Attr::Dimmed, on ? 0 : 1);
}
} // namespace

// Unlike the nickel callback, this works on the vanadium switch and its N4V1O4 class switch, and
// only on a commit.
int Vanadium_callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        FollowPorphyrinSwitch(panel, DROVANE_VPORPHORIN, DROVANE_N4V1O4);
    return 0;
}

int Nickel_callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        FollowPorphyrinSwitch(panel, DROVANE_NIPORPHORIN, DROVANE_N4NI1);
    return 0;
}

int ThreeTerm() {
    return 0;
}
