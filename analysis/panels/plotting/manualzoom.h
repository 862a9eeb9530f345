// The "Zoom Range" dialog MANUALZOOM of "plotting.uir": typed zoom bounds in the plot's x unit.
#pragma once

enum ManualZoomControl {
    MANUALZOOM_LEFT_CURSOR = 2,
    MANUALZOOM_RIGHT_CURSOR = 3,
    MANUALZOOM_OK = 4,
    MANUALZOOM_ZOOM = 5,
    MANUALZOOM_CANCEL = 6,
    MANUALZOOM_CURRENT = 7, // the cursor interval applied to every open slot
};
