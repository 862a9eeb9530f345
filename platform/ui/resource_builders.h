// Small builders for the declarative panel resources, so each panel source states only what
// sets its controls apart.
#pragma once

#include "platform/ui/resources.h"

#include <string>
#include <vector>

namespace ui {

// A control of `kind` at (top, left); everything else keeps the definition's defaults.
inline ControlDef makeControl(int id, std::string name, CtrlKind kind, std::string label, int top, int left) {
    ControlDef c;
    c.id = id;
    c.name = std::move(name);
    c.kind = kind;
    c.label = std::move(label);
    c.top = top;
    c.left = left;
    return c;
}

inline ControlDef makeButton(int id, std::string name, std::string label, int top, int left,
                             CtrlCallback callback = nullptr) {
    ControlDef c = makeControl(id, std::move(name), CtrlKind::CommandButton, std::move(label), top, left);
    c.callback = callback;
    return c;
}

inline ControlDef makeCheckBox(int id, std::string name, std::string label, int top, int left,
                               CtrlCallback callback = nullptr) {
    ControlDef c = makeControl(id, std::move(name), CtrlKind::CheckBox, std::move(label), top, left);
    c.callback = callback;
    return c;
}

// An integer numeric holding `value` within [min, max].
inline ControlDef makeIntNumeric(int id, std::string name, std::string label, int value, int min, int max,
                                 int top, int left) {
    ControlDef c = makeControl(id, std::move(name), CtrlKind::Numeric, std::move(label), top, left);
    c.value = value;
    c.min = min;
    c.max = max;
    return c;
}

// A double numeric shown with `precision` digits after the point.
inline ControlDef makeDoubleNumeric(int id, std::string name, std::string label, double value, int precision,
                                    int top, int left) {
    ControlDef c = makeControl(id, std::move(name), CtrlKind::Numeric, std::move(label), top, left);
    c.type = ValueType::Double;
    c.value = value;
    c.precision = precision;
    return c;
}

// A ring of `items` (label, value) showing the item whose value is `value`, `width` wide.
inline ControlDef makeRing(int id, std::string name, std::string label, std::vector<ItemDef> items, int value,
                           int top, int left, int width) {
    ControlDef c = makeControl(id, std::move(name), CtrlKind::Ring, std::move(label), top, left);
    c.items = std::move(items);
    c.value = value;
    c.width = width;
    return c;
}

inline PanelDef makePanel(int id, std::string name, std::string title, int width, int height) {
    PanelDef p;
    p.id = id;
    p.name = std::move(name);
    p.title = std::move(title);
    p.width = width;
    p.height = height;
    return p;
}

} // namespace ui
