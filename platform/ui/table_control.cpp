// The table control: typed cells addressed from row 1 and column 1, rows inserted and
// deleted at run time, an active cell, and sorting of a row range by one column.
#include "platform/ui/counted_rows.h"
#include "platform/ui/events.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"
#include "platform/ui/table_rows.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSize>
#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <vector>

namespace ui::detail {

namespace {

// Strings show as they are and ints in decimal. Any other value is read as a double and shown with
// the column's precision clamped to 0..15, or with 2 decimals when the column index lies past the
// defined columns. For example, 3.14159 in a column of precision 3 shows "3.142", and a precision
// of 20 is treated as 15.
QString cellText(const Control& c, int column, const Value& v) {
    if (auto* s = std::get_if<std::string>(&v))
        return QString::fromStdString(*s);
    if (auto* i = std::get_if<int>(&v))
        return QString::number(*i);
    int precision = column < static_cast<int>(c.def.columns.size()) ? c.def.columns[column].precision : 2;
    return QString::number(std::get<double>(v), 'f', std::clamp(precision, 0, 15));
}

// The value a cell of a numeric row starts with: 0 for Int, 0.0 for Double, and an empty string
// for every other type.
Value emptyCell(ValueType type) {
    switch (type) {
    case ValueType::Int:
        return 0;
    case ValueType::Double:
        return 0.0;
    default:
        return std::string();
    }
}

// Unpacks a 0xRRGGBB integer: bits 16-23 give red, 8-15 green and 0-7 blue, and higher bits are
// dropped. For example, 0xFF8000 gives red 255, green 128, blue 0. Callers treat negative values
// as "no color" and do not pass them here.
QColor rgb(int color) {
    return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// A cell the user edited: the text is read back as the column's type; text that does not read
// as a number leaves the cell as it was. False when nothing was stored.
bool userEdit(int panel, int control, int row, int column, const QString& text) {
    // The control is looked up by handle on each edit, so an edit arriving for a control that no
    // longer exists stores nothing and returns false.
    Control* c = findControl(panel, control);
    if (!c || row >= static_cast<int>(c->cells.size()) || column >= static_cast<int>(c->def.columns.size()))
        return false;
    // An editor closed on the text it opened with changes nothing: the cell keeps its full value,
    // not the rounded one it shows.
    if (text == cellText(*c, column, c->cells[row][column]))
        return false;
    // ok starts true because the string branch sets no flag, so text typed into a string cell is
    // always stored.
    bool ok = true;
    Value value;
    // The type comes from cellType, so a text row stores what was typed as a string even when the
    // column is numeric.
    switch (cellType(*c, row, column)) {
    case ValueType::Int:
        // Surrounding spaces are trimmed before parsing: "  42 " stores 42, while "4x" fails and
        // leaves the cell as it was.
        value = text.trimmed().toInt(&ok);
        break;
    case ValueType::Double:
        value = text.trimmed().toDouble(&ok);
        break;
    default:
        value = text.toStdString();
        break;
    }
    // A failed parse stores nothing and fires no event; setData still repaints the cell so the old
    // text comes back.
    if (!ok)
        return false;
    c->cells[row][column] = value;
    // The events carry 1-based coordinates and are fired after the store, so handlers that read
    // the cell see the new value; the value change comes before the commit.
    fireCtrl(panel, control, EVENT_VAL_CHANGED, row + 1, column + 1);
    fireCtrl(panel, control, EVENT_COMMIT, row + 1, column + 1);
    return true;
}

// A table view that takes the heights of many rows in one pass. The header recomputes the place
// of every row after each single resize, so rows sized one at a time cost the table's length
// each; here every row's size comes at once from what the rows ask for.
class RowSizedTable : public QTableView {
public:
    using QTableView::QTableView;

    // Row r takes heights[r].
    void setRowHeights(std::vector<int> heights) {
        // Sets heights_ for the length of this one call only; sizeHintForRow and the model's
        // vertical header data read it while the header sizes rows.
        QHeaderView* header = verticalHeader();
        heights_ = std::move(heights);
        // The header keeps no row below its minimum when it sizes rows to what they ask for; a
        // row set by its height may be lower (a divider), as one resized by itself may.
        header->setMinimumSectionSize(0);
        // One ResizeToContents pass asks every row for its hint, and while heights_ is filled each
        // hint is that row's entry.
        header->resizeSections(QHeaderView::ResizeToContents);
        // -1 gives the header back its default minimum, so later sizing follows the usual floor
        // again.
        header->setMinimumSectionSize(-1);
        // Emptying heights_ makes heightBeingSet return -1 again, so later resizing to contents
        // uses the view's own hints.
        heights_.clear();
    }
    // The height row `row` is being given, or -1 when rows are not being sized.
    int heightBeingSet(int row) const {
        // Returns -1 both outside a batch and for a row past the given heights.
        return row >= 0 && row < static_cast<int>(heights_.size()) ? heights_[static_cast<std::size_t>(row)] : -1;
    }

protected:
    // The header calls this while sizing rows to their contents; during a batch the supplied
    // height wins, and otherwise the base class measures the row.
    int sizeHintForRow(int row) const override {
        const int height = heightBeingSet(row);
        return height >= 0 ? height : QTableView::sizeHintForRow(row);
    }

private:
    // Holds entries only while setRowHeights runs.
    std::vector<int> heights_;
};

// The cells of a table as its view reads them: straight from the control's rows of cells and
// their looks, so a long table costs no widget item per cell, and a column written or styled in
// one call is one notice to the view. The model keeps the row count the view has been told of,
// so the rows may change before the notice.
class TableModel : public CountedRows<QAbstractTableModel> {
public:
    // Records the row and column counts the view is first told of; when the control is not found,
    // the column count stays 0.
    TableModel(int panel, int control, QObject* parent)
        : CountedRows<QAbstractTableModel>(parent), panel_(panel), control_(control) {
        if (const Control* c = findControl(panel, control)) {
            rows_ = static_cast<int>(c->cells.size());
            columns_ = static_cast<int>(c->def.columns.size());
        }
    }

    // Returns the count the view was last told of, not the control's current column list, so a
    // change to the columns shows only after reset.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : columns_;
    }

    // Cells are read from the control on every call. An index past the control's current rows or
    // cells returns an empty variant, which covers rows removed from the control before the view
    // has been told.
    QVariant data(const QModelIndex& index, int role) const override {
        const Control* c = findControl(panel_, control_);
        const int row = index.row(), column = index.column();
        if (!c || !index.isValid() || row >= static_cast<int>(c->cells.size()) ||
            column >= static_cast<int>(c->cells[static_cast<std::size_t>(row)].size()))
            return {};
        // A row's looks may be shorter than its cells, and are empty for a row never styled; a
        // missing entry reads as a default CellLook.
        const std::vector<CellLook>& looks = c->rowLooks[static_cast<std::size_t>(row)].cells;
        const CellLook look = column < static_cast<int>(looks.size()) ? looks[column] : CellLook();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cellText(*c, column, c->cells[static_cast<std::size_t>(row)][column]);
        case Qt::TextAlignmentRole:
            // Numbers align right, text left.
            return static_cast<int>(cellType(*c, row, column) == ValueType::String
                                        ? Qt::AlignLeft | Qt::AlignVCenter
                                        : Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // A negative color means none, so the view's own color is used.
            return look.textColor < 0 ? QVariant() : QVariant(QBrush(rgb(look.textColor)));
        case Qt::BackgroundRole:
            return look.backColor < 0 ? QVariant() : QVariant(QBrush(rgb(look.backColor)));
        // A bold cell starts from the view's font (the model's parent, set in createTable), so
        // only the weight changes and not the family or size.
        case Qt::FontRole: {
            if (!look.bold)
                return {};
            auto* view = qobject_cast<const QWidget*>(QObject::parent());
            QFont font = view ? view->font() : QFont();
            font.setBold(true);
            return font;
        }
        default:
            return {};
        }
    }

    // Every cell can be selected; cells can also be edited unless the control is an indicator.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Control* c = findControl(panel_, control_);
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (c && !c->indicator && index.isValid())
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Only edits from an editor are taken here; other roles return false and change nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !index.isValid())
            return false;
        // The editor's value is turned into text, and userEdit parses that text back as the cell's
        // type.
        const bool stored = userEdit(panel_, control_, index.row(), index.column(), value.toString());
        // The cell shows what it holds now: the new value, or the old one restored.
        emit dataChanged(index, index);
        return stored;
    }

