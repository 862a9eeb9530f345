/*
 * Supplies the steps a job calls to produce and save its outputs: the peak list of the current
 * spectrum, pictures of the phased spectrum and of the two error plots, and the petro class and
 * DBE tables as comma-separated text. Several steps work by committing a button on a panel through
 * ui::callCtrlCallback, so they act only while that panel is loaded and otherwise do nothing but
 * return 0. The file writers return false with a reason in `why`; text goes through
 * text::ReplacingFile, which must open, write and commit for a write to succeed.
 * CloseAllQuarnFiles closes every slot not marked in SlotsKeptByJobs and resets the phasing state.
 */
#include "analysis/gui/batch/job_outputs.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/petro_daemon.h"
#include "analysis/gui/batch/unattended_steps.h"
#include "analysis/gui/formula/formula_panels.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/petro/error_plot_callbacks.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/petro/petro_table_callbacks.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/peak_list_commands.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/petro/petro.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/petro/pplotpanel.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/vuvarazi/analyze.h"
#include "analysis/panels/vuvarazi/calibrate.h"
#include "analysis/panels/vuvarazi/kendrick.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/workbench/peaks/peak_list_file.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/runtime/popups.h"
#include "platform/text/replacing_file.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <variant>

namespace {

// A handle counts as loaded only when it is positive and still valid, so -1 and 0 both fail.
bool loaded(int panel) {
    return panel > 0 && ui::isValidPanel(panel);
}

std::string reason() {
    // Falls back to EIO's text when errno is 0, so a failure that set no errno still gets a
    // reason.
    return std::strerror(errno ? errno : EIO);
}

// A graph's picture, written through a temporary file beside the target that is renamed into
// place; the file holds every byte of the picture whatever bytes its name is made of. False
// with the reason.
bool savePicture(int panel, int control, const std::string& path, std::string& why) {
    if (!loaded(panel)) {
        why = "there is no picture to save";
        return false;
    }
    // errno is cleared first so that, after a failed save, a nonzero errno can be taken as coming
    // from that save.
    errno = 0;
    if (ui::saveGraphPicture(panel, control, path, "JPG") != 0) {
        why = errno ? reason() : "the picture could not be made";
        return false;
    }
    return true;
}

std::string cellText(const ui::Value& v) {
    // Ints print in full and doubles with up to ten significant digits through %.10g, so 0.1
    // prints as 0.1 and 123456789012 as 1.23456789e+11.
    if (const int* i = std::get_if<int>(&v))
        return std::to_string(*i);
    if (const double* d = std::get_if<double>(&v)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.10g", *d);
        return buffer;
    }
    // Any other alternative is read as a string. Text holding a comma, quote or newline is wrapped
    // in quotes with inner quotes doubled, so a"b becomes "a""b".
    std::string s = std::get<std::string>(v);
    if (s.find_first_of(",\"\n") != std::string::npos) {
        std::string q = "\"";
        for (char c : s)
            q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    }
    return s;
}

bool writeTable(int panel, int control, const std::string& path, std::string& why) {
    if (!loaded(panel)) {
        why = "the table is not there";
        return false;
    }
    // Table rows and columns are numbered from 1 here; a table with no rows gives an empty file.
    int rows = 0, columns = 0;
    ui::getNumTableRows(panel, control, rows);
    ui::getNumTableColumns(panel, control, columns);
    std::string text;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            ui::Value v = std::string();
            ui::getTableCellVal(panel, control, r, c, v);
            // Cells are joined with commas and each row ends with a newline; no header row is
            // written.
            text += (c > 1 ? "," : "") + cellText(v);
        }
        text += "\n";
    }
    errno = 0;
    text::ReplacingFile file(path);
    if (file.ok() && file.write(text) && file.commit())
        return true;
    why = reason();
    return false;
}

void hidePlot(int& handle) {
    if (!loaded(handle))
        return;
    // The plot is deleted, then the panel hidden and discarded, and the caller's handle set to -1
    // through the reference, so later calls find no panel.
    ui::deleteGraphPlot(handle, PPLOTPANEL_GRAPH, -1, true);
    ui::hidePanel(handle);
    ui::discardPanel(handle);
    handle = -1;
}

} // namespace

bool PrintPeaklist(const std::string& path, std::string& why) {
    // The file is formatted from CurrentSpectrum using the interactive PeakSearch bounds and
    // thresholds, not the batch panel's.
    const SpectrumRecord* record = CurrentSpectrum;
    if (!record) {
        why = "there is no spectrum";
        return false;
    }
    PeakListFileSettings s;
    s.searchLowMz = PeakSearch.SearchLowMz;
    s.searchHighMz = PeakSearch.SearchHighMz;
    s.noiseThreshold = PeakSearch.NoiseThreshold;
    s.peakThreshold = PeakSearch.PeakThreshold;
    // Decimals come from the Analyze panel while it is loaded, and are 4 otherwise.
    s.mzDecimals = loaded(AnalyzePanelHandle) ? ui::ctrlInt(AnalyzePanelHandle, ANALYZE_PRECISION) : 4;
    s.scale = PeakListScale();
    // One hundredth of the spectrum maximum: a maximum of 2.5e6 gives a percent base of 25000.
    s.percentBase = PeakListSpectrumMaximum() / 100.0;
    errno = 0;
    text::ReplacingFile file(path);
    if (file.ok() && file.write(FormatPeakListFile(*record, s, false)) && file.commit())
        return true;
    why = reason();
    return false;
}

