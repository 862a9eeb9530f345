// A panel's control values kept in memory, control by control, and put back later: the same
// lines a saved panel state holds (see savePanelState), under each control's id.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ui {

using PanelState = std::map<int, std::vector<std::string>>;

// Every control value of the panel (list items, checks and table cells included); empty for
// a stale handle.
PanelState capturePanelState(int panel);
// Sets the controls the state holds (without raising events) and leaves the others as they are.
int restorePanelState(int panel, const PanelState& state);

} // namespace ui
