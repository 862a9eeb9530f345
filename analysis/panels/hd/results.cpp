/*
 * Defines the two hd.uir panels shown during a batch run. QUIETHD has a status text, four file
 * counters, a progress slide and a cancel button. RESULTS has ten side-by-side list columns, stop,
 * save and close buttons, and its own slide. Both builders are registered at static
 * initialization, and their buttons call back into the batch-run code.
 */
#include "analysis/panels/hd/results.h"

#include "analysis/gui/batch/hd_batch_run.h"
#include "analysis/panels/hd_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

using ui::CtrlKind;

// Counter helper: a read-only integer from 0 to 100000000, starting at 0 and placed at left 200.
// The four counters step 45 down, from top 110 to top 245.
ui::ControlDef counter(int id, const char* name, const char* label, int top) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, 0, 0, 100000000, top, 200);
    c.indicator = true;
    c.width = 100;
    return c;
}

ui::PanelDef buildQuietPanel() {
    ui::PanelDef p = ui::makePanel(QUIETHD, "QUIETHD", "HDX Batch File Processing", 480, 380);
    // A text box, so that the long sentence wraps.
    ui::ControlDef text = ui::makeControl(QUIETHD_TEXT, "QUIETHD_TEXT", CtrlKind::TextBox, "", 10, 10);
    text.type = ui::ValueType::String;
    text.indicator = true;
    text.value = std::string("QUARN is batch processing files in silent mode.  It will exit once completes, "
                             "when there is an error or "
                             "when the Cancel button has been pressed. Once the processing completes an "
                             "indicator message will popup.");
    text.width = 460;
    text.height = 70;
    p.controls.push_back(text);
    p.controls.push_back(counter(QUIETHD_TOTAL, "QUIETHD_TOTAL", "Total files", 110));
    p.controls.push_back(counter(QUIETHD_LEFT, "QUIETHD_LEFT", "Files to be processed", 155));
    p.controls.push_back(counter(QUIETHD_PASSED, "QUIETHD_PASSED", "Successful files", 200));
    p.controls.push_back(counter(QUIETHD_FAILED, "QUIETHD_FAILED", "Failed files", 245));
    // The slide's range is 0 to 1, and it starts at 0.
    ui::ControlDef progress =
        ui::makeControl(QUIETHD_PROGRESS, "QUIETHD_PROGRESS", CtrlKind::Slide, "Progress", 295, 10);
    progress.value = 0;
    progress.min = 0;
    progress.max = 1;
    progress.indicator = true;
    progress.width = 460;
    p.controls.push_back(progress);
    p.controls.push_back(
        ui::makeButton(QUIETHD_CANCEL, "QUIETHD_CANCEL", "CANCEL", 335, 200, QuietHDBatchCallback));
    return p;
}

ui::PanelDef buildResultsPanel() {
    ui::PanelDef p = ui::makePanel(RESULTS, "RESULTS", "Results Panel", 1060, 470);
    p.callback = ResultsPanelCallback;
    const char* labels[] = {"Name",       "Time",    "Scans Incl.", "HDX Trial1", "HDX Trial2",
                            "HDX Trial3", "HDX AVE", "SD",          "Charge",     "Mass"};
    const char* names[] = {"RESULTS_NAME",   "RESULTS_TIME", "RESULTS_SCANS",  "RESULTS_HDX1",
                           "RESULTS_HDX2",   "RESULTS_HDX3", "RESULTS_HDXAVE", "RESULTS_SD",
                           "RESULTS_CHARGE", "RESULTS_MASS"};
    // The ten list boxes take ids RESULTS_NAME + i, so the enum values from RESULTS_NAME to
    // RESULTS_MASS must stay consecutive and in the order of labels and names. Columns step 104 at
    // width 100; the last starts at 946 and ends at 1046, inside the 1060-wide panel.
    for (int i = 0; i < 10; ++i) {
        ui::ControlDef c =
            ui::makeControl(RESULTS_NAME + i, names[i], CtrlKind::ListBox, labels[i], 25, 10 + 104 * i);
        c.type = ui::ValueType::String;
        c.width = 100;
        c.height = 370;
        p.controls.push_back(c);
    }
    p.controls.push_back(
        ui::makeButton(RESULTS_STOP, "RESULTS_STOP", "STOP Processing", 420, 10, ResultsCallback));
    // SAVE and CLOSE start dimmed and STOP does not. All three share ResultsCallback, which tells
    // them apart by id.
    ui::ControlDef save =
        ui::makeButton(RESULTS_SAVE, "RESULTS_SAVE", "SAVE Results", 420, 160, ResultsCallback);
    save.dimmed = true;
    p.controls.push_back(save);
    ui::ControlDef close =
        ui::makeButton(RESULTS_CLOSE, "RESULTS_CLOSE", "CLOSE Panel", 420, 310, ResultsCallback);
    close.dimmed = true;
    p.controls.push_back(close);
    // A second slide with the same 0 to 1 range, on the button row at left 470.
    ui::ControlDef progress =
        ui::makeControl(RESULTS_PROGRESS, "RESULTS_PROGRESS", CtrlKind::Slide, "", 420, 470);
    progress.value = 0;
    progress.min = 0;
    progress.max = 1;
    progress.indicator = true;
    progress.width = 300;
    p.controls.push_back(progress);
    return p;
}

ui::PanelRegistrar reg1(kHdUir, &buildQuietPanel);
ui::PanelRegistrar reg2(kHdUir, &buildResultsPanel);

} // namespace
