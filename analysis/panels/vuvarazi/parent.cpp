#include "analysis/panels/vuvarazi/parent.h"

#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

#include <string>

namespace {

ui::ControlDef text(int id, const char* name, const char* value, int top, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::TextMessage, "", top, left);
    c.type = ui::ValueType::String;
    c.value = std::string(value);
    return c;
}

ui::ControlDef toggle(int id, const char* name, const char* label, bool visible) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::BinarySwitch, label, 0, 0);
    c.value = 0;
    c.visible = visible;
    return c;
}

ui::PanelDef buildParentPanel() {
    ui::PanelDef p = ui::makePanel(PARENT, "PARENT", "Vantorix Analysis", 1000, 700);
    p.top = 40;
    p.left = 40;
    p.menuBar = PARENTMENU;
    p.callback = &ParentCallback;
    p.sizable = true;
    p.acceptsDrops = true;
    // The JPEG switch sits in a strip of its own at the top left, above the plot windows.
    p.childAreaTop = 22;
    // The petroleum-mode marks at the lower right corner, whole above the panel's edge; only one
    // of them shows at a time.
    p.controls.push_back(text(PARENT_NPTEXT, "NPTEXT", "", p.height - kCornerMarkRise, p.width - 15));
    p.controls.push_back(text(PARENT_PTEXT, "PTEXT", "P", p.height - kCornerMarkRise, p.width - 20));
    p.controls.back().visible = false;
    // The petroleum-mode switch is read by the program, never shown.
    p.controls.push_back(toggle(PARENT_PETRO, "PETRO", "Petro", false));
    p.controls.back().callback = PetroCheckCallback;
    // The fourteen P switches are read by nothing the user sees; they stay out of sight.
    static const char* const names[] = {"P",   "P_2", "P_3",  "P_4",  "P_5",  "P_6",  "P_7",
                                        "P_8", "P_9", "P_10", "P_11", "P_12", "P_13", "P_14"};
    for (int i = 0; i < 14; ++i)
        p.controls.push_back(toggle(PARENT_P + i, names[i], names[i], false));
    p.controls.push_back(toggle(PARENT_JPEG, "JPEG", "JPEG", true));
    p.controls.back().width = 70;
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildParentPanel);

} // namespace
