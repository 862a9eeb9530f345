/*
 * Drives the transient builder's ion panel IONS. The user sizes the ion table and fills in damping
 * times, amplitudes and frequencies; Go then builds a synthetic transient from the table rows with
 * AddTransientScan, writes it behind a header with WriteTransientFile and plots it. The file-scope
 * lastTimes caches the result of the last ComputeDampingTimes call, and fillTau refreshes it
 * before the fill buttons read from it. With Scramble on, Go averages several co-adds, each
 * shifted by a random offset up to the jitter, and also plots an unshifted reference.
 * RunTTBCallback loads both builder panels on first use and shows them.
 */
#include "analysis/gui/tools/ttb_panel.h"

#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/panels/ttb/batchttb.h"
#include "analysis/panels/ttb/ions.h"
#include "analysis/panels/ttb_panels.h"
#include "analysis/tools/transient/transient_builder.h"
#include "analysis/tools/transient/transient_file.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panel_picture.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <random>

// Both handles stay -1 until RunTTBCallback loads the panels successfully.
int TtbIonsPanelHandle = -1;
int BatchTtbPanelHandle = -1;

namespace {

constexpr const char* kTitle = "Theoretical Transient Builder";

// The damping times of the last computation: the fill buttons draw from them.
DampingTimes lastTimes;

// The generator is seeded from the steady clock, so each fill or Go draws a new sequence and
// results cannot be repeated.
std::mt19937_64 clockSeededGenerator() {
    return std::mt19937_64(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// The bounds may come in either order; uniform(g, 5, 2) draws from [2, 5).
double uniform(std::mt19937_64& g, double lo, double hi) {
    return std::uniform_real_distribution<double>(std::min(lo, hi), std::max(lo, hi))(g);
}

// Returns 0 if the row query leaves the count unset.
int tableRows(int panel) {
    int rows = 0;
    ui::getNumTableRows(panel, IONS_TABLE, rows);
    return rows;
}

double cell(int panel, int row, int column) {
    return ui::tableCellDouble(panel, IONS_TABLE, row, column);
}

// The IONS_BW control value times 10^6; for example, 2 becomes 2.0e6.
double bandwidthHz(int panel) {
    return ui::ctrlDouble(panel, IONS_BW) * 1.0e6;
}

// When ComputeDampingTimes reports failure, the two display controls keep their old values.
void showDampingTimes(int panel, int points, double bandwidth) {
    if (!ComputeDampingTimes(points, bandwidth, lastTimes))
        return;
    ui::setCtrlVal(panel, IONS_TAU_N50, lastTimes.tau50);
    ui::setCtrlVal(panel, IONS_TAU_N25, lastTimes.tau25);
}

// The damping time of a fill: the one that leaves the chosen fraction at the end, or (Random)
// one drawn between the 10 % and 99 % times.
double fillTau(int panel, std::mt19937_64& g) {
    // Damping times are recomputed first, so lastTimes matches the current point count and
    // bandwidth before a fraction or a random draw uses them. A nonzero fraction with a
    // non-positive bandwidth gives a damping time of 0.
    const int points = ui::ctrlInt(panel, IONS_DATACOUNT);
    const double bandwidth = bandwidthHz(panel);
    showDampingTimes(panel, points, bandwidth);
    const double c = ui::ctrlDouble(panel, IONS_TAUFILL);
    if (c != 0)
        return bandwidth > 0 ? DampingTimeFor(points, bandwidth, c) : 0.0;
    return uniform(g, lastTimes.tau10, lastTimes.tau99);
}

void plotTrace(int panel, const std::vector<double>& x, const std::vector<float>& y, int color, int style) {
    ui::PlotOptions o;
    o.color = color;
    o.plotStyle = style;
    ui::plotXY(panel, IONS_GRAPH, x.data(), y.data(), static_cast<int>(y.size()), o);
}

} // namespace

// A negative count is treated as 0. Rows are 1-based: with 3 rows and a request for 5, two rows
// are appended at the end and columns 1 to 7 of rows 4 and 5 are zeroed. With 5 rows and a request
// for 3, every row from row 4 to the end is deleted.
void ResizeIonTable(int panel, int rows) {
    rows = std::max(0, rows);
    const int have = tableRows(panel);
    if (have < rows) {
        ui::insertTableRows(panel, IONS_TABLE, -1, rows - have);
        for (int r = have + 1; r <= rows; ++r)
            for (int c = 1; c <= 7; ++c)
                ui::setTableCellVal(panel, IONS_TABLE, r, c, 0.0);
    } else if (have > rows) {
        ui::deleteTableRows(panel, IONS_TABLE, rows + 1, -1);
    }
}

// Each panel is loaded only while its handle is invalid, so repeated calls reuse the loaded
// panels. The damping-time fields are filled once, right after the ion panel first loads.
void RunTTBCallback() {
    if (!ui::isValidPanel(BatchTtbPanelHandle))
        BatchTtbPanelHandle = ui::loadPanel(0, kTtbUir, BATCHTTB);
    if (!ui::isValidPanel(TtbIonsPanelHandle)) {
        TtbIonsPanelHandle = ui::loadPanel(0, kTtbUir, IONS);
        if (ui::isValidPanel(TtbIonsPanelHandle))
            showDampingTimes(TtbIonsPanelHandle, ui::ctrlInt(TtbIonsPanelHandle, IONS_DATACOUNT),
                             bandwidthHz(TtbIonsPanelHandle));
    }
    if (ui::isValidPanel(TtbIonsPanelHandle))
        ui::displayPanel(TtbIonsPanelHandle);
    if (ui::isValidPanel(BatchTtbPanelHandle))
        ui::displayPanel(BatchTtbPanelHandle);
}

int Datacount_callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_VAL_CHANGED || event == ui::EVENT_COMMIT)
        showDampingTimes(panel, ui::ctrlInt(panel, IONS_DATACOUNT), bandwidthHz(panel));
    return 0;
}

