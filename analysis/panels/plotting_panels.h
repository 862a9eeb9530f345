// Panel and menu-bar constants of the plot windows' resource file "plotting.uir". Each panel's
// and menu bar's own constants and definition live in plotting/<name>.h/.cpp.
#pragma once

inline constexpr const char* kPlottingUir = "plotting.uir";

enum PlottingPanel {
    PLOTPANEL = 1,
    MANUALZOOM = 2,
    ATTRIBUTE = 3,
};

enum PlottingMenuBar {
    PLOTMENU = 1,
    FLOAT = 2,
};
