// Where a top-level window opens, as arithmetic over rectangles only: the screen, the window
// manager's frame, the main window, what must stay in sight and the windows already open. The
// panel run time gathers these from the widgets (panel_placement.cpp) and applies the result.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace ui {

// Everything in screen coordinates; the rectangles of windows are their frames (title bar and
// border included), as the user sees them.
struct PlacementScene {
    QRect desk;               // the screen's available area
    QMargins frame;           // the frame the window manager puts around a window's client area
    QRect owner;              // the main window's frame; empty when there is none
    int ownerClientTop = 0;   // the top of the main window's client area, below its menu bar
    std::vector<QRect> plots; // the plot windows shown inside the main window
    // The bands of the plot windows that matter most to the user: along their bottom edge, the
    // x axis and the cursor read-outs; along their left edge, the y axis and its labels. A window
    // that must cover some of a plot covers these last.
    std::vector<QRect> readouts;
    std::vector<QRect> related;    // the panels of the command under way (the one it came from)
    // Of the panel the command came from: its command buttons and the start of its lists' rows
    // (their first columns), which a window that must lie over that panel leaves in sight where
    // it can, so that what it works on stays readable.
    std::vector<QRect> originKeep;
    std::vector<QRect> openedWith; // of those, the ones the command opened (used together)
    // The title bars and controls of the panels the command opened, as they show: where no
    // place holds a window whole clear of those panels, it may lie over the rest of them.
    std::vector<QRect> openedWithControls;
    std::vector<QRect> others;     // every other window already open
    // The command buttons of those windows, as they show: where a window must lie over some of
    // them, it covers their lists, fields and frames before their buttons.
    std::vector<QRect> othersButtons;
    // The main window's own controls below its menu bar, kept in sight as the menu bar is.
    std::vector<QRect> ownerControls;
};

// The least client size a resizable window is sized down to so that it opens clear of the plots:
// room for a few rows and columns of a list, and the scroll bars to reach the rest.
inline constexpr QSize kLeastSizedWindow(240, 160);

struct WindowRequest {
    QPoint at;  // the client area's top left where the resource or the program puts it
    QSize size; // the client area's size
    bool resizable = false;
    // Its controls scroll when it is given less room than its size: a window of a fixed layout
    // may then open smaller than it asks, as a resizable one may, its controls at their places.
    bool scrolls = false;
    QSize minimum; // the least client size a window is sized down to, to stay clear
    // Where no place at its minimum size covers none of the plots' read-outs and axes, the menu
    // bar and the panels of the command under way, the least size it is then sized down to
    // (invalid: the minimum).
    QSize fallbackMinimum;
    // The client size that shows every control of it whole when it is less high than `size` (a
    // fixed layout with room to spare below its controls, which then scrolls: as much wider as
    // its scroll bar takes); invalid: only `size` does.
    QSize whole;
    // The breadth of a scroll bar: a window sized down in one direction only is given as much
    // more room in the other, where that stays clear, so that its bar hides none of its controls.
    int scrollBar = 0;
};

// The client geometry a window opens with. Its frame lies on the screen wherever the window fits
// on it (a window larger than the screen keeps its title bar on it, and one that may be sized is
// sized to the screen). It opens where it is asked to when that covers nothing; otherwise at the
// nearest place beside the main window, the plots, the windows already open or against an edge
// of the screen that covers neither the plots nor the main window's menu bar and controls nor the
// panels of the command under way, nor the other windows' command buttons, and the fewest of the
// other windows (at its size, then at the least size that shows all its controls). Where no such
// place holds it, a window that may be sized opens whole over a plot's trace or the other windows
// (the fewest of their command buttons, then the least of the trace), never over the plots'
// read-outs and axes, the menu bar or the panels of the command: a window shown whole beats
// one that spares the trace, which the user sees again by moving it. A panel of a fixed layout
// opened from another panel, or with others, where it is whole nowhere so, lies over the panel
// the command came from and the parts of the others that hold no controls, else over the fewest
// of their controls, never over the read-outs, the axes and the menu bar. Else a window that may
// be sized is sized, no smaller than its minimum, to the place that shows the most of it: clear of
// the plots, over the trace or over the panel the command came from; then to its fallback
// minimum, clear of the plots then over the trace; else to the largest free area beside the plots
// and the menu bar, covering the least of the panels of the command; else, no narrower than its
// command buttons' span, over the trace clear of those panels, then over the panel the command
// came from (never the panels opened with it); and a window that fits nowhere so covers the least
// of the plots, the menu bar and those panels, the plots' read-outs and axes and the panels of
// the command counting four times their area, the panels opened with it eight times.
QRect placeWindow(const PlacementScene& scene, const WindowRequest& request);

} // namespace ui
