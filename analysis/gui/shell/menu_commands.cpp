/*
 * Maps each main-menu item id to a handler that takes no arguments, using one table, and dims the
 * items and submenus that have no handler yet. Small wrappers in the anonymous namespace adapt
 * commands that need arguments (an item id, a slot, a panel handle, an export kind) to that shared
 * signature. A template parameter fixes the argument of each wrapper instantiation.
 * FindMenuCommand and IsMenuCommandPending both search the table in order by id.
 * DimUnbuiltMenuItems uses the table to dim single items first, then whole submenus, on the menu
 * bar it is given.
 */
#include "analysis/gui/shell/menu_commands.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/batch_callbacks.h"
#include "analysis/gui/batch/co_add_commands.h"
#include "analysis/gui/batch/hd_batch_panel.h"
#include "analysis/gui/batch/petro_daemon.h"
#include "analysis/gui/data/acquisition_comment.h"
#include "analysis/gui/data/change_calibration_commands.h"
#include "analysis/gui/data/export_commands.h"
#include "analysis/gui/data/frequency_file_commands.h"
#include "analysis/gui/data/save_quarn_commands.h"
#include "analysis/gui/data/script_viewer.h"
#include "analysis/gui/data/xmass_commands.h"
#include "analysis/gui/phase/batch_phase_seek_panel.h"
#include "analysis/gui/phase/phase_loaders.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/phase/quick_phase_command.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/shell/plot_style.h"
#include "analysis/gui/shell/preference_dialog.h"
#include "analysis/gui/shell/spectrum_menu_commands.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/gui/shell/tracepad_export.h"
#include "analysis/gui/thrash/thrash_callbacks.h"
#include "analysis/gui/tools/mascot_panel.h"
#include "analysis/gui/tools/ttb_panel.h"
#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/displayed_data_save.h"
#include "analysis/gui/workbench/panel_pictures.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/gui/workbench/recalibrate_special.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <iterator>

