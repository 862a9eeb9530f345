#include "analysis/gui/shell/startup.h"

#include "analysis/gui/batch/hd_batch_panel.h"
#include "analysis/gui/batch/merge_csv_panel.h"
#include "analysis/gui/data/acquisition_comment.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/data/script_viewer.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/petro/error_plot_callbacks.h"
#include "analysis/gui/phase/batch_phase_seek_panel.h"
#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/phase/phase_optimize_panel.h"
#include "analysis/gui/phase/phase_seek_panel.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/shell/menu_commands.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/shell/preference_dialog.h"
#include "analysis/gui/shell/recent_menu.h"
#include "analysis/gui/shell/site_settings_questions.h"
#include "analysis/gui/thrash/thrash_handles.h"
#include "analysis/gui/tools/mascot_panel.h"
#include "analysis/gui/tools/ttb_panel.h"
#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/gui/workbench/hd_helper_panel.h"
#include "analysis/gui/workbench/panel_pictures.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/gui/workbench/plot_window_hooks.h"
#include "analysis/gui/workbench/trace_server.h"
#include "analysis/panels/printsave_panels.h"
#include "analysis/panels/vuvarazi/analyze.h"
#include "analysis/panels/vuvarazi/copyright.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "analysis/workbench/settings/preferences.h"
#include "analysis/workbench/settings/program_settings.h"
#include "analysis/workbench/settings/site_settings.h"
#include "analysis/workbench/settings/startup_defaults.h"
#include "platform/runtime/command_barrier.h"
#include "platform/text/paths.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <utility>

std::string ProjectDirPath;

int TitlePanelHandle = -1;
int CopyrightPanelHandle = -1;
int PreftabPanelHandle = 0;
int PrefOptionsPageHandle = -1, PrefFilesPageHandle = -1, PrefGraphPageHandle = -1;

int ChooseSeqPanelHandle = -1, SpecPropsPanelHandle = -1, ThrashMassPanelHandle = -1,
    NewmatchPanelHandle = -1, NewokPanelHandle = -1, ThrashPeakPanelHandle = -1, ThrashPanelHandle = -1,
    ChargePanelHandle = -1;
int SilentPanelHandle = -1;

namespace {

// Panels of the start-up table that belong to subsystems loaded from their own resources;
// a resource that is not part of the program leaves the handle negative.
struct LongLivedPanel {
    int* handle;
    const char* resource;
    int panelId;
};

int PlottextPanelHandle = -1, ManualzoomPanelHandle = -1;

// Resource constants of the other subsystems' panels, in their resources' numbering.
const LongLivedPanel kSubsystemPanels[] = {
    {&ChooseSeqPanelHandle, "thrashpanels.uir", 1},
    {&SpecPropsPanelHandle, "thrashpanels.uir", 2},
    {&ThrashMassPanelHandle, "thrashpanels.uir", 3},
    {&NewmatchPanelHandle, "thrashpanels.uir", 4},
    {&NewokPanelHandle, "thrashpanels.uir", 5},
    {&ThrashPeakPanelHandle, "thrashpanels.uir", 6},
    {&ThrashPanelHandle, "thrashpanels.uir", 7},
    {&ChargePanelHandle, "thrashpanels.uir", 8},
    {&HdBatchPanelHandle, "hd.uir", 1},
    {&HdLookupPanelHandle, "hd.uir", 2},
    {&PhasePanelHandle, "phase.uir", 1},
    {&PhasemanPanelHandle, "phase.uir", 3},
    {&PhaseoptPanelHandle, "phase_optimize.uir", 1},
    {&MexcitePanelHandle, "phase_optimize.uir", 2},
    {&PhaseseekPanelHandle, "phaseseek.uir", 1},
    {&BatchPsPanelHandle, "batchphaseseek.uir", 1},
    {&BatchPs2PanelHandle, "batchphaseseek.uir", 2},
    {&PlottextPanelHandle, "text.uir", 1},
    {&ManualzoomPanelHandle, "plotting.uir", 2},
    {&PsregPanelHandle, "batchphaseseek.uir", 3},
    {&Psreg2PanelHandle, "batchphaseseek.uir", 4},
    {&Psreg3PanelHandle, "batchphaseseek.uir", 5},
};

void loadIfRegistered(int& handle, int parent, const char* resource, int panelId) {
    if (ui::findResource(resource) == nullptr) {
        handle = -1;
        return;
    }
    handle = ui::loadPanel(parent, resource, panelId);
}

void hideTitle() {
    ui::hidePanel(TitlePanelHandle);
}

constexpr int kTopLevelMenus[] = {PARENTMENU_FILE,      PARENTMENU_PLOT,    PARENTMENU_VIEW,
                                  PARENTMENU_PROCESS,   PARENTMENU_ANALYZE, PARENTMENU_RUN,
                                  PARENTMENU_CALSTDDEV, PARENTMENU_HELP};

} // namespace

