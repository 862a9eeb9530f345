/*
 * Runs the Kendrick calculation on the peak list and fills its views. KendrickCalculate reads the
 * tolerance and abundance limits from the calling panel, reloads the KENDRICK and PETRO panels,
 * and builds peak inputs from the hidden peak-search lists. It computes into the shared
 * KendrickWork arrays, hands the arrays and the formula settings to the petroleum tables, and then
 * rebuilds the KENDRICK2 table and the KENDRICK list from scratch. RefreshKendrickViews later
 * rewrites in place only the formula and error columns and the series-start labels, so the table
 * must already match the arrays row for row. ShowAssignmentFigures copies the RMS and
 * percent-assigned figures to both panels.
 */
#include "analysis/gui/formula/kendrick_step_command.h"

#include "analysis/formula/kendrick_list_rows.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/formula/kendrick_step.h"
#include "analysis/formula/kendrick_views.h"
#include "analysis/formula/series_ranking.h"
#include "analysis/gui/formula/formula_panels.h"
#include "analysis/gui/petro/kendrick_dividers.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/petro/petro_sources.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/list_items.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/formula_calculator_panels.h"
#include "analysis/panels/petro/petro.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/petro_panels.h"
#include "analysis/panels/vuvarazi/calibrate.h"
#include "analysis/panels/vuvarazi/kendrick.h"
#include "analysis/panels/vuvarazi/peaklist.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <vector>

// Stays -1 until KendrickCalculate stores the handle of a loaded KENDRICK panel.
int KendrickPanelHandle = -1;

namespace {

bool loaded(int panel) {
    return panel > 0 && ui::isValidPanel(panel);
}

// Only the second peak list and the calibration panel supply their own tolerance and limits; `fit`
// stays 0 for any other caller, and the defaults then stand.
KendrickParameters parametersFrom(int callerPanel) {
    KendrickParameters p; // any other panel: 1 ppm, 50 %, 50 %
    int fit = 0, hi = 0, lo = 0;
    if (loaded(callerPanel) && callerPanel == Peaklist2PanelHandle) {
        fit = PEAKLIST2_KENFIT, hi = PEAKLIST2_ABUNHI, lo = PEAKLIST2_ABUNLO;
    } else if (loaded(callerPanel) && callerPanel == CalibratePanelHandle) {
        fit = CALIBRATE_KENFIT, hi = CALIBRATE_ABUNHI, lo = CALIBRATE_ABUNLO;
    }
    if (fit != 0) {
        p.ppmTolerance = ui::ctrlDouble(callerPanel, fit);
        p.abundanceHighPercent = ui::ctrlDouble(callerPanel, hi);
        p.abundanceLowPercent = ui::ctrlDouble(callerPanel, lo);
    }
    return p;
}

// The peaks as the hidden peak-search lists hold them.
std::vector<KendrickPeakInput> peakListInputs(int count, const SpectrumRecord& record) {
    // Uses at most `count` rows and never more than the list holds. The S/N column is read only
    // when it has items; otherwise sn is 0.
    const int rows = std::min(count, ListItemCount(PeaklistPanelHandle, PEAKLIST_NUMBER));
    const bool withSn = ListItemCount(PeaklistPanelHandle, PEAKLIST_SN) > 0;
    std::vector<KendrickPeakInput> peaks(static_cast<std::size_t>(std::max(rows, 0)));
    for (int i = 0; i < rows; ++i) {
        KendrickPeakInput& p = peaks[static_cast<std::size_t>(i)];
        const double mzValue = ListItemValue(PeaklistPanelHandle, PEAKLIST_MZ, i);
        // A search of a spectrum keeps the apex position; a mass list keeps the m/z itself.
        p.mz = PeakListOrigin.reversed ? SPt_tomass(mzValue, record) : mzValue;
        p.frequency = ListItemValue(PeaklistPanelHandle, PEAKLIST_FREQUENCY, i);
        p.height = ListItemValue(PeaklistPanelHandle, PEAKLIST_ABUNDANCE, i);
        p.sn = withSn ? ListItemValue(PeaklistPanelHandle, PEAKLIST_SN, i) : 0.0;
        p.fwhm = ListItemValue(PeaklistPanelHandle, PEAKLIST_RP, i);
    }
    return peaks;
}

// Carries an int, double or string cell over unchanged; any other alternative becomes an empty
// string.
ui::Value cellValue(const TableCell& cell) {
    if (const int* i = std::get_if<int>(&cell.value))
        return *i;
    if (const double* d = std::get_if<double>(&cell.value))
        return *d;
    if (const std::string* s = std::get_if<std::string>(&cell.value))
        return *s;
    return std::string();
}

// Writes the columns of `rows` (1-based) into the Kendrick table; divider rows get text.
void writeTableColumns(const std::vector<KendrickTableRow>& rows, std::initializer_list<int> columns) {
    // Column numbers are 1-based, so cells are indexed column - 1. Each column is written in one
    // call starting at table row 1.
    for (const int column : columns) {
        std::vector<ui::Value> values;
        values.reserve(rows.size());
        for (const KendrickTableRow& row : rows)
            values.push_back(row.divider ? ui::Value(std::string()) : cellValue(row.cells[column - 1]));
        ui::setTableColumnVals(Kendrick2PanelHandle, KENDRICK2_TABLE, column, 1, values);
    }
}

// The text colour and weight of `column`, down the whole table in one call each: rows between
// dividers as runs.
void writeCellStyles(const std::vector<KendrickTableRow>& rows, int column) {
    // Example: rows divider, A, B, divider, C give two runs, table rows 2 to 3 and row 5, with one
    // call per attribute for each run. Styles other than the two red ones get colour -1, and every
    // style except Plain is bold.
    std::size_t r = 0;
    while (r < rows.size()) {
        if (rows[r].divider) {
            ++r;
            continue;
        }
        const std::size_t first = r;
        std::vector<int> colours, bold;
        for (; r < rows.size() && !rows[r].divider; ++r) {
            const CellStyle style = rows[r].cells[static_cast<std::size_t>(column - 1)].style;
            colours.push_back(style == CellStyle::DarkRedBold ? 0x800000
                              : style == CellStyle::RedBold   ? 0xFF0000
                                                              : -1);
            bold.push_back(style == CellStyle::Plain ? 0 : 1);
        }
        const int row = static_cast<int>(first) + 1;
        ui::setTableColumnCellAttrs(Kendrick2PanelHandle, KENDRICK2_TABLE, column, row, ui::CellAttr::TextColor,
                                    colours);
        ui::setTableColumnCellAttrs(Kendrick2PanelHandle, KENDRICK2_TABLE, column, row, ui::CellAttr::TextBold,
                                    bold);
    }
}

// Takes the mass accuracy from the batch calculator first, then from the single calculator, else
// uses 1.0.
double displayMassAccuracy() {
    if (loaded(MolecalPanelHandle))
        return ui::ctrlDouble(MolecalPanelHandle, FORMCALC_MASS_ACCURACY);
    if (loaded(MolecalunoPanelHandle))
        return ui::ctrlDouble(MolecalunoPanelHandle, FORMCALC_MASS_ACCURACY);
    return 1.0;
}

} // namespace

