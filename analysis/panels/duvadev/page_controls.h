// Builders shared by the tab pages of INSTRUMENT. Every data control is an indicator: the
// viewer shows a script, it does not edit one.
#pragma once

#include "platform/ui/resource_builders.h"

#include <string>
#include <vector>

namespace duvadev {

inline ui::ControlDef shown(ui::ControlDef c, int width = 120) {
    c.indicator = true;
    c.width = width;
    return c;
}

inline ui::ControlDef real(int id, const char* name, const char* label, int precision, int top, int left) {
    return shown(ui::makeDoubleNumeric(id, name, label, 0.0, precision, top, left));
}

inline ui::ControlDef integer(int id, const char* name, const char* label, int top, int left) {
    return shown(ui::makeIntNumeric(id, name, label, 0, -2147483647, 2147483647, top, left));
}

inline ui::ControlDef ring(int id, const char* name, const char* label, std::vector<ui::ItemDef> items,
                           int top, int left, int width = 150) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Ring, label, top, left);
    c.items = std::move(items);
    if (!c.items.empty())
        c.value = c.items[0].value;
    if (!c.items.empty() && std::holds_alternative<double>(c.items[0].value))
        c.type = ui::ValueType::Double;
    return shown(c, width);
}

inline ui::ControlDef check(int id, const char* name, const char* label, int top, int left) {
    ui::ControlDef c = ui::makeCheckBox(id, name, label, top, left);
    c.indicator = true;
    return c;
}

// The CURRENT text of every page: the selected event's label.
inline ui::ControlDef current(int id, const char* name) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::TextMessage, "", 8, 20);
    c.type = ui::ValueType::String;
    c.value = std::string();
    c.width = 500;
    return c;
}

inline ui::PanelDef page(int id, const char* name, const char* title) {
    return ui::makePanel(id, name, title, 590, 380);
}

} // namespace duvadev
