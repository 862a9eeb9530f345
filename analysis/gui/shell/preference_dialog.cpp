/*
 * Runs the Preference dialog. ShowPreferenceDialog reloads the panel and fills its three pages
 * from the preference values, which the current plot's style replaces when that style can be read.
 * It then snapshots the preferences and program settings in `opened`. Most control callbacks only
 * enable Apply, and graph-page changes are previewed on the current plot while Preview is ticked.
 * apply() copies the controls into the global preferences and program settings, restyles the plot
 * and takes a new snapshot; cancel() puts the snapshot back and hides the panel.
 */
#include "analysis/gui/shell/preference_dialog.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/shell/plot_style.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/panels/vuvarazi/preftab.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "analysis/workbench/settings/preferences.h"
#include "analysis/workbench/settings/program_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

namespace {

// The preference file read or written, with a failure's message shown.
int loadPreferenceFile(const std::string& path) {
    // Each call gets a fresh report, so messages from an earlier read are not shown again. The int
    // that ShowReadReport returns after showing the report goes back to the caller unchanged.
    ReadReport report;
    return ShowReadReport(report, LoadPreferenceFile(path, report));
}
// Writes `values` to `path` the same way a load reads; saveCurrentPreference commits the values
// only when this returns 0.
int writePreferenceFile(const std::string& path, const PreferenceValues& values) {
    ReadReport report;
    return ShowReadReport(report, WritePreferenceFile(path, values, report));
}

// What Cancel restores: the values and switches in effect when the dialog opened.
struct OpenedState {
    Preferences prefs;
    ProgramSettings program;
};
// Refreshed by ShowPreferenceDialog and by each apply(), so Cancel undoes only the changes made
// since the dialog opened or since the last Apply.
OpenedState opened;

// The page handles are read through these calls, not cached here, because
// LoadPreferenceDialogPanel replaces them each time the dialog is shown.
int general() {
    return PrefOptionsPageHandle;
}
int files() {
    return PrefFilesPageHandle;
}
int graph() {
    return PrefGraphPageHandle;
}

// True only when a slot is selected and its plot panel is in use; every plot preview and plot read
// in the dialog is skipped otherwise.
bool spectrumCurrent() {
    return CurrentSlotIndex >= 0 && panels[CurrentSlotIndex].in_use;
}

// Apply is dimmed when `on` is false. Control changes call this with true; apply() and
// ShowPreferenceDialog call it with false.
void enableApply(bool on = true) {
    ui::setCtrlAttr(PreftabPanelHandle, PREFTAB_APPLY, ui::Attr::Dimmed, on ? 0 : 1);
}

void dim(int panel, int control, bool dimmed) {
    ui::setCtrlAttr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

// Selects the ring item whose value is `value`, adding it when the ring lacks it.
void setRingValue(int panel, int control, int value) {
    // index stays -1 when the lookup fails, and either failure adds an item, so setCtrlVal below
    // finds the value. Only the low 24 bits are printed, so a value of 0x1FF8000 gets the label
    // #FF8000.
    int index = -1;
    if (ui::getIndexFromValue(panel, control, index, value) < 0 || index < 0) {
        char label[32];
        std::snprintf(label, sizeof label, "#%06X", value & 0xFFFFFF);
        ui::insertListItem(panel, control, -1, label, value);
    }
    ui::setCtrlVal(panel, control, value);
}

// Font and size are set by list index and the other controls by value, which is how readDialogInto
// reads them back.
void fillGraphPage(const PreferenceValues& v) {
    setRingValue(graph(), GRAPH_TRACECOLOR, v.COLOR);
    setRingValue(graph(), GRAPH_PLOTBG, v.BGCOLOR);
    setRingValue(graph(), GRAPH_TRACESTYLE, v.LINESTYLE);
    ui::setCtrlVal(graph(), GRAPH_THICKNESS, v.LINETHICK);
    ui::setCtrlVal(graph(), GRAPH_ZOOMPAN, v.ZOOMPAN);
    ui::setCtrlVal(graph(), GRAPH_PREVIEW, v.PREVIEW);
    ui::setCtrlVal(graph(), GRAPH_GRID, v.GRID);
    ui::setCtrlIndex(graph(), GRAPH_FONTLIST, v.TEXTFONT);
    ui::setCtrlIndex(graph(), GRAPH_SIZE, v.TEXTSIZE);
    ui::setCtrlVal(graph(), GRAPH_PEAKMZ, v.PEAKMZ);
    ui::setCtrlVal(graph(), GRAPH_PEAKABUN, v.PEAKABUN);
}

// Besides setting the switches, dims the two mass-range fields while the range switch is off, and
// dims the Odyssey and Bruker choices while automatic Quarn processing is on.
void fillGeneralSwitches(const PreferenceValues& v) {
    ui::setCtrlVal(general(), PREFERENCE_ADDCURSOR, v.ADDCURSOR);
    ui::setCtrlVal(general(), PREFERENCE_FFTSPEED, v.CHECKFFT);
    ui::setCtrlVal(general(), PREFERENCE_DIS_ZOOM, v.DISABLERIGHTZOOM);
    ui::setCtrlVal(general(), PREFERENCE_THRASHWINDOW, v.THRASHWINDOW);
    ui::setCtrlVal(general(), PREFERENCE_PROCESSQUARN, v.PROCESSQUARN);
    ui::setCtrlVal(general(), PREFERENCE_MASSRANGE, v.DOMASSRANGE);
    dim(general(), PREFERENCE_LEFTRANGE, !v.DOMASSRANGE);
    dim(general(), PREFERENCE_RIGHTRANGE, !v.DOMASSRANGE);
    ui::setCtrlVal(general(), PREFERENCE_LEFTRANGE, v.LEFTRANGE);
    ui::setCtrlVal(general(), PREFERENCE_RIGHTRANGE, v.RIGHTRANGE);
    dim(general(), PREFERENCE_ODYSSEY, v.PROCESSQUARN);
    dim(general(), PREFERENCE_BRUKER, v.PROCESSQUARN);
}

// Ticks only the box of `kind`, so the three drop-kind boxes act as a single choice. The
// automatic-processing switch unlocks again only when Quarn is chosen.
void checkDropKind(int kind) {
    ui::setCtrlVal(general(), PREFERENCE_QUARN, kind == DROP_QUARN ? 1 : 0);
    ui::setCtrlVal(general(), PREFERENCE_ODYSSEY, kind == DROP_ODYSSEY ? 1 : 0);
    ui::setCtrlVal(general(), PREFERENCE_BRUKER, kind == DROP_BRUKER ? 1 : 0);
    if (kind != DROP_QUARN) { // automatic processing is for Quarn files
        ui::setCtrlVal(general(), PREFERENCE_PROCESSQUARN, 0);
        dim(general(), PREFERENCE_PROCESSQUARN, true);
    } else {
        dim(general(), PREFERENCE_PROCESSQUARN, false);
    }
}

// The graph page's style values (colour, background, style, thickness, grid).
PreferenceValues graphPageStyle(PreferenceValues v) {
    // Works on a copy: the six page controls overwrite their fields, and every other field keeps
    // what the caller passed in.
    v.COLOR = ui::ctrlInt(graph(), GRAPH_TRACECOLOR);
    v.BGCOLOR = ui::ctrlInt(graph(), GRAPH_PLOTBG);
    v.LINESTYLE = ui::ctrlInt(graph(), GRAPH_TRACESTYLE);
    v.LINETHICK = ui::ctrlInt(graph(), GRAPH_THICKNESS);
    v.GRID = ui::ctrlInt(graph(), GRAPH_GRID);
    v.ZOOMPAN = ui::ctrlInt(graph(), GRAPH_ZOOMPAN);
    return v;
}

// Every dialog control into the values (the form a saved preference file takes).
void readDialogInto(PreferenceValues& v) {
    v.ADDCURSOR = ui::ctrlInt(general(), PREFERENCE_ADDCURSOR);
    v.CHECKFFT = ui::ctrlInt(general(), PREFERENCE_FFTSPEED);
    v.DISABLERIGHTZOOM = ui::ctrlInt(general(), PREFERENCE_DIS_ZOOM);
    v.THRASHWINDOW = ui::ctrlInt(general(), PREFERENCE_THRASHWINDOW);
    v.PROCESSQUARN = ui::ctrlInt(general(), PREFERENCE_PROCESSQUARN);
    v.DOMASSRANGE = ui::ctrlInt(general(), PREFERENCE_MASSRANGE);
    // With the range switch off, the two range fields are dimmed and not read, so the previous
    // LEFTRANGE and RIGHTRANGE stay in `v`.
    if (v.DOMASSRANGE) {
        v.LEFTRANGE = ui::ctrlDouble(general(), PREFERENCE_LEFTRANGE);
        v.RIGHTRANGE = ui::ctrlDouble(general(), PREFERENCE_RIGHTRANGE);
    }
    // The drop kind and the Files page are not read here; apply() takes them separately.
    v = graphPageStyle(v);
    v.TEXTFONT = ui::ctrlIndex(graph(), GRAPH_FONTLIST);
    v.TEXTSIZE = ui::ctrlIndex(graph(), GRAPH_SIZE);
    v.PEAKMZ = ui::ctrlInt(graph(), GRAPH_PEAKMZ);
    v.PEAKABUN = ui::ctrlInt(graph(), GRAPH_PEAKABUN);
    v.PREVIEW = ui::ctrlInt(graph(), GRAPH_PREVIEW);
}

// Previews never touch zoom and pan; in this file only apply() passes true for them.
void previewOnPlot(const PreferenceValues& v, int addCursor) {
    if (!spectrumCurrent())
        return;
    SetPlotStyle(CurrentSlotIndex, v, false);
    SetHeightCursor(CurrentSlotIndex, addCursor);
}

// Writes straight into the global preference values, so the dialog's state becomes the program's
// state at once.
void apply() {
    PreferenceValues& v = preferences.values;
    int kind = programSettings.DragDropFileKind;
    // The boxes are checked in the order Quarn, Odyssey, Bruker, so the last ticked box wins. With
    // no box ticked, the earlier kind stays.
    if (ui::ctrlInt(general(), PREFERENCE_QUARN))
        kind = DROP_QUARN;
    if (ui::ctrlInt(general(), PREFERENCE_ODYSSEY))
        kind = DROP_ODYSSEY;
    if (ui::ctrlInt(general(), PREFERENCE_BRUKER))
        kind = DROP_BRUKER;
    programSettings.DragDropFileKind = kind;
    readDialogInto(v);
    programSettings.ThrashWindowFlag = v.THRASHWINDOW;
    // The FFT timing flag is kept in two settings objects; cancel() resyncs the second from the
    // first.
    programSettings.FftTimingFlag = processingSettings.FftTimingFlag = v.CHECKFFT;
    // The dialog switch disables quick zoom while the program flag enables it, so DISABLERIGHTZOOM
    // 1 gives QuickZoomFlag 0.
    programSettings.QuickZoomFlag = v.DISABLERIGHTZOOM ? 0 : 1;
    // Plot styling, the height cursor and the mass-range cut need a current spectrum; the values
    // are stored either way.
    if (spectrumCurrent()) {
        SetPlotStyle(CurrentSlotIndex, v, true);
        SetHeightCursor(CurrentSlotIndex, v.ADDCURSOR);
        if (v.DOMASSRANGE) {
            // The ends that ZoomToMassRange returns replace the entered ones, both in the values
            // and in the two fields, so the dialog shows the range that was cut.
            const MassRange cut = ZoomToMassRange(v.LEFTRANGE, v.RIGHTRANGE);
            v.LEFTRANGE = cut.left;
            v.RIGHTRANGE = cut.right;
            ui::setCtrlVal(general(), PREFERENCE_LEFTRANGE, v.LEFTRANGE);
            ui::setCtrlVal(general(), PREFERENCE_RIGHTRANGE, v.RIGHTRANGE);
        }
    }
    ui::getCtrlString(files(), SETTINGS_TRACEPAD, preferences.PlotProgramPath);
    ui::getCtrlString(files(), SETTINGS_FILENAME, preferences.PreferenceFilePath);
    preferences.AutoLoadFlag = ui::ctrlInt(files(), SETTINGS_DEFAULTLOAD);
    preferences.AutoSaveFlag = ui::ctrlInt(files(), SETTINGS_AUTOSAVE);
    // Autosave needs a file name; with an empty path, nothing is written and no message is shown.
    if (preferences.AutoSaveFlag && !preferences.PreferenceFilePath.empty())
        writePreferenceFile(preferences.PreferenceFilePath, v);
    CreatePreference(ProjectDirPath, programSettings.DragDropFileKind);
    // What is applied is what a later Cancel keeps.
    opened = {preferences, programSettings};
    // preferences.restore is what unticking Preview puts back on the plot. Its ADDCURSOR is then
    // set to the applied value, whatever TakeRestoreCopies left there.
    TakeRestoreCopies(preferences);
    preferences.restore.ADDCURSOR = v.ADDCURSOR;
    // Apply stays dimmed until the next control change.
    enableApply(false);
}

void cancel() {
    preferences = opened.prefs;
    programSettings = opened.program;
    // processingSettings is not part of the snapshot, so its FFT timing flag is copied back from
    // the restored program settings.
    processingSettings.FftTimingFlag = programSettings.FftTimingFlag;
    // The plot takes the restore style and cursor state, without zoom or pan, which undoes any
    // preview.
    previewOnPlot(preferences.restore, preferences.restore.ADDCURSOR);
    ui::hidePanel(PreftabPanelHandle);
}

// Only an existing file is opened. After a nonzero read result, the pages are refilled from
// preferences.values and Apply is enabled.
void loadSavedPreference() {
    std::string path;
    if (FileSelectPopupinThread(path, "Open Saved Preference", "*.txt", "*.txt", ui::BUTTON_LOAD) !=
        ui::FILE_EXISTING)
        return;
    // No return lies between the two setWaitCursor calls, so the cursor is always reset.
    ui::setWaitCursor(true);
    if (loadPreferenceFile(path)) {
        ui::setCtrlVal(files(), SETTINGS_FILENAME, path);
        fillGraphPage(preferences.values);
        fillGeneralSwitches(preferences.values);
        enableApply();
    }
    ui::setWaitCursor(false);
}

// Accepts an existing or a new file. The file name field is updated before writing, even when the
// write then fails.
void saveCurrentPreference() {
    std::string path;
    const int status = FileSelectPopupinThread(path, "Saved Preference", "*.txt", "*.txt", ui::BUTTON_SAVE);
    if (status != ui::FILE_EXISTING && status != ui::FILE_NEW)
        return;
    ui::setWaitCursor(true);
    ui::setCtrlVal(files(), SETTINGS_FILENAME, path);
    // The dialog is read into a copy, and preferences.values takes that copy only when writing
    // returns 0, so a failed save leaves the values alone.
    PreferenceValues v = preferences.values;
    readDialogInto(v);
    if (writePreferenceFile(path, v) == 0)
        preferences.values = v;
    ui::setWaitCursor(false);
}

} // namespace

// Discarding first gives each call a fresh panel with default control states; the page handles
// then point at tabs 0, 1 and 2.
void LoadPreferenceDialogPanel() {
    if (PreftabPanelHandle > 0)
        ui::discardPanel(PreftabPanelHandle);
    PreftabPanelHandle = ui::loadPanel(0, kVuvaraziUir, PREFTAB);
    // When loading fails, the page handles keep their previous values, and callers check
    // PreftabPanelHandle first.
    if (PreftabPanelHandle <= 0)
        return;
    ui::getPanelHandleFromTabPage(PreftabPanelHandle, PREFTAB_TAB, 0, PrefOptionsPageHandle);
    ui::getPanelHandleFromTabPage(PreftabPanelHandle, PREFTAB_TAB, 1, PrefFilesPageHandle);
    ui::getPanelHandleFromTabPage(PreftabPanelHandle, PREFTAB_TAB, 2, PrefGraphPageHandle);
    int pages = 0;
    ui::getNumTabPages(PreftabPanelHandle, PREFTAB_TAB, pages);
    // Removes every tab from index 3 on; for example, with 5 tabs, 2 are deleted starting at index
    // 3.
    if (pages > 3)
        ui::deleteTabPage(PreftabPanelHandle, PREFTAB_TAB, 3, pages - 3);
}

void ShowPreferenceDialog() {
    LoadPreferenceDialogPanel();
    if (PreftabPanelHandle <= 0)
        return;
    enableApply(false);
    // The read result is not checked: its messages are shown and the dialog opens anyway.
    if (!preferences.PreferenceFilePath.empty())
        loadPreferenceFile(preferences.PreferenceFilePath);
    OpenPreference(ProjectDirPath, programSettings.DragDropFileKind);
    PreferenceValues& v = preferences.values;
    // When the plot's style can be read, it replaces the file's values together with its cursor
    // state, and the restore copies are taken from it. Otherwise the file's values are shown.
    int addCursor = v.ADDCURSOR;
    if (spectrumCurrent() && ReadPlotStyle(CurrentSlotIndex, v, addCursor)) {
        v.ADDCURSOR = addCursor;
        TakeRestoreCopies(preferences);
    }
    // Set on both paths, so the snapshot that Cancel restores holds the cursor state seen at
    // opening.
    preferences.restore.ADDCURSOR = v.ADDCURSOR;
    opened = {preferences, programSettings};
    fillGeneralSwitches(v);
    fillGraphPage(v);
    ui::setCtrlVal(files(), SETTINGS_DEFAULTLOAD, preferences.AutoLoadFlag);
    ui::setCtrlVal(files(), SETTINGS_AUTOSAVE, preferences.AutoSaveFlag);
    ui::setCtrlVal(files(), SETTINGS_TRACEPAD, preferences.PlotProgramPath);
    ui::setCtrlVal(files(), SETTINGS_FILENAME, preferences.PreferenceFilePath);
    // Called last because it may clear the automatic-processing switch that fillGeneralSwitches
    // has just set.
    checkDropKind(programSettings.DragDropFileKind);
    ui::displayPanel(PreftabPanelHandle);
}

// Closing the dialog window counts as Cancel.
int PreftabPanelCallback(int, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        cancel();
    return 0;
}

// OK is Apply followed by hiding the panel; Cancel hides the panel inside cancel().
int PreftabCallback(int, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case PREFTAB_APPLY:
        apply();
        break;
    case PREFTAB_OK:
        apply();
        ui::hidePanel(PreftabPanelHandle);
        break;
    case PREFTAB_CANCEL:
        cancel();
        break;
    default:
        break;
    }
    return 0;
}

