/*
 * Builds calibrations from the Kendrick panel's peaks. Each route first copies the Kendrick list's
 * checks onto the peak list with TransferKendrickChecks. It then fills the calibration table from
 * the checked peaks and assigns theoretical masses, either from a reference file or from a CH2
 * ladder that starts at a formula picked in MOLECALUNO. KendrickQuickCalibrate sets that
 * calculator up for the first checked row, and RecalKendrick_callback picks the candidate and
 * calls FinishQuickCal.
 */
#include "analysis/gui/formula/kendrick_calibration.h"

#include "analysis/data/slot_table.h"
#include "analysis/formula/kendrick_list_rows.h"
#include "analysis/formula/kendrick_mass.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/formula/series_repair.h"
#include "analysis/formula/single_search.h"
#include "analysis/gui/formula/formula_calculator_commands.h"
#include "analysis/gui/formula/formula_panels.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/workbench/apply_calibration.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/formula_calculator_panels.h"
#include "analysis/panels/vuvarazi/calibrate.h"
#include "analysis/panels/vuvarazi/kendrick.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

bool loaded(int panel) {
    return panel > 0 && ui::isValidPanel(panel);
}

// Reference lists of the Kendrick panel hold at most this many masses.
constexpr int kReferenceCapacity = 256;

std::string kendrickRow(int row) {
    std::string label;
    ui::getLabelFromIndex(KendrickPanelHandle, KENDRICK_NUMBER, row, label);
    return label;
}

int kendrickRowCount() {
    int count = 0;
    if (loaded(KendrickPanelHandle))
        ui::getNumListItems(KendrickPanelHandle, KENDRICK_NUMBER, count);
    return count;
}

// The row's list value, read as int or double; -1 when it is neither.
int peakRowOf(int kendrickRowIndex) {
    ui::Value value = 0;
    ui::getValueFromIndex(KendrickPanelHandle, KENDRICK_NUMBER, kendrickRowIndex, value);
    if (const int* v = std::get_if<int>(&value))
        return *v;
    if (const double* v = std::get_if<double>(&value))
        return static_cast<int>(*v);
    return -1;
}

// The peak-list row of a Kendrick entry row (the list value of a row that starts a series
// holds 555 once its formula is shown, so the entry's own peak index is used).
int peakOfEntryRow(int row) {
    const auto entry = KendrickEntryOfRow(kendrickRow(row));
    if (!entry)
        return -1;
    const std::vector<KendrickPeak>& a = KendrickWork.arrays.array(entry->odd);
    // An index outside the array falls back to the row's list value.
    if (entry->index < 0 || entry->index >= static_cast<int>(a.size()))
        return peakRowOf(row);
    return a[static_cast<std::size_t>(entry->index)].peak_index;
}

void runCalculate() {
    // Sends a commit to the Calculate button, so its own callback does the calculation.
    ui::callCtrlCallback(CalibrationPanel(), CALIBRATE_CALCULATE, ui::EVENT_COMMIT);
}

} // namespace

// Needs at least two Kendrick rows and a loaded peak list, and returns the row count or -1. Every
// mapped peak is unchecked first, then the checked ones are set, so a peak on several rows ends
// checked if any of its rows is.
int TransferKendrickChecks() {
    const int rows = kendrickRowCount();
    if (rows < 2 || !loaded(Peaklist2PanelHandle))
        return -1;
    std::vector<std::pair<int, bool>> peaks;
    for (int r = 0; r < rows; ++r) {
        const int peak = peakOfEntryRow(r);
        if (peak < 0)
            continue;
        bool checked = false;
        ui::isListItemChecked(KendrickPanelHandle, KENDRICK_NUMBER, r, checked);
        peaks.emplace_back(peak, checked);
    }
    for (const auto& [peak, checked] : peaks)
        ui::checkListItem(Peaklist2PanelHandle, PEAKLIST2_NUMBER, peak, false);
    for (const auto& [peak, checked] : peaks)
        if (checked)
            ui::checkListItem(Peaklist2PanelHandle, PEAKLIST2_NUMBER, peak, true);
    // The calibration panel's recalibration buttons are switched off once the checks change.
    SetRecalibrationButtons(CalibrationPanel(), false);
    return rows;
}

