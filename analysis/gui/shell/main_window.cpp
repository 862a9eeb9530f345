/*
 * Loads the main window with its companion panels and handles the main window's panel events.
 * LoadMainWindow stores the panel and menu-bar handles and loads the process, analyze and
 * recalibration panels from the same resource file. ParentCallback reacts to focus changes,
 * dropped files, the close request and resizing. The resize handling keeps the two corner texts
 * against the window's edges.
 */
#include "analysis/gui/shell/main_window.h"

#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/gui/workbench/process_callback.h"
#include "analysis/gui/workbench/recalibrate_special.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

// -1 until LoadMainWindow succeeds; the phasing panel checks it with isValidPanel before reading
// its visibility.
int ParentPanelHandle = -1;
int ParentMenuBarHandle = 0;

void RemoveUnofferedMenuItems(int menuBar) {
    // Every item of the main menu is offered: the phasing submenus have their loaders and
    // "Petro Files" stays in the batch submenu, dimmed, since the command does nothing.
    (void)menuBar;
}

int LoadMainWindow() {
    const int panel = ui::loadPanel(0, kVuvaraziUir, PARENT);
    // On a failed load the negative code is returned and no handle is stored.
    if (panel < 0)
        return panel;
    ParentPanelHandle = panel;
    // Every control from PARENT_PETRO through PARENT_JPEG is moved to the top-left corner, which
    // relies on those constants being consecutive.
    for (int control = PARENT_PETRO; control <= PARENT_JPEG; ++control) {
        ui::setCtrlAttr(panel, control, ui::Attr::Top, 0);
        ui::setCtrlAttr(panel, control, ui::Attr::Left, 0);
    }
    // PARENT_PETRO is hidden, made an indicator and set to 0. Of the two corner texts, only
    // PARENT_NPTEXT is shown.
    ui::setCtrlAttr(panel, PARENT_PETRO, ui::Attr::Visible, 0);
    ui::setCtrlAttr(panel, PARENT_PETRO, ui::Attr::Indicator, 1);
    ui::setCtrlVal(panel, PARENT_PETRO, 0);
    ui::setCtrlAttr(panel, PARENT_PTEXT, ui::Attr::Visible, 0);
    ui::setCtrlAttr(panel, PARENT_NPTEXT, ui::Attr::Visible, 1);
    ProcessPanelHandle = ui::loadPanel(0, kVuvaraziUir, PROCESS);
    AnalyzePanelHandle = ui::loadPanel(0, kVuvaraziUir, ANALYZE);
    RecalspecPanelHandle = ui::loadPanel(0, kVuvaraziUir, RECALSPEC);
    ParentMenuBarHandle = ui::getPanelMenuBar(panel);
    RemoveUnofferedMenuItems(ParentMenuBarHandle);
    return panel;
}

namespace {

// Reads a numeric panel attribute whatever alternative the Value holds. A failed read or a
// non-numeric value gives 0, and a double is truncated toward zero.
int intAttr(int panel, ui::Attr attr) {
    ui::Value v = 0;
    if (ui::getPanelAttr(panel, attr, v) < 0)
        return 0;
    if (const int* i = std::get_if<int>(&v))
        return *i;
    if (const double* d = std::get_if<double>(&v))
        return static_cast<int>(*d);
    return 0;
}

} // namespace

int ParentCallback(int panel, int event, void* /*callbackData*/, int eventData1, int eventData2) {
    switch (event) {
    case ui::EVENT_GOT_FOCUS:
        // Back from another window: every plot window follows the mouse again.
        SetPlotMouseEvents(kEveryPlotWindow);
        return 0;
    case ui::EVENT_FILESDROPPED: {
        const std::vector<std::string> all = ui::droppedFiles(panel);
        // eventData1 and eventData2 are taken as the first index and the count of the dropped
        // files, both clamped to the list. For example, with 3 files, first 2 and count 5 open
        // only the third file. Negative values act as 0.
        const auto first =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(eventData1, 0)), all.size());
        const auto count =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(eventData2, 0)), all.size() - first);
        OpenDroppedFiles(std::vector<std::string>(all.begin() + first, all.begin() + first + count));
        return 0;
    }
    case ui::EVENT_LOST_FOCUS:
        return 1;
    case ui::EVENT_CLOSE:
        // Quitting follows only a confirmed popup; otherwise the close is ignored and the window
        // stays.
        if (ui::confirmPopup("Quit Quarn Analysis", "Are you sure you want to quit Quarn Analysis?"))
            ui::quitUserInterface(0);
        return 0;
    case ui::EVENT_PANEL_SIZE: {
        // The corner texts follow the right edge, at 20 and 15 units in from the width, and NPTEXT
        // also follows the bottom edge. An attribute that cannot be read counts as 0.
        const int width = intAttr(panel, ui::Attr::Width);
        const int height = intAttr(panel, ui::Attr::Height);
        ui::setCtrlAttr(panel, PARENT_PTEXT, ui::Attr::Left, width - 20);
        ui::setCtrlAttr(panel, PARENT_NPTEXT, ui::Attr::Left, width - 15);
        ui::setCtrlAttr(panel, PARENT_NPTEXT, ui::Attr::Top, height - kCornerMarkRise);
        return 0;
    }
    case ui::EVENT_RUNTIME_33:
        return 1;
    default:
        return 0;
    }
}