void FillKendrickList() {
    if (!loaded(KendrickPanelHandle))
        return;
    // Rebuilds the list from scratch and keeps each row's value as the item value;
    // RefreshKendrickViews later looks for value 555.
    ui::clearListCtrl(KendrickPanelHandle, KENDRICK_NUMBER);
    std::vector<ui::ListEntry> items;
    for (const KendrickListRow& row : KendrickListRows(KendrickWork.arrays, PeakSearch.PeakMzDecimals))
        items.push_back({row.label, row.value});
    ui::insertListItems(KendrickPanelHandle, KENDRICK_NUMBER, -1, items);
}

void FillKendrickTable() {
    if (!loaded(Kendrick2PanelHandle))
        return;
    const std::vector<KendrickTableRow> rows = KendrickTableRows(KendrickWork.arrays);
    // Deletes all rows, then adds each divider as a text row and each run between dividers as one
    // block.
    ui::deleteTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, 1, -1);
    // The rows between dividers go in as one block each.
    std::size_t r = 0;
    while (r < rows.size()) {
        if (rows[r].divider) {
            ui::insertTableTextRows(Kendrick2PanelHandle, KENDRICK2_TABLE, -1, 1);
            ++r;
            continue;
        }
        const std::size_t first = r;
        while (r < rows.size() && !rows[r].divider)
            ++r;
        ui::insertTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, -1, static_cast<int>(r - first));
    }
    // Columns 11 to 13 and 16 are left for RefreshKendrickViews.
    writeTableColumns(rows, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15});
    std::vector<int> heights(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        heights[i] = rows[i].height;
    if (!heights.empty())
        ui::setTableRowHeights(Kendrick2PanelHandle, KENDRICK2_TABLE, 1, heights);
}

