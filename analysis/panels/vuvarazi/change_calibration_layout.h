// The layout CHANGECAL and CHANGECAL2 share: coefficients A and B, GO and CANCEL, a progress
// indicator hidden while idle, and a text line. The control ids are the same on both panels.
#pragma once

#include "platform/ui/resource_builders.h"

#include <tuple>

namespace changecal_layout {

inline ui::PanelDef build(int id, const char* name, const char* title, ui::CtrlCallback callback) {
    const std::string prefix = std::string(name) + "_";
    ui::PanelDef p = ui::makePanel(id, name, title, 380, 190);
    p.sizable = false;
    p.controls.push_back(ui::makeDoubleNumeric(2, prefix + "A", "Coefficient A", 0.0, 6, 20, 20));
    p.controls.push_back(ui::makeDoubleNumeric(3, prefix + "B", "Coefficient B", 0.0, 6, 20, 200));
    for (auto [ctrl, ctrlName, label, left] :
         {std::tuple{4, "GO", "Go", 60}, std::tuple{5, "CANCEL", "Cancel", 220}}) {
        ui::ControlDef b =
            ui::makeControl(ctrl, prefix + ctrlName, ui::CtrlKind::CommandButton, label, 140, left);
        b.callback = callback;
        p.controls.push_back(b);
    }
    ui::ControlDef progress =
        ui::makeControl(6, prefix + "PROGRESS", ui::CtrlKind::ProgressBar, "Files done", 100, 20);
    progress.indicator = true;
    progress.min = 0;
    progress.max = 1;
    progress.width = 340;
    p.controls.push_back(progress);
    ui::ControlDef text = ui::makeControl(7, prefix + "TEXTMSG", ui::CtrlKind::TextMessage, "", 70, 20);
    text.value = std::string("Give the new coefficients, then pick the files.");
    p.controls.push_back(text);
    return p;
}

} // namespace changecal_layout
