/*
 * Sums several spectrum files chosen by the user into one new slot. coAdd drives the work: a
 * KindDef picks the file filter, weighting, reader and whether SED data is expected. Each file is
 * read into a FileRead; the first readable file becomes the base that CoAddSum starts from, and
 * later files are added onto it. The ADD progress panel lists files added and skipped, and
 * CoAddStopFlag, set from AddProgressCallback, ends the loops between files. At the end the base
 * record moves into a newly claimed slot and is displayed, with SED results shown as a pair.
 */
#include "analysis/gui/batch/co_add_commands.h"

#include "analysis/batch/co_add.h"
#include "analysis/data/odyssey_reader.h"
#include "analysis/data/quarn_reader.h"
#include "analysis/data/slot_opening.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/panels/batch/add.h"
#include "analysis/panels/batch_panels.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <filesystem>

// -1 when no ADD panel exists; reset by discardAddPanel and by the panel's Close button.
int AddPanelHandle = -1;
// Cleared at the start of each run and checked between files.
int CoAddStopFlag = 0;

namespace {

enum class Kind { Odyssey, Quarn, Sed, SedFrequency };

// `sed` tells readFile to demand SED data and coAdd to set the result up as a real and imaginary
// pair.
struct KindDef {
    const char* spec;
    const char* types;
    const char* title;
    CoAddWeighting weighting;
    int sourceKind;
    bool sed;
};

KindDef defOf(Kind k) {
    switch (k) {
    case Kind::Odyssey:
        return {"*.z", "", "Open Multiple Files", CoAddWeighting::Sum, SOURCE_ODYSSEY, false};
    case Kind::Quarn:
        return {"*.dat",      "*.dat;*.Z", "Open Multiple QUARN Files", CoAddWeighting::ScanMean,
                SOURCE_QUARN, false};
    case Kind::Sed:
        return {"*.dat", "*.dat;*.Z", "Open Multiple QUARN Files", CoAddWeighting::Mean, SOURCE_QUARN, true};
    case Kind::SedFrequency:
    default:
        return {"*.ftd", "*.dat;*.Z; *ftd", "Open Multiple QUARN Files", CoAddWeighting::Mean, SOURCE_QUARN,
                true};
    }
}

// One file read into a record of its own (with the imaginary block of SED data in `read`).
struct FileRead {
    SpectrumRecord record;
    QuarnRead read;
    std::string reason; // why it could not be read
    bool ok = false;

