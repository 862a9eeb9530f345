// The Preference dialog PREFTAB of "vuvarazi.uir" and its tab pages General (PREFERENCE),
// Settings (SETTINGS) and Graph (GRAPH). The resource also carries two Petro pages that the
// program deletes whenever it loads the dialog.
#pragma once

enum PreftabControl {
    PREFTAB_APPLY = 2,
    PREFTAB_OK = 3,
    PREFTAB_CANCEL = 4,
    PREFTAB_TAB = 5,
};

enum PreferenceControl { // General page
    PREFERENCE_QUARN = 2,
    PREFERENCE_ODYSSEY = 3,
    PREFERENCE_BRUKER = 4,
    PREFERENCE_DIS_ZOOM = 5,
    PREFERENCE_THRASHWINDOW = 6,
    PREFERENCE_FFTSPEED = 7,
    PREFERENCE_ADDCURSOR = 8,
    PREFERENCE_PROCESSQUARN = 9,
    PREFERENCE_LEFTRANGE = 10,
    PREFERENCE_RIGHTRANGE = 11,
    PREFERENCE_MASSRANGE = 12,
};

enum SettingsControl { // Settings page
    SETTINGS_TRACEPAD = 2,
    SETTINGS_OPENPLOT = 3,
    SETTINGS_FILENAME = 4,
    SETTINGS_SAVE = 5,
    SETTINGS_LOAD = 6,
    SETTINGS_DEFAULTLOAD = 7,
    SETTINGS_AUTOSAVE = 8,
};

enum GraphPrefControl { // Graph page
    GRAPH_PLOTBG = 2,
    GRAPH_TRACECOLOR = 3,
    GRAPH_TRACESTYLE = 4,
    GRAPH_THICKNESS = 5,
    GRAPH_ZOOMPAN = 6,
    GRAPH_PREVIEW = 7,
    GRAPH_GRID = 8,
    GRAPH_FONTLIST = 9,
    GRAPH_SIZE = 10,
    GRAPH_PEAKMZ = 11,
    GRAPH_PEAKABUN = 12,
};