    // While a batch of row heights is under way, a row heading reports that height, so the header
    // sizes the row to it and not to the heading's label.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::SizeHintRole && orientation == Qt::Vertical) {
            // While the view takes many row heights at once, each row's heading asks for it.
            auto* view = dynamic_cast<const RowSizedTable*>(QObject::parent());
            const int height = view ? view->heightBeingSet(section) : -1;
            return height < 0 ? QVariant() : QVariant(QSize(0, height));
        }
        if (role != Qt::DisplayRole)
            return {};
        // Row headings show the 1-based row number.
        if (orientation == Qt::Vertical)
            return section + 1;
        const Control* c = findControl(panel_, control_);
        if (!c || section < 0 || section >= static_cast<int>(c->def.columns.size()))
            return {};
        return QString::fromStdString(c->def.columns[static_cast<std::size_t>(section)].label);
    }

    // Clamps the range to the counts the view knows of. For example, with 5 rows told, changed(0,
    // 9, 0, 0) notifies rows 0..4; an empty or inverted range emits nothing.
    void changed(int firstRow, int lastRow, int firstColumn, int lastColumn) {
        firstRow = std::max(firstRow, 0), firstColumn = std::max(firstColumn, 0);
        lastRow = std::min(lastRow, rows_ - 1), lastColumn = std::min(lastColumn, columns_ - 1);
        if (firstRow <= lastRow && firstColumn <= lastColumn)
            emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn));
    }
    // The view drops every index it holds and reads both counts again.
    void reset(int rows, int columns) {
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        endResetModel();
    }

