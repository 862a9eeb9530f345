/*
 * Reads numbers back from list controls, giving 0 instead of failing on a missing item or a stale
 * handle.
 */
#include "analysis/gui/workbench/list_items.h"

#include "platform/ui/panels.h"

#include <cstdlib>
#include <string>

double ListItemValue(int panel, int control, int index) {
    ui::Value v;
    if (ui::getValueFromIndex(panel, control, index, v) != ui::UIE_OK)
        return 0;
    // A double or int value is returned as a number; a value of any other type gives 0.
    if (auto* d = std::get_if<double>(&v))
        return *d;
    if (auto* i = std::get_if<int>(&v))
        return *i;
    return 0;
}

double ListItemNumber(int panel, int control, int index) {
    std::string label;
    if (ui::getLabelFromIndex(panel, control, index, label) != ui::UIE_OK)
        return 0;
    // strtod reads the number at the start of the label and ignores what follows. A label that
    // does not start with a number gives 0.
    return std::strtod(label.c_str(), nullptr);
}

int ListItemCount(int panel, int control) {
    int n = 0;
    ui::getNumListItems(panel, control, n);
    return n;
}
