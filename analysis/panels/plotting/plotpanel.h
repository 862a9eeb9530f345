// The plot window PLOTPANEL ("New Plot Panel") of "plotting.uir": the graph with its four
// cursors, the cursor read-outs, the pan buttons and the slot's facts.
#pragma once

// Pixels under the graph that the three rows of read-outs take.
inline constexpr int kPlotReadoutSpace = 80;
// The window's height includes its menu bar, which sits above the controls' area.
inline constexpr int kPlotMenuBarHeight = 26;

enum PlotPanelControl {
    PLOTPANEL_GRAPH = 2,           // cursors 1 and 2 zoom, 3 cross, 4 height
    PLOTPANEL_ZOOM = 3,            // zoom-cursor interval; double click opens "Zoom Range"
    PLOTPANEL_ZOOM_DIFFERENCE = 4, // width of the interval
    PLOTPANEL_RP = 5,              // resolving power of the interval
    PLOTPANEL_CROSS = 6,           // cross-cursor position
    PLOTPANEL_HLABEL = 7,          // "Height", shown with the height cursor
    PLOTPANEL_HEIGHT = 8,
    PLOTPANEL_DPS = 9,     // number of points
    PLOTPANEL_NUMBER = 10, // slot index
    PLOTPANEL_PMASS = 11,  // parent mass
    PLOTPANEL_MOVE_LEFT = 12,
    PLOTPANEL_MOVE_RIGHT = 13,
    PLOTPANEL_TEXTMSG = 14,   // "Zoom Cursor"
    PLOTPANEL_TEXTMSG2 = 15,  // "Cross Cursor"
    PLOTPANEL_TEXTMSG_3 = 16, // "Zoom Difference"
    PLOTPANEL_TEXTMSG_2 = 17, // "Data Points in File"
    PLOTPANEL_CTERM = 18,     // result texts of the phasing run, hidden until it runs
    PLOTPANEL_DROP = 19,
    PLOTPANEL_SCORE = 20,
    PLOTPANEL_TEXTMSG_4 = 21, // "Resolving Power"
    PLOTPANEL_A = 22,         // "Parent Mass"
    PLOTPANEL_B = 23,
    PLOTPANEL_DECORATION = 24,
    PLOTPANEL_ATERM = 25, // the phasing run's sweep-rate text "A ..."
};
