// Sizes for placing child windows inside the main window.
#pragma once

namespace ui {

// The room the main window's child area gives its child windows; 0 x 0 while it has none to
// give (no main panel, or not shown yet).
int getChildAreaSize(int& width, int& height);
// The outer size of a panel's window: a child window's frame and title bar included.
int getPanelFrameSize(int panel, int& width, int& height);

} // namespace ui