// Every committed control on the General page, whether handled here or not, enables Apply.
int PreferenceCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case PREFERENCE_QUARN:
        checkDropKind(DROP_QUARN);
        break;
    case PREFERENCE_ODYSSEY:
        checkDropKind(DROP_ODYSSEY);
        break;
    case PREFERENCE_BRUKER:
        checkDropKind(DROP_BRUKER);
        break;
    case PREFERENCE_PROCESSQUARN: {
        const bool on = ui::ctrlInt(panel, control) != 0;
        dim(panel, PREFERENCE_ODYSSEY, on);
        dim(panel, PREFERENCE_BRUKER, on);
        break;
    }
    case PREFERENCE_MASSRANGE: {
        // Written to preferences.values at once, before Apply; Cancel puts the opening value back.
        preferences.values.DOMASSRANGE = ui::ctrlInt(panel, control);
        dim(panel, PREFERENCE_LEFTRANGE, !preferences.values.DOMASSRANGE);
        dim(panel, PREFERENCE_RIGHTRANGE, !preferences.values.DOMASSRANGE);
        break;
    }
    case PREFERENCE_ADDCURSOR:
        // The cursor is shown on the plot straight away only while the Graph page's Preview box is
        // ticked.
        preferences.values.PREVIEW = ui::ctrlInt(graph(), GRAPH_PREVIEW);
        preferences.values.ADDCURSOR = ui::ctrlInt(panel, control);
        if (preferences.values.PREVIEW && spectrumCurrent())
            SetHeightCursor(CurrentSlotIndex, preferences.values.ADDCURSOR);
        break;
    default:
        break;
    }
    enableApply();
    return 0;
}

int GraphPrefCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    PreferenceValues& v = preferences.values;
    switch (control) {
    case GRAPH_PLOTBG:
    case GRAPH_TRACECOLOR:
    case GRAPH_TRACESTYLE:
    case GRAPH_THICKNESS:
    // The five style fields are copied into preferences.values at every change, while ZOOMPAN,
    // though read by graphPageStyle, waits for Apply. With Preview off, the values change but the
    // plot does not.
    case GRAPH_GRID: {
        v.PREVIEW = ui::ctrlInt(panel, GRAPH_PREVIEW);
        const PreferenceValues page = graphPageStyle(v);
        v.COLOR = page.COLOR;
        v.BGCOLOR = page.BGCOLOR;
        v.LINESTYLE = page.LINESTYLE;
        v.LINETHICK = page.LINETHICK;
        v.GRID = page.GRID;
        if (v.PREVIEW && spectrumCurrent())
            SetPlotStyle(CurrentSlotIndex, v, false);
        break;
    }
    // Ticking Preview shows the page's style and the General page's cursor choice. Unticking puts
    // back only the restore style and leaves the cursor as it is.
    case GRAPH_PREVIEW: {
        v.PREVIEW = ui::ctrlInt(panel, control);
        const PreferenceValues page = graphPageStyle(v);
        const int addCursor = ui::ctrlInt(general(), PREFERENCE_ADDCURSOR);
        if (v.PREVIEW)
            previewOnPlot(page, addCursor);
        else if (spectrumCurrent())
            SetPlotStyle(CurrentSlotIndex, preferences.restore, false);
        break;
    }
    default:
        break;
    }
    enableApply();
    return 0;
}

int SettingsPrefCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    // Load and Save return early, so they skip the enableApply below; a load that succeeds enables
    // Apply itself.
    case SETTINGS_SAVE:
        saveCurrentPreference();
        return 0;
    case SETTINGS_LOAD:
        loadSavedPreference();
        return 0;
    case SETTINGS_AUTOSAVE: {
        std::string name;
        ui::getCtrlString(panel, SETTINGS_FILENAME, name);
        // Autosave cannot stay ticked while the file name field is empty. After the message the
        // box is unticked again, and Apply is still enabled below.
        if (ui::ctrlInt(panel, control) && name.empty()) {
            ui::messagePopup("ERROR!", "Please load or save preference first.");
            ui::setCtrlVal(panel, control, 0);
        }
        break;
    }
    default:
        break;
    }
    enableApply();
    return 0;
}

// The chosen program path goes only into the field; apply() later stores it in
// preferences.PlotProgramPath.
int OpenPlot(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::string path;
    if (FileSelectPopupinThread(path, "Select A Tool", "*.exe", "*.exe", ui::BUTTON_LOAD) ==
        ui::FILE_EXISTING) {
        ui::setCtrlVal(panel, SETTINGS_TRACEPAD, path);
        enableApply();
    }
    return 0;
}