private:
    // These are handles rather than a pointer: the control is looked up again on each use.
    int panel_, control_;
    int columns_ = 0;
};

// Null when the control has no widget or its widget is not a table view.
QTableView* tableOf(const Control& c) {
    return qobject_cast<QTableView*>(c.widget.data());
}

// The static_cast relies on every table view here having been built by createTable, which gives it
// a TableModel.
TableModel* modelOf(const Control& c) {
    QTableView* table = tableOf(c);
    return table ? static_cast<TableModel*>(table->model()) : nullptr;
}

// The stored active cell is 1-based and is converted to a 0-based model index.
void showActiveCell(Control& c) {
    QTableView* table = tableOf(c);
    if (!table)
        return;
    // Blocking the selection model's signals keeps this programmatic move from firing
    // EVENT_ACTIVE_CELL_CHANGE back to the program.
    QSignalBlocker block(table->selectionModel());
    table->selectionModel()->setCurrentIndex(table->model()->index(c.activeRow - 1, c.activeColumn - 1),
                                             QItemSelectionModel::ClearAndSelect);
}

// The rows among [first, last) take their explicit heights, the others the default. A few
// rows are resized one at a time; more go in one pass over the table.
void showRowHeights(Control& c, int first, int last) {
    // A row's height of 0 or less means the header's default. For example, with the default of 20
    // set in createTable, a row of height 0 shows at 20.
    QTableView* table = tableOf(c);
    if (!table)
        return;
    // At most this many changing rows are set one at a time; above it, one batch pass over every
    // row is cheaper.
    constexpr int kOneAtATime = 32;
    const int fallback = table->verticalHeader()->defaultSectionSize();
    auto wanted = [&](int row) {
        const int height = c.rowLooks[static_cast<std::size_t>(row)].height;
        return height > 0 ? height : fallback;
    };
    // Only rows whose shown height differs are collected, so resending unchanged heights costs no
    // resize.
    std::vector<int> changing;
    for (int row = first; row < last; ++row)
        if (table->rowHeight(row) != wanted(row))
            changing.push_back(row);
    // A plain QTableView has no batch path and is always resized row by row.
    auto* sized = dynamic_cast<RowSizedTable*>(table);
    if (!sized || static_cast<int>(changing.size()) <= kOneAtATime) {
        for (int row : changing)
            table->setRowHeight(row, wanted(row));
        return;
    }
    // The batch covers every row the view knows of; rows outside [first, last) are given their
    // current height, so they do not move.
    const int rows = table->model()->rowCount();
    std::vector<int> heights(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        heights[static_cast<std::size_t>(row)] = row >= first && row < last ? wanted(row) : table->rowHeight(row);
    sized->setRowHeights(std::move(heights));
}

} // namespace

