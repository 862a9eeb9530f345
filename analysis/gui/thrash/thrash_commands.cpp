// The isotope-cluster tools' commands: the range run with its progress panels, the cluster
// table and its files, the single-cluster view, charge scores, Newmatch and the sequence.
#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/current_slot_guard.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/gui/thrash/sequence_fragments.h"
#include "analysis/gui/thrash/thrash_callbacks.h"
#include "analysis/gui/thrash/thrash_handles.h"
#include "analysis/gui/thrash/thrash_state.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/panels/thrash_panels.h"
#include "analysis/tools/thrash/charge_state.h"
#include "analysis/tools/thrash/single_cluster.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/settings/program_settings.h"
#include "analysis/workbench/settings/site_settings.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include "platform/text/number_format.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Element i is row i+1 of the PEAK table; RefillThrashPeakTable rebuilds the table from this list
// after any change.
std::vector<ThrashClusterRecord> ThrashClusters;
// Set by the Stop buttons, polled through stopRequested during a run, and cleared when the run
// ends so the next run starts unstopped.
int ThrashStopFlag = 0;
// Set by a successful sequence load; cleared when the fragment table cannot be built.
int ThrashSequenceLoaded = 0;
ThrashSequence LoadedThrashSequence;

namespace {

// An RGB value; it marks the theoretical isotope points after the first and the autocorrelation
// chart.
constexpr int kDarkGreen = 0x008000;

// Reads the isotope-model settings from SPEC_PROPS. Without a valid panel the struct's defaults
// are returned, and the offset is not touched.
ClusterModelSettings ModelSettings() {
    ClusterModelSettings s;
    const int p = SpecPropsPanelHandle;
    if (!ui::isValidPanel(p))
        return s;
    // Written before anything is read, so each model built from these settings starts from a zero
    // offset.
    ui::setCtrlVal(p, SPEC_PROPS_OFFSET, 0); // every distribution resets the offset first
    ui::getCtrlInt(p, SPEC_PROPS_ANALYTE, s.analyte);
    ui::getCtrlInt(p, SPEC_PROPS_MIX, s.mix);
    ui::getCtrlDouble(p, SPEC_PROPS_RATIO, s.ratio);
    ui::getCtrlDouble(p, SPEC_PROPS_DELTA_MASS, s.delta_mass);
    ui::getCtrlInt(p, SPEC_PROPS_MAXCHARGE, s.max_charge);
    return s;
}

// The averagine table: one the user put in the settings folder, else the one shipped beside the
// program, else one in the working directory.
std::string averaginePath() {
    // The error_code form of exists is used so that an unreadable folder counts as not found and
    // throws nothing.
    std::error_code ec;
    const std::filesystem::path own = std::filesystem::path(ProjectDirPath) / kAveragineFileName;
    // The empty check matters: with no settings folder the joined path would be the bare file
    // name, looked up in the working directory.
    if (!ProjectDirPath.empty() && std::filesystem::exists(own, ec))
        return own.string();
    return AveragineTablePath(HelperProgramFolder(ProjectDirPath));
}

// Reads the averagine table (see averaginePath); a missing or damaged file is reported and gives
// false.
bool ReadAveragine(AveragineTable& table) {
    std::string message;
    // Status -1 means the file was not found and gets its own message. Any other non-zero status
    // shows the reader's message. Only 0 is success.
    const int status = ReadAveragineTable(averaginePath(), table, &message);
    if (status == -1)
        ui::messagePopup(kAveragineMissingTitle, kAveragineMissingText);
    else if (status != 0)
        ui::messagePopup("File Input Error", message);
    return status == 0;
}

// The current spectrum's samples as the cluster routines read them.
ClusterSignal SampleSignal(const SpectrumRecord& r) {
    // The count is the smaller of the stored samples and point_count, with a negative point_count
    // taken as 0. For example, point_count 4096 over 4000 samples gives 4000.
    const int n = static_cast<int>(
        std::min<std::size_t>(r.data.size(), static_cast<std::size_t>(std::max(0, r.point_count))));
    return ClusterSignal(r, r.data.data(), n);
}

// A cursor position in the plot's x unit as m/z.
double CursorMz(int slot, int cursor) {
    // Stays 0 if the cursor cannot be read.
    double x = 0;
    GetPlotCursorX(slot, cursor, x);
    // Positions in points are turned into mass through the slot's spectrum; any other unit is
    // returned as it stands.
    if (panels[static_cast<std::size_t>(slot)].x_unit == XUNIT_POINT)
        return One_pt_tomass(x, panels[static_cast<std::size_t>(slot)].spectrum);
    return x;
}

void SetText(int panel, int control, const std::string& text) {
    ui::setCtrlVal(panel, control, text);
}

// --- the PEAK table -------------------------------------------------------------------------

void SetRow(int row, const ThrashClusterRecord& r) {
    // Columns 1–8 are always written. The theoretical mass (9) and reliability (10) are written
    // only when the record has them, so those cells keep whatever the new row holds.
    const int p = ThrashPeakPanelHandle, t = PEAK_PEAKLIST;
    ui::setTableCellVal(p, t, row, 1, r.peakNumber);
    ui::setTableCellVal(p, t, row, 2, r.charge);
    ui::setTableCellVal(p, t, row, 3, r.monoMass);
    ui::setTableCellVal(p, t, row, 4, r.abundantMass);
    ui::setTableCellVal(p, t, row, 5, r.monoisotopicMz);
    ui::setTableCellVal(p, t, row, 6, r.abundantMz);
    ui::setTableCellVal(p, t, row, 7, r.assignmentCell);
    ui::setTableCellVal(p, t, row, 8, r.massDiffCell);
    if (r.hasTheoreticalMass)
        ui::setTableCellVal(p, t, row, 9, r.theoreticalMass);
    if (r.hasReliability)
        ui::setTableCellVal(p, t, row, 10, r.reliability);
}

void AppendRow(const ThrashClusterRecord& r) {
    if (!ui::isValidPanel(ThrashPeakPanelHandle))
        return;
    // Inserting at -1 appends, and the new row count is then the index of the row just added.
    ui::insertTableRows(ThrashPeakPanelHandle, PEAK_PEAKLIST, -1, 1);
    int rows = 0;
    ui::getNumTableRows(ThrashPeakPanelHandle, PEAK_PEAKLIST, rows);
    SetRow(rows, r);
}

// Returns 0 when the PEAK panel is not loaded, which makes the callers treat the list as empty.
int TableRows() {
    int rows = 0;
    if (ui::isValidPanel(ThrashPeakPanelHandle))
        ui::getNumTableRows(ThrashPeakPanelHandle, PEAK_PEAKLIST, rows);
    return rows;
}

// --- the MASS panel -------------------------------------------------------------------------

void DrawCluster(const ClusterProfile& profile, const ThrashTheoryPairs& pairs, int n) {
    // Every plot is removed first, so the graph shows only this cluster: the measured profile in
    // red, then the theoretical points.
    const int p = ThrashMassPanelHandle;
    ui::deleteGraphPlot(p, MASS_GRAPH, -1, false);
    ui::displayPanel(p);
    if (!profile.mz.empty()) {
        ui::PlotOptions line;
        line.color = 0xFF0000;
        ui::plotXY(p, MASS_GRAPH, profile.mz.data(), profile.value.data(),
                   static_cast<int>(profile.mz.size()), line);
    }
    // At most n points are drawn, and never more than kDistributionSize. Point 0 is black and the
    // rest dark green.
    for (int j = 0; j < n && j < kDistributionSize; ++j) {
        const ThrashPair& pair = pairs[static_cast<std::size_t>(j)];
        ui::plotPoint(p, MASS_GRAPH, pair.mz, pair.abundance, ui::POINT_SOLID_SQUARE,
                      j == 0 ? 0x000000 : kDarkGreen);
    }
    ui::refreshGraph(p, MASS_GRAPH);
}

// Fills every result text from the block; the peak number goes into a numeric control.
void ShowTexts(const ClusterTextBlock& b, int peakNumber) {
    const int p = ThrashMassPanelHandle;
    SetText(p, MASS_CHARGE_OUTPUT, b.charge);
    SetText(p, MASS_MONO_MTOZ_OUTPUT, b.monoMz);
    SetText(p, MASS_ABUN_MTOZ_OUTPUT, b.abundantMz);
    SetText(p, MASS_MONO_MASS_OUTPUT, b.monoMass);
    SetText(p, MASS_ABUN_MASS_OUTPUT, b.abundantMass);
    SetText(p, MASS_THEOR_MASS_OUTPUT, b.theoreticalMassLine);
    SetText(p, MASS_MASS_DIFF_OUTPUT, b.massError);
    SetText(p, MASS_ASSIGN_OUTPUT, b.assignment);
    SetText(p, MASS_RL_OUTPUT, b.reliability);
    ui::setCtrlVal(p, MASS_PEAK_NUM, peakNumber);
}

// MASS_ROWNUM holds the row shown. Row 1 dims Previous and the last row dims Next; with an empty
// table both are dimmed.
void UpdateBrowseButtons() {
    const int p = ThrashMassPanelHandle;
    int row = 1;
    ui::getCtrlInt(p, MASS_ROWNUM, row);
    const int rows = TableRows();
    ui::setCtrlAttr(p, MASS_PREVIOUS, ui::Attr::Dimmed, row <= 1 ? 1 : 0);
    ui::setCtrlAttr(p, MASS_NEXT, ui::Attr::Dimmed, row >= rows ? 1 : 0);
}

// Reads the number in a text from its first digit (or sign) on.
double NumberIn(const std::string& text) {
    // Parsing starts at the first digit or minus sign. For example, "Mass error: -0.0123" gives
    // -0.0123, and a text with neither gives 0.
    const std::size_t at = text.find_first_of("-0123456789");
    return at == std::string::npos ? 0.0 : std::atof(text.c_str() + at);
}

// The run's cap message.
void ShowCapMessage() {
    char text[400];
    // kThrashCapText is a format that takes the capacity as its argument.
    std::snprintf(text, sizeof text, kThrashCapText, kThrashCapacity);
    ui::messagePopup(kThrashCapTitle, text);
}

// Single-cluster result on the MASS panel (menu and Newmatch paths).
void ShowSingleCluster(const SingleCluster& c, const ClusterSignal& sig) {
    // A charge of 0 or less means none was found. The fixed texts are shown, the graph is cleared
    // and no record is built.
    if (c.charge <= 0) {
        ShowTexts(ChargeNotDeterminedTexts(), 1);
        ui::deleteGraphPlot(ThrashMassPanelHandle, MASS_GRAPH, -1, true);
        ui::displayPanel(ThrashMassPanelHandle);
        return;
    }
    // A record is built so AssignedTexts can attach a sequence assignment; it is not added to
    // ThrashClusters, which only MASS_ADD does.
    ThrashClusterRecord r;
    r.charge = c.charge;
    r.monoisotopicMz = c.monoMz;
    r.abundantMz = c.abundantMz;
    r.monoMass = c.monoMass;
    r.abundantMass = c.abundantMass;
    r.abundantIndex = c.abundantIndex;
    r.reliability = c.reliability;
    ShowTexts(AssignedTexts(r).front(), 1);
    DrawCluster(ClusterProfileAround(c.monoMz, c.cluster.pointCount, c.charge, sig), c.cluster.pairs,
                c.cluster.pointCount);
}

// The current slot when its spectrum is in the mass or frequency domain; otherwise the
// refusal is shown and null returned.
SpectrumSlot* MassDomainSlotOrRefuse() {
    // CurrentSlotOrRefuse shows its own refusal when there is no slot. Domains up to and including
    // DOMAIN_TRANSIENT are refused here.
    SpectrumSlot* slot = CurrentSlotOrRefuse();
    if (slot && CurrentSpectrum->domain <= DOMAIN_TRANSIENT) {
        ui::messagePopup("Operator Error", "Not in Mass/Frequency Domain\n Charge Determination Not Allowed");
        return nullptr;
    }
    return slot;
}

} // namespace

