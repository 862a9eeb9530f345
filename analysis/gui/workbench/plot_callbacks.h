// Callbacks of the plot windows, the "Zoom Range" dialog and the plot menus, with the run
// time's signatures. Each acts on the current slot; a window that gets the focus makes its
// slot current first.
#pragma once

int Plot_Panel_Callback(int panel, int event, void* callbackData, int eventData1, int eventData2);
// eventData1/eventData2 are the mouse y/x in panel pixels.
int GraphCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// A non-zero callbackData suppresses the redraw of Zoom In, Zoom Last, Display and Reset.
void PlotMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);
void FloatMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);
int ManualZoomRange(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int ManualZoomCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// What the dialog's OK and Zoom do with bounds outside the data: refuse them with a message (the
// user's typing), or take the nearest bounds inside (a zoom the program sets up itself).
enum class OutsideBounds { Refuse, Clamp };
// OK (cursors to the typed bounds) or Zoom (and zoom to them) of the "Zoom Range" dialog on the
// current slot. The bounds are measured against the whole data, not the current view.
void ApplyManualZoom(int panel, int control, void* callbackData, OutsideBounds outside);
int CurrentZoom_callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int MoveGraph(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Sets the current slot's shown range from the axis interval [x1, x2] and redraws.
int SetPanelData(double x1, double x2);
