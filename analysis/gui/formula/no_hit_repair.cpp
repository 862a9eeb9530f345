/*
 * Repairs Kendrick rows left without a formula through the single-peak calculator, and lays out
 * the PETRO panel. scanRows reads the Kendrick results table into the rows FindNoHitSeries scans,
 * with the row after the odd entries treated as the divider. FixNoHit turns the active table cell
 * into a peak of KendrickWork and hands it to the calculator. FixNoHitManual sets the active cell
 * to each no-hit series in turn and waits on the calculator's done flag before moving on, while
 * FixNoHitAuto offers the batch calculator's no-hit pass instead. PetroLayout sizes the tab and
 * the five tables to the panel height.
 */
#include "analysis/gui/formula/no_hit_repair.h"

#include "analysis/formula/kendrick_state.h"
#include "analysis/formula/series_repair.h"
#include "analysis/gui/formula/formula_panels.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/formula_calculator_panels.h"
#include "analysis/panels/petro/petro.h"
#include "analysis/panels/petro/petro_pages.h"
#include "platform/runtime/busy_guard.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A handle counts only when it is positive and still names a panel, so -1 and discarded handles
// are skipped alike.
bool loaded(int panel) {
    return panel > 0 && ui::isValidPanel(panel);
}

constexpr int kNumberColumn = 1, kOddEvenColumn = 7, kSeriesColumn = 10, kDbeColumn = 11;

// Gives NaN when the cell cannot be read or holds neither an int nor a double, so callers can test
// with std::isfinite instead of trusting a zero.
double cellNumber(int row, int column) {
    ui::Value v = 0;
    if (ui::getTableCellVal(Kendrick2PanelHandle, KENDRICK2_TABLE, row, column, v) != ui::UIE_OK)
        return std::numeric_limits<double>::quiet_NaN();
    if (const int* i = std::get_if<int>(&v))
        return *i;
    if (const double* d = std::get_if<double>(&v))
        return *d;
    return std::numeric_limits<double>::quiet_NaN();
}

// The table as the repair reads it; the divider sits after the odd rows.
std::vector<NoHitScanRow> scanRows() {
    int rows = 0;
    ui::getNumTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, rows);
    std::vector<NoHitScanRow> out(static_cast<std::size_t>(std::max(rows, 0)));
    const KendrickArrays& a = KendrickWork.arrays;
    // With 5 odd and 3 even entries the divider is row 6. When either array is empty no divider
    // row exists, and 0 matches no row.
    const int divider = a.odd.empty() || a.even.empty() ? 0 : static_cast<int>(a.odd.size()) + 1;
    for (int r = 1; r <= rows; ++r) {
        NoHitScanRow& row = out[static_cast<std::size_t>(r - 1)];
        row.divider = r == divider;
        if (row.divider)
            continue;
        const double series = cellNumber(r, kSeriesColumn);
        // An unreadable series cell becomes -1 rather than a real series number.
        row.series = std::isfinite(series) ? static_cast<int>(series) : -1;
        ui::Value dbe = 0.0;
        ui::getTableCellVal(Kendrick2PanelHandle, KENDRICK2_TABLE, r, kDbeColumn, dbe);
        const double* d = std::get_if<double>(&dbe);
        row.dbe = d ? *d : 0.0; // an empty cell: no assignment has run
    }
    return out;
}

// Hides the four result pages that are loaded, so that they cannot show figures that go stale
// while the repair runs.
void hidePetroPages() {
    for (const int page : {CarbonNumPanelHandle, ClassPanelHandle, DbeNumPanelHandle, ProcessedPanelHandle})
        if (loaded(page))
            ui::setPanelAttr(page, ui::Attr::Visible, 0);
}

void hideForRepair() {
    for (const int panel : {PetroPanelHandle, Peaklist2PanelHandle})
        if (loaded(panel))
            ui::hidePanel(panel);
    // PROCESS is set undimmed here even though the panel itself has just been hidden.
    if (loaded(PetroPanelHandle))
        ui::setCtrlAttr(PetroPanelHandle, PETRO_PROCESS, ui::Attr::Dimmed, 0);
    hidePetroPages();
}

} // namespace

