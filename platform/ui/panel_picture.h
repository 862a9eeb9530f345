// Saving the current image of a whole panel (its window contents with the menu bar, unscaled)
// as a picture file.
#pragma once

#include <string>

namespace ui {

// BMP, JPEG or PNG chosen by the file's extension ("BMP" when it names none of them).
// Returns 0, UIE_INVALID_PANEL for a stale handle, UIE_FILE_ERROR when the file cannot be
// written.
int savePanelPicture(int panel, const std::string& path);

} // namespace ui
