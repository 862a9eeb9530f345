// Items of rings and list boxes: label, value and check mark, and the selected item.
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"

namespace ui {

using detail::Control;

namespace {

// The ring or list box, or a status telling why there is none.
int itemControl(int panel, int control, Control*& out, bool listOnly = false) {
    // The panel is checked first, so an unknown panel reports UIE_INVALID_PANEL rather than
    // UIE_INVALID_CONTROL.
    if (!detail::findPanel(panel))
        return UIE_INVALID_PANEL;
    out = detail::findControl(panel, control);
    if (!out)
        return UIE_INVALID_CONTROL;
    CtrlKind kind = out->def.kind;
    // A list box always passes. A ring passes only when listOnly is false, so the check-mark calls
    // reject rings with UIE_TYPE_MISMATCH.
    if (kind != CtrlKind::ListBox && (listOnly || kind != CtrlKind::Ring))
        return UIE_TYPE_MISMATCH;
    return UIE_OK;
}

int itemCount(const Control& c) {
    return static_cast<int>(c.items.size());
}

bool inRange(const Control& c, int index) {
    return index >= 0 && index < itemCount(c);
}

// A list box gets an incremental insert or removal of rows. A ring has no per-row update, so its
// whole item set and current value are redrawn whatever row and count are.
void showRows(Control& c, int row, int count, bool inserted) {
    if (c.def.kind == CtrlKind::ListBox) {
        if (inserted)
            detail::listWidgetInsert(c, row, count);
        else
            detail::listWidgetRemove(c, row, count);
    } else {
        detail::showControlItems(c);
        detail::showControlValue(c);
    }
}

} // namespace

int insertListItem(int panel, int control, int index, const std::string& label, const Value& value) {
    return insertListItems(panel, control, index, {ListEntry{label, value}});
}

int insertListItems(int panel, int control, int index, const std::vector<ListEntry>& entries) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c))
        return status;
    // -1 means append: with 3 items, index becomes 3.
    if (index == -1)
        index = itemCount(*c);
    // An index equal to the count is accepted and inserts after the last item.
    if (index < 0 || index > itemCount(*c))
        return UIE_INDEX_OUT_OF_RANGE;
    std::vector<detail::ListItem> rows;
    rows.reserve(entries.size());
    // Every entry is converted before any is inserted, so one failed conversion leaves the control
    // unchanged.
    for (const ListEntry& entry : entries) {
        bool ok = true;
        Value stored = detail::convertTo(c->def.type, entry.value, ok);
        if (!ok)
            return UIE_TYPE_MISMATCH;
        rows.push_back({entry.label, std::move(stored), false});
    }
    const int count = static_cast<int>(rows.size());
    // An empty entry list succeeds without touching the selection or the widget.
    if (count == 0)
        return UIE_OK;
    const bool wasEmpty = c->items.empty();
    c->items.insert(c->items.begin() + index, std::make_move_iterator(rows.begin()),
                    std::make_move_iterator(rows.end()));
    // Keeps the selection on the same item. With A B C and B selected (index 1), inserting 2 items
    // at 0 moves the index to 3, which is still B. With no selection, or when the control was
    // empty, item 0 becomes selected.
    if (c->index < 0 || wasEmpty)
        c->index = 0;
    else if (index <= c->index)
        c->index += count;
    showRows(*c, index, count, true);
    return UIE_OK;
}

int replaceListItem(int panel, int control, int index, const std::string& label, const Value& value) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c))
        return status;
    if (!inRange(*c, index))
        return UIE_INDEX_OUT_OF_RANGE;
    bool ok = true;
    Value stored = detail::convertTo(c->def.type, value, ok);
    if (!ok)
        return UIE_TYPE_MISMATCH;
    // The conversion runs before any assignment, so a mismatch leaves both label and value
    // unchanged.
    c->items[index].label = label;
    c->items[index].value = stored;
    // A list box redraws only the changed row. A ring redraws all its items and its value.
    if (c->def.kind == CtrlKind::ListBox) {
        detail::listWidgetUpdate(*c, index);
    } else {
        detail::showControlItems(*c);
        detail::showControlValue(*c);
    }
    return UIE_OK;
}