// Takes 0-based, inclusive row and column ranges.
void showCells(Control& c, int firstRow, int lastRow, int firstColumn, int lastColumn) {
    if (TableModel* model = modelOf(c))
        model->changed(firstRow, lastRow, firstColumn, lastColumn);
}

void showCell(Control& c, int row, int column) {
    showCells(c, row, row, column, column);
}

// Every cell of a text row is a string; other rows use their column's declared type. Indices are
// 0-based.
ValueType cellType(const Control& c, int row, int column) {
    return c.rowLooks[row].text ? ValueType::String : c.def.columns[column].type;
}

QWidget* createTable(Panel& panel, Control& c, QWidget* parent) {
    // The model is parented to the table, which ties its lifetime to the view and is how data()
    // and headerData() reach the view.
    auto* table = new RowSizedTable(parent);
    table->setModel(new TableModel(panel.handle, c.def.id, table));
    // This default is the fallback height used by showRowHeights for rows without their own
    // height.
    table->verticalHeader()->setDefaultSectionSize(20);
    table->verticalHeader()->setVisible(c.def.rowHeaders);
    // The handle and id are copied into the lambda, and the control is looked up on each change,
    // so the lambda holds no Control pointer.
    int handle = panel.handle, id = c.def.id;
    QObject::connect(table->selectionModel(), &QItemSelectionModel::currentChanged, table,
                     [handle, id](const QModelIndex& current, const QModelIndex&) {
                         Control* ctrl = findControl(handle, id);
                         // An invalid current index (row or column -1) is ignored, and the stored
                         // active cell keeps its old value.
                         if (!ctrl || current.row() < 0 || current.column() < 0)
                             return;
                         // The stored active cell is updated before the event fires, so a handler
                         // that asks for it sees the new cell.
                         ctrl->activeRow = current.row() + 1;
                         ctrl->activeColumn = current.column() + 1;
                         fireCtrl(handle, id, EVENT_ACTIVE_CELL_CHANGE, current.row() + 1,
                                  current.column() + 1);
                     });
    return table;
}

namespace {
// Added to each heading's text width.
constexpr int kHeadingPadding = 12; // the header section's margins and sort indicator room
} // namespace

// Rebuilds the whole view from the control, in order: a reset with selection signals blocked, so
// the view's current-cell change fires no event; then column widths; then the heights of all rows;
// then the stored active cell, shown again.
void showTableCells(Control& c) {
    QTableView* table = tableOf(c);
    if (!table)
        return;
    const int rows = static_cast<int>(c.cells.size());
    const int columns = static_cast<int>(c.def.columns.size());
    {
        QSignalBlocker block(table->selectionModel());
        modelOf(c)->reset(rows, columns);
    }
    const QFontMetrics metrics(table->horizontalHeader()->font());
    for (int column = 0; column < columns; ++column) {
        const ColumnDef& def = c.def.columns[static_cast<std::size_t>(column)];
        // A column is at least as wide as its heading, so every heading reads whole (the table
        // scrolls sideways when the columns need more than its width).
        const QString heading = QString::fromStdString(def.label);
        // The defined width is kept unless the heading needs more. For example, a width of 40 with
        // a heading 60 pixels wide gives 72.
        table->setColumnWidth(column, std::max(def.width, metrics.horizontalAdvance(heading) + kHeadingPadding));
    }
    showRowHeights(c, 0, rows);
    showActiveCell(c);
}

// Row is 0-based. Callers insert into the control's cells and looks first, because the view may
// read the new rows as soon as it is told.
void tableRowsInserted(Control& c, int row, int count) {
    if (TableModel* model = modelOf(c)) {
        {
            QSignalBlocker block(tableOf(c)->selectionModel());
            model->inserted(row, count);
        }
        // New rows with their own heights, such as rows moved in from elsewhere, are sized here;
        // rows at the default height need no resize.
        showRowHeights(c, row, row + count);
    }
}

void tableRowsRemoved(Control& c, int row, int count) {
    if (TableModel* model = modelOf(c)) {
        // The view moves its current cell off removed rows on its own: no event.
        QSignalBlocker block(tableOf(c)->selectionModel());
        model->removed(row, count);
    }
}