int Ion_Callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ResizeIonTable(panel, ui::ctrlInt(panel, IONS_IONS));
    return 0;
}

int Fill_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    auto g = clockSeededGenerator();
    const double tau = fillTau(panel, g);
    double amplitude = ui::ctrlDouble(panel, IONS_AMPFILL);
    const bool randomAmplitude = amplitude == 0;
    if (!(amplitude > 0))
        amplitude = 0.1;
    const double bandwidth = bandwidthHz(panel);
    // Limited to the smaller of the ion count and the table's rows, so a count larger than the
    // table writes no missing rows.
    const int rows = std::min(ui::ctrlInt(panel, IONS_IONS), tableRows(panel));
    for (int r = 1; r <= rows; ++r) {
        ui::setTableCellVal(panel, IONS_TABLE, r, 1, randomAmplitude ? uniform(g, 0.25, 1.0) : amplitude);
        ui::setTableCellVal(panel, IONS_TABLE, r, 2, tau);
        ui::setTableCellVal(panel, IONS_TABLE, r, 6, uniform(g, 10000.0, bandwidth / 2.5));
    }
    return 0;
}

// Same damping time as Fill, but it writes only column 2 and leaves the other columns as they are.
int Fill2_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    auto g = clockSeededGenerator();
    const double tau = fillTau(panel, g);
    const int rows = std::min(ui::ctrlInt(panel, IONS_IONS), tableRows(panel));
    for (int r = 1; r <= rows; ++r)
        ui::setTableCellVal(panel, IONS_TABLE, r, 2, tau);
    return 0;
}

// The jitter, co-add and display controls are enabled only while Scramble is checked.
int Scramble_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    const int dim = ui::ctrlInt(panel, IONS_SCRAMBLE) ? 0 : 1;
    for (int c : {IONS_JITTER, IONS_COADDS, IONS_DISPLAY})
        ui::setCtrlAttr(panel, c, ui::Attr::Dimmed, dim);
    return 0;
}

// Only stores the chosen path; the file is written later by Go. Returns -1 if the dialog is
// cancelled.
int Load_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::string path;
    if (FileSelectPopupinThread(path, "Select File", "*.dat", "*.dat", ui::BUTTON_SAVE) == ui::FILE_CANCELLED)
        return -1;
    ui::setCtrlVal(panel, IONS_FILENAME, path);
    return 0;
}