void RefillThrashPeakTable() {
    if (!ui::isValidPanel(ThrashPeakPanelHandle))
        return;
    // Every row from 1 on is deleted, and the table is rebuilt in list order so that rows and
    // indices agree again.
    ui::deleteTableRows(ThrashPeakPanelHandle, PEAK_PEAKLIST, 1, -1);
    for (const ThrashClusterRecord& r : ThrashClusters)
        AppendRow(r);
}

// --- the run ----------------------------------------------------------------------------------

void thrash() {
    // A second run cannot start while any busy operation, this one included, is in progress.
    if (ui::isBusy())
        return;
    SpectrumSlot* slot = MassDomainSlotOrRefuse();
    if (!slot)
        return;
    AveragineTable table;
    if (!ReadAveragine(table))
        return;
    const int tp = ThrashPanelHandle;
    ThrashParameters params;
    ui::getCtrlDouble(tp, THRASH_BEGIN_MTOZ, params.beginMz);
    ui::getCtrlDouble(tp, THRASH_END_MTOZ, params.endMz);
    ui::getCtrlInt(tp, THRASH_BEGIN_CHARGE, params.beginCharge);
    ui::getCtrlInt(tp, THRASH_END_CHARGE, params.endCharge);
    ui::getCtrlDouble(tp, THRASH_MAXIMUM_MASS, params.maximumMass);
    ui::getCtrlDouble(tp, THRASH_PEAK_LEVEL, params.peakLevel);
    ui::getCtrlDouble(tp, THRASH_FOM_THRESH, params.minFit);
    ui::getCtrlDouble(tp, THRASH_PROFILE, params.profile);
    const ClusterModelSettings settings = ModelSettings();

    // An existing list is cleared or extended.
    if (TableRows() > 0) {
        if (ui::confirmPopup("Thrash", "Clear current peaklist?")) {
            ThrashClusters.clear();
            RefillThrashPeakTable();
            ui::setCtrlAttr(ThrashMassPanelHandle, MASS_PREVIOUS, ui::Attr::Dimmed, 1);
            ui::setCtrlAttr(ThrashMassPanelHandle, MASS_NEXT, ui::Attr::Dimmed, 0);
        }
    } else {
        ThrashClusters.clear();
    }

    // Window mode shows each cluster on MASS as it is found; otherwise only a counter on a
    // temporary SILENT panel is updated.
    const bool window = programSettings.ThrashWindowFlag != 0;
    // Both guards are scoped to the function, so the wait cursor and busy state end when thrash
    // returns.
    ui::WaitCursor wait;
    ui::BusyGuard busy;
    if (window) {
        ui::setCtrlAttr(ThrashMassPanelHandle, MASS_CLOSE, ui::Attr::Visible, 0);
        ui::setCtrlAttr(ThrashMassPanelHandle, MASS_THRASHSTOP, ui::Attr::Visible, 1);
        ui::displayPanel(ThrashMassPanelHandle);
        busy.allowStop(ThrashMassPanelHandle, MASS_THRASHSTOP);
    } else {
        // The SILENT panel is loaded for this run only and discarded after it.
        SilentPanelHandle = ui::loadPanel(0, kThrashPanelsUir, SILENT);
        ui::setCtrlVal(SilentPanelHandle, SILENT_COUNTER, 0);
        ui::displayPanel(SilentPanelHandle);
        busy.allowStop(SilentPanelHandle, SILENT_STOPTHRASH);
    }
    // Add stays dimmed for the whole run so the user cannot append to ThrashClusters while the run
    // is filling it.
    ui::setCtrlAttr(ThrashMassPanelHandle, MASS_ADD, ui::Attr::Dimmed, 1);

    ThrashRunHooks hooks;
    // Processing events here lets the Stop button's callback run and set ThrashStopFlag between
    // clusters.
    hooks.stopRequested = [] {
        ui::processSystemEvents();
        return ThrashStopFlag != 0;
    };
    hooks.clusterFound = [&](const ThrashClusterRecord& found_, int found, const ClusterSignal& working) {
        // With a confirmed sequence the cluster's row carries its first assignment.
        ThrashClusterRecord r = found_;
        const std::vector<ClusterTextBlock> texts = AssignedTexts(r);
        // If the list's last record has the same monoisotopic m/z, it is overwritten with the
        // assigned copy, so the stored record carries the assignment its row shows.
        if (!ThrashClusters.empty() && ThrashClusters.back().monoisotopicMz == r.monoisotopicMz)
            ThrashClusters.back() = r;
        AppendRow(r);
        if (window) {
            ShowTexts(texts.front(), found);
            DrawCluster(ClusterProfileAround(r.monoisotopicMz, r.pointCount, r.charge, working),
                        r.theoryPairs, r.pointCount);
        } else {
            ui::setCtrlVal(SilentPanelHandle, SILENT_COUNTER, found);
        }
    };
    const ThrashRunOutcome outcome =
        RunThrash(*CurrentSpectrum, table, settings, params, ThrashClusters, kThrashCapacity, hooks);

    // End of the run.
    ui::displayPanel(ThrashPeakPanelHandle);
    if (outcome.capReached)
        ShowCapMessage();
    // Reset here because both Stop buttons only set it; if it were left set, the next run would
    // stop at its first check.
    ThrashStopFlag = 0;
    if (window) {
        ui::setCtrlAttr(ThrashMassPanelHandle, MASS_THRASHSTOP, ui::Attr::Visible, 0);
        ui::setCtrlAttr(ThrashMassPanelHandle, MASS_CLOSE, ui::Attr::Visible, 1);
    } else if (ui::isValidPanel(SilentPanelHandle)) {
        ui::discardPanel(SilentPanelHandle);
        SilentPanelHandle = -1;
    }
    ui::setCtrlAttr(ThrashMassPanelHandle, MASS_ADD, ui::Attr::Dimmed, 0);
}

