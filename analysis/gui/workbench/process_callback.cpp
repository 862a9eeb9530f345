/*
 * Handles the Processing Options panel and the two split commands. On OK, ProcessCallback copies
 * the panel's controls into the shared processingSettings and can then run the main menu's Process
 * command. Each split command takes a free slot, fills its spectrum from the current slot's
 * spectrum and builds its display. It then resets and redraws both slots, leaving the new slot
 * current.
 */
#include "analysis/gui/workbench/process_callback.h"

#include "analysis/data/slot_opening.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/shell/menu_callback.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi/process.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "analysis/workbench/processing/processing_window.h"
#include "analysis/workbench/processing/spectrum_split.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

int ProcessPanelHandle = -1;

namespace {

void takeOverSettings(int panel) {
    ProcessingSettings& s = processingSettings;
    s.BaselineSetting = ui::ctrlInt(panel, PROCESS_BASELINE);
    s.TruncationCount = ui::ctrlInt(panel, PROCESS_TRUNCATE);
    s.ApodizationSetting = ui::ctrlIndex(panel, PROCESS_APODIZE);
    s.ZeroFillCount = ui::ctrlInt(panel, PROCESS_ZEROFILL);
    s.TransformModeSetting = ui::ctrlIndex(panel, PROCESS_TRANSFORM);
    s.UseWindowFlag = ui::ctrlInt(panel, PROCESS_WINDOW);
    // Window points are read only when the window switch is on and a slot is current; otherwise
    // WindowStartPoint and WindowEndPoint keep their earlier values.
    if (s.UseWindowFlag != 1 || CurrentSlotIndex < 0)
        return;
    // The window between cursors 1 and 2 of the current plot, from the plot's own
    // x unit.
    double x1 = 0, x2 = 0;
    // If either cursor cannot be read, both bounds keep their earlier values, so a half-updated
    // pair is never stored.
    if (GetPlotCursorX(CurrentSlotIndex, 1, x1) != 0 || GetPlotCursorX(CurrentSlotIndex, 2, x2) != 0)
        return;
    const SpectrumSlot& slot = panels[CurrentSlotIndex];
    const PointWindow w = WindowBetweenCursors(x1, x2, slot.x_unit, slot.spectrum);
    s.WindowStartPoint = w.start;
    s.WindowEndPoint = w.end;
}

void showWindowChoice(int panel) {
    const int on = ui::ctrlInt(panel, PROCESS_WINDOW);
    processingSettings.UseWindowFlag = on;
    // Switching the window on relabels apodization item 0 as "BoxCar" and dims the truncation
    // count; switching it off restores "None" and undims truncation.
    ui::replaceListItem(panel, PROCESS_APODIZE, 0, on ? "BoxCar" : "None", 0);
    ui::setCtrlAttr(panel, PROCESS_TRUNCATE, ui::Attr::Dimmed, on ? 1 : 0);
}

// A free slot for a split, or -1 after the warning.
int splitSlot() {
    const int slot = Get_New_Panel(panels);
    if (slot < 0)
        ShowReaderMessage(TooManyFilesOpenMessage());
    return slot;
}

void titleFromPath(int slot) {
    if (panels[slot].plot_panel > 0)
        ui::setPanelAttr(panels[slot].plot_panel, ui::Attr::Title, panels[slot].spectrum.path);
}

} // namespace

int ProcessCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case PROCESS_CANCEL:
        ui::hidePanel(panel);
        break;
    case PROCESS_OK:
        takeOverSettings(panel);
        ui::hidePanel(panel);
        // The panel is hidden first, and pending events are processed, before the Process command
        // runs through MenuCallback.
        if (ui::ctrlInt(panel, PROCESS_AUTO_PROCESS) == 1) {
            ui::processSystemEvents();
            MenuCallback(1, PARENTMENU_PROCESS_GO, nullptr, 0);
        }
        break;
    case PROCESS_WINDOW:
        showWindowChoice(panel);
        break;
    default:
        break;
    }
    return 0;
}

int Split_Panels() {
    if (CurrentSlotIndex < 0)
        return -1;
    const int start = CurrentSlotIndex;
    const int slot = splitSlot();
    if (slot < 0)
        return -1;
    if (SplitCentredSpectrum(panels[start].spectrum, panels[slot].spectrum, start) != 0)
        return -1;
    titleFromPath(start);
    // The new slot is made current while its display is built. The start slot is then made current
    // again so that ResetSlotView and ShowSlotInMz act on it. Finally the new slot is made current
    // and redrawn, and it stays current.
    SetCurrentSlot(slot);
    Initialize_Display(slot, ParentPanelHandle);
    SetCurrentSlot(start);
    ResetSlotView(start);
    ShowSlotInMz(start);
    SetCurrentSlot(slot);
    ResetSlotView(slot);
    ShowSlotInMz(slot);
    return slot;
}

void SplitComplexData(int, int, void*, int) {
    // Only a transient recorded with centred heterodyne detection is split; with no current slot
    // or any other spectrum, the popup is shown and no slot is taken.
    if (CurrentSlotIndex < 0 || CurrentSpectrum->domain != DOMAIN_TRANSIENT ||
        CurrentSpectrum->detect_mode != DETECT_CENTRED_HETERODYNE) {
        ui::messagePopup("Error", "You can only split time domain complex data.");
        return;
    }
    const int start = CurrentSlotIndex;
    const int slot = splitSlot();
    if (slot < 0)
        return;
    if (SplitComplexRecord(panels[start].spectrum, panels[slot].spectrum, start) != 0)
        return;
    titleFromPath(start);
    SetCurrentSlot(slot);
    Initialize_Display(slot, ParentPanelHandle);
    SetCurrentSlot(start);
    ResetSlotView(start);
    SetCurrentSlot(slot);
    ResetSlotView(slot);
    Update_Display(slot);
}