int deleteListItem(int panel, int control, int index, int count) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c))
        return status;
    if (!inRange(*c, index))
        return UIE_INDEX_OUT_OF_RANGE;
    // A negative or too-large count deletes through the end: with 5 items, index 2 and count -1 or
    // 10 both become 3.
    if (count < 0 || index + count > itemCount(*c))
        count = itemCount(*c) - index;
    c->items.erase(c->items.begin() + index, c->items.begin() + index + count);
    // A selection after the range shifts down by count. A selection inside the range moves to
    // index, clamped to the last remaining item. Example: 5 items, 4 selected, delete 3..4 gives
    // min(3, 2) = 2. Deleting everything gives min(0, -1) = -1. A selection of -1 stays unchanged.
    if (c->index >= index + count)
        c->index -= count;
    else if (c->index >= index)
        c->index = std::min(index, itemCount(*c) - 1);
    // Receives the count after clamping, so the widget removes exactly the erased rows.
    showRows(*c, index, count, false);
    return UIE_OK;
}

int clearListCtrl(int panel, int control) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c))
        return status;
    c->items.clear();
    // -1 means no selection, which the next insert turns into item 0.
    c->index = -1;
    detail::showControlItems(*c);
    detail::showControlValue(*c);
    return UIE_OK;
}

int getNumListItems(int panel, int control, int& count) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c))
        return status;
    count = itemCount(*c);
    return UIE_OK;
}

int getLabelFromIndex(int panel, int control, int index, std::string& label) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c))
        return status;
    if (!inRange(*c, index))
        return UIE_INDEX_OUT_OF_RANGE;
    label = c->items[index].label;
    return UIE_OK;
}

int getValueFromIndex(int panel, int control, int index, Value& value) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c))
        return status;
    if (!inRange(*c, index))
        return UIE_INDEX_OUT_OF_RANGE;
    value = c->items[index].value;
    return UIE_OK;
}

int getIndexFromValue(int panel, int control, int& index, const Value& value) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c))
        return status;
    // Linear search compared with valuesEqual. With duplicate values the first match wins.
    for (int i = 0; i < itemCount(*c); ++i) {
        if (detail::valuesEqual(c->items[i].value, value)) {
            index = i;
            return UIE_OK;
        }
    }
    // When nothing matches, index is still written as -1 alongside the error status.
    index = -1;
    return UIE_INDEX_OUT_OF_RANGE;
}

int getCtrlIndex(int panel, int control, int& index) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c))
        return status;
    // Can be -1 when the control has no selection.
    index = c->index;
    return UIE_OK;
}

int setCtrlIndex(int panel, int control, int index) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c))
        return status;
    // -1 is out of range here: only clearing, or deleting every item, leaves no selection.
    if (!inRange(*c, index))
        return UIE_INDEX_OUT_OF_RANGE;
    c->index = index;
    // Only the value is redrawn, since the items are unchanged.
    detail::showControlValue(*c);
    return UIE_OK;
}

int checkListItem(int panel, int control, int index, bool checked) {
    Control* c = nullptr;
    // true restricts check marks to list boxes.
    if (int status = itemControl(panel, control, c, true))
        return status;
    if (!inRange(*c, index))
        return UIE_INDEX_OUT_OF_RANGE;
    c->items[index].checked = checked;
    detail::listWidgetUpdate(*c, index);
    return UIE_OK;
}

int isListItemChecked(int panel, int control, int index, bool& checked) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c, true))
        return status;
    if (!inRange(*c, index))
        return UIE_INDEX_OUT_OF_RANGE;
    checked = c->items[index].checked;
    return UIE_OK;
}

int getNumCheckedItems(int panel, int control, int& count) {
    Control* c = nullptr;
    if (int status = itemControl(panel, control, c, true))
        return status;
    count = 0;
    for (const auto& item : c->items)
        count += item.checked ? 1 : 0;
    return UIE_OK;
}

} // namespace ui