// first is inclusive and last exclusive, both 0-based; showCells takes an inclusive range, hence
// last - 1.
void tableRowsMoved(Control& c, int first, int last) {
    QTableView* table = tableOf(c);
    if (!table)
        return;
    // Rows of the range take the heights of the rows now in their place.
    showRowHeights(c, first, last);
    // Every column of the moved rows is repainted, since each row may now hold different values
    // and looks.
    showCells(c, first, last - 1, 0, static_cast<int>(c.def.columns.size()) - 1);
}

} // namespace ui::detail

namespace ui {

using detail::Control;

namespace {

// Checks run in order: panel, then control, then kind. Callers test the result with if (status),
// so UIE_OK must be zero. out is set even on a type mismatch.
int tableControl(int panel, int control, Control*& out) {
    if (!detail::findPanel(panel))
        return UIE_INVALID_PANEL;
    out = detail::findControl(panel, control);
    if (!out)
        return UIE_INVALID_CONTROL;
    return out->def.kind == CtrlKind::Table ? UIE_OK : UIE_TYPE_MISMATCH;
}

int rowCount(const Control& c) {
    return static_cast<int>(c.cells.size());
}
int columnCount(const Control& c) {
    return static_cast<int>(c.def.columns.size());
}

// Coordinates are 1-based, so row 0 and column 0 are invalid here.
bool validCell(const Control& c, int row, int column) {
    return row >= 1 && row <= rowCount(c) && column >= 1 && column <= columnCount(c);
}

// For TextBold, any nonzero value turns bold on.
void setCellLook(detail::CellLook& cell, CellAttr attr, int value) {
    switch (attr) {
    case CellAttr::TextColor:
        cell.textColor = value;
        break;
    case CellAttr::BackColor:
        cell.backColor = value;
        break;
    case CellAttr::TextBold:
        cell.bold = value != 0;
        break;
    }
}

// Two strings compare bytewise. Otherwise both sides are read as numbers, ints widened to double
// and any string taken as 0. For example, int 3 against double 2.5 compares 3.0 < 2.5, which is
// false.
bool lessThan(const Value& a, const Value& b) {
    auto number = [](const Value& v) {
        if (auto* i = std::get_if<int>(&v))
            return static_cast<double>(*i);
        if (auto* d = std::get_if<double>(&v))
            return *d;
        return 0.0;
    };
    auto* sa = std::get_if<std::string>(&a);
    auto* sb = std::get_if<std::string>(&b);
    if (sa && sb)
        return *sa < *sb;
    return number(a) < number(b);
}

} // namespace

namespace {

// beforeRow -1 appends. Otherwise 1..rows+1 is valid, and rows+1 also appends. For example, with 3
// rows, -1 becomes 4 and the rows go in at index 3. A count of 0 succeeds and tells the view
// nothing.
int insertRows(int panel, int control, int beforeRow, int count, bool text) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (beforeRow == -1)
        beforeRow = rowCount(*c) + 1;
    if (beforeRow < 1 || beforeRow > rowCount(*c) + 1 || count < 0)
        return UIE_INDEX_OUT_OF_RANGE;
    std::vector<Value> empty;
    for (const ColumnDef& column : c->def.columns)
        empty.push_back(text ? Value(std::string()) : detail::emptyCell(column.type));
    int at = beforeRow - 1;
    // Cells and looks are inserted at the same index so the two vectors stay row for row.
    c->cells.insert(c->cells.begin() + at, count, empty);
    detail::RowLook look;
    look.text = text;
    c->rowLooks.insert(c->rowLooks.begin() + at, count, look);
    // The view is told only after both vectors hold the new rows, because the model reads them.
    if (count > 0)
        detail::tableRowsInserted(*c, at, count);
    return UIE_OK;
}

} // namespace

int insertTableRows(int panel, int control, int beforeRow, int count) {
    return insertRows(panel, control, beforeRow, count, false);
}

int insertTableTextRows(int panel, int control, int beforeRow, int count) {
    return insertRows(panel, control, beforeRow, count, true);
}

std::vector<Value> emptyTableRow(int panel, int control) {
    Control* c = nullptr;
    std::vector<Value> row;
    if (tableControl(panel, control, c) == UIE_OK)
        for (const ColumnDef& column : c->def.columns)
            row.push_back(detail::emptyCell(column.type));
    return row;
}