bool SaveImageFile(const std::string& path, std::string& why) {
    // The job's own spectrum: its phasing slot, whichever slot that is.
    const int slot =
        phased_data >= 0 && phased_data < kSlotCount && panels[phased_data].in_use ? phased_data : -1;
    // phased_data names a slot only when it lies in 0 to kSlotCount - 1 and that slot is in use;
    // anything else, -1 included, means there is no picture.
    if (slot < 0) {
        why = "the job has no spectrum to show";
        return false;
    }
    return savePicture(panels[slot].plot_panel, PLOTPANEL_GRAPH, path, why);
}

// Closes Kendrick, Calibrate and Peaklist2 by committing each panel's own Close button, so that
// panel's close handling runs, and then closes the slots.
int HideAllPanels() {
    if (loaded(KendrickPanelHandle))
        ui::callCtrlCallback(KendrickPanelHandle, KENDRICK_CLOSE, ui::EVENT_COMMIT);
    if (loaded(CalibratePanelHandle))
        ui::callCtrlCallback(CalibratePanelHandle, CALIBRATE_CLOSE, ui::EVENT_COMMIT);
    if (loaded(Peaklist2PanelHandle))
        ui::callCtrlCallback(Peaklist2PanelHandle, PEAKLIST2_CLOSE, ui::EVENT_COMMIT);
    return CloseAllQuarnFiles();
}

// A slot a job marks true here survives CloseAllQuarnFiles; every slot starts unmarked.
std::array<bool, kSlotCount> SlotsKeptByJobs{};

int CloseAllQuarnFiles() {
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (panels[slot].in_use && !SlotsKeptByJobs[static_cast<std::size_t>(slot)])
            CloseSlotCommand(slot);
    // The job's phasing is over with its slots.
    SedDataFlag = 0;
    phased_data = DispersionIndex = -1;
    // The parent panel is hidden only while the daemon panel is loaded.
    if (ui::isValidPanel(ParentPanelHandle) && loaded(PDaemonPanelHandle))
        ui::hidePanel(ParentPanelHandle);
    return 0;
}

// This and the two plot commands below do nothing unless the petro panel is loaded, and return 0
// either way.
int RefinePetro() {
    if (loaded(PetroPanelHandle))
        ui::callCtrlCallback(PetroPanelHandle, PETRO_PROCESS, ui::EVENT_COMMIT);
    return 0;
}

int CreateErrorvMassPlot() {
    if (loaded(PetroPanelHandle))
        ui::callCtrlCallback(PetroPanelHandle, PETRO_MASSERROR, ui::EVENT_COMMIT);
    return 0;
}

int CreateErrorvSNPlot() {
    if (loaded(PetroPanelHandle))
        ui::callCtrlCallback(PetroPanelHandle, PETRO_SNERROR, ui::EVENT_COMMIT);
    return 0;
}

bool SaveErrorvMassPlotasBMP(const std::string& path, std::string& why) {
    return savePicture(MassErrorPlotPanelHandle, PPLOTPANEL_GRAPH, path, why);
}

bool SaveErrorvSNPlotasBMP(const std::string& path, std::string& why) {
    return savePicture(SNErrorPlotPanelHandle, PPLOTPANEL_GRAPH, path, why);
}

int HideErrorvMassPlot() {
    hidePlot(MassErrorPlotPanelHandle);
    return 0;
}

int HideErrorvSNPlot() {
    hidePlot(SNErrorPlotPanelHandle);
    return 0;
}

// When the class table is not loaded or has no rows, RefinePetro runs first to fill it; the DBE
// table is written as it stands.
void WriteJobClassTables(JobOutputsOwner& outputs) {
    int rows = 0;
    if (loaded(ClassPanelHandle))
        ui::getNumTableRows(ClassPanelHandle, CLASS_TABLE, rows);
    if (rows == 0)
        RefinePetro();
    std::string why;
    // Each table's outcome is recorded on its own, and why is cleared in between so the DBE record
    // never carries the class table's reason.
    bool written = writeTable(ClassPanelHandle, CLASS_TABLE, outputs.path(JobOutput::ClassTable), why);
    outputs.record(JobOutput::ClassTable, written, why);
    why.clear();
    written = writeTable(DbeNumPanelHandle, DBENUM_TABLE, outputs.path(JobOutput::DbeTable), why);
    outputs.record(JobOutput::DbeTable, written, why);
}

int PrintSuccessFile() {
    return 0;
}
int EmailClientError() {
    return 0;
}
int EmailClientSuccess() {
    return 0;
}
