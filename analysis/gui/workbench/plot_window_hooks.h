// What the plot windows need from the program around them, as replaceable hooks: closing a
// window's slot, the graph preferences, the Process command and loading the raw transient
// behind a peak list. The start-up connects them; the defaults keep the windows usable alone.
#pragma once

#include "analysis/data/slot_table.h"

#include <functional>
#include <optional>

// Closing a plot window closes its slot. Default: discard the window and free the slot with
// CloseSlot. The shell installs its own close path here.
extern std::function<void(int slot)> PlotWindowCloseHook;

// The graph settings of the preference file that SetGraphAttribute applies.
struct GraphPreferences {
    int grid = 0;            // GRID: x and y grid lines
    int color = 0xFF0000;    // COLOR: trace colour
    int line_style = 0;      // LINESTYLE: plot style of the trace
    int line_thick = 1;      // LINETHICK
    int bg_color = 0xFFFFFF; // BGCOLOR: plot-area colour
    int zoom_pan = 0;        // ZOOMPAN: the graph's own zoom and pan
    int add_cursor = 0;      // ADDCURSOR: the height cursor
    int process_quarn = 0;   // PROCESSQUARN: process every opened file
    int do_mass_range = 0;   // DOMASSRANGE: zoom every opened file to LEFTRANGE .. RIGHTRANGE
    double left_range = 0, right_range = 0;
    int check_fft = 0;          // CHECKFFT: report the transform's duration
    int disable_right_zoom = 0; // DISABLERIGHTZOOM
};
// Reads the preference file when AUTOLOAD is on; std::nullopt when it is off. Default: off.
extern std::function<std::optional<GraphPreferences>()> GraphPreferenceSource;

// The main menu's Process command on the current spectrum. Default: the main menu's item.
extern std::function<void()> ProcessCommandHook;

// Loads the raw transient behind the peak list of the current slot (from a chromatogram)
// into that slot; returns 0 on success. Default: the LC-MS entry loader on the slot's path.
extern std::function<int(int slot)> RawTransientLoadHook;
