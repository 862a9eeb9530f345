#include "analysis/gui/data/change_calibration_commands.h"

#include "analysis/data/calibration_rewrite.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/write_result_popup.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/panels/vuvarazi/changecal.h"
#include "analysis/panels/vuvarazi/changecal2.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <string>
#include <vector>

namespace {

// The controls of one of the two panels, which share their layout.
struct CalPanel {
    int a, b, go, cancel, progress;
    WriteResult (*rewrite)(const std::string&, std::string&, double, double);
};

constexpr CalPanel kQuarnPanel{CHANGECAL_A,      CHANGECAL_B,        CHANGECAL_GO,
                               CHANGECAL_CANCEL, CHANGECAL_PROGRESS, Change_QUARN_Calibration_Go};
constexpr CalPanel kOdysseyPanel{CHANGECAL2_A,      CHANGECAL2_B,        CHANGECAL2_GO,
                                 CHANGECAL2_CANCEL, CHANGECAL2_PROGRESS, Change_Odyssey_Calibration_Go};

// The panel starts from the current spectrum's constants (those a calibration just applied),
// which the user then writes into copies of the files that share them.
int showPanel(int id, const CalPanel& c) {
    const int panel = ui::loadPanel(0, kVuvaraziUir, id);
    if (panel <= 0)
        return -1;
    if (CurrentSpectrum) {
        ui::setCtrlVal(panel, c.a, CurrentSpectrum->cal_a);
        ui::setCtrlVal(panel, c.b, CurrentSpectrum->cal_b);
    }
    ui::setCtrlAttr(panel, c.progress, ui::Attr::Visible, 0);
    ui::displayPanel(panel);
    return panel;
}

void showRunning(int panel, const CalPanel& c, bool running) {
    ui::setCtrlAttr(panel, c.go, ui::Attr::Visible, running ? 0 : 1);
    ui::setCtrlAttr(panel, c.cancel, ui::Attr::Visible, running ? 0 : 1);
    ui::setCtrlAttr(panel, c.progress, ui::Attr::Visible, running ? 1 : 0);
}

// GO: every chosen file in turn; a file that fails shows its message and the run goes on.
void rewriteChosenFiles(int panel, const CalPanel& c) {
    double a = 0, b = 0;
    ui::getCtrlDouble(panel, c.a, a);
    ui::getCtrlDouble(panel, c.b, b);
    if (!CalibrationParametersGiven(a, b)) {
        ui::messagePopup("Wrong Parameters", "Please specify the paremeters before picking files");
        return;
    }
    // A law without its A or its B term puts every mass of the copies off: the user confirms it.
    if ((a == 0 || b == 0) &&
        ui::confirmPopup("Change Calibration",
                         std::string("Coefficient ") + (a == 0 ? "A" : "B") +
                             " is 0: every mass of the rewritten files will be computed without it.\n"
                             "Write the files with this calibration?") != 1)
        return;
    int count = 0;
    std::vector<std::string> paths;
    if (MultiFileSelectPopupinThread("*.dat", "*.z", "Files to Change Calibration", count, paths) != 1)
        return;

    ui::setCtrlAttr(panel, c.progress, ui::Attr::Max, static_cast<double>(paths.size()));
    ui::setCtrlVal(panel, c.progress, 0);
    showRunning(panel, c, true);
    ui::displayPanel(panel);
    ui::processSystemEvents();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::string output = paths[i] + ".new";
        ShowWriteResult(c.rewrite(paths[i], output, a, b));
        ui::setCtrlVal(panel, c.progress, static_cast<int>(i + 1));
    }
    showRunning(panel, c, false);
}

int onCommit(int panel, int control, int event, const CalPanel& c) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    if (control == c.cancel)
        ui::discardPanel(panel);
    else if (control == c.go)
        rewriteChosenFiles(panel, c);
    return 0;
}

} // namespace

int Change_QUARN_Calibration() {
    return showPanel(CHANGECAL, kQuarnPanel);
}

int Change_ODYSSEY_Calibration() {
    return showPanel(CHANGECAL2, kOdysseyPanel);
}

int ChangeCalCallback(int panel, int control, int event, void*, int, int) {
    return onCommit(panel, control, event, kQuarnPanel);
}

int ChangeCal2Callback(int panel, int control, int event, void*, int, int) {
    return onCommit(panel, control, event, kOdysseyPanel);
}
