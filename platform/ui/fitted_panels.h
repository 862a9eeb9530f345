// Panels that lay their controls out to their window's size themselves (on EVENT_PANEL_SIZE),
// rather than keep them at the size of their resource.
#pragma once

namespace ui {

// The panel's controls stop scrolling in a window opened smaller than they need, and the panel
// lays them out to the window it has. UIE_INVALID_PANEL for a panel not loaded.
int fitPanelToWindow(int panel);
// Lets the panel be sized down to `leastHeight`: opened lower than its resource where the screen
// is full (no lower than that), it is laid out to its window on its size event instead of
// scrolling in it, so that everything on it stays in sight. Call before it is first shown.
int setPanelLaidOutToWindow(int panel, int leastHeight);

} // namespace ui