    // The pointers lead into this FileRead, so they stay valid only while it lives and is not
    // moved; the imaginary parts are set only for SED reads.
    CoAddPart part() {
        CoAddPart p;
        p.real = &record;
        if (read.sed) {
            p.imaginary = &read.second.data;
            p.imaginary64 = &read.second.data64;
        }
        return p;
    }
};

// Quarn readings that lack SED data when SED is wanted count as failures. The reason is the last
// report message, or a generic text when there is none.
void readFile(const KindDef& def, const std::string& path, FileRead& f) {
    ReadReport report;
    int status = -1;
    if (def.sourceKind == SOURCE_ODYSSEY) {
        status = ReadOdysseyData(path, f.record, report);
    } else {
        f.read = ReadQuarnFile(path, f.record, def.sed);
        status = f.read.status;
        report = f.read.report;
        if (status == 0 && def.sed && !f.read.sed) {
            status = -1;
            report.warn("Warning", path + " holds no SED data.");
        }
    }
    f.ok = status == 0;
    if (!f.ok)
        f.reason = report.messages.empty() ? "The file could not be read." : report.messages.back().text;
}

// Does nothing once the panel is gone, so a Close during the run stops the listing without an
// error. The item's value is one more than the current count, so items are numbered from 1 in the
// order they were added.
void listFile(int control, const std::string& text) {
    if (!ui::isValidPanel(AddPanelHandle))
        return;
    int n = 0;
    ui::getNumListItems(AddPanelHandle, control, n);
    ui::insertListItem(AddPanelHandle, control, -1, text, n + 1);
}

// Moves the progress bar, whose maximum is the file count, and handles events so Stop and Close
// clicks are seen between files.
void fileHandled(int handled) {
    if (ui::isValidPanel(AddPanelHandle))
        ui::setCtrlVal(AddPanelHandle, ADD_FINISHED, handled);
    ui::processSystemEvents();
}

void discardAddPanel() {
    if (ui::isValidPanel(AddPanelHandle))
        ui::discardPanel(AddPanelHandle);
    AddPanelHandle = -1;
}

std::string nameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

void coAdd(Kind kind) {
    const KindDef def = defOf(kind);
    int count = 0;
    std::vector<std::string> paths;
    if (MultiFileSelectPopupinThread(def.spec, def.types, def.title, count, paths) != 1 || paths.empty())
        return;
    AddPanelHandle = ui::loadPanel(0, kBatchUir, ADD);
    ui::setCtrlAttr(AddPanelHandle, ADD_FINISHED, ui::Attr::Max, static_cast<double>(paths.size()));
    ui::displayPanel(AddPanelHandle);
    if (FreeSlotCount() < 2) {
        ShowReaderMessage(TooManyFilesOpenMessage());
        discardAddPanel();
        return;
    }

    // Stop is honoured before the next file is added, whenever it was pressed (while the first
    // file is read included).
    CoAddStopFlag = 0;
    CoAddSum sum(def.weighting);
    FileRead base;
    std::vector<std::string> skipped;
    std::string basePath; // the first file summed names the result
    int handled = 0;
    {
        ui::BusyGuard busy;
        busy.allowStop(AddPanelHandle, ADD_STOP).allowStop(AddPanelHandle, ADD_CLOSE);
        std::size_t i = 0;
        // The first file that can be read is the base.
        for (; i < paths.size() && !base.ok && !CoAddStopFlag; ++i) {
            readFile(def, paths[i], base);
            if (base.ok) {
                listFile(ADD_GOODFILES, nameOf(paths[i]));
                sum.start(base.part());
                basePath = paths[i];
            } else {
                listFile(ADD_BADFILES, nameOf(paths[i]) + ": " + base.reason);
                skipped.push_back(paths[i] + ": " + base.reason);
                base = FileRead{};
            }
            fileHandled(++handled);
        }
        // Runs only once a base exists. CoAddSum may refuse a readable file, and its refusal text
        // is then listed as the reason.
        for (; i < paths.size() && base.ok && !CoAddStopFlag; ++i) {
            FileRead next;
            readFile(def, paths[i], next);
            // A Stop pressed while the file was read keeps it out of the sum.
            ui::processSystemEvents();
            // The file in hand is neither listed nor counted as handled.
            if (CoAddStopFlag)
                break;
            std::string reason = next.reason;
            if (next.ok) {
                ReaderMessage refusal;
                if (sum.add(base.part(), next.part(), paths[i], refusal))
                    listFile(ADD_GOODFILES, nameOf(paths[i]));
                else
                    reason = refusal.text;
            }
            if (!reason.empty()) {
                listFile(ADD_BADFILES, nameOf(paths[i]) + ": " + reason);
                skipped.push_back(paths[i] + ": " + reason);
            }
            fileHandled(++handled);
        }
    }
    if (!skipped.empty()) {
        std::string text = "These files were not added:\n";
        for (const std::string& s : skipped)
            text += "\n" + s;
        ui::messagePopup("Warning", text);
    }
    discardAddPanel();
    // Skipped files are reported before this return, so the user learns why nothing opened.
    if (!base.ok)
        return; // no file could be read: nothing to show

    // The sum is completed into the base before a slot is claimed; a failed claim shows its report
    // and discards the result.
    sum.finish(base.part(), def.sourceKind);
    ReadReport report;
    const int slot = ClaimSlotForOpen(OpenPreset::OtherFile, def.sourceKind, report);
    if (slot < 0) {
        ShowReadReport(report, -1);
        return;
    }
    SpectrumRecord& r = panels[slot].spectrum;
    // The record is moved into the slot and takes the base file's path, cut to kPathMax, with no
    // parent slot.
    r = std::move(base.record);
    setBoundedText(r.path, basePath, kPathMax);
    r.parent_slot = -1;
    if (!def.sed) {
        Initialize_Display(slot, ParentPanelHandle);
        Update_Display(slot);
        SetGraphAttribute(0);
        return;
    }
    r.sed = 1;
    // When the SED pair cannot be set up, nothing is displayed.
    if (SetUpSedPair(r, base.read) != 0)
        return;
    SetCurrentSlot(slot);
    Update_Display(slot);
    SetGraphAttribute(1);
    if (kind == Kind::SedFrequency)
        ShowManualPhaseAndRecalculate();
}

} // namespace

void CoAddSpectra() {
    coAdd(Kind::Odyssey);
}
void CoAddQuarn() {
    coAdd(Kind::Quarn);
}
void CoAddQuarnSED() {
    coAdd(Kind::Sed);
}
void CoAddQuarnSEDFTD() {
    coAdd(Kind::SedFrequency);
}

// Close discards the panel and clears AddPanelHandle only when it names this panel. Stop
// overwrites CoAddStopFlag with the confirmation result, which the loops check after each file.
int AddProgressCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    if (control == ADD_CLOSE) {
        ui::discardPanel(panel);
        if (AddPanelHandle == panel)
            AddPanelHandle = -1;
    } else if (control == ADD_STOP) {
        CoAddStopFlag = ui::confirmPopup("", "Are you sure you want to stop the process?");
    }
    return 0;
}
