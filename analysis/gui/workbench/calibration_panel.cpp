/*
 * Keeps the calibration panel's table of calibrant peaks and the constants fitted from it.
 * FillCalTable copies the ticked peaks of the "Peaks Found" list into the table, reading
 * frequency, apex point and abundances from the hidden peak-search list at the same index. It also
 * pins the table to that spectrum's slot and file, and CalibrationSlotOrRefuse refuses further
 * work once that slot is closed or holds another file. Theoretical masses that are typed or loaded
 * from a .ref file are remembered by peak frequency, so a refill with the same file's peaks gets
 * them back. CalculateCalibration fits A and B, Update_Calibration recomputes the measured m/z and
 * errors, and Apply hands the constants to ApplyCalibration.
 */
#include "analysis/gui/workbench/calibration_panel.h"

#include "analysis/gui/shell/current_slot_guard.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/workbench/apply_calibration.h"
#include "analysis/gui/workbench/list_items.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/gui/workbench/stored_file_recalibration.h"
#include "analysis/panels/vuvarazi/calibrate.h"
#include "analysis/panels/vuvarazi/peaklist.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/calibration/calibration_files.h"
#include "analysis/workbench/calibration/calibration_table.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/settings/program_settings.h"
#include "platform/runtime/popups.h"
#include "platform/text/file_output.h"
#include "platform/ui/origin_beside.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

// Stays -1 until CalibrationPanel first loads the panel; callers test it for > 0 and for validity
// before use.
int CalibratePanelHandle = -1;

