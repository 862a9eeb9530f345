// Value rules of the controls: conversions between int and double, range clamping, the
// value of a ring or list box being its selected item's value.
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui::detail {

namespace {
// Anything that is not a string is treated as a number, an int or a double.
bool isNumber(const Value& v) {
    return !std::holds_alternative<std::string>(v);
}

// Precondition: v holds an int or a double; a string makes std::get throw std::bad_variant_access.
double asDouble(const Value& v) {
    if (auto* i = std::get_if<int>(&v))
        return *i;
    return std::get<double>(v);
}

// Rounds half away from zero and saturates: 2.5 gives 3, -2.5 gives -3, 3e10 gives INT_MAX, NaN
// gives 0.
int clampToInt(double d) {
    if (std::isnan(d))
        return 0;
    d = std::round(d);
    if (d >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (d <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(d);
}
} // namespace

// ok is false when no conversion exists (a number to String, a string to a number), and then an
// empty string or zero is returned. A double becomes an Int through rounding and saturation.
Value convertTo(ValueType type, const Value& value, bool& ok) {
    ok = true;
    switch (type) {
    case ValueType::String:
        if (auto* s = std::get_if<std::string>(&value))
            return *s;
        ok = false;
        return std::string();
    case ValueType::Int:
        if (auto* i = std::get_if<int>(&value))
            return *i;
        if (auto* d = std::get_if<double>(&value))
            return clampToInt(*d);
        ok = false;
        return 0;
    case ValueType::Double:
        if (isNumber(value))
            return asDouble(value);
        ok = false;
        return 0.0;
    }
    // Reached only for a type outside the three handled cases.
    ok = false;
    return 0;
}

// Numbers compare by value across int and double (2 equals 2.0); a number never equals a string.
bool valuesEqual(const Value& a, const Value& b) {
    if (isNumber(a) && isNumber(b))
        return asDouble(a) == asDouble(b);
    if (!isNumber(a) && !isNumber(b))
        return std::get<std::string>(a) == std::get<std::string>(b);
    return false;
}

// Stores a value into the control's model according to its kind and returns a UIE_ status; on any
// failure the model is left unchanged. For a ring or list box the value selects an item rather
// than being stored.
int storeValue(Control& c, const Value& value) {
    bool ok = true;
    switch (c.def.kind) {
    case CtrlKind::Numeric:
    case CtrlKind::Slide:
    case CtrlKind::ProgressBar: {
        // A number-holding control declared as String stores doubles.
        ValueType type = c.def.type == ValueType::String ? ValueType::Double : c.def.type;
        if (!isNumber(value))
            return UIE_TYPE_MISMATCH;
        // Clamped to the range whichever way round min and max are given: min 10, max 0 and value
        // 12 give 10.
        double d = std::clamp(asDouble(value), std::min(c.min, c.max), std::max(c.min, c.max));
        // NaN is kept as it is; stored as Int it becomes 0 through clampToInt.
        if (std::isnan(asDouble(value)))
            d = asDouble(value);
        c.value = convertTo(type, Value(d), ok);
        return UIE_OK;
    }
    case CtrlKind::String:
    case CtrlKind::TextBox:
    case CtrlKind::TextMessage:
        if (!std::holds_alternative<std::string>(value))
            return UIE_TYPE_MISMATCH;
        c.value = value;
        return UIE_OK;
    case CtrlKind::BinarySwitch:
    case CtrlKind::CheckBox:
    case CtrlKind::Led:
        if (!isNumber(value))
            return UIE_TYPE_MISMATCH;
        // Any nonzero number stores 1, so 0.5 or -3 turn the control on.
        c.value = asDouble(value) != 0.0 ? 1 : 0;
        return UIE_OK;
    case CtrlKind::Ring:
    case CtrlKind::ListBox:
        // The first item with an equal value wins; a value matching no item leaves the selection
        // as it was.
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            if (valuesEqual(c.items[i].value, value)) {
                c.index = static_cast<int>(i);
                return UIE_OK;
            }
        }
        return UIE_INDEX_OUT_OF_RANGE;
    case CtrlKind::Tab: {
        if (!isNumber(value))
            return UIE_TYPE_MISMATCH;
        // Pages count from 0; 1.6 rounds to page 2.
        int page = clampToInt(asDouble(value));
        if (page < 0 || page >= static_cast<int>(c.pages.size()))
            return UIE_INDEX_OUT_OF_RANGE;
        c.activePage = page;
        return UIE_OK;
    }
    case CtrlKind::Table: {
        // activeRow and activeColumn count from 1: row 1, column 1 writes cells[0][0].
        int r = c.activeRow - 1, col = c.activeColumn - 1;
        if (r < 0 || r >= static_cast<int>(c.cells.size()) || col < 0 ||
            col >= static_cast<int>(c.def.columns.size()))
            return UIE_INDEX_OUT_OF_RANGE;
        // Converted to the type cellType gives for that cell; a string into a number cell is a
        // type mismatch.
        Value v = convertTo(cellType(c, r, col), value, ok);
        if (!ok)
            return UIE_TYPE_MISMATCH;
        c.cells[r][col] = v;
        return UIE_OK;
    }
    default:
        c.value = value;
        return UIE_OK;
    }
}

// Resets the run-time state from the definition: copies its attributes, rebuilds the items with
// the first one selected, and fills each row with one empty or zero value per column in that
// column's type. It then sets the starting value by kind and always returns UIE_OK.
int initialiseControl(Control& c) {
    const ControlDef& d = c.def;
    c.label = d.label;
    c.dimmed = d.dimmed;
    c.visible = d.visible;
    c.indicator = d.indicator;
    c.checkMode = d.checkMode;
    c.precision = d.precision;
    c.min = d.min;
    c.max = d.max;
    c.interval = d.interval;
    c.enabled = d.enabled;
    c.items.clear();
    for (const ItemDef& item : d.items)
        c.items.push_back({item.label, item.value, false});
    c.index = c.items.empty() ? -1 : 0;
    // A negative row count gives no rows.
    c.cells.assign(std::max(d.rows, 0), std::vector<Value>());
    for (auto& row : c.cells)
        for (const ColumnDef& column : d.columns)
            row.push_back(column.type == ValueType::String ? Value(std::string())
                          : column.type == ValueType::Int  ? Value(0)
                                                           : Value(0.0));
    c.rowLooks.assign(c.cells.size(), RowLook());
    switch (d.kind) {
    case CtrlKind::String:
    case CtrlKind::TextBox:
        c.value = std::holds_alternative<std::string>(d.value) ? d.value : Value(std::string());
        return UIE_OK;
    case CtrlKind::TextMessage: {
        auto* text = std::get_if<std::string>(&d.value);
        // A text message with no text of its own shows its label.
        c.value = text && !text->empty() ? *text : d.label;
        return UIE_OK;
    }
    case CtrlKind::Ring:
    case CtrlKind::ListBox:
        // With no items the index stays -1; a starting value that matches no item keeps item 0
        // selected.
        if (!c.items.empty())
            storeValue(c, d.value);
        return UIE_OK;
    case CtrlKind::Numeric:
    case CtrlKind::Slide:
    case CtrlKind::ProgressBar:
    case CtrlKind::BinarySwitch:
    case CtrlKind::CheckBox:
    case CtrlKind::Led:
        // Zeroed first, so a starting value that is rejected (a string for a numeric) falls back
        // to 0 clamped into the range.
        c.value = 0;
        if (storeValue(c, d.value) != UIE_OK)
            storeValue(c, Value(0));
        return UIE_OK;
    default:
        c.value = 0;
        return UIE_OK;
    }
}

} // namespace ui::detail
