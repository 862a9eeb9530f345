// A saved panel state recalled from the bytes of a state file already read, so that a file
// taken once (a job's parameter file) is never opened again by its name.
#pragma once

#include <string>

namespace ui {

// As recallPanelState, from `text` (the whole state file).
int recallPanelStateText(int panel, const std::string& text, int stateIndex);

} // namespace ui
