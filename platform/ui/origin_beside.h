// A panel opened from another where the screen has no room for both side by side clear of the
// plots: the one it was opened from keeps the start of its rows and its first commands in sight.
#pragma once

namespace ui {

// Where `panel` lies over the left strip of `origin` (the start of its rows: numbers and first
// values, and the commands at its left end), `panel` goes to the screen's right edge and `origin`
// left, over the plots' traces but never their y axes, just far enough that the strip lies clear
// of `panel`. Nothing moves where that cannot be done. UIE_INVALID_PANEL for a panel not loaded.
int keepOriginStripBeside(int panel, int origin);

} // namespace ui