void RefreshKendrickViews() {
    // The list and table rows are rebuilt from the arrays and passed to display_formula and
    // display_error, the latter with the displayed mass accuracy.
    std::vector<KendrickListRow> list = KendrickListRows(KendrickWork.arrays, PeakSearch.PeakMzDecimals);
    std::vector<KendrickTableRow> table = KendrickTableRows(KendrickWork.arrays);
    display_formula(list, table, KendrickWork.arrays);
    display_error(table, KendrickWork.arrays, displayMassAccuracy());
    if (loaded(KendrickPanelHandle)) {
        // Only the rows that start a series change; their checks stay as they are.
        int count = 0;
        ui::getNumListItems(KendrickPanelHandle, KENDRICK_NUMBER, count);
        for (std::size_t r = 0; r < list.size() && static_cast<int>(r) < count; ++r) {
            if (list[r].value != 555)
                continue;
            bool checked = false;
            // The check is read before replaceListItem and set again after it.
            ui::isListItemChecked(KendrickPanelHandle, KENDRICK_NUMBER, static_cast<int>(r), checked);
            ui::replaceListItem(KendrickPanelHandle, KENDRICK_NUMBER, static_cast<int>(r), list[r].label,
                                555);
            ui::checkListItem(KendrickPanelHandle, KENDRICK_NUMBER, static_cast<int>(r), checked);
        }
    }
    if (loaded(Kendrick2PanelHandle)) {
        // The divider between the odd and the even rows is taken out while the entries are
        // written and put back after.
        int first = 0, unused = 0, dividerRow = 0;
        // Records where the dividers were so InsertDividers can restore them. The local table
        // drops its divider rows too, so its indices match the control while the dividers are out.
        RemoveDividers(&first, &unused, &dividerRow);
        std::erase_if(table, [](const KendrickTableRow& row) { return row.divider; });
        int rows = 0;
        ui::getNumTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, rows);
        // The columns are written only if the row counts agree; the dividers are put back either
        // way.
        if (rows == static_cast<int>(table.size())) {
            writeTableColumns(table, {11, 12, 13, 16});
            writeCellStyles(table, 13);
            writeCellStyles(table, 16);
        }
        InsertDividers(first, unused, dividerRow, Kendrick2PanelHandle, KENDRICK2_TABLE, 0);
    }
}

void ShowAssignmentFigures() {
    const RmsResult rms = Calculate_RMS_Error(KendrickWork.arrays);
    const PercentResult pct = Calculate_Percent_Assigned(KendrickWork.arrays);
    // A panel that isn't loaded is skipped; only PETRO also gets the assigned count.
    const auto show = [&](int panel, int rmsCtrl, int outlier, int percent, int percent2) {
        if (!loaded(panel))
            return;
        ui::setCtrlVal(panel, rmsCtrl, rms.rms);
        ui::setCtrlVal(panel, outlier, rms.largest);
        ui::setCtrlVal(panel, percent, pct.percent);
        ui::setCtrlVal(panel, percent2, pct.seriesPercent);
    };
    show(KendrickPanelHandle, KENDRICK_RMS, KENDRICK_RMS_OUTLIER, KENDRICK_PERCENT, KENDRICK_PERCENT2);
    show(PetroPanelHandle, PETRO_RMS, PETRO_RMS_OUTLIER, PETRO_PERCENT, PETRO_PERCENT2);
    if (loaded(PetroPanelHandle))
        ui::setCtrlVal(PetroPanelHandle, PETRO_ASSIGNED, rms.assigned);
}

int KendrickCalculate(int count, const SpectrumRecord& record, int show, int callerPanel) {
    // The manual no-hit repair works on the arrays until it ends.
    if (ui::isBusy())
        return -1;
    const KendrickParameters base = parametersFrom(callerPanel);
    ui::WaitCursor wait;
    DiscardPanelHandle(KendrickPanelHandle);
    // The old KENDRICK panel is discarded and a fresh one loaded; a negative handle is stored as
    // -1, and the calculator button is hidden.
    const int kendrick = ui::loadPanel(0, kVuvaraziUir, KENDRICK);
    KendrickPanelHandle = kendrick < 0 ? -1 : kendrick;
    LoadPetroPanel();
    if (loaded(KendrickPanelHandle))
        ui::setCtrlAttr(KendrickPanelHandle, KENDRICK_FORMLA_CALCULATOR, ui::Attr::Visible, 0);
    if (loaded(Peaklist2PanelHandle))
        ui::displayPanel(Peaklist2PanelHandle);

    KendrickParameters params = base;
    params.spectrumMax = PeakListSpectrumMaximum();
    const std::vector<KendrickPeakInput> peaks = peakListInputs(count, record);
    const KendrickOutcome outcome = KendrickCalculate(peaks, params, KendrickWork.arrays);
    // The console lines are written even on failure. A nonzero status shows the popup and returns
    // -1, leaving the new panels loaded but unfilled.
    for (const std::string& line : outcome.console)
        ui::consoleWrite(line + "\n");
    if (outcome.status != 0) {
        ui::messagePopup(outcome.title, outcome.message);
        return -1;
    }
    // The petroleum tables read the arrays and the calculators' settings from here on.
    SetPetroWorkspace(&KendrickWork);
    // Hands over a function rather than settings: each call reads the batch calculator, then the
    // single one, else uses the defaults.
    SetPetroFormulaSettings([] {
        if (loaded(MolecalPanelHandle))
            return ReadFormulaSettings(MolecalPanelHandle);
        if (loaded(MolecalunoPanelHandle))
            return ReadFormulaSettings(MolecalunoPanelHandle);
        return FormulaSettings{};
    });
    FillKendrickTable();
    FillKendrickList();
    // The table and list are filled in either case; the panels are displayed only when `show` is
    // 1.
    if (show == 1) {
        if (loaded(KendrickPanelHandle))
            ui::displayPanel(KendrickPanelHandle);
        if (loaded(PetroPanelHandle))
            ui::displayPanel(PetroPanelHandle);
    }
    return 0;
}