int KendrickCalibrate() {
    if (TransferKendrickChecks() < 0)
        return -1;
    int count = 0;
    FillCalTable(Peaklist2PanelHandle, &count, 1);
    return 0;
}

int KendrickReferenceCalibrate() {
    if (TransferKendrickChecks() < 0)
        return -1;
    // Room for kReferenceCapacity masses; OpenCalFile reports how many it read.
    std::vector<double> refs(kReferenceCapacity);
    int refCount = 0;
    // Any status but 1, from either call below, stops before assigning.
    if (OpenCalFile(&refCount, refs.data(), kReferenceCapacity) != 1)
        return -1;
    int count = 0;
    if (FillCalTable(Peaklist2PanelHandle, &count, 0) != 1)
        return -1;
    // Reference masses are matched to the count table rows; rows left with a zero theoretical mass
    // are then dropped before calculating.
    AssignTheor_toCalPanel(refCount, refs.data(), count);
    RemoveUnassignedCalPeaks();
    runCalculate();
    return 0;
}

int RemoveUnassignedCalPeaks() {
    const int panel = CalibrationPanel();
    std::vector<CalibrantRow> rows = ReadCalibrationTable(panel);
    // A theoretical mass of exactly zero marks an unassigned row; e.g. 12 rows with 3 zeros leave
    // 9, and POINTS becomes 9.
    std::erase_if(rows, [](const CalibrantRow& r) { return r.theoretical == 0; });
    WriteCalibrationTable(panel, rows);
    ui::setCtrlVal(panel, CALIBRATE_POINTS, static_cast<int>(rows.size()));
    return 1;
}

int KendrickQuickCalibrate() {
    const int panel = LoadMolecaluno();
    if (panel < 0)
        return -1;
    // -1 marks that no candidate has been picked yet; FinishQuickCal refuses while it stays
    // negative.
    ui::setCtrlVal(panel, MOLECALUNO_THEORMASS, -1.0);
    const int rows = kendrickRowCount();
    int row = 0;
    // The first checked row is taken; with none checked, row 0.
    for (int r = 0; r < rows; ++r) {
        bool checked = false;
        ui::isListItemChecked(KendrickPanelHandle, KENDRICK_NUMBER, r, checked);
        if (checked) {
            row = r;
            break;
        }
    }
    // An empty list returns after the panel is loaded but before it is shown.
    if (rows == 0)
        return 0;
    ui::setCtrlIndex(KendrickPanelHandle, KENDRICK_NUMBER, row);
    const auto entry = KendrickEntryOfRow(kendrickRow(row));
    if (!entry)
        return 0;
    const std::vector<KendrickPeak>& a = KendrickWork.arrays.array(entry->odd);
    if (entry->index >= static_cast<int>(a.size()))
        return 0;
    ui::Value processedVisible = 0;
    if (loaded(ProcessedPanelHandle))
        ui::getPanelAttr(ProcessedPanelHandle, ui::Attr::Visible, processedVisible);
    const SpectrumSlot* slot =
        CurrentSlotIndex >= 0 && CurrentSlotIndex < kSlotCount ? &panels[CurrentSlotIndex] : nullptr;
    const bool positive = slot == nullptr || slot->spectrum.trap_voltage > 0;
    // Records whether the processed page was visible, so a later update resets the petroleum
    // tables.
    ui::setCtrlVal(panel, MOLECALUNO_PROCESSED, std::get<int>(processedVisible) != 0 ? 1 : 0);
    ui::setCtrlVal(panel, FORMCALC_POS, positive ? 1 : 0);
    ui::setCtrlVal(panel, FORMCALC_NEU, 0);
    ui::setCtrlVal(panel, FORMCALC_NEG, positive ? 0 : 1);
    ui::setCtrlVal(panel, MOLECALUNO_MZ, a[static_cast<std::size_t>(entry->index)].mz);
    // Quick mode with accuracy 2.0; ODDEVEN and KENINDEX tell the update which series to write,
    // and OP_INDEX 0 leaves the panel open.
    ui::setCtrlVal(panel, FORMCALC_MASS_ACCURACY, 2.0);
    ui::setCtrlVal(panel, MOLECALUNO_QUICK, 1);
    ui::setCtrlVal(panel, MOLECALUNO_ODDEVEN, entry->odd ? 1 : 0);
    ui::setCtrlVal(panel, MOLECALUNO_KENINDEX, entry->index);
    ui::setCtrlVal(panel, MOLECALUNO_OP_INDEX, 0);
    // Runs the search at once, so the candidate list is filled before the panel is shown.
    ui::callCtrlCallback(panel, MOLECALUNO_CALC_FORM, ui::EVENT_COMMIT);
    ui::displayPanel(panel);
    return 0;
}