namespace {

// The spectrum the table was filled from: -1 until a fill, then its slot and file.
int TableSlot = -1;
// Compared with the slot's current spectrum path, so a slot that was closed and reopened with
// another file is not taken for the table's spectrum.
std::string TableSlotPath;

// Decimals of the error column's text and of the RMS box; SetCalibrationColumnPrecisions changes
// it, and errorText clamps it to 0..15.
int ErrorDecimals = 4;

// The theoretical masses the user gave peaks of the table's spectrum (typed or loaded from a
// reference list), by the peak's frequency, which a calibration leaves as it is: the same peaks
// taken into the table again (a second, walking calibration) get them back.
std::string GivenTheoreticalPath;
// Keys are exact frequencies; lookups go through givenTheoretical, which also accepts the rounded
// value a cell shows.
std::map<double, double> GivenTheoretical;

// The map belongs to one file: the first mass remembered after the table moved to another file
// drops every mass of the previous one.
void rememberTheoretical(double frequency, double theoretical) {
    if (GivenTheoreticalPath != TableSlotPath) {
        GivenTheoretical.clear();
        GivenTheoreticalPath = TableSlotPath;
    }
    // A theoretical of 0 means none given, so it removes the peak's entry instead of storing 0.
    if (theoretical != 0)
        GivenTheoretical[frequency] = theoretical;
    else
        GivenTheoretical.erase(frequency);
}

// A peak's frequency as the table's cell holds it may be the shown, rounded one (a cell the user
// opened for editing keeps its text): the nearest remembered frequency within half a unit of the
// column's last decimal is the same peak. Two peaks that close are never resolved apart.
constexpr double kSamePeakHz = 0.005;

double givenTheoretical(const std::string& path, double frequency) {
    if (path != GivenTheoreticalPath || GivenTheoretical.empty())
        return 0;
    // lower_bound finds the first key not below the frequency, and that key or its predecessor
    // must be the nearest. Example: with keys 1000.000 and 1000.012 and a lookup of 1000.004,
    // 1000.012 is 0.008 away and rejected, while 1000.000 is 0.004 away and its mass is returned.
    auto it = GivenTheoretical.lower_bound(frequency);
    // The 1e-9 slack lets a key exactly 0.005 away still match despite the rounding of the
    // subtraction; when no key is that close, the result is 0, meaning no mass.
    double best = 0, bestDistance = kSamePeakHz * (1 + 1e-9);
    // When no key lies below the frequency there is no predecessor, so the same key is checked
    // twice; on equal distances the lower key wins because it is checked second.
    for (auto near : {it, it == GivenTheoretical.begin() ? it : std::prev(it)}) {
        if (near == GivenTheoretical.end())
            continue;
        const double distance = std::fabs(near->first - frequency);
        if (distance <= bestDistance) {
            best = near->second;
            bestDistance = distance;
        }
    }
    return best;
}

// A cell that cannot be read, or whose value is neither a number nor text, reads as 0; text is
// parsed with strtod, so unparsable text also gives 0.
double cellDouble(int panel, int row, int column) {
    ui::Value v;
    if (ui::getTableCellVal(panel, CALIBRATE_TABLE, row, column, v) != ui::UIE_OK)
        return 0;
    if (auto* d = std::get_if<double>(&v))
        return *d;
    if (auto* i = std::get_if<int>(&v))
        return *i;
    if (auto* s = std::get_if<std::string>(&v))
        return std::strtod(s->c_str(), nullptr);
    return 0;
}

std::string errorText(const std::optional<double>& error) {
    // A missing error shows as an empty cell, which ReadCalibrationTable reads back as no error.
    if (!error)
        return {};
    char text[64];
    // Clamped so the setting can never ask for a negative or huge precision; at 4 decimals an
    // error of 1.23456 ppm shows as 1.2346.
    std::snprintf(text, sizeof text, "%.*f", std::clamp(ErrorDecimals, 0, 15), *error);
    return text;
}

int tableRows(int panel) {
    int rows = 0;
    ui::getNumTableRows(panel, CALIBRATE_TABLE, rows);
    return rows;
}

// Table rows are 1-based; the 0 returned on failure falls outside every caller's 1..rows check.
int activeRow(int panel) {
    int row = 0, column = 0;
    if (ui::getActiveTableCell(panel, CALIBRATE_TABLE, row, column) != ui::UIE_OK)
        return 0;
    return row;
}

void showRow(int panel, int row, const CalibrantRow& r) {
    ui::setTableCellVal(panel, CALIBRATE_TABLE, row, CALCOL_NUMBER, r.number);
    ui::setTableCellVal(panel, CALIBRATE_TABLE, row, CALCOL_FREQUENCY, r.frequency);
    ui::setTableCellVal(panel, CALIBRATE_TABLE, row, CALCOL_THEORETICAL, r.theoretical);
    ui::setTableCellVal(panel, CALIBRATE_TABLE, row, CALCOL_MEASURED, r.measured);
    ui::setTableCellVal(panel, CALIBRATE_TABLE, row, CALCOL_ERROR, errorText(r.errorPpm));
    ui::setTableCellVal(panel, CALIBRATE_TABLE, row, CALCOL_SCALED, r.scaledAbundance);
    ui::setTableCellVal(panel, CALIBRATE_TABLE, row, CALCOL_RELATIVE, r.relativeAbundance);
    ui::setTableCellVal(panel, CALIBRATE_TABLE, row, CALCOL_SN, r.sn);
}

// INPUT, ATERM, BTERM and TRAPS from the table's first row and the spectrum; the panel shown.
void showConstants(int panel, const SpectrumRecord& record) {
    // The Theoretical box starts with the first row's measured m/z, or 0 when the table is empty.
    ui::setCtrlVal(panel, CALIBRATE_INPUT,
                   tableRows(panel) > 0 ? cellDouble(panel, 1, CALCOL_MEASURED) : 0.0);
    ui::setCtrlVal(panel, CALIBRATE_ATERM, record.cal_a);
    ui::setCtrlVal(panel, CALIBRATE_BTERM, record.cal_b);
    ui::setCtrlVal(panel, CALIBRATE_TRAPS, record.trap_voltage);
    ui::displayPanel(panel);
    // Where the screen holds the two only one over the other, the peaks' numbers and m/z and Exit
    // stay in sight beside the calibration.
    if (PeaklistPanelHandle > 0 && Peaklist2PanelHandle > 0 && ui::isValidPanel(Peaklist2PanelHandle))
        ui::keepOriginStripBeside(panel, Peaklist2PanelHandle);
}

int askForFile(const std::string& title, const std::string& pattern, std::string& path) {
    const int status = FileSelectPopupinThread(path, title, pattern, pattern, 1);
    // Status 0 is a cancel and status 1 an existing file, which needs the user's consent to be
    // overwritten; any other status goes on.
    if (status == 0)
        return -1;
    if (status == 1 && !ui::confirmPopup("Overwrite the existing file",
                                         "File with specified name already exists. Overwrite the file?"))
        return -1;
    return 0;
}

void saveText(const std::string& title, const std::string& pattern, const std::string& contents) {
    std::string path;
    if (askForFile(title, pattern, path) < 0)
        return;
    std::string error;
    // A failed write is only reported, with the error text writeTextFile gives.
    if (text::writeTextFile(path, contents, error) != 0)
        ui::messagePopup("File Output Error", error);
}

void deleteActiveRow(int panel) {
    const int row = activeRow(panel);
    // Nothing happens unless the active row lies inside the table.
    if (row < 1 || row > tableRows(panel))
        return;
    char text[64];
    std::snprintf(text, sizeof text, "Delete Peak Number %i ?", static_cast<int>(cellDouble(panel, row, 1)));
    if (ui::confirmPopup("Calibration", text))
        ui::deleteTableRows(panel, CALIBRATE_TABLE, row, 1);
}

// The frequency of the row's peak: the peak list's own value for the peak of the row's number
// (the cell shows it rounded), the cell's where the list no longer holds that peak.
double rowFrequency(int panel, int row) {
    const double cell = cellDouble(panel, row, CALCOL_FREQUENCY);
    // The Number column is 1-based and the list's items 0-based, so peak 5 is item 4.
    const int index = static_cast<int>(cellDouble(panel, row, CALCOL_NUMBER)) - 1;
    if (index < 0 || PeaklistPanelHandle <= 0 || index >= ListItemCount(PeaklistPanelHandle, PEAKLIST_FREQUENCY))
        return cell;
    const double listed = ListItemValue(PeaklistPanelHandle, PEAKLIST_FREQUENCY, index);
    // Example: a cell of 123456.79 against a listed 123456.7891 is 0.0009 apart, so the listed
    // value is used; when the item lies farther off, the list has another peak there and the
    // cell's value is kept.
    return std::fabs(listed - cell) <= kSamePeakHz * (1 + 1e-9) ? listed : cell;
}

// A theoretical m/z given to a row, typed in its cell or in the Theoretical box: kept for the
// row's peak and its error shown.
void setTheoretical(int panel, int row, double theoretical) {
    // The mass is remembered for the row's peak before the cell is written, so a later refill with
    // the same peaks finds it.
    rememberTheoretical(rowFrequency(panel, row), theoretical);
    ui::setTableCellVal(panel, CALIBRATE_TABLE, row, CALCOL_THEORETICAL, theoretical);
    // The error is measured against the new theoretical m/z, and the cell is left empty where
    // CalibrationErrorPpm gives no value.
    ui::setTableCellVal(panel, CALIBRATE_TABLE, row, CALCOL_ERROR,
                        errorText(CalibrationErrorPpm(cellDouble(panel, row, CALCOL_MEASURED), theoretical)));
}

void inputTheoretical(int panel) {
    const int row = activeRow(panel);
    if (row < 1 || row > tableRows(panel))
        return;
    setTheoretical(panel, row, ui::ctrlDouble(panel, CALIBRATE_INPUT));
}

// A newly opened spectrum starts without the walking calibration.
void resetWalkingSwitch() {
    // Registered as a hook by CalibrationPanel; does nothing while the panel is not loaded.
    if (CalibratePanelHandle > 0 && ui::isValidPanel(CalibratePanelHandle))
        ui::setCtrlVal(CalibratePanelHandle, CALIBRATE_WALKING, 0);
}

void closeCalibration(int panel) {
    // TableSlot and the remembered masses survive the close, so a refill with the same file's
    // peaks gets its theoretical masses back.
    SetRecalibrationButtons(panel, false);
    ui::deleteTableRows(panel, CALIBRATE_TABLE, 1, -1);
    ui::hidePanel(panel);
}

} // namespace

