// The sign of life of a plot-window deconvolution that takes more than a moment: the
// "Deconvolute" panel with how far the run has come and a Stop button.
#pragma once

#include "analysis/tools/plotwindow/plot_deconvolution.h"

#include <chrono>

namespace ui {
class BusyGuard;
}

extern int DeconvWorkingPanelHandle; // 0 until first loaded
extern int DeconvolutionStopFlag;    // set by Stop (or the panel's close box) during a run

// One run's progress panel: loaded (hidden) and its Stop made to act under `busy` on
// construction, shown by the first update after 0.3 s, hidden on destruction.
class DeconvolutionProgressPanel {
public:
    explicit DeconvolutionProgressPanel(ui::BusyGuard& busy);
    ~DeconvolutionProgressPanel();
    DeconvolutionProgressPanel(const DeconvolutionProgressPanel&) = delete;
    DeconvolutionProgressPanel& operator=(const DeconvolutionProgressPanel&) = delete;

    // The run's poll: shows how far it has come, lets the interface run; false once Stop was
    // pressed.
    bool update(const DeconvolutionProgress& progress);

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool shown_ = false;
};

// "%d of %d points examined, %d clusters so far" (thousands grouped); while the run is being
// prepared, "Preparing %d points, step %d of %d".
std::string DeconvolutionProgressText(const DeconvolutionProgress& progress);

int DeconvolutionStopCallback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2);
int DeconvolutionWorkingPanelCallback(int panel, int event, void* callbackData, int eventData1,
                                      int eventData2);