// walking -1 leaves the walking controls unchanged. walkType 2 or 4 gives three walk points, any
// other two. walkType 2 also turns on abundance weighting and applies through ApplyCalibration
// mode 2. calibrate 0 stops once the table is filled.
int FinishQuickCal(int walking, int walkType, int oddEven, int calibrate) {
    const int cal = CalibrationPanel();
    ui::setCtrlVal(cal, CALIBRATE_ODDEVEN, oddEven);
    if (TransferKendrickChecks() < 0)
        return -1;
    const int uno = MolecalunoPanelHandle;
    // A negative THEORMASS means no candidate was picked, and nothing is calibrated.
    const double theor = ui::ctrlDouble(uno, MOLECALUNO_THEORMASS);
    if (!loaded(uno) || theor < 0)
        return -1;
    // The ladder's top is capped at the peak search's high m/z; e.g. UPMASS 1200 with SearchHighMz
    // 1000 gives 1000.
    double upper = ui::ctrlDouble(uno, MOLECALUNO_UPMASS);
    if (upper > PeakSearch.SearchHighMz)
        upper = PeakSearch.SearchHighMz;
    // CH2 from the calculators' element-mass list, whose H and C are fixed.
    const std::vector<double> ladder = CalibrantLadder(theor, upper, kCh2Mass);
    int count = 0;
    if (FillCalTable(Peaklist2PanelHandle, &count, 0) != 1)
        return -1;
    // Ladder masses are matched to the table rows before the unassigned rows are removed.
    AssignTheor_toCalPanel(static_cast<int>(ladder.size()), ladder.data(), count);
    RemoveUnassignedCalPeaks();
    if (walking != -1) {
        ui::setCtrlVal(cal, CALIBRATE_WALKING, walking);
        ui::setCtrlVal(cal, CALIBRATE_WALKPTS, walkType == 2 || walkType == 4 ? 3 : 2);
    }
    if (calibrate != 0) {
        ui::setCtrlVal(cal, CALIBRATE_ABUNDWEIGHT, walkType == 2 ? 1 : 0);
        runCalculate();
        if (walkType == 2)
            ApplyCalibration(cal, 2);
        else
            ui::callCtrlCallback(cal, CALIBRATE_APPLY, ui::EVENT_COMMIT);
    }
    // With PROCESS set, the calculator is hidden once the calibration is done.
    if (ui::ctrlInt(uno, MOLECALUNO_PROCESS) != 0)
        ui::hidePanel(uno);
    return 0;
}

int RecalKendrick_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Read before PickCandidate, which clears the list.
    const int chosen = ChosenCandidate(panel);
    const int oddEven = ui::ctrlInt(panel, MOLECALUNO_ODDEVEN);
    {
        ui::WaitCursor wait;
        // A refused pick ends here without any calibration.
        if (PickCandidate(panel, chosen) < 0)
            return 0;
        // RECAL_2 also calculates and applies the calibration; the other button only fills the
        // table.
        FinishQuickCal(-1, 0, oddEven, control == MOLECALUNO_RECAL_2 ? 1 : 0);
        if (loaded(KendrickPanelHandle))
            ui::displayPanel(KendrickPanelHandle);
        if (loaded(PetroPanelHandle))
            ui::displayPanel(PetroPanelHandle);
        ui::displayPanel(CalibrationPanel());
    }
    return 0;
}
