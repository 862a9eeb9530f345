/*
 * Keeps plot annotations in creation order in a vector and formats rows for the text list. append
 * gives each row the count reached after adding it. MarkedRemovalRows turns the list's marks into
 * successive indices for removeAt.
 */
#include "analysis/workbench/display/annotation_table.h"

#include "platform/text/number_format.h"

AnnotationTable Annotations;

bool AnnotationTable::holds(const std::string& text, double x, double y) const {
    for (const AnnotationRow& r : rows_)
        if (r.x == x && r.y == y && r.text == text)
            return true;
    return false;
}

const AnnotationRow& AnnotationTable::append(const std::string& text, double x, double y, int slot,
                                             int plot) {
    // The id is count() + 1 taken before the push, so it can repeat after removals: removing one
    // of 3 rows and appending gives id 3 again.
    rows_.push_back({count() + 1, text, x, y, slot, plot});
    return rows_.back();
}

AnnotationRow AnnotationTable::removeAt(int r) {
    // at() throws std::out_of_range on a bad index, including a negative one, before anything is
    // erased.
    AnnotationRow row = rows_.at(static_cast<std::size_t>(r));
    rows_.erase(rows_.begin() + r);
    return row;
}

std::vector<int> MarkedRemovalRows(const std::vector<bool>& marked) {
    std::vector<int> rows;
    int kept = 0;
    for (bool m : marked) {
        // Example: marks [true, false, true] give [0, 1], because the first removal shifts the
        // third item up to index 1.
        if (m)
            rows.push_back(kept);
        else
            ++kept;
    }
    return rows;
}

std::string TextListLabel(int i, const AnnotationRow& row) {
    // The slot is shown 1-based, like the row number.
    return text::format("\033p20c%i\033p115c%s\033p220c%f\033p295c%f\033p360c%i",
                        {i + 1, row.text, row.x, row.y, row.slot + 1});
}