int CalibrationPanel() {
    // The panel is loaded again whenever the handle is unset or no longer valid; each fresh load
    // starts with the recalibration buttons dimmed and registers the hook that clears the walking
    // switch.
    if (CalibratePanelHandle <= 0 || !ui::isValidPanel(CalibratePanelHandle)) {
        CalibratePanelHandle = ui::loadPanel(0, kVuvaraziUir, CALIBRATE);
        SetRecalibrationButtons(CalibratePanelHandle, false);
        SetWalkingSwitchResetHook(&resetWalkingSwitch);
    }
    return CalibratePanelHandle;
}

void ShowCalibrationPanel() {
    ui::displayPanel(CalibrationPanel());
}

MassTolerance AutoCalibrationTolerance() {
    // Any nonzero units setting becomes true in the tolerance's flag; the limit is taken as
    // stored.
    return MassTolerance{programSettings.AutoCalMassErrorLimit, programSettings.AutoCalUnits != 0};
}

SpectrumSlot* CalibrationSlotOrRefuse() {
    // Before the first fill there is no table spectrum, so the current slot is used.
    if (TableSlot < 0)
        return CurrentSlotOrRefuse();
    // An out-of-range index, a slot no longer in use and a slot reused for another file are all
    // refused with the same popup.
    if (TableSlot >= kSlotCount || !panels[TableSlot].in_use ||
        panels[TableSlot].spectrum.path != TableSlotPath) {
        ui::messagePopup("Operator Error", "The spectrum these calibrants were taken from has been closed.");
        return nullptr;
    }
    return &panels[TableSlot];
}