void plot_peak(int row) {
    // Row is 1-based; anything outside 1..size does nothing.
    if (row < 1 || row > static_cast<int>(ThrashClusters.size()))
        return;
    const int p = ThrashMassPanelHandle;
    ui::setCtrlVal(p, MASS_ROWNUM, row);
    int first = row;
    // The loop walks back over continuation records to the first record of the group. For example,
    // with rows 4 and 5 marked as continuations, row 5 gives first = 3.
    while (first > 1 && ThrashClusters[static_cast<std::size_t>(first - 1)].continuation)
        --first;
    const ThrashClusterRecord& f = ThrashClusters[static_cast<std::size_t>(first - 1)];
    // Masses, charge, reliability, peak number and the drawing come from the group's first record
    // f; the assignment texts come from the row asked for, r.
    const ThrashClusterRecord& r = ThrashClusters[static_cast<std::size_t>(row - 1)];
    char text[200];
    std::snprintf(text, sizeof text, "Monoisotopic mass: %.4f", f.monoMass);
    SetText(p, MASS_MONO_MASS_OUTPUT, text);
    std::snprintf(text, sizeof text, "Most abundant mass: %.4f", f.abundantMass);
    SetText(p, MASS_ABUN_MASS_OUTPUT, text);
    std::snprintf(text, sizeof text, "Monoisotopic M/Z: %.4f", f.monoisotopicMz);
    SetText(p, MASS_MONO_MTOZ_OUTPUT, text);
    std::snprintf(text, sizeof text, "Most abundant M/Z:  %.4f", f.abundantMz);
    SetText(p, MASS_ABUN_MTOZ_OUTPUT, text);
    std::snprintf(text, sizeof text, "Charge: %d", f.charge);
    SetText(p, MASS_CHARGE_OUTPUT, text);
    if (!f.hasReliability)
        SetText(p, MASS_RL_OUTPUT, "RL: ");
    else if (100 * f.reliability > 99)
        SetText(p, MASS_RL_OUTPUT, "RL: 99%+");
    else {
        std::snprintf(text, sizeof text, "RL: %.2f%%", 100 * f.reliability);
        SetText(p, MASS_RL_OUTPUT, text);
    }
    ui::setCtrlVal(p, MASS_PEAK_NUM, f.peakNumber);
    // "N/A", "None" and an empty cell all count as no assignment; the assignment controls are then
    // dimmed.
    const bool assigned =
        r.assignmentCell != "N/A" && r.assignmentCell != "None" && !r.assignmentCell.empty();
    SetText(p, MASS_ASSIGN_OUTPUT, "Assignment: " + r.assignmentCell);
    if (assigned) {
        SetText(p, MASS_MASS_DIFF_OUTPUT, r.massDiffCell);
        SetText(p, MASS_THEOR_MASS_OUTPUT, "Theoretical mass: " + text::formatFixed(r.theoreticalMass, 6));
    } else {
        // Without an assignment, only the number in the mass-difference cell is shown.
        std::snprintf(text, sizeof text, "Mass error: %.4f", NumberIn(r.massDiffCell));
        SetText(p, MASS_MASS_DIFF_OUTPUT, text);
        SetText(p, MASS_THEOR_MASS_OUTPUT, "N/A");
    }
    for (int c : {MASS_ASSIGN_OUTPUT, MASS_MASS_DIFF_OUTPUT, MASS_THEOR_MASS_OUTPUT})
        ui::setCtrlAttr(p, c, ui::Attr::Dimmed, assigned ? 0 : 1);
    ClusterProfile profile;
    // Without a current spectrum or with charge 0, an empty profile is drawn, so only the
    // theoretical points appear.
    if (CurrentSpectrum && f.charge != 0)
        profile =
            ClusterProfileAround(f.monoisotopicMz, f.pointCount, f.charge, SampleSignal(*CurrentSpectrum));
    DrawCluster(profile, f.theoryPairs, f.pointCount);
    UpdateBrowseButtons();
}

