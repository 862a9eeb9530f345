/*
 * Drives the formula calculator panels. MOLECAL's Calculate buttons run BeginFormulaPass,
 * RunFormulaPass and EndFormulaPass in that order. The first reads settings and noise, the second
 * runs the search on the shared KendrickWork state under a wait cursor, and the third shows
 * console lines, messages, views and result controls. MOLECALUNO lists the candidates for one m/z.
 * Its update and no-hit commands write the chosen formula, or No Hit, over the peak's Kendrick
 * series and refresh the views. They empty the petroleum tables when these were processed, and
 * they set SingleCalcDoneFlag.
 */
#include "analysis/gui/formula/formula_calculator_commands.h"

#include "analysis/data/slot_table.h"
#include "analysis/formula/batch_passes.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/formula/series_repair.h"
#include "analysis/formula/single_search.h"
#include "analysis/formula/spectrum_noise.h"
#include "analysis/gui/formula/formula_panels.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/formula/large_tolerance.h"
#include "analysis/gui/petro/ink_blot_callbacks.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/petro/petro_sources.h"
#include "analysis/gui/petro/petro_table_callbacks.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/formula_calculator_panels.h"
#include "analysis/panels/petro/petro.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/petro_panels.h"
#include "analysis/panels/vuvarazi/kendrick.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The Kendrick workspace, with the large-tolerance question put to the user.
FormulaWorkspace& askingWorkspace() {
    // The callback is set on every use, so each search through this workspace can ask whether to
    // go on with a large tolerance.
    KendrickWork.goOnWithLargeTolerance = AskLargeTolerance;
    return KendrickWork;
}

bool loaded(int panel) {
    return panel > 0 && ui::isValidPanel(panel);
}

void flushConsole() {
    // Lines the search gathered are written out and then cleared, so the next flush does not
    // repeat them.
    for (const std::string& line : KendrickWork.console)
        ui::consoleWrite(line + "\n");
    KendrickWork.console.clear();
}

void setVisible(int panel, std::initializer_list<int> controls, bool on) {
    // Does nothing when the panel is not loaded.
    if (!loaded(panel))
        return;
    for (const int c : controls)
        ui::setCtrlAttr(panel, c, ui::Attr::Visible, on ? 1 : 0);
}

// The petroleum pages 0 to 3 of the PETRO panel.
void setPetroPagesVisible(bool on) {
    for (const int page : {CarbonNumPanelHandle, ClassPanelHandle, DbeNumPanelHandle, ProcessedPanelHandle})
        if (loaded(page))
            ui::setPanelAttr(page, ui::Attr::Visible, on ? 1 : 0);
}

// After a change of the assignment the petroleum tables no longer hold: they are emptied and
// filled again when PROCESS is on, otherwise left for "Process Petro".
void resetPetroTables(bool pagesVisible, bool process) {
    if (loaded(EyechartPanelHandle))
        ui::hidePanel(EyechartPanelHandle);
    const std::pair<int*, int> tables[] = {{&ProcessedPanelHandle, PROCESSED_TABLE},
                                           {&CarbonNumPanelHandle, CARBONNUM_TABLE},
                                           {&DbeNumPanelHandle, DBENUM_TABLE},
                                           {&ClassPanelHandle, CLASS_TABLE}};
    for (const auto& [handle, table] : tables)
        if (loaded(*handle))
            ui::deleteTableRows(*handle, table, 1, -1);
    setPetroPagesVisible(pagesVisible);
    if (loaded(PetroPanelHandle)) {
        // PROCESS is enabled and Make Eyechart dimmed until the tables are filled again.
        ui::setCtrlAttr(PetroPanelHandle, PETRO_PROCESS, ui::Attr::Dimmed, 0);
        ui::setCtrlAttr(PetroPanelHandle, PETRO_MAKEEYECHART, ui::Attr::Dimmed, 1);
        if (process)
            ProcessPetro_Callback(PetroPanelHandle, PETRO_PROCESS, ui::EVENT_COMMIT, nullptr, 0, 0);
    }
}

// One batch pass over the Kendrick series with the settings of MOLECAL, then the views.
void runBatchPass(bool noHits) {
    // The settings are read outside the wait cursor; only the search itself runs under it.
    const FormulaSettings settings = BeginFormulaPass();
    BatchPassOutcome outcome;
    {
        ui::WaitCursor wait;
        outcome = RunFormulaPass(settings, noHits);
    }
    EndFormulaPass(outcome);
}