// Every row is checked and converted before anything is inserted, so a bad row leaves the table's
// rows untouched. Cells already of their column's type are kept as they are; others go through
// convertTo.
int insertTableRowsHolding(int panel, int control, int beforeRow, std::vector<std::vector<Value>>& rows) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (beforeRow == -1)
        beforeRow = rowCount(*c) + 1;
    if (beforeRow < 1 || beforeRow > rowCount(*c) + 1)
        return UIE_INDEX_OUT_OF_RANGE;
    const std::size_t columns = c->def.columns.size();
    for (std::vector<Value>& row : rows) {
        if (row.size() != columns)
            return UIE_INDEX_OUT_OF_RANGE;
        for (std::size_t k = 0; k < columns; ++k) {
            const ValueType type = c->def.columns[k].type;
            const Value& v = row[k];
            const bool held = (type == ValueType::Int && std::holds_alternative<int>(v)) ||
                              (type == ValueType::Double && std::holds_alternative<double>(v)) ||
                              (type == ValueType::String && std::holds_alternative<std::string>(v));
            if (held)
                continue;
            bool ok = true;
            Value stored = detail::convertTo(type, v, ok);
            if (!ok)
                return UIE_TYPE_MISMATCH;
            row[k] = std::move(stored);
        }
    }
    const int at = beforeRow - 1;
    const int count = static_cast<int>(rows.size());
    // Move iterators carry each row's cells into the table without copying them.
    c->cells.insert(c->cells.begin() + at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    // Inserted rows are numeric rows with the plain look.
    c->rowLooks.insert(c->rowLooks.begin() + at, rows.size(), detail::RowLook{});
    // clear and shrink_to_fit release the moved-from row shells held by the caller's vector.
    rows.clear();
    rows.shrink_to_fit();
    if (count > 0)
        detail::tableRowsInserted(*c, at, count);
    return UIE_OK;
}

// A negative count, or one running past the end, deletes through the last row. For example, with
// 10 rows, row 8 and count 5 becomes count 3 and deletes rows 8..10.
int deleteTableRows(int panel, int control, int row, int count) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (row < 1 || row > rowCount(*c))
        return UIE_INDEX_OUT_OF_RANGE;
    if (count < 0 || row - 1 + count > rowCount(*c))
        count = rowCount(*c) - (row - 1);
    c->cells.erase(c->cells.begin() + (row - 1), c->cells.begin() + (row - 1 + count));
    c->rowLooks.erase(c->rowLooks.begin() + (row - 1), c->rowLooks.begin() + (row - 1 + count));
    if (count > 0)
        detail::tableRowsRemoved(*c, row - 1, count);
    // The active row is kept within 1..rows, or set to 1 when the table is left empty.
    c->activeRow = std::clamp(c->activeRow, 1, std::max(rowCount(*c), 1));
    return UIE_OK;
}

int getNumTableRows(int panel, int control, int& rows) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    rows = rowCount(*c);
    return UIE_OK;
}

int getNumTableColumns(int panel, int control, int& columns) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    columns = columnCount(*c);
    return UIE_OK;
}

int setTableCellVal(int panel, int control, int row, int column, const Value& value) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (!validCell(*c, row, column))
        return UIE_INDEX_OUT_OF_RANGE;
    bool ok = true;
    // The value is converted to the cell's own type, so a text row takes a string even in a
    // numeric column; a failed conversion leaves the cell unchanged.
    Value stored = detail::convertTo(detail::cellType(*c, row - 1, column - 1), value, ok);
    if (!ok)
        return UIE_TYPE_MISMATCH;
    c->cells[row - 1][column - 1] = stored;
    detail::showCell(*c, row - 1, column - 1);
    return UIE_OK;
}

