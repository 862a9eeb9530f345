/*
 * Keeps the BATCH panel's notch and output options consistent as the user changes them. The
 * include and exclude switches exclude each other: turning one on shows its notch table and
 * row-count control, widens the panel to 700 and clears the other, while turning it off empties
 * and hides its table and narrows the panel back to 420. The include table also drives the search
 * range, and the max-ion and signal-to-noise switches in turn enable the statistics, noise and
 * frequency options below them.
 */
#include "analysis/gui/batch/batch_peak_callbacks.h"

#include "analysis/panels/batch/batch.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <limits>

namespace {

// The panel widens to show a notch table beside its controls; its height stays.
void size(int panel, int, int width) {
    ui::setPanelAttr(panel, ui::Attr::Width, width);
}

void show(int panel, int control, bool visible) {
    ui::setCtrlAttr(panel, control, ui::Attr::Visible, visible ? 1 : 0);
}
void dim(int panel, int control, bool dimmed) {
    ui::setCtrlAttr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

void dimAndClear(int panel, std::initializer_list<int> controls) {
    for (int c : controls) {
        dim(panel, c, true);
        ui::setCtrlVal(panel, c, 0);
    }
}

void emptyTable(int panel, int table) {
    ui::deleteTableRows(panel, table, 1, -1);
}

} // namespace

int NotchNumBatch_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Any control other than the include count is treated as the exclude count. The table is
    // emptied and refilled with that many blank rows, so entries already typed are lost; zero or
    // less leaves it empty.
    const int table = control == BATCH_INC_NOTCHNUM ? BATCH_INC_TABLE : BATCH_EXC_TABLE;
    emptyTable(panel, table);
    const int rows = ui::ctrlInt(panel, control);
    if (rows > 0)
        ui::insertTableRows(panel, table, 1, rows);
    return 0;
}

int UseExcludeBatch_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Exclude uses the typed search range, so start and end are enabled, and the Max option is
    // dimmed and cleared.
    if (ui::ctrlInt(panel, BATCH_USEEXCLUDE)) {
        size(panel, 560, 700);
        show(panel, BATCH_EXC_TABLE, true);
        show(panel, BATCH_EXC_NOTCHNUM, true);
        show(panel, BATCH_INC_TABLE, false);
        show(panel, BATCH_INC_NOTCHNUM, false);
        dim(panel, BATCH_MAX, true);
        dim(panel, BATCH_FPSTART, false);
        dim(panel, BATCH_FPEND, false);
        ui::setCtrlVal(panel, BATCH_USEINCLUDE, 0);
        ui::setCtrlVal(panel, BATCH_MAX, 0);
    } else {
        size(panel, 560, 420);
        emptyTable(panel, BATCH_EXC_TABLE);
        show(panel, BATCH_EXC_TABLE, false);
        show(panel, BATCH_EXC_NOTCHNUM, false);
    }
    return 0;
}

int UseIncludeBatch_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Include sets the search range from its table, so start and end are dimmed; Max is enabled
    // but left unchecked, and the options that hang on signal to noise are dimmed and cleared.
    if (ui::ctrlInt(panel, BATCH_USEINCLUDE)) {
        size(panel, 575, 700);
        show(panel, BATCH_EXC_TABLE, false);
        show(panel, BATCH_EXC_NOTCHNUM, false);
        show(panel, BATCH_INC_TABLE, true);
        show(panel, BATCH_INC_NOTCHNUM, true);
        dim(panel, BATCH_MAX, false);
        dim(panel, BATCH_FPSTART, true);
        dim(panel, BATCH_FPEND, true);
        dimAndClear(panel, {BATCH_SIGNOISE, BATCH_STATS, BATCH_NOISE, BATCH_FREQ});
        ui::setCtrlVal(panel, BATCH_MAX, 0);
        ui::setCtrlVal(panel, BATCH_USEEXCLUDE, 0);
    } else {
        // Turning include off gives the range fields back and dims Max again.
        size(panel, 575, 420);
        emptyTable(panel, BATCH_INC_TABLE);
        show(panel, BATCH_INC_TABLE, false);
        show(panel, BATCH_INC_NOTCHNUM, false);
        dim(panel, BATCH_FPSTART, false);
        dim(panel, BATCH_FPEND, false);
        dim(panel, BATCH_MAX, true);
        dimAndClear(panel, {BATCH_SIGNOISE, BATCH_STATS, BATCH_NOISE, BATCH_FREQ});
        ui::setCtrlVal(panel, BATCH_MAX, 0);
    }
    return 0;
}

int IncludeTable_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    int rows = 0;
    ui::getNumTableRows(panel, BATCH_INC_TABLE, rows);
    const int used = std::min(ui::ctrlInt(panel, BATCH_INC_NOTCHNUM), rows);
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    for (int row = 1; row <= used; ++row) {
        double start = ui::tableCellDouble(panel, BATCH_INC_TABLE, row, 1);
        double end = ui::tableCellDouble(panel, BATCH_INC_TABLE, row, 2);
        // Rows are read up to the first with a zero start or end. A reversed row is swapped in the
        // table, and the range fields take the lowest start and highest end so far: rows (300,
        // 200) and (150, 400) give 200 to 300 after the first and 150 to 400 after the second; a
        // zero in row 1 leaves the fields unchanged.
        if (start == 0 || end == 0)
            break;
        if (end < start) {
            std::swap(start, end);
            ui::setTableCellVal(panel, BATCH_INC_TABLE, row, 1, start);
            ui::setTableCellVal(panel, BATCH_INC_TABLE, row, 2, end);
        }
        lowest = std::min(lowest, start);
        highest = std::max(highest, end);
        ui::setCtrlVal(panel, BATCH_FPSTART, lowest);
        ui::setCtrlVal(panel, BATCH_FPEND, highest);
    }
    return 0;
}

int ExcludeTable_callback(int, int, int, void*, int, int) {
    return 0;
}

int MaxIon_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Signal to noise is enabled only while Max is checked, and it and its dependent options are
    // cleared on every change.
    dim(panel, BATCH_SIGNOISE, ui::ctrlInt(panel, BATCH_MAX) == 0);
    ui::setCtrlVal(panel, BATCH_SIGNOISE, 0);
    dimAndClear(panel, {BATCH_STATS, BATCH_NOISE, BATCH_FREQ});
    return 0;
}

int SigNoise_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    const bool set = ui::ctrlInt(panel, BATCH_SIGNOISE) != 0;
    // The statistics, noise and frequency options are enabled only with signal to noise on, and
    // all are reset to 0 either way.
    for (int c : {BATCH_STATS, BATCH_NOISE, BATCH_FREQ}) {
        dim(panel, c, !set);
        ui::setCtrlVal(panel, c, 0);
    }
    return 0;
}