void closeSingleCalculator() {
    if (loaded(MolecalunoPanelHandle))
        ui::hidePanel(MolecalunoPanelHandle);
    // Discarding also sets the handle to -1, so later loaded() checks on it fail.
    DiscardPanelHandle(MolecalunoPanelHandle);
    // A decision the manual no-hit repair waits for ends with the panel, however it closes.
    SingleCalcDoneFlag = 1;
    FixNoHitStopFlag = 1;
}

void showFormulaList(int panel, const std::vector<FormulaListItem>& items) {
    ui::clearListCtrl(panel, MOLECALUNO_FORMULA);
    for (const FormulaListItem& item : items)
        ui::insertListItem(panel, MOLECALUNO_FORMULA, -1, item.label, item.value);
}

} // namespace

// Hides PETRO, KENDRICK and MOLECAL and reads MOLECAL's settings. It keeps their DBE limit in the
// global MaxDBE and takes the noise of the peak-list spectrum, or an empty noise when
// PeakListSlotOrRefuse gives no slot.
FormulaSettings BeginFormulaPass() {
    const int molecal = MolecalPanelHandle;
    for (const int panel : {PetroPanelHandle, KendrickPanelHandle, molecal})
        if (loaded(panel))
            ui::hidePanel(panel);
    const FormulaSettings settings = ReadFormulaSettings(molecal);
    MaxDBE = settings.maxDbe;
    SpectrumSlot* slot = PeakListSlotOrRefuse();
    KendrickWork.noiseAt = slot ? SpectrumNoise(slot->spectrum) : NoiseAt{};
    return settings;
}

// noHits true runs calcform4 and false runs calcform3. Afterwards the noise and any kept
// large-tolerance answer are reset, so the next pass asks again.
BatchPassOutcome RunFormulaPass(const FormulaSettings& settings, bool noHits) {
    BatchPassOutcome outcome =
        noHits ? calcform4(askingWorkspace(), settings) : calcform3(askingWorkspace(), settings);
    KendrickWork.noiseAt = NoiseAt{};
    KendrickWork.largeToleranceGoOn.reset();
    return outcome;
}

// Console lines are flushed before the popups. The result controls of KENDRICK and PETRO become
// visible before both panels are displayed.
void EndFormulaPass(const BatchPassOutcome& outcome) {
    const int molecal = MolecalPanelHandle;
    flushConsole();
    for (const PassMessage& m : outcome.messages)
        ui::messagePopup(m.title, m.text);
    if (loaded(Peaklist2PanelHandle))
        ui::displayPanel(Peaklist2PanelHandle);
    ShowAssignmentFigures();
    if (loaded(molecal))
        ui::hidePanel(molecal);
    RefreshKendrickViews();
    setVisible(KendrickPanelHandle,
               {KENDRICK_CHECKFORMULA, KENDRICK_LABEL, KENDRICK_RMS, KENDRICK_RMS_OUTLIER, KENDRICK_PERCENT,
                KENDRICK_PERCENT2},
               true);
    setVisible(PetroPanelHandle,
               {PETRO_CHECKFORMULA, PETRO_FIXNOHITMAN, PETRO_FIXNOHITAUTO, PETRO_MINLIMIT, PETRO_LABEL,
                PETRO_RMS, PETRO_RMS_OUTLIER, PETRO_PERCENT, PETRO_PERCENT2, PETRO_PROCESS, PETRO_MASSERROR,
                PETRO_SNERROR},
               true);
    if (loaded(KendrickPanelHandle))
        ui::displayPanel(KendrickPanelHandle);
    if (loaded(PetroPanelHandle))
        ui::displayPanel(PetroPanelHandle);
}

int molepanel_callback(int, int event, void*, int, int) {
    // Closing MOLECAL discards it, so OpenBatchCalculator next loads it afresh and sets the ion
    // mode again.
    if (event == ui::EVENT_CLOSE)
        DiscardPanelHandle(MolecalPanelHandle);
    return 0;
}

int quit_callback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT &&
        ui::confirmPopup("Quit QUARN Analysis", "Are you sure to quit QUARN Formula Calculator?") == 1)
        DiscardPanelHandle(MolecalPanelHandle);
    return 0;
}

int set_charge(int, int, int, void*, int, int) {
    return 0;
}