// The number column holds a 1-based position in the odd or even array, chosen by the odd/even
// column being 1. A missing or out-of-range number returns without opening anything.
int FixNoHit() {
    int row = 0, column = 0;
    ui::getActiveTableCell(Kendrick2PanelHandle, KENDRICK2_TABLE, row, column);
    const double number = cellNumber(row, kNumberColumn);
    const bool odd = cellNumber(row, kOddEvenColumn) == 1;
    const std::vector<KendrickPeak>& a = KendrickWork.arrays.array(odd);
    if (!std::isfinite(number) || number < 1 || number > static_cast<double>(a.size()))
        return 0;
    // The calculator receives the 0-based array index, so table number 3 becomes KENINDEX 2.
    const int index = static_cast<int>(number) - 1;
    const int panel = LoadMolecaluno();
    if (panel < 0)
        return 0;
    ui::setCtrlVal(panel, MOLECALUNO_PROCESSED, 0);
    ui::setCtrlVal(panel, MOLECALUNO_MZ, a[static_cast<std::size_t>(index)].mz);
    ui::setCtrlVal(panel, MOLECALUNO_ODDEVEN, odd ? 1 : 0);
    ui::setCtrlVal(panel, MOLECALUNO_KENINDEX, index);
    ui::setCtrlVal(panel, MOLECALUNO_OP_INDEX, 0);
    ui::setCtrlVal(panel, MOLECALUNO_HIDE, 1);
    ui::displayPanel(panel);
    // Starts the calculator's formula search at once, as if its button had been pressed.
    ui::callCtrlCallback(panel, MOLECALUNO_CALC_FORM, ui::EVENT_COMMIT);
    return 0;
}

// Refuses to start when the Kendrick table is not loaded or another busy task is running.
int FixNoHitManual() {
    if (!loaded(Kendrick2PanelHandle) || ui::isBusy())
        return 0;
    // Nothing else may replace or free the arrays while the user decides; only the single-peak
    // calculator's decisions and its closing reach their callbacks.
    ui::BusyGuard busy;
    // The stop flag is cleared before the loop, so only a stop raised during this run ends it.
    FixNoHitStopFlag = 0;
    if (loaded(MolecalunoPanelHandle))
        ui::setCtrlVal(MolecalunoPanelHandle, MOLECALUNO_HIDE, 1);
    hideForRepair();
    // When PETRO is not loaded, a series needs at least 2 rows to be offered.
    const int minMembers = loaded(PetroPanelHandle) ? ui::ctrlInt(PetroPanelHandle, PETRO_MINLIMIT) : 2;
    int row = 1;
    while (FixNoHitStopFlag == 0) {
        int runEnd = 0;
        // The table is read again on each pass, so DBE values written by the last assignment count
        // as hits. A nonzero result means no series is left from `row` on.
        if (FindNoHitSeries(scanRows(), row, minMembers, &runEnd) != 0)
            break;
        // FixNoHit reads the active cell, so it has to point at the series' first row before the
        // call.
        ui::setActiveTableCell(Kendrick2PanelHandle, KENDRICK2_TABLE, row, kDbeColumn);
        // Cleared before the calculator opens, so that a done flag from an earlier series cannot
        // end this wait at once.
        SingleCalcDoneFlag = 0;
        FixNoHit();
        const int panel = MolecalunoPanelHandle;
        // The calculator's own commands stay usable: search again, choose, decide, close.
        for (const int control :
             {0, int(MOLECALUNO_CALC_FORM), int(MOLECALUNO_UPDATE_KENDRICK), int(MOLECALUNO_ASSIGN_NOHIT),
              int(MOLECALUNO_CLOSE), int(FORMCALC_NEG), int(FORMCALC_NEU), int(FORMCALC_POS)})
            busy.allowStop(panel, control);
        // The calculator going away in any way ends the wait as well as a decision does.
        while (SingleCalcDoneFlag == 0 && loaded(panel))
            ui::delay(0.05);
        // A calculator closed by the user ends the whole repair, not just this series.
        if (!loaded(panel))
            FixNoHitStopFlag = 1;
        ui::delay(0.2);
        // A series the user left without a formula is not offered again.
        row = runEnd + 1;
    }
    // Restores the calculator's HIDE setting and hides it, then shows again the two panels that
    // hideForRepair took away.
    if (loaded(MolecalunoPanelHandle)) {
        ui::setCtrlVal(MolecalunoPanelHandle, MOLECALUNO_HIDE, 0);
        ui::hidePanel(MolecalunoPanelHandle);
    }
    for (const int panel : {Peaklist2PanelHandle, PetroPanelHandle})
        if (loaded(panel))
            ui::displayPanel(panel);
    return 0;
}