int setTableColumnVals(int panel, int control, int column, int firstRow, const std::vector<Value>& values) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    const int count = static_cast<int>(values.size());
    // An empty list succeeds when the start cell is valid (a firstRow below 1 is treated as 1) or
    // when the table has no rows.
    if (count == 0)
        return validCell(*c, std::max(firstRow, 1), column) || rowCount(*c) == 0 ? UIE_OK
                                                                                 : UIE_INDEX_OUT_OF_RANGE;
    if (!validCell(*c, firstRow, column) || !validCell(*c, firstRow + count - 1, column))
        return UIE_INDEX_OUT_OF_RANGE;
    // All values are converted before any is stored, so a mismatch at any position leaves the
    // whole column as it was.
    std::vector<Value> stored(values.size());
    for (int i = 0; i < count; ++i) {
        bool ok = true;
        const int row = firstRow - 1 + i;
        stored[i] = detail::convertTo(detail::cellType(*c, row, column - 1), values[i], ok);
        if (!ok)
            return UIE_TYPE_MISMATCH;
    }
    for (int i = 0; i < count; ++i)
        c->cells[firstRow - 1 + i][column - 1] = std::move(stored[i]);
    // The last row is 0-based inclusive. For example, firstRow 3 with 4 values repaints 0-based
    // rows 2..5.
    detail::showCells(*c, firstRow - 1, firstRow - 2 + count, column - 1, column - 1);
    return UIE_OK;
}

int setTableCellAttr(int panel, int control, int row, int column, CellAttr attr, int value) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    // Column 0 means every column of the row; the row is checked against column 1.
    if (!validCell(*c, row, column == 0 ? 1 : column))
        return UIE_INDEX_OUT_OF_RANGE;
    detail::RowLook& look = c->rowLooks[row - 1];
    // Filling the row's looks out to one per column lets any column be indexed; new entries have
    // the plain look.
    look.cells.resize(c->def.columns.size());
    const int first = column == 0 ? 0 : column - 1;
    const int last = column == 0 ? columnCount(*c) - 1 : column - 1;
    for (int k = first; k <= last; ++k)
        setCellLook(look.cells[k], attr, value);
    detail::showCells(*c, row - 1, row - 1, first, last);
    return UIE_OK;
}

int setTableColumnCellAttrs(int panel, int control, int column, int firstRow, CellAttr attr,
                            const std::vector<int>& values) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    const int count = static_cast<int>(values.size());
    if (count == 0)
        return UIE_OK;
    if (!validCell(*c, firstRow, column) || !validCell(*c, firstRow + count - 1, column))
        return UIE_INDEX_OUT_OF_RANGE;
    // A default-built look is the plain look the checks below compare against.
    const detail::CellLook plain;
    for (int i = 0; i < count; ++i) {
        std::vector<detail::CellLook>& looks = c->rowLooks[static_cast<std::size_t>(firstRow - 1 + i)].cells;
        // A row whose cells all keep the plain look holds no looks: setting a cell to the plain
        // look changes nothing there.
        if (looks.empty()) {
            detail::CellLook look;
            setCellLook(look, attr, values[static_cast<std::size_t>(i)]);
            if (look.textColor == plain.textColor && look.backColor == plain.backColor && look.bold == plain.bold)
                continue;
        }
        // A row's looks are grown only when a value that is not plain must be stored.
        if (static_cast<int>(looks.size()) < columnCount(*c))
            looks.resize(c->def.columns.size());
        setCellLook(looks[static_cast<std::size_t>(column - 1)], attr, values[static_cast<std::size_t>(i)]);
    }
    detail::showCells(*c, firstRow - 1, firstRow - 2 + count, column - 1, column - 1);
    return UIE_OK;
}

int getTableCellAttr(int panel, int control, int row, int column, CellAttr attr, int& value) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (!validCell(*c, row, column))
        return UIE_INDEX_OUT_OF_RANGE;
    const std::vector<detail::CellLook>& looks = c->rowLooks[row - 1].cells;
    const detail::CellLook cell =
        column - 1 < static_cast<int>(looks.size()) ? looks[column - 1] : detail::CellLook();
    // Bold is reported as 1 or 0.
    value = attr == CellAttr::TextColor   ? cell.textColor
            : attr == CellAttr::BackColor ? cell.backColor
                                          : cell.bold;
    return UIE_OK;
}

int setTableRowHeight(int panel, int control, int row, int height) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    // A height of 0 means the header's default height, as showRowHeights reads it; negative
    // heights are rejected.
    if (row < 1 || row > rowCount(*c) || height < 0)
        return UIE_INDEX_OUT_OF_RANGE;
    c->rowLooks[row - 1].height = height;
    detail::showRowHeights(*c, row - 1, row);
    return UIE_OK;
}

