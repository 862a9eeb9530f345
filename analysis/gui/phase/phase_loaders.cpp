/*
 * Opens data files into free slots for phasing and records each slot's role in the shared globals
 * phased_data, DispersionIndex and BackgroundIndex. Every entry point goes through openInto, which
 * claims a slot, reads the file, names the record and draws it; the menu commands only pick a file
 * or folder by dialog and pass it on. SedDataFlag is set to 1 after each open, whether or not the
 * read succeeded. Entries that open the phased slot then make it current and show the PHASE panel,
 * some with presets.
 */
#include "analysis/gui/phase/phase_loaders.h"

#include "analysis/data/slot_opening.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/shell/file_readers.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/panels/phase/phase.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/phase/phasing_run.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

namespace {

// Shows the wait cursor for its lifetime; the destructor turns it off on every return path, the
// early error returns included.
class WaitCursor {
public:
    WaitCursor() { ui::setWaitCursor(true); }
    ~WaitCursor() { ui::setWaitCursor(false); }
};

// Opens `path` (a Quarn data file, or with `bruker` a Bruker fid folder) into a free slot; its
// index, -2 without a free slot, -1 after a failed read.
int openInto(const std::string& path, const std::string& name, bool bruker = false) {
    ReadReport report;
    // A negative slot means none could be claimed: the report's messages are shown and -2
    // returned, so callers can tell this apart from a read failure (-1).
    const int slot = ClaimSlotForOpen(OpenPreset::OtherFile, bruker ? SOURCE_BRUKER : SOURCE_QUARN, report);
    if (slot < 0) {
        ShowReaderMessages(report);
        return -2;
    }
    SpectrumRecord& r = panels[slot].spectrum;
    if ((bruker ? ReadBrukerFolder(path, r) : Get_Quarn_Data(path, r)) != 0) {
        // A failed read calls AbandonOpen before returning -1, ending the open that
        // ClaimSlotForOpen began.
        AbandonOpen();
        return -1;
    }
    // The record's path is the caller's name, not the file read, cut to at most 255 characters;
    // the second copy is named "Dispersion Data" this way.
    r.path = name.substr(0, 255);
    Initialize_Display(slot, ParentPanelHandle);
    Update_Display(slot);
    SetGraphAttribute(1);
    return slot;
}

const char* kOpenTitle = "Open QUARN Data File";

} // namespace

int PhaseQuarnSingle(const std::string& path, int keepHidden, int secondAllowed, int withDispersion,
                     const std::string& readFrom) {
    WaitCursor wait;
    // With readFrom given, the bytes come from it while the slot is named path; both copies read
    // the same source.
    const std::string& source = readFrom.empty() ? path : readFrom;
    const int slot = openInto(source, path);
    SedDataFlag = 1;
    if (slot < 0)
        return slot;
    phased_data = slot;
    // The second copy is opened only with both flags set; if it fails, phased_data already points
    // at the first slot and the panel is neither preset nor shown.
    if (secondAllowed && withDispersion) {
        const int second = openInto(source, "Dispersion Data");
        SedDataFlag = 1;
        if (second < 0)
            return second;
        DispersionIndex = second;
    }
    SetCurrentSlot(phased_data);
    const int panel = PhasePanel();
    ui::setCtrlVal(panel, PHASE_PROCESS, PHASE_PROCESS_ABSORPTION);
    ui::setCtrlVal(panel, PHASE_CLOSE, 1);
    ui::setCtrlVal(panel, PHASE_DISPERSION, withDispersion ? 1 : 0);
    if (!keepHidden)
        ui::displayPanel(panel);
    return 1;
}

int PhaseQuarnDouble() {
    SedDataFlag = 1;
    std::string path;
    const std::string filter = "*.dat;*.swf;*.Z;*.dat.new";
    // Each dialog may be cancelled: cancelling the first keeps the earlier phased_data, cancelling
    // the second the earlier DispersionIndex, and the panel is still shown.
    if (FileSelectPopupinThread(path, kOpenTitle, "*.dat", filter, 0) == 1) {
        const int slot = openInto(path, path);
        SedDataFlag = 1;
        if (slot < 0)
            return slot;
        phased_data = slot;
    }
    std::string blank;
    if (FileSelectPopupinThread(blank, "Open QUARN Blank File", "*.dat", filter, 0) == 1) {
        const int slot = openInto(blank, blank);
        SedDataFlag = 1;
        if (slot < 0)
            return slot;
        DispersionIndex = slot;
    }
    // phased_data may still be -1 or a stale slot when the data dialog was cancelled, hence the
    // check before selecting it.
    if (phased_data >= 0 && panels[phased_data].in_use)
        SetCurrentSlot(phased_data);
    const int panel = PhasePanel();
    ui::setCtrlVal(panel, PHASE_PROCESS, PHASE_PROCESS_DIVISION);
    ui::setCtrlIndex(panel, PHASE_PROCESS, 3);
    ui::setCtrlVal(panel, PHASE_CLOSE, 0);
    ui::displayPanel(panel);
    return 1;
}

int OpenSubtractFile() {
    std::string path;
    if (FileSelectPopupinThread(path, "Open QUARN Background File", "*.dat", "*.dat;*.swf;*.Z;*.dat.new",
                                0) != 1)
        return 1;
    // Remembered so the slot selected before the open is selected again afterwards, if it is still
    // in use.
    const int current = CurrentSlotIndex;
    const int slot = openInto(path, path);
    SedDataFlag = 1;
    if (slot < 0)
        return slot;
    BackgroundIndex = slot;
    if (current >= 0 && panels[current].in_use)
        SetCurrentSlot(current);
    return 1;
}

int PhaseBrukerSingle(int kind) {
    std::string path;
    bool bruker = false;
    if (kind == 0) {
        if (FileSelectPopupinThread(path, kOpenTitle, "*.dat", "*.dat;*.swf;*.Z;*.new;*.dat.new", 0) != 1)
            return 1;
    } else if (kind == 2) {
        // An empty folder path is treated like a cancelled dialog.
        if (ui::directorySelectPopup("Select Bruker Directory", "", path) != 1 || path.empty())
            return 1;
        bruker = true;
    } else {
        ui::displayPanel(PhasePanel());
        return 1;
    }
    WaitCursor wait;
    SedDataFlag = 1;
    const int slot = openInto(path, path, bruker);
    SedDataFlag = 1;
    if (slot < 0)
        return slot;
    phased_data = slot;
    // The same file or folder is opened a second time as the dispersion copy; if that fails,
    // phased_data stays set but the panel is not shown.
    const int second = openInto(path, "Dispersion Data", bruker);
    SedDataFlag = 1;
    if (second < 0)
        return second;
    DispersionIndex = second;
    SetCurrentSlot(phased_data);
    ui::displayPanel(PhasePanel());
    return 1;
}

void PhaseBrukerFolderCommand() {
    PhaseBrukerSingle(2);
}

void PhaseBrukerQuarnCommand() {
    PhaseBrukerSingle(0);
}

void PhaseSingleCommand() {
    std::string path;
    if (FileSelectPopupinThread(path, kOpenTitle, "*.dat", "*.dat;*.swf;*.Z;*.new;*.phd", 0) == 1)
        PhaseQuarnSingle(path, 0, 1, 0);
}

void PhaseSingleWithDispersionCommand() {
    std::string path;
    if (FileSelectPopupinThread(path, kOpenTitle, "*.dat", "*.dat;*.swf;*.Z;*.new;*.dat.phd", 0) == 1)
        PhaseQuarnSingle(path, 0, 1, 1);
}

void PhaseDoubleCommand() {
    PhaseQuarnDouble();
}
