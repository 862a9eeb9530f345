/*
 * Shows the progress of a plot-window deconvolution and carries its Stop request. The constructor
 * clears the shared stop flag, loads the working panel (again if the handle went stale) and puts
 * its Stop button and close box under the busy guard. The run polls update, which reveals the
 * panel once 300 ms have passed, writes the progress text and lets events through. The two
 * callbacks set the flag that update reports. The destructor hides the panel only if update ever
 * showed it.
 */
#include "analysis/gui/workbench/deconvolution_progress.h"

#include "analysis/panels/deconv_panels.h"
#include "platform/runtime/busy_guard.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <string>

int DeconvWorkingPanelHandle = 0;
int DeconvolutionStopFlag = 0;

namespace {

// A run shorter than this shows no panel: it would only flash.
constexpr std::chrono::milliseconds kQuietStart{300};

// Inserts a comma every three digits from the right and stops at a leading minus sign: 1234567
// gives "1,234,567", -1234 gives "-1,234" and -123 stays "-123".
std::string grouped(int v) {
    std::string digits = std::to_string(v);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0 && digits[at - 1] != '-'; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

} // namespace

std::string DeconvolutionProgressText(const DeconvolutionProgress& p) {
    if (p.preparing > 0)
        return "Preparing " + grouped(p.points) + " points, step " + std::to_string(p.preparing) + " of " +
               std::to_string(kDeconvolutionPreparationSteps);
    return grouped(p.examined) + " of " + grouped(p.points) + " points examined, " + grouped(p.clusters) +
           (p.clusters == 1 ? " cluster so far" : " clusters so far");
}

DeconvolutionProgressPanel::DeconvolutionProgressPanel(ui::BusyGuard& busy) {
    // The flag is cleared at the start of every run, so a Stop from an earlier run cannot end this
    // one.
    DeconvolutionStopFlag = 0;
    if (DeconvWorkingPanelHandle <= 0 || !ui::isValidPanel(DeconvWorkingPanelHandle))
        DeconvWorkingPanelHandle = ui::loadPanel(0, kDeconvUir, DECONV_WORKING);
    // The Stop button and the panel's close box are both registered. If loading failed, nothing is
    // registered and update only processes events.
    if (DeconvWorkingPanelHandle > 0)
        busy.allowStop(DeconvWorkingPanelHandle, WORKING_STOP).allowStop(DeconvWorkingPanelHandle);
}

DeconvolutionProgressPanel::~DeconvolutionProgressPanel() {
    if (shown_ && ui::isValidPanel(DeconvWorkingPanelHandle))
        ui::hidePanel(DeconvWorkingPanelHandle);
}

bool DeconvolutionProgressPanel::update(const DeconvolutionProgress& progress) {
    const int panel = DeconvWorkingPanelHandle;
    if (panel > 0 && ui::isValidPanel(panel)) {
        // The delay is measured from construction, because start_ is set when the object is made.
        if (!shown_ && std::chrono::steady_clock::now() - start_ >= kQuietStart) {
            ui::displayPanel(panel);
            shown_ = true;
        }
        if (shown_)
            ui::setCtrlVal(panel, WORKING_STATUS, DeconvolutionProgressText(progress));
    }
    // Events are processed on every poll, even without a panel, so the Stop and close callbacks
    // can run and set the flag read just below.
    ui::processSystemEvents();
    return DeconvolutionStopFlag == 0;
}

int DeconvolutionStopCallback(int, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT && control == WORKING_STOP)
        DeconvolutionStopFlag = 1;
    return 0;
}

int DeconvolutionWorkingPanelCallback(int, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        DeconvolutionStopFlag = 1;
    return 0;
}