// --- callbacks ----------------------------------------------------------------------------------

int ThrashCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    if (control == THRASH_OK) {
        // The setup panel is hidden before the run starts, so it is not on screen while the run
        // holds the busy state.
        ui::hidePanel(panel);
        thrash();
    } else if (control == THRASH_CANCEL) {
        ui::hidePanel(panel);
    }
    return 0;
}

int SilentCallback(int, int control, int event, void*, int, int) {
    // Only sets the flag; the run sees it at its next stopRequested check.
    if (event == ui::EVENT_COMMIT && control == SILENT_STOPTHRASH)
        ThrashStopFlag = 1;
    return 0;
}

int SpecPropsCallback(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT && control == SPEC_PROPS_COMMANDBUTTON)
        ui::hidePanel(panel);
    return 0;
}

int PeakClose(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}

int PeakCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case PEAK_SAVE: {
        if (!CurrentSpectrum) {
            ui::messagePopup("Operator Error", "No Spectrum Chosen");
            return 0;
        }
        ui::WaitCursor wait;
        // The spectrum's processing counters are written with the list so the file records how the
        // spectrum was treated.
        ThrashProcessingCounters c{CurrentSpectrum->baseline_done, CurrentSpectrum->truncations,
                                   CurrentSpectrum->zero_fills, CurrentSpectrum->apodisation};
        std::string error;
        // The file name is the spectrum's path with ".tpk" added.
        if (WriteThrashClusterList(CurrentSpectrum->path + ".tpk", ThrashClusters, c, error) != 0)
            ui::messagePopup("File Output Error", error);
        break;
    }
    case PEAK_DELETE: {
        int row = 0, column = 0;
        const int rows = TableRows();
        // The delete goes ahead only if the table has rows and the active cell is a row within it.
        if (rows == 0 || ui::getActiveTableCell(panel, PEAK_PEAKLIST, row, column) != 0 || row < 1 ||
            row > rows)
            return 0;
        char text[100];
        std::snprintf(text, sizeof text, "Are you sure you want to delete\n row %i?", row);
        if (!ui::confirmPopup("Delete Row", text))
            return 0;
        const std::size_t i = static_cast<std::size_t>(row - 1);
        // A row whose assignment contains '*' leaves later peak numbers as they are. Otherwise
        // each later peak number drops by one; for example, deleting peak 3 of 5 turns 4 and 5
        // into 3 and 4.
        const bool shared = ThrashClusters[i].assignmentCell.find('*') != std::string::npos;
        if (!shared) {
            for (std::size_t k = i + 1; k < ThrashClusters.size(); ++k)
                ThrashClusters[k].peakNumber -= 1;
        }
        ThrashClusters.erase(ThrashClusters.begin() + static_cast<long>(i));
        // The table is rebuilt rather than having a row removed, so the renumbered peaks show.
        RefillThrashPeakTable();
        break;
    }
    case PEAK_PLOT: {
        int row = 0, column = 0;
        if (ui::getActiveTableCell(panel, PEAK_PEAKLIST, row, column) != 0 || row < 1 || row > TableRows())
            return 0;
        const int p = ThrashMassPanelHandle;
        // Plotting from the list turns MASS into a browser: Stop is hidden and Next, Previous and
        // Delete are shown.
        ui::setCtrlAttr(p, MASS_THRASHSTOP, ui::Attr::Visible, 0);
        for (int c : {MASS_NEXT, MASS_PREVIOUS, MASS_DELETE})
            ui::setCtrlAttr(p, c, ui::Attr::Visible, 1);
        plot_peak(row);
        break;
    }
    case PEAK_EXPORT: {
        std::string path;
        // The list is appended to the chosen file, with the current spectrum's path or an empty
        // name.
        if (FileSelectPopupinThread(path, "Save Peaklist", "*.pkl", "*.pkl", ui::BUTTON_SAVE) > 0) {
            std::string error;
            if (AppendThrashPeakList(path, CurrentSpectrum ? CurrentSpectrum->path : std::string(),
                                     ThrashClusters, error) != 0)
                ui::messagePopup("File Output Error", error);
        }
        // The panel hides whether the user saved or cancelled.
        ui::hidePanel(panel);
        break;
    }
    case PEAK_CLOSE:
        ui::hidePanel(panel);
        break;
    case PEAK_ID_PROT: // no command behind it: pressing it says so rather than doing nothing
        ui::messagePopup("Identify Protein", "Identify Protein is not available here: the button has no "
                                             "action in this program.");
        break;
    default:
        break;
    }
    return 0;
}

