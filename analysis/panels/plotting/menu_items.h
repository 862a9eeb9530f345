// Builders for the items of the plot windows' menu bars.
#pragma once

#include "platform/ui/resources.h"

#include <utility>
#include <vector>

namespace plotmenus {

inline ui::MenuItemDef item(const char* name, const char* label, ui::MenuItemCallback callback) {
    return {name, label, callback, {}, false};
}

// An item whose command is not part of the program: shown dimmed, without a callback.
inline ui::MenuItemDef dimmed(ui::MenuItemDef d) {
    d.dimmed = true;
    return d;
}

inline ui::MenuItemDef menu(const char* name, const char* label, std::vector<ui::MenuItemDef> items) {
    return {name, label, nullptr, std::move(items), false};
}

inline ui::MenuItemDef separator(const char* name) {
    return {name, "", nullptr, {}, true};
}

} // namespace plotmenus
