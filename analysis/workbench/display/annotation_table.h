// The annotation table: every text and arrow label drawn on a plot window, in creation order,
// with what the text list shows of it. The table grows as needed.
#pragma once

#include <string>
#include <vector>

struct AnnotationRow {
    int id = 0; // the label count right after this label was added
    std::string text;
    double x = 0, y = 0; // where it was placed, in the plot's x unit
    int slot = 0;        // index of the slot whose graph carries it
    int plot = 0;        // plot handle of the label on that graph
};

class AnnotationTable {
public:
    int count() const { return static_cast<int>(rows_.size()); }
    const std::vector<AnnotationRow>& rows() const { return rows_; }
    // True when a row with the same text and the same position already exists.
    bool holds(const std::string& text, double x, double y) const;
    // Appends a label and returns its row.
    const AnnotationRow& append(const std::string& text, double x, double y, int slot, int plot);
    // Removes row r (0-based) and returns it; the later rows move up.
    AnnotationRow removeAt(int r);
    void clear() { rows_.clear(); }

private:
    std::vector<AnnotationRow> rows_;
};

// The rows to remove, in order, for the marked items of the list: each index counts only the
// rows still present when it is removed (the unmarked items passed so far).
std::vector<int> MarkedRemovalRows(const std::vector<bool>& marked);

// The text list's label of row i: number, text, x, y and graph number in centred columns.
std::string TextListLabel(int i, const AnnotationRow& row);

extern AnnotationTable Annotations;
