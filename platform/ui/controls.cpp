// Control values, attributes and callbacks by panel handle and control constant.
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"

#include <QWidget>

namespace ui {

using detail::Control;

namespace {

// Checks the panel before the control, so an unknown panel reports UIE_INVALID_PANEL even when the
// control id is also unknown. Callers return on any nonzero status, so this relies on UIE_OK being
// zero. On UIE_INVALID_CONTROL, out is set to null.
int lookUp(int panel, int control, Control*& out) {
    if (!detail::findPanel(panel))
        return UIE_INVALID_PANEL;
    out = detail::findControl(panel, control);
    return out ? UIE_OK : UIE_INVALID_CONTROL;
}

// Converts through detail::convertTo and reads the matching alternative. Callers set ok to true
// beforehand and test it afterwards to see whether the conversion worked.
int intOf(const Value& v, bool& ok) {
    return std::get<int>(detail::convertTo(ValueType::Int, v, ok));
}
double doubleOf(const Value& v, bool& ok) {
    return std::get<double>(detail::convertTo(ValueType::Double, v, ok));
}

// These kinds have their value clamped to the limits again whenever Min or Max changes.
bool isNumericKind(CtrlKind kind) {
    return kind == CtrlKind::Numeric || kind == CtrlKind::Slide || kind == CtrlKind::ProgressBar;
}

} // namespace

// storeValue decides whether the value is accepted. The display is refreshed only on UIE_OK, so a
// rejected value leaves the widget showing the old one.
int setCtrlVal(int panel, int control, const Value& value) {
    Control* c = nullptr;
    if (int status = lookUp(panel, control, c))
        return status;
    int status = detail::storeValue(*c, value);
    if (status == UIE_OK) {
        // A table's value goes to its active cell. activeRow and activeColumn count from 1 but
        // showCell takes 0-based indexes, so active cell (1,1) redraws cell (0,0).
        if (c->def.kind == CtrlKind::Table)
            detail::showCell(*c, c->activeRow - 1, c->activeColumn - 1);
        else
            detail::showControlValue(*c);
    }
    return status;
}

int getCtrlVal(int panel, int control, Value& out) {
    Control* c = nullptr;
    if (int status = lookUp(panel, control, c))
        return status;
    switch (c->def.kind) {
    case CtrlKind::Ring:
    case CtrlKind::ListBox:
        // For rings and list boxes, the value is the selected item's value rather than c->value.
        // An index of -1 or one past the end gives UIE_INDEX_OUT_OF_RANGE and leaves out
        // untouched.
        if (c->index < 0 || c->index >= static_cast<int>(c->items.size()))
            return UIE_INDEX_OUT_OF_RANGE;
        out = c->items[c->index].value;
        return UIE_OK;
    case CtrlKind::Table:
        // Delegates with the 1-based active cell, so the panel and control are looked up a second
        // time there.
        return getTableCellVal(panel, control, c->activeRow, c->activeColumn, out);
    case CtrlKind::Tab:
        // For a tab control, the value is the active page number.
        out = c->activePage;
        return UIE_OK;
    default:
        out = c->value;
        return UIE_OK;
    }
}

// Unlike getCtrlDouble, this does not use convertTo. Only a value already holding an int or a
// double is accepted, and a double is truncated, so -2.9 gives -2. Anything else gives
// UIE_TYPE_MISMATCH.
int getCtrlInt(int panel, int control, int& out) {
    Value v;
    if (int status = getCtrlVal(panel, control, v))
        return status;
    if (auto* d = std::get_if<double>(&v)) {
        out = static_cast<int>(*d); // C conversion: toward zero
        return UIE_OK;
    }
    if (auto* i = std::get_if<int>(&v)) {
        out = *i;
        return UIE_OK;
    }
    return UIE_TYPE_MISMATCH;
}

// Accepts whatever convertTo can turn into a double. out is written only on success.
int getCtrlDouble(int panel, int control, double& out) {
    Value v;
    if (int status = getCtrlVal(panel, control, v))
        return status;
    bool ok = true;
    double d = doubleOf(v, ok);
    if (!ok)
        return UIE_TYPE_MISMATCH;
    out = d;
    return UIE_OK;
}

// No conversion is done: a numeric value gives UIE_TYPE_MISMATCH, and out is left as it was.
int getCtrlString(int panel, int control, std::string& out) {
    Value v;
    if (int status = getCtrlVal(panel, control, v))
        return status;
    auto* s = std::get_if<std::string>(&v);
    if (!s)
        return UIE_TYPE_MISMATCH;
    out = *s;
    return UIE_OK;
}

// Each case either returns at once or breaks to showControlAttrs at the end, which redraws the
// attributes. A value that fails to convert returns before any field changes.
int setCtrlAttr(int panel, int control, Attr attr, const Value& value) {
    Control* c = nullptr;
    if (int status = lookUp(panel, control, c))
        return status;
    bool ok = true;
    switch (attr) {
    case Attr::Label:
    case Attr::Title: {
        auto* text = std::get_if<std::string>(&value);
        if (!text)
            return UIE_TYPE_MISMATCH;
        c->label = *text;
        // For a text message the label is also its value, so setting Label or Title changes the
        // text shown.
        if (c->def.kind == CtrlKind::TextMessage) {
            c->value = *text;
            detail::showControlValue(*c);
        }
        break;
    }
    case Attr::Min:
    case Attr::Max: {
        double d = doubleOf(value, ok);
        if (!ok)
            return UIE_TYPE_MISMATCH;
        (attr == Attr::Min ? c->min : c->max) = d;
        if (isNumericKind(c->def.kind))
            detail::storeValue(*c, c->value); // clamp into the new range
        // This case returns without calling showControlAttrs; only the value display is refreshed,
        // and that happens for every kind.
        detail::showControlValue(*c);
        return UIE_OK;
    }
    case Attr::Interval: {
        double d = doubleOf(value, ok);
        // Zero and negative intervals are rejected with the same status as a value that is not a
        // number.
        if (!ok || d <= 0)
            return UIE_TYPE_MISMATCH;
        c->interval = d;
        break;
    }
    default: {
        // All remaining attributes take an int. The conversion happens before the attribute is
        // checked, so an attribute handled nowhere gets UIE_TYPE_MISMATCH, either here or at the
        // inner default.
        int n = intOf(value, ok);
        if (!ok)
            return UIE_TYPE_MISMATCH;
        switch (attr) {
        case Attr::Dimmed:
            // The flag attributes treat any nonzero value as true.
            c->dimmed = n != 0;
            break;
        case Attr::Visible:
            c->visible = n != 0;
            break;
        case Attr::Top:
            c->def.top = n;
            break;
        case Attr::Left:
            c->def.left = n;
            break;
        case Attr::Width:
            // Width and height are kept at 1 pixel or more, so 0 or -5 becomes 1.
            c->def.width = std::max(n, 1);
            break;
        case Attr::Height:
            c->def.height = std::max(n, 1);
            break;
        case Attr::Precision:
            // Precision is clamped to 0..15, so 20 becomes 15. The value is redrawn so the new
            // digit count shows.
            c->precision = std::clamp(n, 0, 15);
            detail::showControlValue(*c);
            break;
        case Attr::Indicator:
            c->indicator = n != 0;
            break;
        case Attr::TextColor:
            // Only the low 24 bits are kept, so -1 becomes 0xFFFFFF. A colour set here is
            // therefore never negative.
            c->textColor = n & 0xFFFFFF;
            break;
        case Attr::BackColor:
            c->backColor = n & 0xFFFFFF;
            break;
        case Attr::Enabled:
            c->enabled = n != 0;
            break;
        case Attr::CheckMode:
            c->checkMode = n != 0;
            detail::showControlItems(*c);
            break;
        case Attr::ActivePage:
            // The page number is stored as the control's value. Any rejection from storeValue is
            // reported as UIE_INDEX_OUT_OF_RANGE, whatever status storeValue gave.
            if (detail::storeValue(*c, Value(n)) != UIE_OK)
                return UIE_INDEX_OUT_OF_RANGE;
            detail::showControlItems(*c);
            break;
        default:
            return UIE_TYPE_MISMATCH;
        }
    }
    }
    detail::showControlAttrs(*c);
    return UIE_OK;
}

// Returns the stored fields, except Width and Height. These come from the live widget when there
// is one, so they report its actual size rather than the resource size. Label and Title both read
// the same field.
int getCtrlAttr(int panel, int control, Attr attr, Value& out) {
    Control* c = nullptr;
    if (int status = lookUp(panel, control, c))
        return status;
    QWidget* w = c->widget.data();
    switch (attr) {
    case Attr::Label:
    case Attr::Title:
        out = c->label;
        return UIE_OK;
    case Attr::Dimmed:
        out = c->dimmed ? 1 : 0;
        return UIE_OK;
    case Attr::Visible:
        out = c->visible ? 1 : 0;
        return UIE_OK;
    case Attr::Top:
        out = c->def.top;
        return UIE_OK;
    case Attr::Left:
        out = c->def.left;
        return UIE_OK;
    case Attr::Width:
        out = w ? w->width() : c->def.width;
        return UIE_OK;
    case Attr::Height:
        out = w ? w->height() : c->def.height;
        return UIE_OK;
    case Attr::Precision:
        out = c->precision;
        return UIE_OK;
    case Attr::Min:
        out = c->min;
        return UIE_OK;
    case Attr::Max:
        out = c->max;
        return UIE_OK;
    case Attr::Indicator:
        out = c->indicator ? 1 : 0;
        return UIE_OK;
    case Attr::TextColor:
        // A negative stored colour is reported as black text and a white background.
        out = c->textColor >= 0 ? c->textColor : 0x000000;
        return UIE_OK;
    case Attr::BackColor:
        out = c->backColor >= 0 ? c->backColor : 0xFFFFFF;
        return UIE_OK;
    case Attr::Interval:
        out = c->interval;
        return UIE_OK;
    case Attr::Enabled:
        out = c->enabled ? 1 : 0;
        return UIE_OK;
    case Attr::CheckMode:
        out = c->checkMode ? 1 : 0;
        return UIE_OK;
    case Attr::ActivePage:
        out = c->activePage;
        return UIE_OK;
    default:
        return UIE_TYPE_MISMATCH;
    }
}

// Replaces any earlier callback and its data.
int installCtrlCallback(int panel, int control, CtrlCallback cb, void* callbackData) {
    Control* c = nullptr;
    if (int status = lookUp(panel, control, c))
        return status;
    c->callback = cb;
    c->callbackData = callbackData;
    return UIE_OK;
}

// The control lookup only validates the ids. The event is fired with Origin::Code and with the
// fire result passed back.
int callCtrlCallback(int panel, int control, int event, int eventData1, int eventData2) {
    Control* c = nullptr;
    if (int status = lookUp(panel, control, c))
        return status;
    return detail::fireCtrl(panel, control, event, eventData1, eventData2, detail::Origin::Code);
}

int setActiveCtrl(int panel, int control) {
    Control* c = nullptr;
    if (int status = lookUp(panel, control, c))
        return status;
    // A control with no widget still succeeds, without moving the focus.
    if (c->widget)
        c->widget->setFocus(Qt::OtherFocusReason);
    return UIE_OK;
}

int defaultCtrl(int panel, int control) {
    Control* c = nullptr;
    if (int status = lookUp(panel, control, c))
        return status;
    // Tab and graph controls succeed with nothing changed.
    if (c->def.kind == CtrlKind::Tab || c->def.kind == CtrlKind::Graph)
        return UIE_OK;
    // Only the value returns to the resource default; attributes set since stay.
    Control fresh;
    // A scratch control with the same definition is initialised, and only its value-bearing fields
    // are copied back. Labels, limits, colours and callbacks stay as they are.
    fresh.def = c->def;
    detail::initialiseControl(fresh);
    c->value = fresh.value;
    c->items = fresh.items;
    c->index = fresh.index;
    c->cells = fresh.cells;
    c->rowLooks = fresh.rowLooks;
    // Both the item list and the value are redrawn, since either may have changed.
    detail::showControlItems(*c);
    detail::showControlValue(*c);
    return UIE_OK;
}

} // namespace ui