int setTableRowHeights(int panel, int control, int firstRow, const std::vector<int>& heights) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    const int count = static_cast<int>(heights.size());
    // An empty list passes with any valid firstRow; a negative height anywhere rejects the whole
    // call before anything is stored.
    if (firstRow < 1 || firstRow - 1 + count > rowCount(*c) ||
        std::any_of(heights.begin(), heights.end(), [](int h) { return h < 0; }))
        return UIE_INDEX_OUT_OF_RANGE;
    for (int i = 0; i < count; ++i)
        c->rowLooks[static_cast<std::size_t>(firstRow - 1 + i)].height = heights[static_cast<std::size_t>(i)];
    detail::showRowHeights(*c, firstRow - 1, firstRow - 1 + count);
    return UIE_OK;
}

int getTableRowHeight(int panel, int control, int row, int& height) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (row < 1 || row > rowCount(*c))
        return UIE_INDEX_OUT_OF_RANGE;
    height = c->rowLooks[row - 1].height;
    return UIE_OK;
}

int setTableColumnPrecision(int panel, int control, int column, int precision) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (column < 1 || column > static_cast<int>(c->def.columns.size()))
        return UIE_INDEX_OUT_OF_RANGE;
    // The precision is stored as given and clamped to 0..15 only when cells are shown.
    c->def.columns[column - 1].precision = precision;
    // Only the view is refreshed, and only for this column; the stored values keep their full
    // precision.
    detail::showCells(*c, 0, rowCount(*c) - 1, column - 1, column - 1);
    return UIE_OK;
}

int getTableCellVal(int panel, int control, int row, int column, Value& out) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (!validCell(*c, row, column))
        return UIE_INDEX_OUT_OF_RANGE;
    out = c->cells[row - 1][column - 1];
    return UIE_OK;
}

int getActiveTableCell(int panel, int control, int& row, int& column) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    // Returns the stored cell, which is 1-based and updated both by setActiveTableCell and by the
    // user moving the current cell.
    row = c->activeRow;
    column = c->activeColumn;
    return UIE_OK;
}

int setActiveTableCell(int panel, int control, int row, int column) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (!validCell(*c, row, column))
        return UIE_INDEX_OUT_OF_RANGE;
    c->activeRow = row;
    c->activeColumn = column;
    detail::showActiveCell(*c);
    return UIE_OK;
}

// The sort is stable, so rows with equal keys keep their order. Descending order swaps the
// arguments to lessThan rather than reversing the result, which keeps equal rows stable too.
int sortTableCells(int panel, int control, int firstRow, int lastRow, int column, bool descending) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (!validCell(*c, firstRow, column) || !validCell(*c, lastRow, column) || lastRow < firstRow)
        return UIE_INDEX_OUT_OF_RANGE;
    int k = column - 1;
    // Rows move with their looks: sort an order of row indices, then apply it to both.
    std::vector<int> order(lastRow - firstRow + 1);
    // Holds 0-based row indices. For example, rows 2..4 with keys 5, 1, 5 start as [1, 2, 3] and
    // sort ascending to [2, 1, 3].
    std::iota(order.begin(), order.end(), firstRow - 1);
    std::stable_sort(order.begin(), order.end(), [c, k, descending](int a, int b) {
        return descending ? lessThan(c->cells[b][k], c->cells[a][k])
                          : lessThan(c->cells[a][k], c->cells[b][k]);
    });
    // The rows are gathered into new vectors first, because moving them in place would overwrite
    // rows not yet read.
    std::vector<std::vector<Value>> cells;
    std::vector<detail::RowLook> looks;
    for (int from : order) {
        cells.push_back(std::move(c->cells[from]));
        looks.push_back(std::move(c->rowLooks[from]));
    }
    std::move(cells.begin(), cells.end(), c->cells.begin() + (firstRow - 1));
    std::move(looks.begin(), looks.end(), c->rowLooks.begin() + (firstRow - 1));
    // lastRow, 1-based and inclusive, is also the 0-based exclusive end that tableRowsMoved takes.
    detail::tableRowsMoved(*c, firstRow - 1, lastRow);
    return UIE_OK;
}

} // namespace ui
