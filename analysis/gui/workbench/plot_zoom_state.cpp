/*
 * Holds the zoom-gesture state shared by all plot windows, along with the handles of the panels
 * they share, and loads those panels on demand. LoadPlotPanels can be called repeatedly: it
 * reloads a handle only when it no longer names a live panel, or, for the menu bar, when item 2 of
 * the bar does not exist.
 */
#include "analysis/gui/workbench/plot_zoom_state.h"

#include "analysis/panels/plotting_panels.h"
#include "analysis/panels/text_panels.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

int RightDownX = 0;
double RightDragStart = 0;
double RightDragEnd = 0;
int RightDragPending = 0;
int CtrlZoomArmed = 0;
int MassRangeZoomRequest = 0;
double MassRangeLeft = 0, MassRangeRight = 0;
// A reference rather than a copy, so a change the preferences make to
// programSettings.QuickZoomFlag is seen here at once.
int& QuickZoomFlag = programSettings.QuickZoomFlag;

int ManualZoomPanelHandle = -1;
int FloatMenuHandle = -1;
int TextListPanelHandle = -1;
int TextList2PanelHandle = -1;
int PlotTextPanelHandle = -1;

void LoadPlotPanels(int parent) {
    if (!ui::isValidPanel(ManualZoomPanelHandle))
        ManualZoomPanelHandle = ui::loadPanel(0, kPlottingUir, MANUALZOOM);
    if (FloatMenuHandle <= 0 || !ui::menuItemExists(FloatMenuHandle, 2))
        FloatMenuHandle = ui::loadMenuBar(0, kPlottingUir, FLOAT);
    if (!ui::isValidPanel(TextListPanelHandle))
        TextListPanelHandle = ui::loadPanel(parent, kTextListUir, TEXTLIST);
    if (!ui::isValidPanel(TextList2PanelHandle))
        TextList2PanelHandle = ui::loadPanel(parent, kTextListUir, TEXTLIST_2);
    if (!ui::isValidPanel(PlotTextPanelHandle))
        PlotTextPanelHandle = ui::loadPanel(0, kTextUir, PLOTTEXT);
}
