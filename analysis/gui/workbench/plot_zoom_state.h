// Process-wide state of the plot windows' zoom gestures and the panels they share.
#pragma once

#include "analysis/workbench/settings/program_settings.h" // HighMass

extern int RightDownX;                       // panel x of the last right-button press on a graph
extern double RightDragStart;                // axis value under that press
extern double RightDragEnd;                  // axis value under the release
extern int RightDragPending;                 // a right press waits for its release
extern int CtrlZoomArmed;                    // a Ctrl+left click waits for its release
extern int MassRangeZoomRequest;             // the next Zoom In uses MassRangeLeft .. MassRangeRight
extern double MassRangeLeft, MassRangeRight; // LEFTRANGE, RIGHTRANGE of the preferences
extern int& QuickZoomFlag; // right-drag zoom enabled (the QUICKZOOM setting, changed by the preferences)

// Handles of the shared panels: -1 until loaded.
extern int ManualZoomPanelHandle; // MANUALZOOM "Zoom Range"
extern int FloatMenuHandle;       // the FLOAT pop-up menu bar
extern int TextListPanelHandle;   // TEXTLIST
extern int TextList2PanelHandle;  // TEXTLIST_2
extern int PlotTextPanelHandle;   // PLOTTEXT

// Loads every shared plot panel whose handle is not valid, as children of `parent` where the
// list panels need a parent (0: top level).
void LoadPlotPanels(int parent);