std::vector<CalibrantRow> ReadCalibrationTable(int panel) {
    // A negative row count gives an empty vector; element i stands for table row i + 1.
    std::vector<CalibrantRow> rows(std::max(tableRows(panel), 0));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        CalibrantRow& r = rows[i];
        const int row = i + 1;
        r.number = static_cast<int>(cellDouble(panel, row, CALCOL_NUMBER));
        r.frequency = cellDouble(panel, row, CALCOL_FREQUENCY);
        r.theoretical = cellDouble(panel, row, CALCOL_THEORETICAL);
        r.measured = cellDouble(panel, row, CALCOL_MEASURED);
        // An empty or non-text error cell leaves errorPpm as the row's default.
        ui::Value error;
        ui::getTableCellVal(panel, CALIBRATE_TABLE, row, CALCOL_ERROR, error);
        // The cell shows the error rounded to the precision setting; the row's value is the
        // full one, from the measured and theoretical m/z the error was made of.
        if (auto* s = std::get_if<std::string>(&error); s && !s->empty())
            r.errorPpm =
                CalibrationErrorPpm(r.measured, r.theoretical).value_or(std::strtod(s->c_str(), nullptr));
        r.scaledAbundance = cellDouble(panel, row, CALCOL_SCALED);
        r.relativeAbundance = cellDouble(panel, row, CALCOL_RELATIVE);
        r.sn = cellDouble(panel, row, CALCOL_SN);
    }
    return rows;
}

