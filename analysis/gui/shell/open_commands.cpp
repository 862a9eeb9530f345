#include "analysis/gui/shell/open_commands.h"

#include "analysis/data/slot_opening.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/shell/current_slot_guard.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/shell/file_readers.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/shell/recent_menu.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/workbench/settings/program_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"
#include "platform/ui/work_beside.h"

#include <filesystem>
#include <functional>
#include <utility>

namespace {

using ui::WaitCursor;

enum class Dialog { Single, Directory, Multiple };

// How the new plot is shown after a successful read.
enum class Showing {
    AsRead,       // drawn as the reader left it
    QuarnDomain,  // drawn, then in m/z or kHz when the file holds a frequency spectrum
    Mz,           // in m/z
    Frequency,    // in kHz
    Time,         // against time
    Chromatogram, // as a chromatogram
    PeakList,     // as a peak list
};

using PathReader = int (*)(const std::string&, SpectrumRecord&);
using ListReader = int (*)(const std::vector<std::string>&, SpectrumRecord&);
// A reader whose reading shows nothing and may run while the plot window is built; the step it
// returns shows its messages and gives 0 or -1.
using QuietReader = std::function<int()> (*)(const std::string&, SpectrumRecord&);

struct OpenCommand {
    int id;
    Dialog dialog;
    const char* title;
    const char* defaultSpec;
    const char* typeList;
    int sourceKind;
    OpenPreset preset;
    PathReader readPath;
    ListReader readList;
    Showing showing;
    const char* recentKind; // the kind the recent list reopens the file as; nullptr: not listed
    QuietReader readQuietly = nullptr; // in place of readPath
};

const OpenCommand kOpenCommands[] = {
    {PARENTMENU_FILE_OPEN_QUARN, Dialog::Single, "Open Quarn Data File", "*.dat",
     "*.dat;*.swf;*.Z;*.new; *.dat.new", SOURCE_QUARN, OpenPreset::QuarnFile, nullptr, nullptr,
     Showing::QuarnDomain, kRecentQuarn, &ReadQuarnFileBeforeShowing},
    {PARENTMENU_FILE_OPEN_ODYSSEY, Dialog::Single, "Open Odyssey Data File", "*.dat", "*.dat;*.Z,*.new",
     SOURCE_ODYSSEY, OpenPreset::OtherFile, &ReadOdysseyFile, nullptr, Showing::AsRead, kRecentOdyssey},
    {PARENTMENU_FILE_OPEN_BRUKER, Dialog::Directory, "Select Directory", "", "", SOURCE_BRUKER,
     OpenPreset::OtherFile, &ReadBrukerFolder, nullptr, Showing::AsRead, kRecentBruker},
    {PARENTMENU_FILE_OPEN_XCALIBUR, Dialog::Single, "Open Finnigan RAW Data File", "*.raw", "*.raw",
     SOURCE_XCALIBUR, OpenPreset::OtherFile, &ReadXcaliburFile, nullptr, Showing::Mz, kRecentXcalibur},
    {PARENTMENU_FILE_OPEN_BRUNTO, Dialog::Single, "Open Brunto Binary Converted Data File", "*.bin", "*.bin",
     SOURCE_BRUNTO, OpenPreset::OtherFile, &ReadBruntoFile, nullptr, Showing::Frequency, kRecentBrunto},
    {PARENTMENU_FILE_OPEN_WOX, Dialog::Single, "Open Wox Binary Converted Data File", "*.bin", "*.bin",
     SOURCE_QUARN, OpenPreset::OtherFile, &ReadWoxFile, nullptr, Showing::Time, kRecentWox},
    {PARENTMENU_FILE_OPEN_QUARN_LCMS, Dialog::Multiple, "Open Quarn LCMS Data Files", "*.pks", "",
     SOURCE_QUARN, OpenPreset::Series, nullptr, &ReadLcmsSeries, Showing::Chromatogram, nullptr},
    {PARENTMENU_FILE_OPEN_ODYS_LCMS, Dialog::Multiple, "Open Quarn LCMS Data Files", "*.pks", "",
     SOURCE_ODYSSEY, OpenPreset::Series, nullptr, &ReadLcmsSeries, Showing::Chromatogram, nullptr},
    {PARENTMENU_FILE_OPEN_QUARN_PEAK, Dialog::Single, "Open Quarn Peak List Files", "*.pks", "*.pks;*.Z",
     SOURCE_PEAK_LIST, OpenPreset::Series, &ReadPeakListFile, nullptr, Showing::PeakList, kRecentPeakList},
    {PARENTMENU_FILE_OPEN_STANDING, Dialog::Single, "Open Standing TOF Files", "*.txt", "*.txt",
     SOURCE_PEAK_LIST, OpenPreset::Series, &ReadStandingTofFile, nullptr, Showing::PeakList, kRecentStandingTof},
    {PARENTMENU_FILE_ADDSPECT_WOX, Dialog::Multiple, "Open Wox Binary Converted Data File", "*.bin", "*.bin",
     SOURCE_QUARN, OpenPreset::OtherFile, nullptr, &CoaddWoxFiles, Showing::Time, kRecentWox},
};

const OpenCommand* findOpenCommand(int id) {
    for (const auto& c : kOpenCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Asks for the files; false when the dialog did not end with a choice.
bool ask(const OpenCommand& c, std::vector<std::string>& paths) {
    paths.clear();
    if (c.dialog == Dialog::Multiple) {
        int count = 0;
        return MultiFileSelectPopupinThread(c.defaultSpec, c.typeList, c.title, count, paths) == 1;
    }
    std::string path;
    if (c.dialog == Dialog::Directory) {
        if (ui::directorySelectPopup(c.title, "", path) != 1 || path.empty())
            return false;
    } else if (FileSelectPopupinThread(path, c.title, c.defaultSpec, c.typeList, ui::BUTTON_LOAD) !=
               ui::FILE_EXISTING) {
        return false;
    }
    paths.push_back(path);
    return true;
}

void setPath(SpectrumRecord& r, const std::string& path) {
    r.path = path.substr(0, 255);
}

void showIn(int slot, int unit) {
    panels[slot].x_unit = unit;
    Update_Display(slot);
}

// A spectrum read from a Quarn or frequency data file is shown against m/z (or frequency when
// it has no mass calibration), never against the transient's time axis; a transient stays as
// drawn.
void showInDomainUnit(int slot) {
    const int domain = panels[slot].spectrum.domain;
    if (domain == DOMAIN_FREQUENCY_MZ) {
        panels[slot].x_unit = XUNIT_MZ;
        ShowSlotInMz(slot);
    } else if (domain == DOMAIN_FREQUENCY) {
        panels[slot].x_unit = XUNIT_FREQUENCY_KHZ;
        ShowSlotInFrequency(slot);
    }
}

// The plot window of a freshly read slot: created (or taken from `madeWindow`), drawn in the
// unit the command asks for, styled by the preferences.
void showNewSlot(int slot, Showing showing, int graphSuppress, int madeWindow = 0) {
    // Created, drawn, styled and perhaps drawn again in another unit: rendered once, at the end.
    ui::GraphRedrawHold hold;
    Initialize_Display(slot, ParentPanelHandle, madeWindow);
    switch (showing) {
    case Showing::AsRead:
    case Showing::QuarnDomain:
        Update_Display(slot);
        break;
    case Showing::Mz:
        ShowSlotInMz(slot);
        break;
    case Showing::Frequency:
        ShowSlotInFrequency(slot);
        break;
    case Showing::Time:
        showIn(slot, XUNIT_TIME_MS);
        break;
    // Through the plot menu's x-unit items, so that the axis is named for the unit ("Time (s)",
    // "m/z") and the menu shows the unit checked.
    case Showing::Chromatogram:
        RunPlotMenuItemOn(slot, PLOTMENU_ATTRIB_XUNITS_CHROMAT);
        break;
    case Showing::PeakList:
        RunPlotMenuItemOn(slot, PLOTMENU_ATTRIB_XUNITS_PEAK_LIST);
        break;
    }
    SetGraphAttribute(graphSuppress);
    if (showing == Showing::QuarnDomain)
        showInDomainUnit(slot);
}

// A slot claimed for a file being opened; -1 after telling the user that every slot is in use.
int claimSlot(OpenPreset preset, int sourceKind) {
    ReadReport report;
    return ShowReadReport(report, ClaimSlotForOpen(preset, sourceKind, report));
}

// A plot window made for a slot while its file was read; discarded unless the slot takes it.
class MadeWindow {
public:
    int panel = 0;
    MadeWindow() = default;
    MadeWindow(const MadeWindow&) = delete;
    MadeWindow& operator=(const MadeWindow&) = delete;
    ~MadeWindow() {
        if (panel > 0)
            ui::discardPanel(panel);
    }
    int handOver() { return std::exchange(panel, 0); }
};

// Reads the file into the slot's record; a reader that can read quietly does so while the
// slot's plot window is made, which is then in `window`.
int readForOpen(const OpenCommand& c, const std::vector<std::string>& paths, int slot, MadeWindow& window) {
    SpectrumRecord& r = panels[slot].spectrum;
    if (!c.readQuietly)
        return c.readPath ? c.readPath(paths.front(), r) : c.readList(paths, r);
    std::function<int()> finish;
    ui::runBeside([&] { finish = c.readQuietly(paths.front(), r); },
                  [&] { window.panel = MakePlotWindow(slot, ParentPanelHandle); });
    return finish();
}

void runOpen(const OpenCommand& c, const std::vector<std::string>& paths) {
    const int slot = claimSlot(c.preset, c.sourceKind);
    if (slot < 0)
        return;
    SpectrumRecord& r = panels[slot].spectrum;
    MadeWindow window;
    if (readForOpen(c, paths, slot, window) != 0) {
        AbandonOpen();
        return;
    }
    if (c.showing == Showing::Chromatogram)
        setPath(r, r.file_list.empty() ? std::string() : r.file_list.front());
    else if (c.showing != Showing::PeakList || r.path.empty())
        setPath(r, paths.front());
    showNewSlot(slot, c.showing, 0, window.handOver());
    // The plot is on the screen before the recent-file list is written.
    ui::paintGraphNow(panels[slot].plot_panel, PLOTPANEL_GRAPH);
    if (c.recentKind)
        RememberOpenedFile(c.showing == Showing::PeakList ? r.path : paths.front(), c.recentKind);
}

// The open command whose reader reads files of a recent entry's kind (a co-added Wox entry is
// its first file, read on its own).
const OpenCommand* commandOfKind(const std::string& kind) {
    for (const auto& c : kOpenCommands)
        if (c.recentKind && kind == c.recentKind && c.readPath)
            return &c;
    return nullptr;
}

bool readDropped(int kind, const std::string& path, int& slot) {
    slot = claimSlot(OpenPreset::Dropped, kind == DROP_QUARN ? SOURCE_QUARN : kind);
    if (slot < 0)
        return false;
    SpectrumRecord& r = panels[slot].spectrum;
    const int status = kind == DROP_QUARN     ? ReadQuarnFile(path, r)
                       : kind == DROP_ODYSSEY ? ReadOdysseyFile(path, r)
                                              : ReadBrukerFolder(path, r);
    if (status != 0) {
        AbandonOpen();
        return false;
    }
    return true;
}

} // namespace

bool RunOpenCommand(int itemId) {
    const OpenCommand* c = findOpenCommand(itemId);
    if (!c)
        return false;
    std::vector<std::string> paths;
    if (!ask(*c, paths))
        return true;
    WaitCursor wait;
    runOpen(*c, paths);
    return true;
}

void OpenDroppedFiles(const std::vector<std::string>& paths) {
    WaitCursor wait;
    const int kind = programSettings.DragDropFileKind;
    for (const std::string& path : paths) {
        if (path.empty())
            break;
        if (kind < DROP_QUARN || kind > DROP_BRUKER)
            continue;
        int slot = -1;
        if (!readDropped(kind, path, slot))
            continue;
        SpectrumRecord& r = panels[slot].spectrum;
        if (kind != DROP_QUARN || r.sed == 0) {
            if (kind != DROP_QUARN)
                setPath(r, path);
            showNewSlot(slot, Showing::AsRead, 0);
        } else if (SedDataFlag) {
            // The reader filled and showed the SED pair; nothing is processed automatically.
            Update_Display(slot);
            SetGraphAttribute(1);
        }
        RememberOpenedFile(path, kind == DROP_QUARN     ? kRecentQuarn
                                 : kind == DROP_ODYSSEY ? kRecentOdyssey
                                                        : kRecentBruker);
    }
}

void openFileList(int /*menuBar*/, int itemId, void* /*callbackData*/, int /*panel*/) {
    const std::string path = RecentPathOfItem(itemId);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        ui::messagePopup("File Not Found", "File could not be found. Please check the file and try again.");
        return;
    }
    WaitCursor wait;
    // Each file is read again by the reader that opened it, and shown as that open shows it.
    if (const OpenCommand* c = commandOfKind(RecentKindOfItem(itemId))) {
        runOpen(*c, {path});
        return;
    }
    const int slot = claimSlot(OpenPreset::RecentFile, SOURCE_QUARN);
    if (slot < 0)
        return;
    SpectrumRecord& r = panels[slot].spectrum;
    if (ReadQuarnFile(path, r) != 0) {
        AbandonOpen();
        return;
    }
    setPath(r, path);
    {
        ui::GraphRedrawHold hold;
        Initialize_Display(slot, ParentPanelHandle);
        Update_Display(slot);
        SetGraphAttribute(SedDataFlag);
        showInDomainUnit(slot);
    }
    ui::paintGraphNow(panels[slot].plot_panel, PLOTPANEL_GRAPH);
    RememberOpenedFile(path, kRecentQuarn);
}

void CloseCurrentSpectrum() {
    if (CurrentSlotOrRefuse() == nullptr)
        return;
    CloseSlotCommand(CurrentSlotIndex);
}

void CloseSlotCommand(int slot) {
    if (slot < 0 || slot >= kSlotCount || panels[slot].in_use == 0)
        return;
    const int plotPanel = panels[slot].plot_panel;
    const int next = CloseSlot(slot);
    if (plotPanel > 0 && ui::isValidPanel(plotPanel))
        ui::discardPanel(plotPanel);
    if (next >= 0)
        ActivatePlotWindow(next);
}