int MassCallback(int panel, int control, int event, void*, int, int) {
    // Called before the commit filter, so the browse buttons follow the row on every event the
    // panel sends.
    UpdateBrowseButtons();
    if (event != ui::EVENT_COMMIT)
        return 0;
    int row = 1;
    ui::getCtrlInt(panel, MASS_ROWNUM, row);
    const int rows = TableRows();
    switch (control) {
    case MASS_THRASHSTOP:
        ThrashStopFlag = 1;
        break;
    case MASS_NEXT:
        if (row < rows)
            plot_peak(row + 1);
        break;
    case MASS_PREVIOUS:
        if (row > 1)
            plot_peak(row - 1);
        break;
    case MASS_ADD: {
        if (!CurrentSpectrum)
            return 0;
        // Add is refused at capacity with the same message a run shows.
        if (ThrashClusters.size() >= static_cast<std::size_t>(kThrashCapacity)) {
            ShowCapMessage();
            return 0;
        }
        std::string s;
        ThrashClusterRecord r;
        const auto read = [&](int c) {
            ui::getCtrlString(panel, c, s);
            return s;
        };
        // A determination that found no charge has no cluster to add.
        if (read(MASS_CHARGE_OUTPUT) == ChargeNotDeterminedTexts().charge)
            return 0;
        r.charge = static_cast<int>(NumberIn(read(MASS_CHARGE_OUTPUT)));
        r.monoisotopicMz = NumberIn(read(MASS_MONO_MTOZ_OUTPUT));
        r.abundantMz = NumberIn(read(MASS_ABUN_MTOZ_OUTPUT));
        r.monoMass = NumberIn(read(MASS_MONO_MASS_OUTPUT));
        r.abundantMass = NumberIn(read(MASS_ABUN_MASS_OUTPUT));
        const std::string assign = read(MASS_ASSIGN_OUTPUT), diff = read(MASS_MASS_DIFF_OUTPUT);
        // Both texts carry a 12-character label ("Assignment: ", "Mass error: "), which is
        // stripped; a text no longer than the label gives an empty cell.
        r.assignmentCell = assign.size() > 12 ? assign.substr(12) : "";
        r.massDiffCell = diff.size() > 12 ? diff.substr(12) : "";
        const std::string rl = read(MASS_RL_OUTPUT);
        // The text is a percentage; for example, "RL: 90.00%" gives 0.9 and "RL: 99%+" gives 0.99.
        r.reliability = NumberIn(rl) / 100.0;
        r.reliabilityText = rl;
        // The new cluster's peak number is one past the list's current size.
        r.peakNumber = static_cast<int>(ThrashClusters.size()) + 1;
        // The theoretical distribution is computed only for a non-zero charge; a missing averagine
        // table abandons the add.
        if (r.charge != 0) {
            AveragineTable table;
            if (!ReadAveragine(table))
                return 0;
            const TheoreticalCluster c =
                calc_distrib(r.monoisotopicMz, r.charge, 0, SampleSignal(*CurrentSpectrum), table,
                             ModelSettings(), kLayoutSpacing);
            r.theoryPairs = c.pairs;
            r.pointCount = c.pointCount;
        }
        ThrashClusters.push_back(r);
        AppendRow(r);
        ui::displayPanel(ThrashPeakPanelHandle);
        break;
    }
    case MASS_CLOSE:
        // Closing puts the panel back in its run layout: the browse and stop buttons are hidden
        // and Previous is undimmed.
        for (int c : {MASS_THRASHSTOP, MASS_NEXT, MASS_PREVIOUS, MASS_DELETE})
            ui::setCtrlAttr(panel, c, ui::Attr::Visible, 0);
        ui::setCtrlAttr(panel, MASS_PREVIOUS, ui::Attr::Dimmed, 0);
        ui::hidePanel(panel);
        break;
    default: // DELETE: no effect
        break;
    }
    return 0;
}