void WriteCalibrationTable(int panel, const std::vector<CalibrantRow>& rows) {
    // Every old row is deleted first, so the table ends up holding exactly the given rows, filled
    // from row 1.
    ui::deleteTableRows(panel, CALIBRATE_TABLE, 1, -1);
    if (rows.empty())
        return;
    ui::insertTableRows(panel, CALIBRATE_TABLE, -1, static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        showRow(panel, i + 1, rows[i]);
}

void SetCalibrationColumnPrecisions(int mzDecimals, int errorDecimals, bool errorColumns) {
    const int panel = CalibrationPanel();
    // The theoretical column's precision and the error decimals change only when errorColumns is
    // set, while the measured column always takes mzDecimals.
    if (errorColumns)
        ui::setTableColumnPrecision(panel, CALIBRATE_TABLE, CALCOL_THEORETICAL, mzDecimals);
    ui::setTableColumnPrecision(panel, CALIBRATE_TABLE, CALCOL_MEASURED, mzDecimals);
    if (errorColumns) {
        ErrorDecimals = errorDecimals;
        ui::setCtrlAttr(panel, CALIBRATE_RMS, ui::Attr::Precision, errorDecimals);
    }
}

void SetRecalibrationButtons(int panel, bool usable) {
    // The two recalibration buttons are always dimmed or enabled together.
    const int dimmed = usable ? 0 : 1;
    ui::setCtrlAttr(panel, CALIBRATE_RECAL_SINGLE, ui::Attr::Dimmed, dimmed);
    ui::setCtrlAttr(panel, CALIBRATE_RECAL_MULTIPLE, ui::Attr::Dimmed, dimmed);
}

int FillCalTable(int listPanel, int* count, int sameAsMeasured) {
    const int panel = CalibrationPanel();
    int checked = 0;
    ui::getNumCheckedItems(listPanel, PEAKLIST2_NUMBER, checked);
    // Fewer than 2 ticked peaks are refused before any slot check, and the table is left as it
    // was.
    if (checked < 2) {
        ui::messagePopup("Operator Error", "Must check at least 2 \n peaks for calibration");
        return -1;
    }
    SpectrumSlot* slot = PeakListSlotOrRefuse();
    if (!slot)
        return -1;
    const SpectrumRecord& record = slot->spectrum;
    const double spectrumMax = slot->y_max;
    int items = 0;
    ui::getNumListItems(listPanel, PEAKLIST2_NUMBER, items);
    std::vector<CalibrantRow> rows;
    // j indexes both lists: item j of the hidden peak-search panel is taken as the same peak as
    // row j of "Peaks Found", and the row's Number is j + 1.
    for (int j = 0; j < items; ++j) {
        bool on = false;
        ui::isListItemChecked(listPanel, PEAKLIST2_NUMBER, j, on);
        if (!on)
            continue;
        CalibrantRow r;
        r.number = j + 1;
        r.frequency = ListItemValue(PeaklistPanelHandle, PEAKLIST_FREQUENCY, j);
        // The MZ item's value is a point of the spectrum (see Update_Peaklist); Pt_tomass turns it
        // into the measured m/z.
        const double apex = ListItemValue(PeaklistPanelHandle, PEAKLIST_MZ, j);
        Pt_tomass(&apex, &r.measured, 1, record);
        r.errorPpm = 0.0;
        r.scaledAbundance = ListItemNumber(PeaklistPanelHandle, PEAKLIST_SCALED_ABUNDANCE, j);
        // The relative abundance is a percent of the slot's y_max, so 500 under a maximum of 2000
        // gives 25; a maximum of 0 gives 0.
        r.relativeAbundance = spectrumMax != 0 ? r.scaledAbundance * 100 / spectrumMax : 0.0;
        r.sn = ListItemValue(PeaklistPanelHandle, PEAKLIST_SN, j);
        // With sameAsMeasured 1, each row starts as its own theoretical with error 0 unless a mass
        // was remembered for its peak; with any other value, rows start without a theoretical and
        // remembered masses go unused.
        r.theoretical = sameAsMeasured == 1 ? r.measured : 0.0;
        if (const double given = givenTheoretical(record.path, r.frequency); given != 0 && sameAsMeasured == 1) {
            r.theoretical = given;
            r.errorPpm = CalibrationErrorPpm(r.measured, given);
        }
        // A row without a theoretical shows no error rather than 0 ppm.
        if (r.theoretical == 0)
            r.errorPpm.reset();
        rows.push_back(r);
    }
    // The slot and path are set before the table is written, so masses typed afterwards are
    // remembered under this file.
    TableSlot = static_cast<int>(slot - panels.data());
    TableSlotPath = record.path;
    WriteCalibrationTable(panel, rows);
    showConstants(panel, record);
    ui::setCtrlVal(panel, CALIBRATE_POINTS, static_cast<int>(rows.size()));
    if (count)
        *count = static_cast<int>(rows.size());
    return 1;
}

int OpenCalFile(int* count, double refs[], int capacity) {
    std::string path;
    // Only status 1 opens a file; any other result is treated as a cancel.
    if (FileSelectPopupinThread(path, "Choose calibration reference file to use", "*.ref", "*.ref", 0) != 1)
        return -1;
    std::ifstream in(path);
    if (!in) {
        ui::messagePopup("Calibration error", "Could not open calibration data file");
        return -1;
    }
    // At most capacity masses are read, so refs must have room for capacity values.
    const std::vector<double> masses = ReadCalibrationReferences(in, capacity);
    std::copy(masses.begin(), masses.end(), refs);
    if (count)
        *count = static_cast<int>(masses.size());
    return 1;
}

int MatchTheo_toMeasured(int refCount, const double refs[]) {
    SpectrumSlot* slot = PeakListSlotOrRefuse();
    // Returns 1 even when no slot is available, the same as after a match.
    if (!slot)
        return 1;
    int items = 0;
    ui::getNumListItems(PeaklistPanelHandle, PEAKLIST_MZ, items);
    std::vector<double> apex(std::max(items, 0)), mz(apex.size());
    for (int j = 0; j < items; ++j)
        apex[j] = ListItemValue(PeaklistPanelHandle, PEAKLIST_MZ, j);
    // The MZ items hold points, and all of them are converted to masses at once for the matching.
    Pt_tomass(apex.data(), mz.data(), items, slot->spectrum);
    const std::vector<int> rows = MatchReferencesToPeaks(
        std::vector<double>(refs, refs + std::max(refCount, 0)), mz, AutoCalibrationTolerance());
    // Entries below 0 stand for references with no matching peak and tick nothing; the others tick
    // that row of "Peaks Found".
    for (int row : rows)
        if (row >= 0)
            ui::checkListItem(Peaklist2PanelHandle, PEAKLIST2_NUMBER, row, true);
    return 1;
}

int AssignTheor_toCalPanel(int refCount, const double refs[], int rowCount) {
    const int panel = CalibrationPanel();
    // showConstants also displays the panel; when the table's spectrum is gone, nothing is
    // assigned.
    if (SpectrumSlot* slot = CalibrationSlotOrRefuse())
        showConstants(panel, slot->spectrum);
    else
        return 1;
    std::vector<CalibrantRow> rows = ReadCalibrationTable(panel);
    // Only the first rowCount rows take part, never more than the table holds; for example, 5 rows
    // and a rowCount of 3 assign rows 1 to 3.
    const std::size_t n = std::min<std::size_t>(rows.size(), static_cast<std::size_t>(std::max(rowCount, 0)));
    std::vector<CalibrantRow> assigned(rows.begin(), rows.begin() + n);
    AssignTheoretical(assigned, std::vector<double>(refs, refs + std::max(refCount, 0)),
                      AutoCalibrationTolerance());
    // Only the theoretical cells are written and remembered; the error column keeps its old text
    // until the next Calculate.
    for (std::size_t i = 0; i < n; ++i) {
        ui::setTableCellVal(panel, CALIBRATE_TABLE, static_cast<int>(i) + 1, CALCOL_THEORETICAL,
                            assigned[i].theoretical);
        rememberTheoretical(rowFrequency(panel, static_cast<int>(i) + 1), assigned[i].theoretical);
    }
    return 1;
}

void Update_Calibration(int panel, double a, double b) {
    SpectrumSlot* slot = CalibrationSlotOrRefuse();
    if (!slot)
        return;
    std::vector<CalibrantRow> rows = ReadCalibrationTable(panel);
    // The rows come back with new measured m/z and errors for a, b and the trap voltage, and the
    // returned RMS goes to its box.
    const double rms = UpdateCalibration(rows, a, b, slot->spectrum.trap_voltage);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        ui::setTableCellVal(panel, CALIBRATE_TABLE, i + 1, CALCOL_MEASURED, rows[i].measured);
        ui::setTableCellVal(panel, CALIBRATE_TABLE, i + 1, CALCOL_ERROR, errorText(rows[i].errorPpm));
    }
    ui::setCtrlVal(panel, CALIBRATE_RMS, rms);
}