int OpenBatchCalculator() {
    // Read before LoadMolecal, since after a successful load the panel is always loaded.
    const bool fresh = !loaded(MolecalPanelHandle);
    const int panel = LoadMolecal();
    if (panel < 0)
        return panel;
    if (fresh) {
        // Positive unless a valid current slot has trap voltage ≤ 0; with no valid slot, positive
        // is used. E.g. trap_voltage -2 sets NEG.
        const bool positive = CurrentSlotIndex < 0 || CurrentSlotIndex >= kSlotCount ||
                              panels[CurrentSlotIndex].spectrum.trap_voltage > 0;
        ui::setCtrlVal(panel, FORMCALC_POS, positive ? 1 : 0);
        ui::setCtrlVal(panel, FORMCALC_NEU, 0);
        ui::setCtrlVal(panel, FORMCALC_NEG, positive ? 0 : 1);
    }
    ui::displayPanel(panel);
    return panel;
}

int calc_form(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        runBatchPass(false);
    return 0;
}

int calc_form_nohits(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The no-hit button swaps itself for Calculate Formula before the pass runs.
    ui::setCtrlAttr(panel, MOLECAL_CALC_FORM, ui::Attr::Visible, 1);
    ui::setCtrlAttr(panel, MOLECAL_CALC_NOHITS, ui::Attr::Visible, 0);
    runBatchPass(true);
    return 0;
}

int molepanel_single_callback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE) {
        closeSingleCalculator();
    } else if (event == ui::EVENT_PANEL_MOVE) {
        ui::Value top = 0, left = 0;
        ui::getPanelAttr(panel, ui::Attr::Top, top);
        ui::getPanelAttr(panel, ui::Attr::Left, left);
        // Kept so that LoadMolecaluno reopens the panel where the user left it.
        MolecalunoPanelTop = std::get<int>(top);
        MolecalunoPanelLeft = std::get<int>(left);
    }
    return 0;
}

int set_charge2(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The three charge buttons act as one radio group: only the one clicked stays set.
    for (const int c : {FORMCALC_NEG, FORMCALC_NEU, FORMCALC_POS})
        ui::setCtrlVal(panel, c, c == control ? 1 : 0);
    return 0;
}

int Close_calc_form_single(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        closeSingleCalculator();
    return 0;
}

int calc_form_single(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The list is emptied before the search, so a refused search leaves it empty.
    ui::clearListCtrl(panel, MOLECALUNO_FORMULA);
    const FormulaSettings settings = ReadFormulaSettings(panel);
    // MaxDBE only grows here: it keeps the larger of its current value and this panel's limit.
    MaxDBE = std::max(MaxDBE, settings.maxDbe);
    SingleSearchOutcome outcome;
    {
        ui::WaitCursor wait;
        // Called with candidate -1 and no series, unlike PickCandidate, which passes the chosen
        // row, the series and the row count.
        outcome =
            find_masses_single(askingWorkspace(), settings, ui::ctrlDouble(panel, MOLECALUNO_MZ),
                               settings.massAccuracy, 10000, 10000, settings.positive(), -1, false, 0, 0);
    }
    flushConsole();
    if (!outcome.message.empty())
        ui::messagePopup(outcome.title, outcome.message);
    // A result below -1 ends here after its message, with an empty list and no buttons shown.
    if (outcome.result < -1)
        return 0;
    showFormulaList(panel, outcome.list);
    // Quick mode, as KendrickQuickCalibrate sets it, shows the recalibration buttons and the upper
    // mass. Without quick mode, Update Kendrick appears only for a positive result, and Assign No
    // Hit always appears.
    if (ui::ctrlInt(panel, MOLECALUNO_QUICK) != 0) {
        setVisible(panel, {MOLECALUNO_RECAL, MOLECALUNO_RECAL_2, MOLECALUNO_UPMASS}, true);
    } else if (outcome.result > 0) {
        setVisible(panel, {MOLECALUNO_UPDATE_KENDRICK}, true);
    }
    if (ui::ctrlInt(panel, MOLECALUNO_QUICK) == 0)
        setVisible(panel, {MOLECALUNO_ASSIGN_NOHIT}, true);
    return 0;
}

int ChosenCandidate(int panel) {
    // With no selection or an unsorted list, the row itself is the position; e.g. in a sorted
    // list, row 2 holding value 5.0 gives 5.
    const int row = ui::ctrlIndex(panel, MOLECALUNO_FORMULA);
    if (row < 0 || ui::ctrlInt(panel, MOLECALUNO_SORT) == 0)
        return row;
    // A sorted list keeps each row's place in search order as its value.
    ui::Value value = 0.0;
    ui::getValueFromIndex(panel, MOLECALUNO_FORMULA, row, value);
    const double* position = std::get_if<double>(&value);
    // A value that is not a double falls back to the row.
    return position ? static_cast<int>(std::lround(*position)) : row;
}