namespace {

// Each instantiation passes its own item id, so one template gives every open command its own
// handler. RunOpenCommand then picks the dialog and the reader from that id. Its bool result is
// dropped here, since every id instantiated in the table is one it handles.
template <int Id> void open() {
    RunOpenCommand(Id);
}

// Ends the user-interface loop with status 0; this handler asks no question first.
void exitProgram() {
    ui::quitUserInterface(0);
}

void showAbout() {
    ui::displayPanel(TitlePanelHandle);
}

void showRecalibrate() {
    ui::displayPanel(RecalspecPanelHandle);
}

// The table instantiates Kind 0 for the CSV item, 1 for Binary and 2 for Binary2, so the kind is
// fixed per item at compile time.
template <int Kind> void exportSpectrum() {
    SaveRawSpectrum(0, "", Kind);
}

void saveQuarn() {
    SaveasQUARN(0, "");
}

void saveSed() {
    SaveasQUARN_SEDFT();
}

void savePrephased() {
    PrephaseFrequencyCommand();
}

void changeQuarnCalibration() {
    Change_QUARN_Calibration();
}

void changeOdysseyCalibration() {
    Change_ODYSSEY_Calibration();
}

void saveWave() {
    SaveAsWavCommand();
}

// CurrentSlotIndex is read each time the item is chosen, not when the table is built, so the slot
// that is current at that moment is saved.
void saveDisplayedData() {
    Save_Data(CurrentSlotIndex);
}

void viewScript() {
    ViewScriptCommand();
}

void showComment() {
    ui::displayPanel(CompanelPanelHandle);
}

// Forwards to the batch menu callback as though its own batch item had been chosen, so that
// callback picks the batch kind from Item.
template <int Item> void batchCommand() {
    MenuBatchCallback(0, Item, nullptr, 0);
}

// Opens the picture board through its own callback, handing it the Help > Print/Save item id that
// callback is called with from its menu.
void openPictureBoard() {
    OpenPrintsave_Callback(0, PARENTMENU_HELP_PRINTSAVE, nullptr, 0);
}

// Every item MenuCallback knows. A null handler marks a command another part of the program
// provides and that is not in it yet; wiring one in is a matter of naming its function here.
const MenuCommandEntry kMenuCommands[] = {
    {PARENTMENU_FILE_OPEN_QUARN, &open<PARENTMENU_FILE_OPEN_QUARN>},
    {PARENTMENU_FILE_OPEN_ODYSSEY, &open<PARENTMENU_FILE_OPEN_ODYSSEY>},
    {PARENTMENU_FILE_OPEN_BRUKER, &open<PARENTMENU_FILE_OPEN_BRUKER>},
    {PARENTMENU_FILE_OPEN_XCALIBUR, &open<PARENTMENU_FILE_OPEN_XCALIBUR>},
    {PARENTMENU_FILE_OPEN_BRUNTO, &open<PARENTMENU_FILE_OPEN_BRUNTO>},
    {PARENTMENU_FILE_OPEN_WOX, &open<PARENTMENU_FILE_OPEN_WOX>},
    {PARENTMENU_FILE_OPEN_QUARN_LCMS, &open<PARENTMENU_FILE_OPEN_QUARN_LCMS>},
    {PARENTMENU_FILE_OPEN_ODYS_LCMS, &open<PARENTMENU_FILE_OPEN_ODYS_LCMS>},
    {PARENTMENU_FILE_OPEN_QUARN_PEAK, &open<PARENTMENU_FILE_OPEN_QUARN_PEAK>},
    {PARENTMENU_FILE_OPEN_STANDING, &open<PARENTMENU_FILE_OPEN_STANDING>},
    {PARENTMENU_FILE_PHASE_DOUBLE, &PhaseDoubleCommand},
    {PARENTMENU_FILE_PHASE_SINGLE, &PhaseSingleCommand},
    {PARENTMENU_FILE_PHASE_SINGLE_2, &PhaseSingleWithDispersionCommand},
    {PARENTMENU_FILE_PHASEBRUKER_SINGLE, &PhaseBrukerFolderCommand},
    {PARENTMENU_FILE_PHASEBRUKER_QUARN, &PhaseBrukerQuarnCommand},
    {PARENTMENU_FILE_BATCH_QUARN, &batchCommand<PARENTMENU_FILE_BATCH_QUARN>},
    {PARENTMENU_FILE_BATCH_ODYSSEY, &batchCommand<PARENTMENU_FILE_BATCH_ODYSSEY>},
    {PARENTMENU_FILE_BATCH_XCAL, &batchCommand<PARENTMENU_FILE_BATCH_XCAL>},
    {PARENTMENU_FILE_BATCH_HD, &BatchHDCallback},
    {PARENTMENU_FILE_BATCH_PETRO, nullptr}, // "Petro Files" has no behaviour: it does nothing, dimmed
    {PARENTMENU_FILE_BATCH_WOXCONVERT, &batchCommand<PARENTMENU_FILE_BATCH_WOXCONVERT>},
    {PARENTMENU_FILE_BATCH_XMASS, &ConvertQuarnToXmassCommand},
    {PARENTMENU_FILE_BATCH_WOX, &batchCommand<PARENTMENU_FILE_BATCH_WOX>},
    {PARENTMENU_FILE_ADDSPECT_ODYSSEY, &CoAddSpectra},
    {PARENTMENU_FILE_ADDSPECT_QUARN, &CoAddQuarn},
    {PARENTMENU_FILE_ADDSPECT_QUARNSED, &CoAddQuarnSED},
    {PARENTMENU_FILE_ADDSPECT_QUARNFTD, &CoAddQuarnSEDFTD},
    {PARENTMENU_FILE_ADDSPECT_WOX, &open<PARENTMENU_FILE_ADDSPECT_WOX>},
    {PARENTMENU_FILE_SAVE_CSV, &exportSpectrum<0>},
    {PARENTMENU_FILE_SAVE_BINARY, &exportSpectrum<1>},
    {PARENTMENU_FILE_SAVE_BINARY2, &exportSpectrum<2>},
    {PARENTMENU_FILE_SAVE_QUARN, &saveQuarn},
    {PARENTMENU_FILE_SAVE_QUARN_SEDFT, &saveSed},
    {PARENTMENU_FILE_SAVE_PREPHASED, &savePrephased},
    {PARENTMENU_FILE_LOAD_SEQ, LoadThrashSequence},
    {PARENTMENU_FILE_LOAD_PEAKLIST, LoadThrashPeakList},
    {PARENTMENU_FILE_CHANGECAL_QUARN, &changeQuarnCalibration},
    {PARENTMENU_FILE_CHANGECAL_ODYSSEY, &changeOdysseyCalibration},
    {PARENTMENU_FILE_SAVEASWAVEFILE, &saveWave},
    {PARENTMENU_FILE_CLOSE, &CloseCurrentSpectrum},
    {PARENTMENU_FILE_PRINT, &ExportToTracepad},
    {PARENTMENU_FILE_PRINT_HIRES, &PrintCurrentGraph},
    {PARENTMENU_FILE_PREFERENCE, &ShowPreferenceDialog},
    {PARENTMENU_FILE_EXIT, &exitProgram},
    {PARENTMENU_PLOT, &saveDisplayedData},
    {PARENTMENU_VIEW_SCRIPT, &viewScript},
    {PARENTMENU_VIEW_COMMENT, &showComment},
    {PARENTMENU_VIEW_PHASE, &ShowPhasePanel},
    {PARENTMENU_PROCESS_OPTIONS, &ShowProcessOptions},
    {PARENTMENU_PROCESS_ZEROOUT, &ZeroOutCurrentSpectrum},
    {PARENTMENU_PROCESS_GO, &ProcessCurrentSpectrum},
    {PARENTMENU_PROCESS_QUICKPHASE, &QuickAbsorptionPhaseCommand},
    {PARENTMENU_ANALYZE_OPTIONS, &ShowPeakSearchOptions},
    {PARENTMENU_ANALYZE_PEAKS, &FindPeaksCommand},
    {PARENTMENU_ANALYZE_CALIBRATE, &ShowCalibrationPanel},
    {PARENTMENU_ANALYZE_CHARGE, ChargeStateCommand},
    {PARENTMENU_ANALYZE_MASS, MassDeterminationCommand},
    {PARENTMENU_ANALYZE_NEWMATCH, ShowNewmatchSetup},
    {PARENTMENU_ANALYZE_THRASH, ShowThrashSetup},
    {PARENTMENU_ANALYZE_SPECPROPS, ShowSpectrumProperties},
    {PARENTMENU_ANALYZE_DISPLAY_PEAKS, ShowThrashPeakList},
    {PARENTMENU_ANALYZE_RECALIBRATE, &showRecalibrate},
    {PARENTMENU_RUN_BPHASESEEK, &RunBatchPhaseSeeker},
    {PARENTMENU_RUN_BPHASESEEK2, &RunBatchPhaseSeeker2},
    {PARENTMENU_RUN_TTB, &RunTTBCallback},
    {PARENTMENU_RUN_PETRODAE_2, &RunPetroDaemon},
    {PARENTMENU_RUN_SEARCH, &ShowSearchSubmission},
    {PARENTMENU_HELP_ABOUT, &showAbout},
    {PARENTMENU_HELP_PRINTSAVE, &openPictureBoard},
};

// Submenus whose items are all commands not available yet are dimmed as a whole.
struct Submenu {
    // The submenu's own entry on the bar; this is the id that gets dimmed.
    int item;
    int first, last; // the ids of its items
};
// Each range is walked id by id from first to last inclusive, so a submenu's item ids must be
// consecutive for the check to cover exactly its items. For example, the Batch range includes
// Petro Files, which has no handler, but its other items have handlers, so Batch itself stays
// enabled.
constexpr Submenu kSubmenus[] = {
    {PARENTMENU_FILE_BATCH, PARENTMENU_FILE_BATCH_QUARN, PARENTMENU_FILE_BATCH_WOX},
    {PARENTMENU_FILE_ADDSPECT, PARENTMENU_FILE_ADDSPECT_ODYSSEY, PARENTMENU_FILE_ADDSPECT_WOX},
    {PARENTMENU_FILE_SAVE, PARENTMENU_FILE_SAVE_CSV, PARENTMENU_FILE_SAVE_PREPHASED},
    {PARENTMENU_FILE_CHANGECAL, PARENTMENU_FILE_CHANGECAL_QUARN, PARENTMENU_FILE_CHANGECAL_ODYSSEY},
};

// Linear search in table order, so with a duplicate id the first entry wins. An id that is not
// listed gives null.
const MenuCommandEntry* findEntry(int itemId) {
    for (const auto& e : kMenuCommands)
        if (e.itemId == itemId)
            return &e;
    return nullptr;
}

} // namespace