// The panel hides the plain calculation and continue buttons and shows only the no-hit command. No
// Kendrick data is passed here.
int FixNoHitAuto() {
    hideForRepair();
    const int panel = LoadMolecal();
    if (panel < 0)
        return 0;
    ui::setCtrlAttr(panel, MOLECAL_CALC_FORM, ui::Attr::Visible, 0);
    ui::setCtrlAttr(panel, MOLECAL_CONTINUE, ui::Attr::Visible, 0);
    ui::setCtrlAttr(panel, MOLECAL_CALC_NOHITS, ui::Attr::Visible, 1);
    ui::displayPanel(panel);
    return 0;
}

// A panel that is the wrong width is set back to kPetroPanelWidth. The height decides where the
// three rows of controls sit and how many table rows fit.
void PetroLayout(int panel) {
    constexpr int kWidth = kPetroPanelWidth, kMinHeight = kPetroPanelMinHeight;
    ui::Value width = 0, height = 0;
    ui::getPanelAttr(panel, ui::Attr::Width, width);
    ui::getPanelAttr(panel, ui::Attr::Height, height);
    if (std::get<int>(width) != kWidth)
        ui::setPanelAttr(panel, ui::Attr::Width, kWidth);
    int h = std::get<int>(height);
    int tabHeight = 0, rows = 0;
    if (h <= kMinHeight) {
        // Down to its least height (where the screen is full) the tab control gives up the rows
        // it has no room for; the commands keep their places along the bottom edge.
        if (h < kPetroPanelLeastHeight) {
            h = kPetroPanelLeastHeight;
            ui::setPanelAttr(panel, ui::Attr::Height, h);
        }
        // At kMinHeight the tab is 495 high and shrinks by one pixel for each pixel the panel is
        // below kMinHeight.
        tabHeight = 495 - (kMinHeight - h);
        rows = 27;
    } else {
        tabHeight = h - 175;
        // For example, h = 800 gives tabHeight 625 and floor(621 / 19.5) = 31 rows, which the loop
        // below trims to 30.
        rows = static_cast<int>(std::floor((h - 179) / 19.5));
    }
    for (const int c : {PETRO_CLOSE, PETRO_SAVE, PETRO_CALIBRATE, PETRO_ACALIBRATE, PETRO_FORMLA_CALCULATOR,
                        PETRO_PROCESS, PETRO_MASSERROR, PETRO_SNERROR, PETRO_MAKEEYECHART})
        ui::setCtrlAttr(panel, c, ui::Attr::Top, h - 35);
    for (const int c : {PETRO_LABEL, PETRO_KILL_LABEL, PETRO_CHECKFORMULA, PETRO_FIXNOHITMAN,
                        PETRO_FIXNOHITAUTO, PETRO_MINLIMIT})
        ui::setCtrlAttr(panel, c, ui::Attr::Top, h - 72);
    for (const int c : {PETRO_RMS, PETRO_RMS_OUTLIER, PETRO_PERCENT, PETRO_PERCENT2, PETRO_ASSIGNED})
        ui::setCtrlAttr(panel, c, ui::Attr::Top, h - 108);
    ui::setCtrlAttr(panel, PETRO_TAB, ui::Attr::Width, kWidth - 50);
    ui::setCtrlAttr(panel, PETRO_TAB, ui::Attr::Height, tabHeight);
    // Rows of 19.5 pixels below a heading of 14, as many as the tab holds.
    while (rows > 1 && rows * 19.5 + 14 + 14 > tabHeight)
        --rows;
    // With 30 rows the tables are int(585) + 14 = 599 high. Pages that are not loaded are skipped.
    const int tableHeight = static_cast<int>(rows * 19.5) + 14;
    const std::pair<int, int> tables[] = {{Kendrick2PanelHandle, KENDRICK2_TABLE},
                                          {ProcessedPanelHandle, PROCESSED_TABLE},
                                          {ClassPanelHandle, CLASS_TABLE},
                                          {DbeNumPanelHandle, DBENUM_TABLE},
                                          {CarbonNumPanelHandle, CARBONNUM_TABLE}};
    for (const auto& [page, table] : tables)
        if (loaded(page))
            ui::setCtrlAttr(page, table, ui::Attr::Height, tableHeight);
}