int CalculateCalibration(int panel) {
    SpectrumSlot* slot = CalibrationSlotOrRefuse();
    if (!slot)
        return -1;
    const double vt = slot->spectrum.trap_voltage;
    const std::vector<CalibrantRow> rows = ReadCalibrationTable(panel);
    // With a nonzero trap voltage the recalibration buttons are dimmed until the next Apply with
    // the standard law; a zero voltage leaves them as they are.
    if (vt != 0)
        SetRecalibrationButtons(panel, false);
    const CalibrationFit fit = FitCalibration(rows, vt);
    // On a failed fit the popup carries the fit's own title and message, and the panel's constants
    // stay unchanged.
    if (fit.status != 0) {
        ui::messagePopup(fit.title, fit.message);
        return -1;
    }
    ui::setCtrlVal(panel, CALIBRATE_ATERM, fit.a);
    ui::setCtrlVal(panel, CALIBRATE_BTERM, fit.b);
    // The field box holds A times kFieldPerATerm; the callback keeps the two in step in both
    // directions.
    ui::setCtrlVal(panel, CALIBRATE_B, fit.a * kFieldPerATerm);
    ui::setCtrlVal(panel, CALIBRATE_TRAPS, vt);
    Update_Calibration(panel, fit.a, fit.b);
    // Apply becomes usable after a successful fit, just as after an edit of the constants.
    ui::setCtrlAttr(panel, CALIBRATE_APPLY, ui::Attr::Dimmed, 0);
    return 0;
}

