/*
 * Shows UPDATECAL and waits on it by polling. AskCalibrationInput loads the panel, presets the
 * ring and the column, then loops on the DONE value that the two callbacks set (1 for OK, -1 for
 * close). It reads the answers only when DONE is 1, and the PanelOnScreen guard discards the panel
 * and resets the global handle on every return.
 */
#include "analysis/gui/data/calibration_input_panel.h"

#include "analysis/panels/vuvarazi/updatecal.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <string>

int UpdateCalPanelHandle = -1;

namespace {

// Selects the ring item of `count`, adding an item for it when the ring has none.
void selectPointCount(int panel, int count) {
    int index = -1;
    // The count has no ring item when the lookup fails or gives a negative index, so an item
    // labelled with it is appended and looked up again: 131072 absent from the ring becomes a new
    // item "131072".
    if (ui::getIndexFromValue(panel, UPDATECAL_DATACOUNT, index, count) != ui::UIE_OK || index < 0) {
        ui::insertListItem(panel, UPDATECAL_DATACOUNT, -1, std::to_string(count), count);
        ui::getIndexFromValue(panel, UPDATECAL_DATACOUNT, index, count);
    }
    ui::setCtrlIndex(panel, UPDATECAL_DATACOUNT, index);
}

// Discards the panel however the wait ends.
struct PanelOnScreen {
    int handle;
    ~PanelOnScreen() {
        ui::discardPanel(handle);
        UpdateCalPanelHandle = -1;
    }
};

} // namespace

int UpdateCal_Callback(int panel, int /*control*/, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::setCtrlVal(panel, UPDATECAL_DONE, 1);
    return 0;
}

int UpdateCalPanel_Callback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE) {
        ui::setCtrlVal(panel, UPDATECAL_DONE, -1);
        ui::hidePanel(panel);
    }
    return 0;
}

std::optional<CalibrationInput> AskCalibrationInput(int presetCount, std::optional<int> display,
                                                    double pause) {
    const int panel = ui::loadPanel(0, kVuvaraziUir, UPDATECAL);
    if (panel <= 0)
        return std::nullopt;
    UpdateCalPanelHandle = panel;
    // Created right after the handle is stored, so each later return, including the nullopt ones,
    // discards the panel.
    PanelOnScreen onScreen{panel};
    if (presetCount > 0)
        selectPointCount(panel, presetCount);
    if (display)
        ui::setCtrlVal(panel, UPDATECAL_DISPLAY, *display);
    ui::displayPanel(panel);

    int done = 0;
    // The loop also ends when the panel stops being valid; done then keeps 0 and the function
    // returns nothing.
    while (ui::isValidPanel(panel) && (done = ui::ctrlInt(panel, UPDATECAL_DONE)) == 0)
        ui::delay(pause);
    if (done != 1)
        return std::nullopt;
    CalibrationInput input;
    input.a = ui::ctrlDouble(panel, UPDATECAL_ACOEFF);
    input.b = ui::ctrlDouble(panel, UPDATECAL_BCOEFF);
    input.trapVoltage = ui::ctrlDouble(panel, UPDATECAL_TRAPV);
    input.pointCount = ui::ctrlInt(panel, UPDATECAL_DATACOUNT);
    input.display = ui::ctrlInt(panel, UPDATECAL_DISPLAY);
    return input;
}
