// The Ink Blot window EYECHART ("Ink Blot") of "eyechart.uir": the intensity map of abundance
// over carbon number and DBE, its read-outs, the class switches and Refresh.
#pragma once

enum EyechartControl {
    EYECHART_GRAPH = 2,
    EYECHART_MAXCN = 3,
    EYECHART_MAXDBE = 4,
    EYECHART_ORIGIN = 5,
    EYECHART_REDRAW = 6,
    EYECHART_NOTE = 7, // rows of the selection that lie outside the map
    // Class switches, in the order a Refresh reads them; ALL last.
    EYECHART_S1 = 10,
    EYECHART_S2,
    EYECHART_S3,
    EYECHART_S4,
    EYECHART_S5,
    EYECHART_S6,
    EYECHART_N1,
    EYECHART_N2,
    EYECHART_N3,
    EYECHART_O1,
    EYECHART_O2,
    EYECHART_O3,
    EYECHART_O4,
    EYECHART_O5,
    EYECHART_O6,
    EYECHART_O7,
    EYECHART_O8,
    EYECHART_O9,
    EYECHART_SO1,
    EYECHART_SO2,
    EYECHART_SO3,
    EYECHART_N1_O1,
    EYECHART_N1_O2,
    EYECHART_N1_O3,
    EYECHART_N1_S1,
    EYECHART_N1_13C1,
    EYECHART_HC,
    EYECHART_ALL,
};
