/*
 * Runs the experiment-script viewer on the acquisition program's ACQ and INSTRUMENT panels.
 * ViewScript sets default digitizer flags and version, reads the script once with 1, and loads
 * both panels even if that read fails. It then keeps one detection page and stores the page
 * handles in globals that the fillers and the unit code read, frees any earlier script and parses
 * it fully with 0. A successful parse labels the pages and fills the LOOP ring, which cascades
 * through the TABLE and EVENTS rings to every page for event 0. Ring callbacks save the event
 * order before rebuilding, the Window menu and page buttons fill one page and bring it forward,
 * and CloseScriptViewer discards both panels and returns every handle to its closed value.
 */
#include "analysis/gui/data/script_viewer.h"

#include "analysis/data/experiment_script.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/data/script_viewer_fillers.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/panels/duvadev/acq.h"
#include "analysis/panels/duvadev/acqmenu.h"
#include "analysis/panels/duvadev/instrument.h"
#include "analysis/panels/duvadev/trigger.h"
#include "analysis/panels/duvadev/voltage.h"
#include "analysis/panels/duvadev_panels.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "platform/runtime/popups.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <filesystem>

int AcqPanelHandle = -1;
int InstrumentPanelHandle = -1;
int AcqMenuHandle = -1;
int DetectPageHandle = 0, ExcitePageHandle = 0, TriggerPageHandle = 0, VoltagePageHandle = 0;
int ScriptUnitsFlag = 1;

