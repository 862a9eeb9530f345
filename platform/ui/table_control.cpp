// The table control: typed cells addressed from row 1 and column 1, rows inserted and
// deleted at run time, an active cell, and sorting of a row range by one column.
#include "platform/ui/events.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <numeric>

namespace ui::detail {

namespace {

QString cellText(const Control& c, int column, const Value& v) {
    if (auto* s = std::get_if<std::string>(&v))
        return QString::fromStdString(*s);
    if (auto* i = std::get_if<int>(&v))
        return QString::number(*i);
    int precision = column < static_cast<int>(c.def.columns.size()) ? c.def.columns[column].precision : 2;
    return QString::number(std::get<double>(v), 'f', std::clamp(precision, 0, 15));
}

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

QColor rgb(int color) {
    return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

QTableWidget* tableOf(Control& c) {
    return qobject_cast<QTableWidget*>(c.widget.data());
}

void showCell(Control& c, int row, int column) {
    QTableWidget* table = tableOf(c);
    if (!table)
        return;
    QSignalBlocker block(table);
    auto* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(cellText(c, column, c.cells[row][column]));
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!c.indicator)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    // Numbers align right, text left; rows move when sorted, so both are set each time.
    item->setTextAlignment(cellType(c, row, column) == ValueType::String ? Qt::AlignLeft | Qt::AlignVCenter
                                                                         : Qt::AlignRight | Qt::AlignVCenter);
    const std::vector<CellLook>& looks = c.rowLooks[row].cells;
    const CellLook look = column < static_cast<int>(looks.size()) ? looks[column] : CellLook();
    item->setForeground(look.textColor < 0 ? QBrush() : QBrush(rgb(look.textColor)));
    item->setBackground(look.backColor < 0 ? QBrush() : QBrush(rgb(look.backColor)));
    QFont font = table->font();
    font.setBold(look.bold);
    item->setFont(font);
}

void showRow(Control& c, int row) {
    for (int column = 0; column < static_cast<int>(c.def.columns.size()); ++column)
        showCell(c, row, column);
    if (QTableWidget* table = tableOf(c)) {
        const int height = c.rowLooks[row].height;
        table->setRowHeight(row, height > 0 ? height : table->verticalHeader()->defaultSectionSize());
    }
}

void showActiveCell(Control& c) {
    QTableWidget* table = tableOf(c);
    if (!table)
        return;
    QSignalBlocker block(table);
    table->setCurrentCell(c.activeRow - 1, c.activeColumn - 1);
}

// A cell edited by the user: the text is read back as the column's type; text that does not
// read as a number restores the cell.
void userEdit(int panel, int control, int row, int column) {
    Control* c = findControl(panel, control);
    QTableWidget* table = c ? tableOf(*c) : nullptr;
    if (!table || row >= static_cast<int>(c->cells.size()) ||
        column >= static_cast<int>(c->def.columns.size()))
        return;
    QString text = table->item(row, column) ? table->item(row, column)->text() : QString();
    bool ok = true;
    Value value;
    switch (cellType(*c, row, column)) {
    case ValueType::Int:
        value = text.trimmed().toInt(&ok);
        break;
    case ValueType::Double:
        value = text.trimmed().toDouble(&ok);
        break;
    default:
        value = text.toStdString();
        break;
    }
    if (ok)
        c->cells[row][column] = value;
    showCell(*c, row, column);
    if (!ok)
        return;
    fireCtrl(panel, control, EVENT_VAL_CHANGED, row + 1, column + 1);
    fireCtrl(panel, control, EVENT_COMMIT, row + 1, column + 1);
}

} // namespace

ValueType cellType(const Control& c, int row, int column) {
    return c.rowLooks[row].text ? ValueType::String : c.def.columns[column].type;
}

QWidget* createTable(Panel& panel, Control& c, QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->verticalHeader()->setDefaultSectionSize(20);
    table->verticalHeader()->setVisible(c.def.rowHeaders);
    int handle = panel.handle, id = c.def.id;
    QObject::connect(table, &QTableWidget::cellChanged, table,
                     [handle, id](int row, int column) { userEdit(handle, id, row, column); });
    QObject::connect(table, &QTableWidget::currentCellChanged, table,
                     [handle, id](int row, int column, int, int) {
                         Control* ctrl = findControl(handle, id);
                         if (!ctrl || row < 0 || column < 0)
                             return;
                         ctrl->activeRow = row + 1;
                         ctrl->activeColumn = column + 1;
                         fireCtrl(handle, id, EVENT_ACTIVE_CELL_CHANGE, row + 1, column + 1);
                     });
    return table;
}

namespace {
constexpr int kHeadingPadding = 12; // the header section's margins and sort indicator room
} // namespace

void showTableCells(Control& c) {
    QTableWidget* table = tableOf(c);
    if (!table)
        return;
    {
        QSignalBlocker block(table);
        table->clear();
        table->setColumnCount(static_cast<int>(c.def.columns.size()));
        table->setRowCount(static_cast<int>(c.cells.size()));
        for (int column = 0; column < static_cast<int>(c.def.columns.size()); ++column) {
            const ColumnDef& def = c.def.columns[column];
            const QString heading = QString::fromStdString(def.label);
            table->setHorizontalHeaderItem(column, new QTableWidgetItem(heading));
            // A column is at least as wide as its heading, so every heading reads whole (the
            // table scrolls sideways when the columns need more than its width).
            const QFontMetrics metrics(table->horizontalHeader()->font());
            table->setColumnWidth(column,
                                  std::max(def.width, metrics.horizontalAdvance(heading) + kHeadingPadding));
        }
    }
    for (int row = 0; row < static_cast<int>(c.cells.size()); ++row)
        showRow(c, row);
    showActiveCell(c);
}

} // namespace ui::detail

