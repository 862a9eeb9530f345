// Frequencies or m/z on the script viewer's pages.
#include "analysis/gui/data/script_viewer.h"
#include "analysis/gui/data/script_viewer_fillers.h"
#include "analysis/panels/duvadev/acqmenu.h"
#include "analysis/panels/duvadev/detection_pages.h"
#include "analysis/panels/duvadev/excitation.h"
#include "analysis/panels/duvadev_panels.h"
#include "analysis/workbench/calibration/conversions.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <cmath>
#include <cstdio>

namespace {

// Off-scale m/z where a law gives none.
constexpr double kNoMass = 100000.0;

// The calibration of the spectrum the viewer was opened for (its samples are not needed).
SpectrumRecord ScriptCalibration;

// The bandwidth controls of the kept detection page: the Tek digitizer's value and the HP
// digitizer's ring of bandwidths (0 where the page has none).
struct BandwidthControls {
    int tek = 0, hp = 0;
};

// Picks the bandwidth controls by the kept page's panel id; any other page, DETECT_NI included,
// gets none, so ApplyScriptUnits relabels nothing there.
BandwidthControls bandwidthControls(int page) {
    switch (ui::panelIdOf(page)) {
    case DETECTION:
        return {DETECTION_BANDWIDTH, DETECTION_HP_BW};
    case DETECT_HP:
        return {0, DETECT_HP_BW};
    case DETECT_TEK:
        return {DETECT_TEK_BANDWIDTH, 0};
    default:
        return {};
    }
}

// Values outside (0, 10000), NaN included, read Not Used, which covers kNoMass (100000) when
// ScriptMz finds no mass; 523.4 gives "523 m/z".
std::string mzItemLabel(double mz) {
    if (!(mz > 0 && mz < 10000))
        return "Not Used";
    char text[64];
    std::snprintf(text, sizeof text, "%.0f m/z", mz);
    return text;
}

} // namespace

// Clears to an empty record before copying, so nothing from the previously opened spectrum
// survives beside the new calibration.
void SetScriptCalibration(const SpectrumRecord& record) {
    ScriptCalibration = SpectrumRecord{};
    CopyCalibration(record, ScriptCalibration);
}

// mz starts at kNoMass, so a conversion that writes nothing still yields an off-scale value.
double ScriptMz(double hz) {
    double mz = kNoMass;
    Freq_tomass(&hz, &mz, 1, ScriptCalibration);
    return mz;
}

// Relabels the unit-dependent controls and menu checks for ScriptUnitsFlag, skipping pages whose
// handle is 0; values are converted only when the fillers next run.
void ApplyScriptUnits() {
    const bool mz = ScriptUnitsFlag == 1;
    if (ExcitePageHandle > 0) {
        ui::setCtrlAttr(ExcitePageHandle, EXCITATION_STARTFREQ, ui::Attr::Label,
                        std::string(mz ? "Start m/z" : "Start Frequency"));
        ui::setCtrlAttr(ExcitePageHandle, EXCITATION_ENDFREQ, ui::Attr::Label,
                        std::string(mz ? "End m/z" : "End Frequency"));
    }
    if (AcqMenuHandle > 0) {
        ui::setMenuBarAttr(AcqMenuHandle, ACQMENU_EDIT_UNITS_FREQ, ui::MenuAttr::Checked, mz ? 0 : 1);
        ui::setMenuBarAttr(AcqMenuHandle, ACQMENU_EDIT_UNITS_MASS, ui::MenuAttr::Checked, mz ? 1 : 0);
    }
    const BandwidthControls bw = bandwidthControls(DetectPageHandle);
    if (bw.tek)
        ui::setCtrlAttr(DetectPageHandle, bw.tek, ui::Attr::Label,
                        std::string(mz ? "Low m/z for Tek" : "Bandwidth for Tek"));
    if (bw.hp) {
        ui::setCtrlAttr(DetectPageHandle, bw.hp, ui::Attr::Label,
                        std::string(mz ? "Low m/z for HP" : "Bandwidth for HP"));
        for (int i = 1; i <= kHpBandwidthItems; ++i) {
            // Item i holds 20480000 / 2^i Hz with value i-1: i = 1 gives 10240000, i = 2 gives
            // 5120000.
            const double hz = 20480000.0 / std::ldexp(1.0, i);
            ui::replaceListItem(DetectPageHandle, bw.hp, i - 1,
                                mz ? mzItemLabel(ScriptMz(hz)) : FrequencyItemLabel(hz), i - 1);
        }
    }
}

// Other menu items are ignored; after the switch the selected event's pages are refilled so their
// values follow the new units.
void Display_Units(int, int menuItem, void*, int) {
    if (menuItem != ACQMENU_EDIT_UNITS_FREQ && menuItem != ACQMENU_EDIT_UNITS_MASS)
        return;
    ScriptUnitsFlag = menuItem == ACQMENU_EDIT_UNITS_MASS ? 1 : 0;
    ApplyScriptUnits();
    if (ShownTable())
        Reset_Panels(SelectedEventIndex(), ScriptVersion);
}