int GoTTB_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::string path;
    ui::getCtrlString(panel, IONS_FILENAME, path);
    const int n = std::min(ui::ctrlInt(panel, IONS_IONS), tableRows(panel));
    const double a = ui::ctrlDouble(panel, IONS_A), b = ui::ctrlDouble(panel, IONS_B);
    TransientScan scan;
    scan.points = ui::ctrlInt(panel, IONS_DATACOUNT);
    scan.bandwidth = bandwidthHz(panel);
    const bool scramble = ui::ctrlInt(panel, IONS_SCRAMBLE) != 0;
    // The jitter control value times 10^-6.
    const double jitter = ui::ctrlDouble(panel, IONS_JITTER) * 1.0e-6;
    const int coadds = ui::ctrlInt(panel, IONS_COADDS);
    const bool display = ui::ctrlInt(panel, IONS_DISPLAY) != 0;
    // The seven columns of each row go into IonRow in column order.
    for (int r = 1; r <= n; ++r)
        scan.ions.push_back({cell(panel, r, 1), cell(panel, r, 2), cell(panel, r, 3), cell(panel, r, 4),
                             cell(panel, r, 5), cell(panel, r, 6), cell(panel, r, 7)});

    if (path.empty()) {
        ui::messagePopup("File Invalid", "Choose the file to write (Load Filename).");
        return -1;
    }
    if (scan.ions.empty()) {
        ui::messagePopup(kTitle, "The ion table holds no ions.");
        return -1;
    }
    // Checks run in order: the path, a non-empty table, CheckTransientScan, and then co-adds and
    // jitter, which are checked only with Scramble on. The test !(jitter >= 0) also rejects NaN.
    std::string why = CheckTransientScan(scan);
    if (why.empty() && scramble && coadds < 1)
        why = "The number of co-adds must be at least 1.";
    if (why.empty() && scramble && !(jitter >= 0))
        why = "The jitter must be 0 or above.";
    if (!why.empty()) {
        ui::messagePopup(kTitle, why);
        return -1;
    }

    ui::WaitCursor wait;
    ui::deleteGraphPlot(panel, IONS_GRAPH, -1, true);
    std::vector<float> transient, reference, single;
    std::vector<double> x;
    // Allocating inside try turns a point count too large for memory into a message instead of an
    // escaped exception.
    try {
        transient.assign(static_cast<std::size_t>(scan.points), 0.0f);
        x.resize(static_cast<std::size_t>(scan.points));
        if (scramble)
            reference.assign(static_cast<std::size_t>(scan.points), 0.0f);
    } catch (const std::bad_alloc&) {
        ui::messagePopup(kTitle, "Not enough memory to build a transient of " + std::to_string(scan.points) +
                                     " samples.");
        return -1;
    }
    // x[k] = k / bandwidth * 500; with a 2.0e6 bandwidth, k = 4000 gives 1.0.
    for (std::size_t k = 0; k < x.size(); ++k)
        x[k] = static_cast<double>(k) / scan.bandwidth * 500.0;

    // The table is known to be non-empty here, so the sentinels are always replaced. The header
    // gets the range of field d widened by 50 on each side; for example, 100000 to 250000 becomes
    // 99950 to 250050.
    double fLow = 1e300, fHigh = -1e300;
    for (const IonRow& r : scan.ions) {
        fLow = std::min(fLow, r.d);
        fHigh = std::max(fHigh, r.d);
    }
    const std::string header = TransientHeader(scan.points, scan.bandwidth, a, b, fLow - 50, fHigh + 50);

    if (!scramble) {
        ui::setCtrlVal(panel, IONS_OFFSET, 0.0);
        AddTransientScan(scan, transient.data());
    } else {
        auto g = clockSeededGenerator();
        // The copy keeps the unshifted offset, so the reference is built once, while scan.offset
        // changes on every co-add.
        TransientScan clean = scan;
        AddTransientScan(clean, reference.data());
        for (int s = 0; s < coadds; ++s) {
            // Each co-add's offset is drawn from [0, jitter) and shown times 1000.
            scan.offset = uniform(g, 0.0, jitter);
            ui::setCtrlVal(panel, IONS_OFFSET, scan.offset * 1000.0);
            // With display on, each co-add is built in its own buffer so it can be plotted in
            // green before it is summed; otherwise it accumulates directly into transient.
            if (display) {
                single.assign(transient.size(), 0.0f);
                AddTransientScan(scan, single.data());
                plotTrace(panel, x, single, 0x00FF00, ui::PLOT_THIN_LINE);
                for (std::size_t k = 0; k < single.size(); ++k)
                    transient[k] += single[k];
            } else {
                AddTransientScan(scan, transient.data());
            }
            // Events are pumped after each co-add so the offset field and the traces repaint
            // during the loop.
            ui::processSystemEvents();
        }
        // Dividing by the co-add count averages the sum; the checks above guarantee the count is
        // at least 1.
        for (float& v : transient)
            v /= static_cast<float>(coadds);
        showDampingTimes(panel, scan.points, scan.bandwidth);
        // length = points / (2 * bandwidth), and IONS_TAU_R shows exp(-length / tau) using the
        // last ion only. For example, 1000 points at a 1000 bandwidth give length 0.5, and with
        // tau 0.5 the field shows e^-1 ≈ 0.368.
        const double length = scan.points / (2.0 * scan.bandwidth);
        ui::setCtrlVal(panel, IONS_TAU_R, std::exp(-length / scan.ions.back().tau));
    }

    // The file is written before plotting, and the traces are drawn even when writing fails; the
    // error popup and -1 follow.
    const WriteResult written = WriteTransientFile(path, header, transient.data(), scan.points);
    plotTrace(panel, x, transient, 0x0000FF, ui::PLOT_FAT_LINE);
    if (scramble)
        plotTrace(panel, x, reference, 0xFF00FF, ui::PLOT_THIN_LINE);
    if (!written.ok()) {
        ui::messagePopup(written.title, written.message);
        return -1;
    }
    return 0;
}

// Saves a picture of the whole panel to a .bmp path. A cancelled dialog returns 0.
int TTB_Jpeg_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::string path;
    if (FileSelectPopupinThread(path, "Save Bitmap", "*.bmp", "*.bmp", ui::BUTTON_SAVE) == ui::FILE_CANCELLED)
        return 0;
    if (ui::savePanelPicture(panel, path) < 0)
        ui::messagePopup("File Output Error", "The file " + path + " could not be written.");
    return 0;
}

int Table_callback(int, int, int, void*, int, int) {
    return 0;
}

// Closing only hides the panel; its handle stays valid, so RunTTBCallback shows it again without
// reloading.
int PanelTTB_callback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}