int PickCandidate(int panel, int chosen) {
    // The row count is read before the list is cleared, and it goes to the search.
    int rows = 0;
    ui::getNumListItems(panel, MOLECALUNO_FORMULA, rows);
    ui::clearListCtrl(panel, MOLECALUNO_FORMULA);
    // The list is cleared even when nothing was chosen, so the user has to search again.
    if (chosen < 0) {
        ui::messagePopup("Operator Error", "Choose a formula in the list first.");
        return -2;
    }
    const FormulaSettings settings = ReadFormulaSettings(panel);
    const bool odd = ui::ctrlInt(panel, MOLECALUNO_ODDEVEN) != 0;
    const SingleSearchOutcome outcome =
        find_masses_single(askingWorkspace(), settings, ui::ctrlDouble(panel, MOLECALUNO_MZ),
                           settings.massAccuracy, 10000, 10000, ui::ctrlInt(panel, FORMCALC_POS) != 0, chosen,
                           odd, ui::ctrlInt(panel, MOLECALUNO_KENINDEX), rows);
    flushConsole();
    if (!outcome.message.empty())
        ui::messagePopup(outcome.title, outcome.message);
    if (outcome.theorMass >= 0)
        ui::setCtrlVal(panel, MOLECALUNO_THEORMASS, outcome.theorMass);
    // -2 when the search refused or gave no theoretical mass; otherwise the search result.
    return outcome.result < -1 || outcome.theorMass < 0 ? -2 : outcome.result;
}

int update_kendrick_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The controls are read before the wait block, which hides panels and writes over the series.
    const bool hide = ui::ctrlInt(panel, MOLECALUNO_HIDE) != 0;
    for (const int p : {PetroPanelHandle, KendrickPanelHandle})
        if (loaded(p))
            ui::hidePanel(p);
    const int chosen = ChosenCandidate(panel);
    const bool process = ui::ctrlInt(panel, MOLECALUNO_PROCESS) != 0;
    const bool processed = ui::ctrlInt(panel, MOLECALUNO_PROCESSED) != 0;
    const int opIndex = ui::ctrlInt(panel, MOLECALUNO_OP_INDEX);
    {
        ui::WaitCursor wait;
        PickCandidate(panel, chosen);
        if (hide && loaded(Peaklist2PanelHandle))
            ui::displayPanel(Peaklist2PanelHandle);
        RefreshKendrickViews();
        if (processed)
            resetPetroTables(true, process);
        ShowAssignmentFigures();
        // OP_INDEX 4 also hides the calculator itself and brings back the result panels, as hide
        // does.
        if (hide || opIndex == 4) {
            if (opIndex == 4)
                ui::hidePanel(panel);
            if (loaded(KendrickPanelHandle))
                ui::displayPanel(KendrickPanelHandle);
            if (loaded(PetroPanelHandle))
                ui::displayPanel(PetroPanelHandle);
        }
    }
    // Set after the write, so the manual no-hit repair that waits on it can go on.
    SingleCalcDoneFlag = 1;
    return 0;
}

int nohit_kendrick_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    if (loaded(Peaklist2PanelHandle))
        ui::displayPanel(Peaklist2PanelHandle);
    const bool process = ui::ctrlInt(panel, MOLECALUNO_PROCESS) != 0;
    const bool processed = ui::ctrlInt(panel, MOLECALUNO_PROCESSED) != 0;
    ui::clearListCtrl(panel, MOLECALUNO_FORMULA);
    {
        ui::WaitCursor wait;
        // Writes No Hit over the series that ODDEVEN and KENINDEX name in the shared arrays.
        ClearSeriesToNoHit(KendrickWork.arrays, ui::ctrlInt(panel, MOLECALUNO_ODDEVEN) != 0,
                           ui::ctrlInt(panel, MOLECALUNO_KENINDEX));
        ui::consoleWrite("Cleared assigned to kendrick array.\n");
        RefreshKendrickViews();
        ui::consoleWrite("Cleared display formulas.\n");
        // Tables are reset with their pages hidden, unlike the update command, which shows them.
        if (processed)
            resetPetroTables(false, process);
        if (loaded(PetroPanelHandle))
            ui::displayPanel(PetroPanelHandle);
    }
    SingleCalcDoneFlag = 1;
    return 0;
}