int SetupAnalysisPanels() {
    if (LoadMainWindow() < 0)
        return 0;
    loadIfRegistered(CalibratePanelHandle, 0, kVuvaraziUir, CALIBRATE);
    if (PreftabPanelHandle == 0)
        LoadPreferenceDialogPanel();
    for (const auto& p : kSubsystemPanels)
        loadIfRegistered(*p.handle, 0, p.resource, p.panelId);
    // The label lists of the plot windows (TEXTLIST, TEXTLIST_2) load with their first use.
    CompanelPanelHandle = ui::loadPanel(0, kVuvaraziUir, COMPANEL);
    loadIfRegistered(HdLookupTempPanelHandle, 0, "hd.uir", 3);
    loadIfRegistered(MascotPanelHandle, 0, "Mascot.uir", 1);
    CopyrightPanelHandle = ui::loadPanel(0, kVuvaraziUir, COPYRIGHT);
    DimUnbuiltMenuItems(ParentMenuBarHandle);
    AddMergeCsvMenuItem(ParentMenuBarHandle);
    return 0;
}

void Initialize() {
    ApplyStartupDefaults();
    // The search bounds, the Relative/Absolute switch and the decimals start as the Peak Search
    // Options panel shows them, so that a first Find Peaks searches what a user sees there and
    // lists its m/z with the decimals shown (not as whole numbers).
    ReadPeakSearchRange(AnalyzePanelHandle);
    if (AnalyzePanelHandle > 0) {
        PeakSearch.RelativeThresholdFlag = ui::ctrlInt(AnalyzePanelHandle, ANALYZE_FPRELATIVE);
        PeakSearch.PeakMzDecimals = ui::ctrlInt(AnalyzePanelHandle, ANALYZE_PRECISION);
        PeakSearch.PeakAbundanceDecimals = ui::ctrlInt(AnalyzePanelHandle, ANALYZE_PRECISION2);
    }
    int siteStatus = 0;
    if (!ui::readSettingsFile(text::joinPath(ProjectDirPath, kSiteSettingsFile), [&] {
            siteStatus = ReadSiteSettingsAskingTheUser(ProjectDirPath, programSettings, &hideTitle);
        }))
        programSettings = ProgramSettings{};
    else if (siteStatus != 0)
        ui::quitUserInterface(-1);
    processingSettings.FftTimingFlag = programSettings.FftTimingFlag;
    // The site settings also preset the matching switches of the Preference dialog.
    preferences.values.THRASHWINDOW = programSettings.ThrashWindowFlag;
    preferences.values.CHECKFFT = programSettings.FftTimingFlag;
    preferences.values.DISABLERIGHTZOOM = programSettings.QuickZoomFlag ? 0 : 1;
}

int SetupPreferences() {
    // Whatever the files hold, the program starts: a file that cannot be read is named to the
    // user, left as it is, and the defaults take its place.
    ReadReport report;
    if (!ui::readSettingsFile(text::joinPath(ProjectDirPath, kPreferenceIniFile),
                              [&] { SettlePreferenceFiles(ProjectDirPath, report); }))
        UseDefaultPreferenceFiles(ProjectDirPath, report);
    ShowReaderMessages(report);
    if (!ui::readSettingsFile(RecentListPath(ProjectDirPath),
                              [] { ShowRecentFiles(FileList(ProjectDirPath)); }))
        ShowRecentFiles(RecentFiles{});
    return 0;
}

int DimMainPanels(int dim) {
    ui::setPanelAttr(ParentPanelHandle, ui::Attr::Dimmed, dim);
    // A top-level menu that is itself a command not available yet stays dimmed.
    for (int menu : kTopLevelMenus)
        ui::setMenuBarAttr(ParentMenuBarHandle, menu, ui::MenuAttr::Dimmed,
                           dim || IsMenuCommandPending(menu) ? 1 : 0);
    return 0;
}

int DisplayCopyrightPanel() {
    DimMainPanels(1);
    ui::setCtrlAttr(CopyrightPanelHandle, COPYRIGHT_AGREE, ui::Attr::Dimmed, 1);
    ui::setCtrlAttr(CopyrightPanelHandle, COPYRIGHT_TIMER, ui::Attr::Enabled, 1);
    ui::displayPanel(CopyrightPanelHandle);
    return 0;
}

void ShutDown() {
    ui::setPanelAttr(ParentPanelHandle, ui::Attr::AcceptDrops, 0);
    StopTraceServer();
}