namespace ui {

using detail::Control;

namespace {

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

bool validCell(const Control& c, int row, int column) {
    return row >= 1 && row <= rowCount(c) && column >= 1 && column <= columnCount(c);
}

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
    c->cells.insert(c->cells.begin() + at, count, empty);
    detail::RowLook look;
    look.text = text;
    c->rowLooks.insert(c->rowLooks.begin() + at, count, look);
    if (QTableWidget* table = detail::tableOf(*c)) {
        QSignalBlocker block(table);
        for (int i = 0; i < count; ++i)
            table->insertRow(at);
    }
    for (int row = at; row < at + count; ++row)
        detail::showRow(*c, row);
    return UIE_OK;
}

} // namespace

int insertTableRows(int panel, int control, int beforeRow, int count) {
    return insertRows(panel, control, beforeRow, count, false);
}

int insertTableTextRows(int panel, int control, int beforeRow, int count) {
    return insertRows(panel, control, beforeRow, count, true);
}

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
    if (QTableWidget* table = detail::tableOf(*c)) {
        QSignalBlocker block(table);
        for (int i = 0; i < count; ++i)
            table->removeRow(row - 1);
    }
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
    if (count == 0)
        return validCell(*c, std::max(firstRow, 1), column) || rowCount(*c) == 0 ? UIE_OK
                                                                                 : UIE_INDEX_OUT_OF_RANGE;
    if (!validCell(*c, firstRow, column) || !validCell(*c, firstRow + count - 1, column))
        return UIE_INDEX_OUT_OF_RANGE;
    std::vector<Value> stored(values.size());
    for (int i = 0; i < count; ++i) {
        bool ok = true;
        const int row = firstRow - 1 + i;
        stored[i] = detail::convertTo(detail::cellType(*c, row, column - 1), values[i], ok);
        if (!ok)
            return UIE_TYPE_MISMATCH;
    }
    for (int i = 0; i < count; ++i) {
        c->cells[firstRow - 1 + i][column - 1] = std::move(stored[i]);
        detail::showCell(*c, firstRow - 1 + i, column - 1);
    }
    return UIE_OK;
}

int setTableCellAttr(int panel, int control, int row, int column, CellAttr attr, int value) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (!validCell(*c, row, column == 0 ? 1 : column))
        return UIE_INDEX_OUT_OF_RANGE;
    detail::RowLook& look = c->rowLooks[row - 1];
    look.cells.resize(c->def.columns.size());
    const int first = column == 0 ? 0 : column - 1;
    const int last = column == 0 ? columnCount(*c) - 1 : column - 1;
    for (int k = first; k <= last; ++k) {
        detail::CellLook& cell = look.cells[k];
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
        detail::showCell(*c, row - 1, k);
    }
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
    value = attr == CellAttr::TextColor   ? cell.textColor
            : attr == CellAttr::BackColor ? cell.backColor
                                          : cell.bold;
    return UIE_OK;
}

int setTableRowHeight(int panel, int control, int row, int height) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (row < 1 || row > rowCount(*c) || height < 0)
        return UIE_INDEX_OUT_OF_RANGE;
    c->rowLooks[row - 1].height = height;
    if (QTableWidget* table = detail::tableOf(*c))
        table->setRowHeight(row - 1, height > 0 ? height : table->verticalHeader()->defaultSectionSize());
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
    c->def.columns[column - 1].precision = precision;
    for (int row = 0; row < static_cast<int>(c->cells.size()); ++row)
        detail::showCell(*c, row, column - 1);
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

int sortTableCells(int panel, int control, int firstRow, int lastRow, int column, bool descending) {
    Control* c = nullptr;
    if (int status = tableControl(panel, control, c))
        return status;
    if (!validCell(*c, firstRow, column) || !validCell(*c, lastRow, column) || lastRow < firstRow)
        return UIE_INDEX_OUT_OF_RANGE;
    int k = column - 1;
    // Rows move with their looks: sort an order of row indices, then apply it to both.
    std::vector<int> order(lastRow - firstRow + 1);
    std::iota(order.begin(), order.end(), firstRow - 1);
    std::stable_sort(order.begin(), order.end(), [c, k, descending](int a, int b) {
        return descending ? lessThan(c->cells[b][k], c->cells[a][k])
                          : lessThan(c->cells[a][k], c->cells[b][k]);
    });
    std::vector<std::vector<Value>> cells;
    std::vector<detail::RowLook> looks;
    for (int from : order) {
        cells.push_back(std::move(c->cells[from]));
        looks.push_back(std::move(c->rowLooks[from]));
    }
    std::move(cells.begin(), cells.end(), c->cells.begin() + (firstRow - 1));
    std::move(looks.begin(), looks.end(), c->rowLooks.begin() + (firstRow - 1));
    for (int row = firstRow - 1; row < lastRow; ++row)
        detail::showRow(*c, row);
    return UIE_OK;
}

} // namespace ui