namespace {

// With all true, every in-use slot's plot window is shown; with false, all but the current slot's
// are hidden and that one is displayed. With no current slot (-1), every window is hidden.
void showPlotWindows(bool all) {
    for (int i = 0; i < kSlotCount; ++i)
        if (panels[i].in_use && panels[i].plot_panel > 0 && (all || i != CurrentSlotIndex))
            all ? ui::displayPanel(panels[i].plot_panel) : ui::hidePanel(panels[i].plot_panel);
    if (!all && CurrentSlotIndex >= 0 && panels[CurrentSlotIndex].plot_panel > 0)
        ui::displayPanel(panels[CurrentSlotIndex].plot_panel);
}

// Tab position of the page whose panel id matches, or -1; a failed page count leaves count at 0
// and gives -1.
int pageIndexOf(int panelId) {
    int count = 0;
    ui::getNumTabPages(InstrumentPanelHandle, INSTRUMENT_TAB, count);
    for (int i = 0; i < count; ++i) {
        int page = 0;
        if (ui::getPanelHandleFromTabPage(InstrumentPanelHandle, INSTRUMENT_TAB, i, page) == ui::UIE_OK &&
            ui::panelIdOf(page) == panelId)
            return i;
    }
    return -1;
}

// The position is looked up again for each id, so tabs shifted by earlier deletions do no harm;
// ids not present are skipped.
void deletePages(std::initializer_list<int> panelIds) {
    for (int id : panelIds)
        if (int at = pageIndexOf(id); at >= 0)
            ui::deleteTabPage(InstrumentPanelHandle, INSTRUMENT_TAB, at, 1);
}

int pageHandle(int panelId) {
    int page = 0;
    const int at = pageIndexOf(panelId);
    return at >= 0 && ui::getPanelHandleFromTabPage(InstrumentPanelHandle, INSTRUMENT_TAB, at, page) ==
                          ui::UIE_OK
               ? page
               : 0;
}

// Keeps the detection page of the digitizer that recorded the file. Pages are removed by what
// they are, so the Excitation, Triggers and Voltage pages stay whatever the rules remove.
void keepDetectionPage() {
    // Version 3 or lower keeps only DETECTION; newer versions keep the page of a set digitizer
    // flag, each set flag applying its own deletions.
    const bool newer = ScriptVersion > 3;
    if (NiDigitizerFlag && newer)
        deletePages({DETECT_HP, DETECTION, DETECT_TEK});
    if (TekDigitizerFlag && newer)
        deletePages({DETECT_HP, DETECTION, DETECT_NI});
    if (!newer)
        deletePages({DETECT_HP, DETECT_TEK, DETECT_NI});
    if (HpDigitizerFlag && newer)
        deletePages({DETECTION, DETECT_TEK, DETECT_NI});
    // If several detection pages remain, the last found in this order wins; 0 when none remains.
    DetectPageHandle = 0;
    for (int id : {DETECT_HP, DETECTION, DETECT_TEK, DETECT_NI})
        if (int page = pageHandle(id))
            DetectPageHandle = page;
    ExcitePageHandle = pageHandle(EXCITATION);
    TriggerPageHandle = pageHandle(TRIGGER);
    VoltagePageHandle = pageHandle(VOLTAGE);
}

void dim(int panel, int control, bool dimmed) {
    ui::setCtrlAttr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

// The sequencer width decides which trigger lines and voltages exist.
void applySequencerWidth() {
    if (Bits160Flag) {
        for (int line = 17; line <= 24; ++line)
            dim(TriggerPageHandle, TriggerControlOf(line), false);
        for (int n = 9; n <= 14; ++n) {
            dim(VoltagePageHandle, VoltControlOf(n), false);
            dim(VoltagePageHandle, VoltSetControlOf(n), false);
        }
    }
    if (Bits32Flag) {
        for (int line = 9; line <= 16; ++line)
            dim(TriggerPageHandle, TriggerControlOf(line), true);
        for (int n = 3; n <= 8; ++n) {
            dim(VoltagePageHandle, VoltControlOf(n), true);
            dim(VoltagePageHandle, VoltSetControlOf(n), true);
        }
    }
}

// What the script gives the pages besides its events: the voltage and trigger names and the
// trap-DAC setting.
void applyScriptLabels(const ExperimentRecord& root) {
    // Only labels the script carries replace the panel's own; controls are numbered from 1, the
    // arrays from 0.
    for (int n = 1; n <= kScriptVoltages; ++n)
        if (const auto& label = root.labels.voltage[n - 1])
            ui::setCtrlAttr(VoltagePageHandle, VoltControlOf(n), ui::Attr::Label, *label);
    for (int line = 1; line <= kScriptTriggers; ++line)
        if (const auto& label = root.labels.trigger[line - 1])
            ui::setCtrlAttr(TriggerPageHandle, TriggerControlOf(line), ui::Attr::Label, *label);
    // The trap setting is applied only when present and within 0 to kTrapDacSettings - 1.
    if (root.trap_dac_index && *root.trap_dac_index >= 0 && *root.trap_dac_index < kTrapDacSettings)
        ui::setCtrlIndex(VoltagePageHandle, VOLTAGE_TRAP, *root.trap_dac_index);
}

void fillLoopRing(const ExperimentRecord& root) {
    ui::clearListCtrl(AcqPanelHandle, ACQ_LOOP);
    // Item values are loop indices, which LoopRingCallback uses to find the repeat count.
    for (std::size_t i = 0; i < root.loops.size(); ++i)
        ui::insertListItem(AcqPanelHandle, ACQ_LOOP, -1, root.loops[i].name, static_cast<int>(i));
    // The ring starts on item 0, so the first loop's count is shown, or 0 with no loops.
    ui::setCtrlVal(AcqPanelHandle, ACQ_LOOPCOUNT, root.loops.empty() ? 0 : root.loops[0].repeat_count);
}

std::string windowTitle(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    // Only the file name, cut to 25 characters: "runs/experiment.exp" gives "QUARN:
    // experiment.exp".
    return "QUARN:  " + name.substr(0, 25);
}

// A removed page (0) only brings INSTRUMENT forward, on whatever tab is active.
void showPage(int page) {
    if (page > 0) {
        int at = pageIndexOf(ui::panelIdOf(page));
        ui::setCtrlAttr(InstrumentPanelHandle, INSTRUMENT_TAB, ui::Attr::ActivePage, at);
    }
    ui::displayPanel(InstrumentPanelHandle);
}

// The Window menu items and the ACQ buttons: fill one page for the selected event and bring it
// to the front.
void bringPage(int menuItem) {
    // Without a parsed script or a valid shown table nothing is filled or shown.
    if (!ExperimentRoot || !ShownTable())
        return;
    const int index = SelectedEventIndex();
    switch (menuItem) {
    case ACQMENU_WINDOW_DETECTION:
        Reset_Detection(index, ScriptVersion);
        showPage(DetectPageHandle);
        break;
    case ACQMENU_WINDOW_EXCITATION:
        Reset_Excite_Panel(index);
        showPage(ExcitePageHandle);
        break;
    case ACQMENU_WINDOW_TRIGGERS:
        Reset_Trigger_Panel(index);
        showPage(TriggerPageHandle);
        break;
    case ACQMENU_WINDOW_VOLTAGES:
        Reset_Voltage_Panel(index);
        showPage(VoltagePageHandle);
        break;
    default:
        break;
    }
}

int buttonPage(int event, int menuItem) {
    // Only a commit acts; the callback returns 0 either way.
    if (event == ui::EVENT_COMMIT)
        bringPage(menuItem);
    return 0;
}

// A script that cannot be found: the user may browse for an existing one instead.
std::optional<std::string> browseForScript(const std::string& /*missingPath*/) {
    // Returns nothing when the user declines or cancels, otherwise the chosen path.
    if (!ui::confirmPopup("Can't find old experiment!", "Would you like to browse for an existing file?"))
        return std::nullopt;
    const ui::FileRequest request{"Select Experiment File", "", "*.exp", "*.exp;*.dat", ui::BUTTON_OK};
    std::string chosen;
    if (ui::fileSelectPopup(request, chosen) == ui::FILE_CANCELLED)
        return std::nullopt;
    return chosen;
}

} // namespace

void ViewScript(const SpectrumRecord& record) {
    if (AcqPanelHandle > 0)
        CloseScriptViewer(); // each opening starts from fresh panels
    // Defaults for the first read: HP and Tek digitizers, version 3.
    HpDigitizerFlag = 1;
    TekDigitizerFlag = 1;
    NiDigitizerFlag = 0;
    ScriptVersion = 3.0;
    SetScriptCalibration(record);
    ReadReport versionReport;
    // The first read, with 1; its messages are shown even on failure, and its result decides below
    // whether the script is parsed.
    const int versionRead = LoadQuarnScript(record.path, ScriptVersion, 1, versionReport, browseForScript);
    ShowReaderMessages(versionReport);

    // The panels are loaded and a detection page kept before the result is checked, so a failed
    // read still leaves an open, empty viewer.
    showPlotWindows(false);
    AcqPanelHandle = ui::loadPanel(0, kDuvadevUir, ACQ);
    ui::displayPanel(AcqPanelHandle);
    InstrumentPanelHandle = ui::loadPanel(0, kDuvadevUir, INSTRUMENT);
    keepDetectionPage();
    // The viewer always opens in m/z; ApplyScriptUnits needs AcqMenuHandle and DetectPageHandle,
    // so it runs after both are set.
    ScriptUnitsFlag = 1;
    AcqMenuHandle = ui::getPanelMenuBar(AcqPanelHandle);
    ApplyScriptUnits();
    if (versionRead != 0)
        return; // the file could not be read: the message has been shown, ACQ stays empty

    // Any earlier script is freed and the sequencer width applied before the full parse with 0.
    Free_All();
    applySequencerWidth();
    ReadReport report;
    const int parsed = LoadQuarnScript(record.path, ScriptVersion, 0, report, browseForScript);
    ShowReaderMessages(report);
    if (parsed != 0)
        return;
    // A zero result from the parse is relied on to mean ExperimentRoot is set.
    ExperimentRecord& root = *ExperimentRoot;
    applyScriptLabels(root);
    ui::setCtrlVal(AcqPanelHandle, ACQ_EXPCOUNT, root.expcount);
    fillLoopRing(root);
    // Fills the TABLE ring, which in turn fills EVENTS and every page for event 0.
    Reset_Table_Ring();

    root.path = record.path;
    ui::setPanelAttr(AcqPanelHandle, ui::Attr::Title, windowTitle(record.path));
    ui::setCtrlVal(AcqPanelHandle, ACQ_STATUS_BOX, std::string());
    ui::setWaitCursor(false);
    ui::displayPanel(InstrumentPanelHandle);
}

void CloseScriptViewer() {
    if (InstrumentPanelHandle > 0)
        ui::discardPanel(InstrumentPanelHandle);
    if (AcqPanelHandle > 0)
        ui::discardPanel(AcqPanelHandle);
    // These closed values are what ViewScript and the page code test (AcqPanelHandle > 0, page >
    // 0).
    AcqPanelHandle = InstrumentPanelHandle = AcqMenuHandle = -1;
    DetectPageHandle = ExcitePageHandle = TriggerPageHandle = VoltagePageHandle = 0;
    showPlotWindows(true);
    if (ParentPanelHandle > 0)
        ui::displayPanel(ParentPanelHandle);
}

int ViewScriptCommand() {
    if (CurrentSlotIndex < 0 || !CurrentSpectrum) {
        ui::messagePopup("Operator Error", "No current spectrum chosen");
        return -1;
    }
    if (ParentPanelHandle > 0)
        ui::setCtrlAttr(ParentPanelHandle, PARENT_PETRO, ui::Attr::Visible, 0);
    ViewScript(*CurrentSpectrum);
    return 0;
}

int ACQCallback(int, int event, void*, int, int) {
    // Closing ACQ closes the whole viewer, INSTRUMENT included.
    if (event == ui::EVENT_CLOSE)
        CloseScriptViewer();
    return 0;
}

int EventListCallback(int, int, int event, void*, int, int) {
    // Refills the timing controls and every page for the newly selected event.
    if (event == ui::EVENT_VAL_CHANGED && ShownTable()) {
        const int index = SelectedEventIndex();
        Reset_Timing_Panel(index);
        Reset_Panels(index, ScriptVersion);
    }
    return 0;
}

int LoopRingCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || !ExperimentRoot)
        return 0;
    // The current table's event order is saved before the rings are rebuilt, while ShownTable
    // still names the old table.
    Store_Table_Events();
    Reset_Table_Ring();
    // The rebuilt TABLE ring starts on its first item, so current_table follows.
    ExperimentRoot->current_table = 0;
    const int loop = ui::ctrlIndex(panel, control);
    if (loop >= 0 && loop < static_cast<int>(ExperimentRoot->loops.size()))
        ui::setCtrlVal(panel, ACQ_LOOPCOUNT, ExperimentRoot->loops[loop].repeat_count);
    return 0;
}

int TableRingCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || !ExperimentRoot)
        return 0;
    // Storing first uses the old ShownTableIndex; Reset_Event_Ring then reads the new one from the
    // ring. A negative ring index becomes 0.
    Store_Table_Events();
    ExperimentRoot->current_table = std::max(ui::ctrlIndex(panel, control), 0);
    Reset_Event_Ring();
    if (const TableRecord* table = ShownTable())
        ui::setCtrlVal(panel, ACQ_TABLECOUNT, table->repeat_count);
    return 0;
}

int DataButtonCallback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        for (int slot : {0, 1})
            if (panels[slot].in_use && panels[slot].plot_panel > 0)
                ui::displayPanel(panels[slot].plot_panel);
    return 0;
}

int DetectButtonCallback(int, int, int event, void*, int, int) {
    return buttonPage(event, ACQMENU_WINDOW_DETECTION);
}

int ExciteButtonCallback(int, int, int event, void*, int, int) {
    return buttonPage(event, ACQMENU_WINDOW_EXCITATION);
}

int TriggerButtonCallback(int, int, int event, void*, int, int) {
    return buttonPage(event, ACQMENU_WINDOW_TRIGGERS);
}

int VoltageButtonCallback(int, int, int event, void*, int, int) {
    return buttonPage(event, ACQMENU_WINDOW_VOLTAGES);
}

void AcquireCallback(int, int menuItem, void*, int) {
    // Exit closes the viewer; every other item goes to bringPage, which ignores items that are not
    // Window items.
    if (menuItem == ACQMENU_FILE_EXIT)
        CloseScriptViewer();
    else
        bringPage(menuItem);
}