int Calibration_Callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case CALIBRATE_B:
        // Editing the field derives A from it, the reverse of what the ATERM case does below.
        ui::setCtrlVal(panel, CALIBRATE_ATERM, ui::ctrlDouble(panel, CALIBRATE_B) / kFieldPerATerm);
        ui::setCtrlAttr(panel, CALIBRATE_APPLY, ui::Attr::Dimmed, 0);
        break;
    case CALIBRATE_TRAPS: {
        const double traps = ui::ctrlDouble(panel, CALIBRATE_TRAPS);
        // A zero trap voltage is not stored in the spectrum, and the box keeps the 0 that was
        // typed.
        if (traps == 0) {
            ui::messagePopup("Error : Trap Plates must be non zero",
                             "Trap plates will not be set to zero. Command aborted");
            break;
        }
        SpectrumSlot* slot = CalibrationSlotOrRefuse();
        if (!slot)
            break;
        // The voltage is stored in the table's spectrum, then the A and B steps below run as for
        // an edit of A.
        slot->spectrum.trap_voltage = traps;
        [[fallthrough]];
    }
    case CALIBRATE_ATERM:
        ui::setCtrlVal(panel, CALIBRATE_B, ui::ctrlDouble(panel, CALIBRATE_ATERM) * kFieldPerATerm);
        [[fallthrough]];
    case CALIBRATE_BTERM:
        // Any change of the constants makes Apply usable and dims the recalibration buttons until
        // the next standard Apply.
        ui::setCtrlAttr(panel, CALIBRATE_APPLY, ui::Attr::Dimmed, 0);
        SetRecalibrationButtons(panel, false);
        break;
    case CALIBRATE_INPUT:
        inputTheoretical(panel);
        break;
    case CALIBRATE_APPLY:
        ApplyCalibration(panel, 0);
        break;
    case CALIBRATE_DELETE:
        deleteActiveRow(panel);
        break;
    case CALIBRATE_CALCULATE:
        CalculateCalibration(panel);
        break;
    case CALIBRATE_CLOSE:
        closeCalibration(panel);
        break;
    case CALIBRATE_LOAD: {
        // refs holds at most 100 masses, the capacity passed to OpenCalFile; a cancelled or failed
        // open returns -1 without touching the table.
        double refs[100];
        int count = 0;
        if (OpenCalFile(&count, refs, 100) != 1)
            return -1;
        // Every row of the table takes part in the assignment.
        AssignTheor_toCalPanel(count, refs, tableRows(panel));
        break;
    }
    case CALIBRATE_RECAL_SINGLE:
        RecalibrateCurrentFile(panel);
        break;
    case CALIBRATE_RECAL_MULTIPLE:
        RecalibrateChosenFiles(panel);
        break;
    case CALIBRATE_SAVECSV:
        saveText("Select a file to save the calibration table", "*.csv",
                 FormatCalibrationTableCsv(ReadCalibrationTable(panel)));
        break;
    case CALIBRATE_SAVE:
        saveText("Select a file to save the theoretical masses", "*.ref",
                 FormatCalibrationReferences(ReadCalibrationTable(panel)));
        break;
    default:
        break;
    }
    return 0;
}

int CalibrationIndex_Callback(int panel, int, int event, void*, int cellRow, int cellColumn) {
    // A theoretical m/z typed in its cell is kept as one typed in the Theoretical box.
    if (event == ui::EVENT_COMMIT && cellColumn == CALCOL_THEORETICAL && cellRow >= 1 &&
        cellRow <= tableRows(panel)) {
        // The typed value is remembered for the row's peak and copied to the Theoretical box, so
        // the box shows what the cell holds.
        const double typed = cellDouble(panel, cellRow, CALCOL_THEORETICAL);
        setTheoretical(panel, cellRow, typed);
        ui::setCtrlVal(panel, CALIBRATE_INPUT, typed);
        return 0;
    }
    // Otherwise only a click release or a move of the active cell matters: the box then shows the
    // active row's theoretical m/z, and pressing Input writes the box back to that row.
    if (event != ui::EVENT_LEFT_CLICK_UP && event != ui::EVENT_ACTIVE_CELL_CHANGE)
        return 0;
    const int row = activeRow(panel);
    if (row >= 1 && row <= tableRows(panel))
        ui::setCtrlVal(panel, CALIBRATE_INPUT, cellDouble(panel, row, CALCOL_THEORETICAL));
    return 0;
}
