/*
 * Carries out the LC-MS chromatogram commands of the plot windows. LoadLcmsEntry uses the slot's x
 * unit to choose a reader. It either reads a peak list, then sets up the display and switches the
 * plot to peak-list x units, or it reads the raw transient with the reader of the slot's source
 * kind. Both paths read into a copy, so a failed read leaves the slot's record as it was.
 * OpenSpectrumFromChromatogram takes the series entry under cursor 3, claims a new slot, links it
 * to the chromatogram as parent and loads the entry there. Show SIC and Show TIC follow the
 * current spectrum's parent link back to the chromatogram, recompute it and redraw it only on
 * success.
 */
#include "analysis/gui/workbench/chromatogram_commands.h"

#include "analysis/data/lcms_series.h"
#include "analysis/data/peak_list_reader.h"
#include "analysis/data/slot_opening.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/shell/file_readers.h"
#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/workbench/display/display_ranges.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cmath>

namespace {

// The peak-list file name comes from LcmsPeakListName of the entry path. A nonzero reader status
// returns -1 with the slot untouched, because only the copy was filled.
int loadPeakListView(int slot, const std::string& path) {
    SpectrumSlot& s = panels[slot];
    SpectrumRecord read = s.spectrum;
    if (ReadPeakListFile(LcmsPeakListName(path), read) != 0)
        return -1;
    s.spectrum = std::move(read);
    Initialize_Display(slot, ui::mainPanel());
    const int plot = PlotPanelOf(slot);
    // The peak-list x-units item of the new plot's menu is run as if the user had picked it, so
    // the window shows the record as a peak list.
    PlotMenuCallback(ui::getPanelMenuBar(plot), PLOTMENU_ATTRIB_XUNITS_PEAK_LIST, nullptr, plot);
    return 0;
}

// The raw transient behind the peak list. The slot keeps what it shows until the reader
// has succeeded.
int loadRawView(int slot, const std::string& path) {
    SpectrumRecord& r = panels[slot].spectrum;
    std::string raw = path;
    // The first "_Z.pks" becomes ".Z", so "run_0012_Z.pks" is read as "run_0012.Z". A path without
    // that part is handed to the reader unchanged.
    const std::size_t at = raw.find("_Z.pks");
    if (at != std::string::npos)
        raw.replace(at, 6, ".Z");
    // The copy keeps every field of the record except the samples, which are cleared so the reader
    // fills them afresh.
    SpectrumRecord read = r;
    read.data.clear();
    // A source kind other than Quarn or Odyssey leaves the status at -1, so the load fails and the
    // slot keeps its record.
    int status = -1;
    if (r.source_kind == SOURCE_QUARN)
        status = ReadQuarnFile(raw, read);
    else if (r.source_kind == SOURCE_ODYSSEY)
        status = ReadOdysseyFile(raw, read);
    if (status != 0)
        return -1;
    setBoundedText(read.path, raw, kPathMax);
    r = std::move(read);
    return 0;
}

// The chromatogram entry under the cross cursor: the trace point it snaps to, counted from the
// first entry drawn; a free cursor takes the drawn entry nearest to its x.
int entryUnderCrossCursor(const SpectrumSlot& s, int plot) {
    // Nearest-by-x search over the drawn span, which is needed when the cursor is free rather than
    // snapped to a point.
    const SpectrumRecord& r = s.spectrum;
    // Only indices that exist in both the x and y vectors are used.
    const int available = static_cast<int>(std::min(r.x_data.size(), r.data.size()));
    const int first = std::clamp(ShownSpanOf(s).s, 0, available);
    int trace = 0, k = -1;
    // When cursor 3 is snapped, k counts from the first drawn point. With the shown span starting
    // at 40 and k = 5, the entry is 45.
    if (ui::getGraphCursorIndex(plot, PLOTPANEL_GRAPH, 3, trace, k) >= 0 && k >= 0)
        return first + k;
    double x = 0, y = 0;
    ui::getGraphCursor(plot, PLOTPANEL_GRAPH, 3, x, y);
    // The last index is clamped between first and available, so the loop never reads past either
    // vector.
    const int last = std::clamp(ShownSpanOf(s).s + ShownSpanOf(s).n, first, available);
    int best = -1;
    // A strict comparison keeps the earlier of two equally near entries. If nothing is drawn, the
    // result stays -1.
    for (int i = first; i < last; ++i)
        if (best < 0 || std::fabs(r.x_data[i] - x) < std::fabs(r.x_data[best] - x))
            best = i;
    return best;
}

// Checks shared by Show SIC and Show TIC; the chromatogram's slot, or -1 after the warning.
int chromatogramOfCurrent(const char* refusal) {
    const SpectrumRecord* r = CurrentSlotIndex >= 0 ? &panels[CurrentSlotIndex].spectrum : nullptr;
    // Refused when there is no current slot, when the current record is itself a transient or a
    // chromatogram, or when it has no parent slot to recompute.
    if (!r || r->domain == DOMAIN_TRANSIENT || r->domain == DOMAIN_CHROMATOGRAM || r->parent_slot < 0) {
        ui::messagePopup("Warning", refusal);
        return -1;
    }
    return r->parent_slot;
}

void showRecalculated(int status, int chromatogram, const ReadReport& report) {
    // The reader's messages are shown whatever the status, but the chromatogram is redrawn only on
    // 0.
    ShowReaderMessages(report);
    if (status == 0)
        Update_Display(chromatogram);
}

} // namespace

