/*
 * Turns the A and B terms on the calibration panel into new masses for the peak list's spectrum.
 * ApplyCalibration reads the constants and counts the usable calibrant rows, then lets
 * ChooseCalibration pick the standard law, a walking calibration or nothing. Update_Peaklist then
 * relabels the hidden list's m/z from its frequencies. After any calibration, the ticks of the
 * "Peaks Found" list are carried across its rebuild, the slot's plot is redrawn and an open
 * Kendrick step is run again.
 */
#include "analysis/gui/workbench/apply_calibration.h"

#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/list_items.h"
#include "analysis/gui/workbench/peak_list_commands.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/panels/vuvarazi/calibrate.h"
#include "analysis/panels/vuvarazi/peaklist.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/calibration/walking_calibration.h"
#include "platform/runtime/popups.h"
#include "platform/text/number_format.h"
#include "platform/ui/panels.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes one console line per walking segment of the record, with its A and B terms and its
// frequency range, indexed from 0.
void reportSegments(const SpectrumRecord& record) {
    char line[256];
    for (int k = 0; k < record.segment_count; ++k) {
        const CalibrationSegment& s = record.segments[k];
        std::snprintf(line, sizeof line, "A%i = %f, B%i = %f, startfreq[%i] = %f, endfreq[%i] = %f\n", k,
                      s.seg_a, k, s.seg_b, k, s.start_freq, k, s.end_freq);
        ui::consoleWrite(line);
    }
}

// The rows ticked in the peak list: a calibration moves the peaks' m/z, never the rows, so the
// same peaks stay ticked for a second (walking) calibration.
std::vector<int> tickedRows(int panel) {
    // Row indices are 0-based list positions; a row whose check state cannot be read counts as
    // unticked.
    std::vector<int> ticked;
    for (int i = 0, n = ListItemCount(panel, PEAKLIST2_NUMBER); i < n; ++i)
        if (bool on = false; ui::isListItemChecked(panel, PEAKLIST2_NUMBER, i, on) == ui::UIE_OK && on)
            ticked.push_back(i);
    return ticked;
}

void tickRows(int panel, const std::vector<int>& rows) {
    for (int i : rows)
        ui::checkListItem(panel, PEAKLIST2_NUMBER, i, true);
}

} // namespace

void Update_Peaklist(int listPanel, double a, double b, int segmentCount, int segmentPoints) {
    SpectrumSlot* slot = PeakListSlotOrRefuse();
    if (!slot)
        return;
    const SpectrumRecord& record = slot->spectrum;
    int rows = 0;
    ui::getNumListItems(listPanel, PEAKLIST_FREQUENCY, rows);
    // Each row's m/z comes from that same row's frequency; a row for which WalkingMass gives no
    // mass keeps its old m/z item.
    for (int i = 0; i < rows; ++i) {
        const double f = ListItemValue(listPanel, PEAKLIST_FREQUENCY, i);
        const std::optional<double> m =
            WalkingMass(f, a, b, record.trap_voltage, record.segments, segmentCount, segmentPoints);
        if (!m)
            continue;
        // The item's text is the mass to six decimals, but its value is that mass turned back into
        // a point of the spectrum, which FillCalTable later converts to mass again.
        ui::replaceListItem(listPanel, PEAKLIST_MZ, i, text::formatFixed(*m, 6), SMass_toPt(*m, record));
    }
}

int ApplyCalibration(int panel, int mode) {
    const double a = ui::ctrlDouble(panel, CALIBRATE_ATERM);
    const double b = ui::ctrlDouble(panel, CALIBRATE_BTERM);
    const bool walking = ui::ctrlInt(panel, CALIBRATE_WALKING) != 0;
    const int w = ui::ctrlInt(panel, CALIBRATE_WALKPTS);
    // Apply is dimmed before the slot check, so it stays dimmed even when no spectrum is
    // available; a successful Calculate or an edit of A, B, the field or the trap voltage makes it
    // usable again.
    ui::setCtrlAttr(panel, CALIBRATE_APPLY, ui::Attr::Dimmed, 1);
    SpectrumSlot* slot = PeakListSlotOrRefuse();
    if (!slot)
        return 0;
    SpectrumRecord& record = slot->spectrum;
    const std::vector<CalibrantRow> rows = ReadCalibrationTable(panel);
    int usable = 0;
    for (const CalibrantRow& r : rows)
        usable += IsUsableCalibrant(r) ? 1 : 0;

    const CalibrationChoice choice = ChooseCalibration(walking, w, usable);
    if (choice == CalibrationChoice::Standard) {
        ApplyStandardCalibration(record, a, b);
        // Only the standard law makes the two recalibration buttons usable; a walking calibration
        // leaves them as they were.
        SetRecalibrationButtons(panel, true);
        Update_Peaklist(PeaklistPanelHandle, a, b, 0, 0);
    } else if (choice != CalibrationChoice::Nothing) {
        const WalkingCalibration walk = BuildWalkingSegments(rows, a, b, record.trap_voltage, w, mode == 2);
        // One popup per failed segment fit, so three failed fits show the message three times; the
        // walking calibration is applied anyway.
        for (int k = 0; k < walk.failedFits; ++k)
            ui::messagePopup("Calibration Error", "Linear Fit Failed");
        ApplyWalkingCalibration(record, a, b, walk);
        if (choice == CalibrationChoice::MultiPoint)
            reportSegments(record);
        Update_Peaklist(PeaklistPanelHandle, a, b, record.segment_count, w);
    }
    if (choice != CalibrationChoice::Nothing) {
        // The ticks are read before Update_Peaklist2 and set again by row after it, so the peaks
        // chosen for this calibration are still ticked for a second one.
        const std::vector<int> ticked = tickedRows(Peaklist2PanelHandle);
        Update_Peaklist2(Peaklist2PanelHandle);
        tickRows(Peaklist2PanelHandle, ticked);
        // The slot's index is its position in the panels array.
        Update_Display(static_cast<int>(slot - panels.data()));
        // An open Kendrick step is built again from the recalibrated masses, with this panel's
        // fit tolerance and abundance window: formulas are then assigned to the new masses.
        if (KendrickPanelHandle > 0 && ui::isValidPanel(KendrickPanelHandle)) {
            CloseKendrickWork();
            RunKendrickStep(panel);
        }
    }
    ui::displayPanel(panel);
    return 0;
}