// An unlisted id and a pending one both give null, so MenuCallback runs nothing for either.
MenuCommand FindMenuCommand(int itemId) {
    const MenuCommandEntry* e = findEntry(itemId);
    return e ? e->run : nullptr;
}

// Tells pending apart from unlisted: an id missing from the table gives false here, although
// FindMenuCommand gives null for both.
bool IsMenuCommandPending(int itemId) {
    const MenuCommandEntry* e = findEntry(itemId);
    return e && e->run == nullptr;
}

// Works in two passes. First it dims every entry that has no handler and is present on this bar.
// Then it dims each submenu whose items are all pending or absent from the bar.
void DimUnbuiltMenuItems(int menuBar) {
    for (const auto& e : kMenuCommands)
        if (e.run == nullptr && ui::menuItemExists(menuBar, e.itemId))
            ui::setMenuBarAttr(menuBar, e.itemId, ui::MenuAttr::Dimmed, 1);
    for (const auto& s : kSubmenus) {
        // Starts true, so a range with no ids in it (last below first) also dims its submenu,
        // provided the submenu entry exists.
        bool allPending = true;
        for (int id = s.first; id <= s.last; ++id)
            allPending = allPending && (!ui::menuItemExists(menuBar, id) || IsMenuCommandPending(id));
        // The submenu entry must itself be on this bar before it is dimmed.
        if (allPending && ui::menuItemExists(menuBar, s.item))
            ui::setMenuBarAttr(menuBar, s.item, ui::MenuAttr::Dimmed, 1);
    }
}
