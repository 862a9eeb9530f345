// Panels that lay their controls out to their window's size themselves (on EVENT_PANEL_SIZE),
// rather than keep them at the size of their resource.
#pragma once

namespace ui {

// The panel's controls stop scrolling in a window opened smaller than they need, and the panel
// lays them out to the window it has. UIE_INVALID_PANEL for a panel not loaded.
int fitPanelToWindow(int panel);

} // namespace ui