// --- charge scores ------------------------------------------------------------------------------

namespace {

// Charge-state preconditions of the main menu; the current slot or null.
SpectrumSlot* ChargeReadySlot() {
    SpectrumSlot* slot = MassDomainSlotOrRefuse();
    if (!slot)
        return nullptr;
    // Beyond the domain check, spectra shown in kHz are refused.
    if (slot->x_unit == XUNIT_FREQUENCY_KHZ) {
        ui::messagePopup("Error Message", "Frequency domain charge determination not allowed.");
        return nullptr;
    }
    return slot;
}

// Mode 0 plots the Fourier scores in blue, 1 the autocorrelation in dark green, and 2 their
// product in red.
void Plotcharge(int mode) {
    if (!ChargeReadySlot())
        return;
    double lo = CursorMz(CurrentSlotIndex, 1), hi = CursorMz(CurrentSlotIndex, 2);
    // The two cursors may be in either order; the lower one becomes the start of the range.
    if (lo > hi)
        std::swap(lo, hi);
    const ClusterModelSettings settings = ModelSettings();
    const ChargeScores s = combo_cd(static_cast<float>(lo), static_cast<float>(hi),
                                    SampleSignal(*CurrentSpectrum), false, settings.max_charge);
    const std::vector<double>& y = mode == 0 ? s.fourier : mode == 1 ? s.autocorrelation : s.product;
    std::vector<double> x(y.size());
    // The x axis is the charge grid ChargeGridValue gives for each score index.
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = ChargeGridValue(static_cast<int>(i));
    const int p = ChargePanelHandle;
    ui::setCtrlVal(p, CHARGE_TEXT, "Charge: " + std::to_string(s.charge));
    ui::deleteGraphPlot(p, CHARGE_GRAPH, -1, false);
    ui::PlotOptions o;
    o.color = mode == 0 ? 0x0000FF : mode == 1 ? kDarkGreen : 0xFF0000;
    o.pointStyle = ui::POINT_EMPTY_SQUARE;
    if (!x.empty())
        ui::plotXY(p, CHARGE_GRAPH, x.data(), y.data(), static_cast<int>(x.size()), o);
    ui::displayPanel(p);
}

} // namespace

int ChargeCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case CHARGE_COMBO:
        Plotcharge(2);
        break;
    case CHARGE_ACHARGE:
        Plotcharge(1);
        break;
    case CHARGE_FCHARGE:
        Plotcharge(0);
        break;
    case CHARGE_CLOSE:
        ui::hidePanel(panel);
        break;
    default:
        break;
    }
    return 0;
}

void ChargeStateCommand() {
    // The command opens with the product chart, the same one CHARGE_COMBO shows.
    if (!ChargeReadySlot())
        return;
    Plotcharge(2);
}

void MassDeterminationCommand() {
    // Only a current slot is required here; the cursor positions go through CursorMz, so point
    // units are converted as well.
    SpectrumSlot* slot = CurrentSlotOrRefuse();
    if (!slot)
        return;
    AveragineTable table;
    if (!ReadAveragine(table))
        return;
    const double a = CursorMz(CurrentSlotIndex, 1), b = CursorMz(CurrentSlotIndex, 2);
    const ClusterSignal sig = SampleSignal(*CurrentSpectrum);
    // min and max make the result independent of which cursor is on the left.
    const SingleCluster c = DetermineCluster(std::min(a, b), std::max(a, b), sig, table, ModelSettings());
    ShowSingleCluster(c, sig);
}

// --- Newmatch -----------------------------------------------------------------------------------

namespace {

struct NewmatchRange {
    // Start values, kept for any field the controls do not supply.
    double begin = 600, end = 1800;
    int charge = 1;
};

// The range comes from the NEWOK panel and the charge from the list NewokCallback filled.
NewmatchRange NewmatchValues() {
    NewmatchRange r;
    ui::getCtrlDouble(NewokPanelHandle, NEWOK_BEGIN_MTOZ, r.begin);
    ui::getCtrlDouble(NewokPanelHandle, NEWOK_END_MTOZ, r.end);
    ui::getCtrlInt(NewmatchPanelHandle, NEWMATCH_CHARGE, r.charge);
    return r;
}

} // namespace

int NewokCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The panel hides on any commit; only OK goes on to fill the charge list.
    ui::hidePanel(panel);
    if (control != NEWOK_OK)
        return 0;
    int first = 1, last = 20;
    ui::getCtrlInt(panel, NEWOK_BEGIN_CHARGE, first);
    ui::getCtrlInt(panel, NEWOK_END_CHARGE, last);
    ui::clearListCtrl(NewmatchPanelHandle, NEWMATCH_CHARGE);
    // Each item's label and value is the charge. For example, 1..20 gives 20 items; a start above
    // the end leaves the list empty.
    for (int n = first; n <= last; ++n)
        ui::insertListItem(NewmatchPanelHandle, NEWMATCH_CHARGE, -1, std::to_string(n), n);
    ui::displayPanel(NewmatchPanelHandle);
    return 0;
}

int NewmatchCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    if (control == NEWMATCH_CLOSE) {
        ui::hidePanel(panel);
        return 0;
    }
    // Every action but Close needs a current slot and a readable averagine table.
    if (!CurrentSlotOrRefuse())
        return 0;
    AveragineTable table;
    if (!ReadAveragine(table))
        return 0;
    const NewmatchRange r = NewmatchValues();
    const ClusterModelSettings settings = ModelSettings();
    const ClusterSignal sig = SampleSignal(*CurrentSpectrum);
    if (control == NEWMATCH_OK) {
        // Test Charge: the fit score per point of the range on the upper graph, the measured
        // profile on the lower one.
        const std::vector<double> scores = NewmatchScores(r.begin, r.end, r.charge, sig, table, settings);
        ui::deleteGraphPlot(panel, NEWMATCH_GRAPHTOP, -1, false);
        ui::deleteGraphPlot(panel, NEWMATCH_GRAPHBOTTOM, -1, false);
        if (!scores.empty())
            ui::plotY(panel, NEWMATCH_GRAPHTOP, scores.data(), static_cast<int>(scores.size()));
        // The profile is built around begin + 1 at charge 1, then cut to the points inside [begin,
        // end].
        const ClusterProfile profile = ClusterProfileAround(r.begin + 1, 0, 1, sig);
        ClusterProfile range;
        for (std::size_t i = 0; i < profile.mz.size(); ++i) {
            if (profile.mz[i] >= r.begin && profile.mz[i] <= r.end) {
                range.mz.push_back(profile.mz[i]);
                range.value.push_back(profile.value[i]);
            }
        }
        if (!range.mz.empty())
            ui::plotXY(panel, NEWMATCH_GRAPHBOTTOM, range.mz.data(), range.value.data(),
                       static_cast<int>(range.mz.size()));
        return 0;
    }
    double cx = 0, cy = 0;
    // The cursor's x on the score graph chooses the point tested or added below.
    ui::getGraphCursor(panel, NEWMATCH_GRAPHTOP, 1, cx, cy);
    // The point the cursor names and the most abundant peak's isotope index of the fit the
    // graph shows: the monoisotopic peak lies that many isotopes below the point.
    const NewmatchPick pick = NewmatchPoint(cx, r.begin, r.end, r.charge, sig, table, settings);
    if (control == NEWMATCH_TESTPEAK) {
        const double X = sig.axis.toMz(static_cast<double>(pick.point));
        // For example, with the point at 1000.5, the most abundant peak at index 2 and charge 2,
        // mono = 1000.5 − 2·s/2 = 1000.5 − s, where s is kNewmatchSpacing.
        const double mono = X - pick.mostAbundant * kNewmatchSpacing / r.charge;
        const TheoreticalCluster c = calc_distrib(mono, r.charge, 0, sig, table, settings, kNewmatchSpacing);
        const ClusterProfile profile = ClusterProfileAround(mono, c.pointCount, r.charge, sig);
        ui::deleteGraphPlot(panel, NEWMATCH_GRAPHBOTTOM, -1, false);
        if (!profile.mz.empty())
            ui::plotXY(panel, NEWMATCH_GRAPHBOTTOM, profile.mz.data(), profile.value.data(),
                       static_cast<int>(profile.mz.size()));
        for (int j = 0; j < c.pointCount; ++j)
            ui::plotPoint(panel, NEWMATCH_GRAPHBOTTOM, c.pairs[static_cast<std::size_t>(j)].mz,
                          c.pairs[static_cast<std::size_t>(j)].abundance, ui::POINT_SOLID_SQUARE,
                          j == 0 ? 0x000000 : kDarkGreen);
    } else if (control == NEWMATCH_ADD) {
        // Shown on the MASS panel with FOM 15, from where its Add appends it.
        ShowSingleCluster(ClusterAtPoint(pick.point, r.charge, 15, sig, table, settings, pick.mostAbundant),
                          sig);
    }
    return 0;
}