namespace {

// The graph preferences a new plot window takes: the preference file's values while
// automatic loading is on, none otherwise.
std::optional<GraphPreferences> graphPreferences() {
    ReadReport report;
    const PreferenceValues* v = PreferencesForNewPlot(report);
    ShowReaderMessages(report);
    if (!v)
        return std::nullopt;
    GraphPreferences g;
    g.grid = v->GRID;
    g.color = v->COLOR;
    g.line_style = v->LINESTYLE;
    g.line_thick = v->LINETHICK;
    g.bg_color = v->BGCOLOR;
    g.zoom_pan = v->ZOOMPAN;
    g.add_cursor = v->ADDCURSOR;
    g.process_quarn = v->PROCESSQUARN;
    g.do_mass_range = v->DOMASSRANGE;
    g.left_range = v->LEFTRANGE;
    g.right_range = v->RIGHTRANGE;
    g.check_fft = v->CHECKFFT;
    g.disable_right_zoom = v->DISABLERIGHTZOOM;
    return g;
}

// The plot windows close through the program's close path and take the preferences; the
// trace service serves what they draw.
void connectPlotWindows() {
    ui::installCtrlCallback(ParentPanelHandle, PARENT_JPEG, Jpeg_callback, nullptr);
    PlotWindowCloseHook = [](int slot) { CloseSlotCommand(slot); };
    GraphPreferenceSource = graphPreferences;
    StartTraceServer();
}

// The windows the picture board's buttons save, by the handles their owners keep. The current
// plot window is found by the board itself. Windows that exist only for a while (the THRASH
// silent-running panel during a silent run, the HDX results after a run, the transient
// builder's panels once opened) save nothing while they are not loaded.
void registerPictureSources() {
    const std::pair<int, const int*> sources[] = {
        {PRINT_CAL, &CalibratePanelHandle},
        {PRINT_KENDRICK, &KendrickPanelHandle},
        {PRINT_PEAKS, &Peaklist2PanelHandle},
        {PRINT_THRASH, &ThrashMassPanelHandle},
        {PRINT_TITLE, &TitlePanelHandle},
        {PRINT_THRASHSETUP, &ThrashPanelHandle},
        {PRINT_HDHELP, &HdHelperPanelHandle},
        {PRINT_PREFERENCE, &PrefOptionsPageHandle},
        {PRINT_STEALTH, &SilentPanelHandle},
        {PRINT_THRASHTABLE, &ThrashPeakPanelHandle},
        {PRINT_SCRIPT, &AcqPanelHandle},
        {PRINT_BATCHHD, &HdBatchPanelHandle},
        {PRINT_BATCHHDMULT, &HdLookupPanelHandle},
        {PRINT_BATCHHDRESULT, &HdResultsPanelHandle},
        {PRINT_PHASE, &PhasePanelHandle},
        {PRINT_MPHASE, &MphasePanelHandle},
        {PRINT_LOADTHRASH, &ChooseSeqPanelHandle},
        {PRINT_ANALYZE, &AnalyzePanelHandle},
        {PRINT_BPHASE, &PhaseoptPanelHandle},
        {PRINT_MZERROR, &MassErrorPlotPanelHandle},
        {PRINT_BATCHPSSAVERANGE, &PsregPanelHandle},
        {PRINT_BATCHPHASESEEK, &BatchPsPanelHandle},
        {PRINT_AUTOTTB, &BatchTtbPanelHandle},
        {PRINT_TTB, &TtbIonsPanelHandle},
        {PRINT_SNERROR, &SNErrorPlotPanelHandle},
    };
    for (const auto& [control, handle] : sources)
        SetPictureWindowSource(control, handle);
}

} // namespace

int StartWorkbench(const std::string& settingsFolder, double titleSeconds) {
    ProjectDirPath = settingsFolder;
    TitlePanelHandle = ui::loadPanel(0, kVuvaraziUir, TITLE);
    ui::displayPanel(TitlePanelHandle);
    SetupAnalysisPanels();
    connectPlotWindows();
    registerPictureSources();
    ui::setMainPanel(ParentPanelHandle);
    ui::displayPanel(ParentPanelHandle);
    // The main window stays out of use until the consent panel is agreed to; the title stays
    // in front of it.
    DimMainPanels(1);
    ui::displayPanel(TitlePanelHandle);
    Initialize();
    SetupPreferences();
    if (titleSeconds > 0)
        ui::delay(titleSeconds);
    hideTitle();
    DisplayCopyrightPanel();
    return 0;
}

int CloseTitle(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_LEFT_CLICK || event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}

int CloseTitleText(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        ui::hidePanel(panel);
    return 0;
}

int CopyrightAgree_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    ui::setCtrlAttr(panel, COPYRIGHT_TIMER, ui::Attr::Enabled, 0);
    ui::hidePanel(panel);
    DimMainPanels(0);
    ui::displayPanel(ParentPanelHandle);
    return 0;
}

int CopyrightExit_callback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::quitUserInterface(-2);
    return 0;
}

int ConsentTimer_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_TIMER_TICK)
        return 0;
    ui::setCtrlAttr(panel, COPYRIGHT_AGREE, ui::Attr::Dimmed, 0);
    ui::setCtrlAttr(panel, control, ui::Attr::Enabled, 0);
    return 0;
}