int LoadLcmsEntry(int slot, const std::string& path) {
    // The slot index is checked before it indexes panels.
    if (slot < 0 || slot >= kSlotCount)
        return -1;
    ui::WaitCursor wait;
    // Units from XUNIT_MZ upward take the peak-list reader; lower units take the raw transient.
    return panels[slot].x_unit >= XUNIT_MZ ? loadPeakListView(slot, path) : loadRawView(slot, path);
}

void Open_LCMS_Data_file(const std::string& path) {
    LoadLcmsEntry(CurrentSlotIndex, path);
}

void OpenSpectrumFromChromatogram() {
    const int chromatogram = CurrentSlotIndex;
    if (chromatogram < 0 || panels[chromatogram].spectrum.domain != DOMAIN_CHROMATOGRAM) {
        ui::messagePopup("Warning", "Must Open Spectrum from CHROMATOGRAM window");
        return;
    }
    const SpectrumSlot& source = panels[chromatogram];
    const int entry = entryUnderCrossCursor(source, PlotPanelOf(chromatogram));
    // An entry of -1, or one past the series' file list, ends the command without claiming a slot.
    if (entry < 0 || entry >= static_cast<int>(source.spectrum.file_list.size()))
        return;
    const int slot = Get_New_Panel(panels);
    if (slot < 0) {
        // With no free slot, nothing is current until the user picks a window again.
        SetCurrentSlot(-1);
        ShowReaderMessage(TooManyFilesOpenMessage());
        return;
    }
    // The new slot becomes current before it is filled. A failed load hands the current slot back
    // to the chromatogram.
    SetCurrentSlot(slot);
    SpectrumSlot& s = panels[slot];
    // These fields are set before loading because LoadLcmsEntry chooses its reader from the x unit
    // and the source kind. The parent link is what Show SIC and Show TIC later follow.
    s.x_unit = XUNIT_FREQUENCY_KHZ;
    s.spectrum.parent_slot = chromatogram;
    s.spectrum.sed = 0;
    s.spectrum.source_kind = source.spectrum.source_kind;
    if (LoadLcmsEntry(slot, source.spectrum.file_list[entry]) != 0) {
        // Nothing opened: the chromatogram stays the current spectrum.
        SetCurrentSlot(chromatogram);
        return;
    }
    SetGraphAttribute(0);
}

void ShowSelectedIonChromatogram() {
    const int chromatogram = chromatogramOfCurrent("SIC not allowed for current data type");
    if (chromatogram < 0)
        return;
    // Only the x positions of cursors 1 and 2 of the current spectrum's window are used. Both
    // calls write y into the same unused variable.
    double m1 = 0, m2 = 0, y = 0;
    const int plot = PlotPanelOf(CurrentSlotIndex);
    ui::getGraphCursor(plot, PLOTPANEL_GRAPH, 1, m1, y);
    ui::getGraphCursor(plot, PLOTPANEL_GRAPH, 2, m2, y);
    ui::WaitCursor wait;
    ReadReport report;
    showRecalculated(Calculate_SIC(chromatogram, m1, m2, report), chromatogram, report);
}

void ShowTotalIonChromatogram() {
    const int chromatogram = chromatogramOfCurrent("TIC not allowed for current data type");
    if (chromatogram < 0)
        return;
    ui::WaitCursor wait;
    ReadReport report;
    showRecalculated(Calculate_TIC(chromatogram, report), chromatogram, report);
}