// --- sequence -------------------------------------------------------------------------------------

int ChooseSeqCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The panel hides on any commit. Only OK with a loaded sequence, and a fragment table that
    // builds, goes on.
    ui::hidePanel(panel);
    if (control != CHOOSE_SEQ_OK || !ThrashSequenceLoaded || seqOK() != 0)
        return 0;
    // The clusters already listed are assigned against the new fragments, as a run would.
    for (ThrashClusterRecord& r : ThrashClusters)
        AssignedTexts(r);
    RefillThrashPeakTable();
    std::string text = "Sequence " + LoadedThrashSequence.text + " Successfully Loaded.";
    if (!ThrashClusters.empty())
        text += "\nThe " + std::to_string(ThrashClusters.size()) +
                " clusters of the Peak List have been assigned against it.";
    // Fragmentation left on a heading of its list names no fragment type and no protease: the
    // clusters are then compared with the molecular ion alone, and the user is told so.
    if (ThrashSequenceSettings.type == 0) {
        text += "\nNo fragment ladder was built: Fragmentation shows a heading (\"Fragment Types\"), not "
                "a fragmentation type or a protease, so clusters are compared with the molecular ion only."
                "\nChoose CAD, ECD, Threshing or a protease under Fragmentation and press OK to assign "
                "fragments.";
        ui::messagePopup("No Fragment Types Chosen", text);
        return 0;
    }
    ui::messagePopup("Fragment List Created", text);
    return 0;
}

int Cterm_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The pressed box is kept set and the other one cleared, so exactly one C-terminal group is
    // chosen.
    ui::setCtrlVal(panel, control, 1);
    ui::setCtrlVal(panel, control == CHOOSE_SEQ_AMIDE ? CHOOSE_SEQ_FREE : CHOOSE_SEQ_AMIDE, 0);
    return 0;
}

int Nterm_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Exactly one of the three N-terminal boxes stays set: the one just pressed.
    for (int c : {CHOOSE_SEQ_NFORMYL, CHOOSE_SEQ_NACETYL, CHOOSE_SEQ_NHYDROGEN})
        ui::setCtrlVal(panel, c, c == control ? 1 : 0);
    return 0;
}

// --- main menu ------------------------------------------------------------------------------------

void LoadThrashSequence() {
    std::string path;
    // A cancelled dialog returns 0 and leaves the current sequence as it is.
    if (FileSelectPopupinThread(path, "Load Sequence File", "*.*", "", ui::BUTTON_LOAD) == 0)
        return;
    ThrashSequence s;
    std::string error;
    // A failed read keeps the previous sequence and flag.
    if (ReadThrashSequence(path, s, error) != 0) {
        ui::messagePopup("File Input Error", error);
        return;
    }
    LoadedThrashSequence = s;
    ThrashSequenceLoaded = 1;
    // Loading does not build the fragment table; that waits for OK on CHOOSE_SEQ, which calls
    // seqOK.
    ui::displayPanel(ChooseSeqPanelHandle);
}

void LoadThrashPeakList() {
    std::string path;
    if (FileSelectPopupinThread(path, "Load Peaklist", "*.pk", "*.pk;*.tpk", ui::BUTTON_LOAD) == 0)
        return;
    std::vector<ThrashClusterRecord> read;
    std::string error;
    // The room left is passed so the reader stops at capacity. The records read are appended after
    // the existing ones, not in their place.
    const int room = kThrashCapacity - static_cast<int>(ThrashClusters.size());
    if (ReadThrashPeakList(path, room, read, error) != 0) {
        ui::messagePopup("File Input Error", error);
        return;
    }
    for (const ThrashClusterRecord& r : read) {
        ThrashClusters.push_back(r);
        AppendRow(r);
    }
    ui::displayPanel(ThrashPeakPanelHandle);
}

void ShowNewmatchSetup() {
    ui::displayPanel(NewokPanelHandle);
}

void ShowThrashSetup() {
    ui::displayPanel(ThrashPanelHandle);
}

void ShowSpectrumProperties() {
    ui::displayPanel(SpecPropsPanelHandle);
}

void ShowThrashPeakList() {
    ui::displayPanel(ThrashPeakPanelHandle);
}
