// List boxes with column escapes and check marks, and tables.
#include "platform/ui/control_access.h"
#include "platform/ui/list_label.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"
#include "support/gui/ui_test_resource.h"

#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Counts the times a model tells its views of a change of the given kind.
template <class Signal> struct Notices {
    // Rises by one for each emission of the watched signal while this object lives.
    int count = 0;
    QMetaObject::Connection connection;
    // The model is the connection's context, so the lambda goes when the model does; the
    // destructor disconnects so no signal reaches a destroyed Notices.
    Notices(const QAbstractItemModel* model, Signal signal)
        : connection(QObject::connect(model, signal, model, [this] { ++count; })) {}
    ~Notices() { QObject::disconnect(connection); }
};

class ListsTablesTest : public ::testing::Test {
protected:
    // Each test loads a fresh main panel and discards it afterwards, so list and table contents
    // never carry over.
    void SetUp() override { panel = ui::loadPanel(0, kTestUir, TP_MAIN); }
    void TearDown() override { ui::discardPanel(panel); }
    int panel = 0;
};

TEST(ListLabelColumns, SplitsAtColumnEscapesAndKeepsOtherText) {
    // Each column starts with the escape character, then p, a pixel position and a one-letter
    // alignment; the split returns only the texts.
    const std::string row = "\033p30c1\033p100c301.141230\033p200r1234.56";
    EXPECT_EQ(ui::listLabelColumns(row), (std::vector<std::string>{"1", "301.141230", "1234.56"}));
    // Text before the first escape is a column of its own.
    EXPECT_EQ(ui::listLabelColumns("lead\033p50lnext"), (std::vector<std::string>{"lead", "next"}));
    EXPECT_EQ(ui::listLabelColumns("plain"), (std::vector<std::string>{"plain"}));
    // An escape without a complete column code stays part of the text.
    EXPECT_EQ(ui::listLabelColumns("a\033p12xb"), (std::vector<std::string>{"a\033p12xb"}));
    // Two escapes with nothing after them give two empty columns, not none.
    EXPECT_EQ(ui::listLabelColumns("\033p10c\033p20c"), (std::vector<std::string>{"", ""}));
}

// Rows of fields: blanks around a field dropped, the last column taking the rest of the row,
// a short row filling only the first columns.
TEST(ListLabelColumns, FieldsFillTheirColumnsAndTheLastTakesTheRest) {
    // Formats each column as text@start-end so a whole row compares in one expectation.
    const auto texts = [](const std::vector<ui::detail::LabelColumn>& columns) {
        std::vector<std::string> out;
        for (const auto& c : columns)
            out.push_back(c.text + "@" + std::to_string(c.pixel) + "-" + std::to_string(c.end));
        return out;
    };
    // Positions are starts followed by a final end, so four positions give three columns; fields
    // are trimmed, and the last column takes the rest of the row, commas included.
    EXPECT_EQ(texts(ui::detail::fieldColumns("  1.5 ,\t2 , a, b ", ',', {0, 10, 25, 40})),
              (std::vector<std::string>{"1.5@0-10", "2@10-25", "a, b@25-40"}));
    // One field fills only the first column, from 5 to 10.
    EXPECT_EQ(texts(ui::detail::fieldColumns("7", ',', {5, 10, 25})), (std::vector<std::string>{"7@5-10"}));
    // A single position leaves no end for any column, so there are no columns at all.
    EXPECT_TRUE(ui::detail::fieldColumns("7,8", ',', {5}).empty());
}

// A row's last escaped column ends with the heading column it starts under, so a number at the
// last escape stands under its own heading rather than in the middle of the free space after it.
TEST(ListLabelColumns, LastEscapedColumnEndsWithItsHeading) {
    // Heading widths 18, 35 and 300 make headings span 0 to 18, 18 to 53 and 53 to 353.
    ui::detail::Control list;
    list.def.columns = {{"", ui::ValueType::String, 18},
                        {"Series", ui::ValueType::String, 35},
                        {"Formula", ui::ValueType::String, 300}};
    const auto ends = [&](const std::string& label) {
        std::vector<int> out;
        for (const auto& c : ui::detail::listRowColumns(list, label))
            out.push_back(c.end);
        return out;
    };
    // The last escape, at 18, starts under the heading from 18 to 53, so it ends at 53; the
    // earlier column reports -1.
    EXPECT_EQ(ends("\033p5c1\033p18c7"), (std::vector<int>{-1, 53}));
    // An escape at 60 falls under the heading from 53 to 353 and ends with it.
    EXPECT_EQ(ends("\033p18c7\033p60lC20H33O2"), (std::vector<int>{-1, 353}));
    // Past the last heading, or without headings, the column runs to the row's end.
    EXPECT_EQ(ends("\033p400c9"), (std::vector<int>{-1}));
    list.def.columns.clear();
    EXPECT_EQ(ends("\033p5c1\033p18c7"), (std::vector<int>{-1, -1}));
}

TEST_F(ListsTablesTest, ListRowRendersColumnsAndKeepsItsRawLabel) {
    const std::string row = "\033p30c1\033p100c301.1412\033p200c12.00";
    ASSERT_EQ(ui::insertListItem(panel, TP_LIST, -1, row, 17), ui::UIE_OK);
    std::string label;
    ASSERT_EQ(ui::getLabelFromIndex(panel, TP_LIST, 0, label), ui::UIE_OK);
    EXPECT_EQ(label, row);
    auto* list = qobject_cast<QListView*>(ui::detail::controlWidget(panel, TP_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1);
    const QModelIndex first = list->model()->index(0, 0);
    // The display role holds the raw label with its escapes, while the tooltip and accessible text
    // join the column texts with two spaces.
    EXPECT_EQ(first.data().toString().toStdString(), row);
    EXPECT_EQ(first.data(Qt::ToolTipRole).toString(), "1  301.1412  12.00");
    // Screen readers hear the columns as shown, not the escapes; controls are named by their label.
    EXPECT_EQ(first.data(Qt::AccessibleTextRole).toString(), "1  301.1412  12.00");
    EXPECT_EQ(list->accessibleName(), "Peaks");
    EXPECT_EQ(ui::detail::controlWidget(panel, TP_NUMERIC_INT)->accessibleName(), "Count");
    // Painting the row goes through the column delegate.
    list->resize(400, 100);
    QImage image(list->size(), QImage::Format_ARGB32);
    list->render(&image);
    // Rendering only has to complete; the check after it is on the stored label.
    EXPECT_EQ(ui::listLabelColumns(label).size(), 3u);
}

TEST_F(ListsTablesTest, ItemsValuesChecksAndSelection) {
    // Values 0, 10, 20, 30 go to indexes 0..3; putting "first" (99) at index 0 moves them to
    // indexes 1..4.
    for (int i = 0; i < 4; ++i)
        ui::insertListItem(panel, TP_LIST, -1, "row " + std::to_string(i), i * 10);
    ui::insertListItem(panel, TP_LIST, 0, "first", 99);
    int count = 0, index = 0;
    ui::getNumListItems(panel, TP_LIST, count);
    EXPECT_EQ(count, 5);
    ui::getCtrlIndex(panel, TP_LIST, index);
    EXPECT_EQ(index, 1) << "the selected item stays selected when a row goes in before it";
    ui::Value value;
    ui::getCtrlVal(panel, TP_LIST, value);
    EXPECT_EQ(value, ui::Value(0));
    // 30 now sits at index 4, and no item holds 31.
    ui::getIndexFromValue(panel, TP_LIST, index, 30);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(ui::getIndexFromValue(panel, TP_LIST, index, 31), ui::UIE_INDEX_OUT_OF_RANGE);
    // Index 3 holds "row 2", so its value is 20.
    ui::setCtrlIndex(panel, TP_LIST, 3);
    ui::getValueFromIndex(panel, TP_LIST, 3, value);
    EXPECT_EQ(value, ui::Value(20));
    EXPECT_EQ(qobject_cast<QListView*>(ui::detail::controlWidget(panel, TP_LIST))->currentIndex().row(), 3);

    ui::checkListItem(panel, TP_LIST, 1, true);
    ui::checkListItem(panel, TP_LIST, 4, true);
    ui::getNumCheckedItems(panel, TP_LIST, count);
    EXPECT_EQ(count, 2);
    bool checked = false;
    ui::isListItemChecked(panel, TP_LIST, 4, checked);
    EXPECT_TRUE(checked);

    // Index 2 is "row 1"; after replacing it, deleting two items from index 1 leaves "first", "row
    // 2" and "row 3", and the selected "row 2" moves from index 3 to 1.
    ui::replaceListItem(panel, TP_LIST, 2, "changed", 55);
    ui::getValueFromIndex(panel, TP_LIST, 2, value);
    EXPECT_EQ(value, ui::Value(55));
    ui::deleteListItem(panel, TP_LIST, 1, 2);
    ui::getNumListItems(panel, TP_LIST, count);
    EXPECT_EQ(count, 3);
    ui::getCtrlIndex(panel, TP_LIST, index);
    EXPECT_EQ(index, 1) << "selection follows its row";
    // A count of -1 deletes from index 1 to the end, leaving only "first".
    ui::deleteListItem(panel, TP_LIST, 1, -1);
    ui::getNumListItems(panel, TP_LIST, count);
    EXPECT_EQ(count, 1);
    std::string label;
    EXPECT_EQ(ui::getLabelFromIndex(panel, TP_LIST, 5, label), ui::UIE_INDEX_OUT_OF_RANGE);
    ui::clearListCtrl(panel, TP_LIST);
    // After clearing there is no item to read a value from.
    EXPECT_EQ(ui::getCtrlVal(panel, TP_LIST, value), ui::UIE_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(ui::checkListItem(panel, TP_RING, 0, true), ui::UIE_TYPE_MISMATCH) << "rings have no checks";
    // This list's item values are integers, so a string value is refused.
    EXPECT_EQ(ui::insertListItem(panel, TP_LIST, -1, "text", std::string("x")), ui::UIE_TYPE_MISMATCH);
}

// A list of 100 000 rows goes in with one call and one notice to its view, every row reachable
// by scrolling; the selected row moves down with the rows put before it, and a tick the user
// sets is the control's.
TEST_F(ListsTablesTest, ALongListGoesInWholeWithOneNotice) {
    // The single row is selected, so once 100000 rows go in before it the selection sits at index
    // kRows.
    ui::insertListItem(panel, TP_LIST, -1, "selected", -1);
    auto* list = qobject_cast<QListView*>(ui::detail::controlWidget(panel, TP_LIST));
    ASSERT_NE(list, nullptr);
    Notices inserted(list->model(), &QAbstractItemModel::rowsInserted);
    constexpr int kRows = 100000;
    std::vector<ui::ListEntry> rows;
    for (int i = 0; i < kRows; ++i)
        rows.push_back({"\033p30c" + std::to_string(i + 1) + "\033p100c" + std::to_string(i % 997), i});
    ASSERT_EQ(ui::insertListItems(panel, TP_LIST, 0, rows), ui::UIE_OK);
    EXPECT_EQ(inserted.count, 1);
    int count = 0, index = -1;
    ui::getNumListItems(panel, TP_LIST, count);
    EXPECT_EQ(count, kRows + 1);
    ASSERT_EQ(list->model()->rowCount(), kRows + 1);
    ui::getCtrlIndex(panel, TP_LIST, index);
    EXPECT_EQ(index, kRows);
    EXPECT_EQ(list->currentIndex().row(), kRows);
    ui::Value value;
    ui::getValueFromIndex(panel, TP_LIST, kRows - 1, value);
    EXPECT_EQ(value, ui::Value(kRows - 1));
    const QModelIndex last = list->model()->index(kRows - 1, 0);
    // Row kRows - 1 has i = 99999, so its columns read 100000 and 99999 % 997.
    EXPECT_EQ(last.data(Qt::ToolTipRole).toString(), "100000  " + QString::number((kRows - 1) % 997));
    list->resize(400, 200);
    list->scrollTo(last);
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(last))) << "the last row is reachable";

    // Setting the check through the model, as a user's tick would, is seen by isListItemChecked.
    list->model()->setData(last, Qt::Checked, Qt::CheckStateRole);
    bool checked = false;
    ui::isListItemChecked(panel, TP_LIST, kRows - 1, checked);
    EXPECT_TRUE(checked);
    // A row that cannot go in keeps the others out too.
    EXPECT_EQ(ui::insertListItems(panel, TP_LIST, -1, {{"a", 1}, {"b", std::string("x")}}), ui::UIE_TYPE_MISMATCH);
    ui::getNumListItems(panel, TP_LIST, count);
    EXPECT_EQ(count, kRows + 1);
}

TEST_F(ListsTablesTest, RingItemsChangeAtRunTime) {
    // Appended after the ring's items, the new one lands at index 3; setting the value 4 selects
    // it.
    ui::insertListItem(panel, TP_RING, -1, "Blackman", 4);
    ui::setCtrlVal(panel, TP_RING, 4);
    int index = 0;
    ui::getCtrlIndex(panel, TP_RING, index);
    EXPECT_EQ(index, 3);
    // Deleting the selected item leaves the ring on an item whose value is 3.
    ui::deleteListItem(panel, TP_RING, 3, 1);
    ui::Value value;
    ui::getCtrlVal(panel, TP_RING, value);
    EXPECT_EQ(value, ui::Value(3));
}

TEST_F(ListsTablesTest, TableCellsRowsActiveCellAndSort) {
    int rows = 0, columns = 0;
    // The resource gives 2 rows and 3 columns; below, column 1 holds integers, column 2 floating
    // values and column 3 strings.
    ui::getNumTableRows(panel, TP_TABLE, rows);
    ui::getNumTableColumns(panel, TP_TABLE, columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 3);
    ASSERT_EQ(ui::insertTableRows(panel, TP_TABLE, -1, 2), ui::UIE_OK);
    const double masses[] = {500.25, 100.5, 300.125, 200.0};
    // Table rows and columns count from 1, unlike the view's model indexes used further down.
    for (int r = 1; r <= 4; ++r) {
        ui::setTableCellVal(panel, TP_TABLE, r, 1, r);
        ui::setTableCellVal(panel, TP_TABLE, r, 2, masses[r - 1]);
        ui::setTableCellVal(panel, TP_TABLE, r, 3, std::string("p") + std::to_string(r));
    }
    EXPECT_EQ(ui::setTableCellVal(panel, TP_TABLE, 1, 3, 5), ui::UIE_TYPE_MISMATCH);
    EXPECT_EQ(ui::setTableCellVal(panel, TP_TABLE, 5, 1, 5), ui::UIE_INDEX_OUT_OF_RANGE);
    ui::Value v;
    ui::getTableCellVal(panel, TP_TABLE, 2, 2, v);
    EXPECT_EQ(v, ui::Value(100.5));
    auto* table = qobject_cast<QTableView*>(ui::detail::controlWidget(panel, TP_TABLE));
    ASSERT_NE(table, nullptr);
    // Model row 1, column 1 is table cell (2, 2), shown with three decimals.
    EXPECT_EQ(table->model()->index(1, 1).data().toString(), "100.500") << "shown with the column's precision";

    // Ascending by column 2 over rows 1..4: masses 100.5, 200, 300.125 and 500.25 belong to rows
    // 2, 4, 3 and 1, and each whole row moves with its mass.
    ASSERT_EQ(ui::sortTableCells(panel, TP_TABLE, 1, 4, 2, false), ui::UIE_OK);
    std::vector<int> order;
    for (int r = 1; r <= 4; ++r) {
        ui::getTableCellVal(panel, TP_TABLE, r, 1, v);
        order.push_back(std::get<int>(v));
    }
    EXPECT_EQ(order, (std::vector<int>{2, 4, 3, 1}));
    // Rows 2..3 already hold 4 and 3, so a descending sort of only those rows keeps 4 in row 2 and
    // touches nothing outside the range.
    ui::sortTableCells(panel, TP_TABLE, 2, 3, 1, true);
    ui::getTableCellVal(panel, TP_TABLE, 2, 1, v);
    EXPECT_EQ(v, ui::Value(4));

    ASSERT_EQ(ui::setActiveTableCell(panel, TP_TABLE, 3, 2), ui::UIE_OK);
    int row = 0, column = 0;
    ui::getActiveTableCell(panel, TP_TABLE, row, column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 2);
    // Table cell (3, 2) is model row 2.
    EXPECT_EQ(table->currentIndex().row(), 2);

    // A new row at 1 gives 5 rows; deleting from row 2 with -1 removes all but that new row.
    ui::insertTableRows(panel, TP_TABLE, 1, 1);
    ui::getTableCellVal(panel, TP_TABLE, 1, 2, v);
    EXPECT_EQ(v, ui::Value(0.0)) << "a new row holds empty cells of the column types";
    ui::deleteTableRows(panel, TP_TABLE, 2, -1);
    ui::getNumTableRows(panel, TP_TABLE, rows);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(table->model()->rowCount(), 1);
}

} // namespace

namespace {

class TableLooksTest : public ::testing::Test {
protected:
    void SetUp() override { panel = ui::loadPanel(0, kTestUir, TP_MAIN); }
    void TearDown() override { ui::discardPanel(panel); }
    int panel = 0;
};

TEST_F(TableLooksTest, CellLooksAndRowHeightsTravelWithTheirRows) {
    // The resource table has 2 rows, so there are 4 after this.
    ui::insertTableRows(panel, TP_TABLE, -1, 2); // 4 rows
    // Column 1 takes 4, 3, 2, 1 from row 1; three values starting at row 3 would pass row 4, and
    // integers for string column 3 are refused.
    ASSERT_EQ(ui::setTableColumnVals(panel, TP_TABLE, 1, 1, {4, 3, 2, 1}), ui::UIE_OK);
    EXPECT_EQ(ui::setTableColumnVals(panel, TP_TABLE, 1, 3, {1, 2, 3}), ui::UIE_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(ui::setTableColumnVals(panel, TP_TABLE, 3, 1, {1}), ui::UIE_TYPE_MISMATCH);
    ASSERT_EQ(ui::setTableCellAttr(panel, TP_TABLE, 1, 2, ui::CellAttr::TextBold, 1), ui::UIE_OK);
    // Column 0 gives the attribute to every cell of the row, as column 3 of the moved row shows
    // below.
    ASSERT_EQ(ui::setTableCellAttr(panel, TP_TABLE, 1, 0, ui::CellAttr::BackColor, 0xC0C0C0), ui::UIE_OK);
    ASSERT_EQ(ui::setTableRowHeight(panel, TP_TABLE, 1, 45), ui::UIE_OK);

    // The new row 1 has no height of its own, reported as 0.
    ui::insertTableRows(panel, TP_TABLE, 1, 1); // the styled row moves to row 2
    int value = 0;
    ui::getTableCellAttr(panel, TP_TABLE, 2, 2, ui::CellAttr::TextBold, value);
    EXPECT_EQ(value, 1);
    ui::getTableCellAttr(panel, TP_TABLE, 2, 3, ui::CellAttr::BackColor, value);
    EXPECT_EQ(value, 0xC0C0C0);
    ui::getTableRowHeight(panel, TP_TABLE, 2, value);
    EXPECT_EQ(value, 45);
    ui::getTableRowHeight(panel, TP_TABLE, 1, value);
    EXPECT_EQ(value, 0);
    auto* table = qobject_cast<QTableView*>(ui::detail::controlWidget(panel, TP_TABLE));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->model()->index(1, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(table->rowHeight(1), 45);

    // Ascending on column 1 puts the row holding 4 last, at row 5, and its height and bold cell
    // move with it.
    ui::sortTableCells(panel, TP_TABLE, 1, 5, 1, false); // charges 0, 4, 3, 2, 1 -> 0, 1, 2, 3, 4
    ui::getTableRowHeight(panel, TP_TABLE, 5, value);
    EXPECT_EQ(value, 45) << "the row holding 4 keeps its height";
    ui::getTableCellAttr(panel, TP_TABLE, 5, 2, ui::CellAttr::TextBold, value);
    EXPECT_EQ(value, 1);
    // Deleting row 5 and appending a new one gives a fresh row 5 with no height of its own.
    ui::deleteTableRows(panel, TP_TABLE, 5, 1);
    ui::insertTableRows(panel, TP_TABLE, -1, 1);
    ui::getTableRowHeight(panel, TP_TABLE, 5, value);
    EXPECT_EQ(value, 0) << "a deleted row takes its looks along";
}

// Rows inserted, a column written and a column styled in one call are one notice to the view
// each, however long the table: no work a cell.
TEST_F(TableLooksTest, AColumnWrittenOrStyledInOneCallIsOneNotice) {
    auto* table = qobject_cast<QTableView*>(ui::detail::controlWidget(panel, TP_TABLE));
    ASSERT_NE(table, nullptr);
    Notices changed(table->model(), &QAbstractItemModel::dataChanged);
    Notices inserted(table->model(), &QAbstractItemModel::rowsInserted);
    // 20000 rows: 2 from the resource plus kRows - 2 inserted in one call.
    constexpr int kRows = 20000;
    ASSERT_EQ(ui::insertTableRows(panel, TP_TABLE, -1, kRows - 2), ui::UIE_OK);
    std::vector<ui::Value> charges;
    std::vector<int> bold, colour;
    for (int i = 0; i < kRows; ++i) {
        charges.push_back(i % 7);
        bold.push_back(i % 3 == 0 ? 1 : 0);
        // Odd entries get red; -1 leaves a cell without a colour of its own, as the foreground
        // check below shows.
        colour.push_back(i % 2 ? 0xFF0000 : -1);
    }
    ASSERT_EQ(ui::setTableColumnVals(panel, TP_TABLE, 1, 1, charges), ui::UIE_OK);
    ASSERT_EQ(ui::setTableColumnCellAttrs(panel, TP_TABLE, 2, 1, ui::CellAttr::TextBold, bold), ui::UIE_OK);
    ASSERT_EQ(ui::setTableColumnCellAttrs(panel, TP_TABLE, 2, 1, ui::CellAttr::TextColor, colour), ui::UIE_OK);
    // One insert and three column writes give one notice each, whatever the row count.
    EXPECT_EQ(inserted.count, 1);
    EXPECT_EQ(changed.count, 3);

    const QAbstractItemModel* cells = table->model();
    ASSERT_EQ(cells->rowCount(), kRows);
    EXPECT_EQ(cells->index(kRows - 1, 0).data().toString(), QString::number((kRows - 1) % 7));
    // Entry i lands in table row i + 1, model row i; 3000 is a multiple of 3 and so bold, 2999 is
    // not, and 3001 is odd and so red.
    EXPECT_TRUE(cells->index(3000, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(cells->index(2999, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(cells->index(3001, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0xFF, 0, 0));
    EXPECT_FALSE(cells->index(3000, 1).data(Qt::ForegroundRole).isValid()) << "-1 is the style's own colour";
    int value = -1;
    ui::getTableCellAttr(panel, TP_TABLE, 3001, 2, ui::CellAttr::TextBold, value);
    EXPECT_EQ(value, 1);
    // Seven values from row kRows - 5 would reach row kRows + 1, one past the end, so the call is
    // refused; row kRows (entry 19999, not a multiple of 3) stays 0.
    EXPECT_EQ(ui::setTableColumnCellAttrs(panel, TP_TABLE, 2, kRows - 5, ui::CellAttr::TextBold, {1, 1, 1, 1, 1, 1, 1}),
              ui::UIE_INDEX_OUT_OF_RANGE);
    ui::getTableCellAttr(panel, TP_TABLE, kRows, 2, ui::CellAttr::TextBold, value);
    EXPECT_EQ(value, 0) << "a call refused changes nothing";
}

// Heights for many rows at once: each row takes its own, a divider lower than the header's
// least row height included, the rows outside the range keep theirs, and the header's least
// height is as before.
TEST_F(TableLooksTest, ManyRowHeightsSetAtOnceReachTheView) {
    auto* table = qobject_cast<QTableView*>(ui::detail::controlWidget(panel, TP_TABLE));
    ASSERT_NE(table, nullptr);
    constexpr int kRows = 5000;
    ASSERT_EQ(ui::insertTableRows(panel, TP_TABLE, -1, kRows - 2), ui::UIE_OK);
    ASSERT_EQ(ui::setTableRowHeight(panel, TP_TABLE, 1, 45), ui::UIE_OK);
    // Taken before any writes so the test can show the writes leave the header's least and default
    // section sizes unchanged.
    const int minimum = table->verticalHeader()->minimumSectionSize();
    const int fallback = table->verticalHeader()->defaultSectionSize();
    std::vector<int> heights(kRows - 1);
    for (std::size_t i = 0; i < heights.size(); ++i)
        heights[i] = i % 3 == 0 ? 55 : i % 7 == 0 ? 8 : 0;
    // -1 is refused as a height, and kRows - 1 heights from row 3 would run past the last row.
    EXPECT_EQ(ui::setTableRowHeights(panel, TP_TABLE, 2, {20, -1}), ui::UIE_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(ui::setTableRowHeights(panel, TP_TABLE, 3, heights), ui::UIE_INDEX_OUT_OF_RANGE);
    ASSERT_EQ(ui::setTableRowHeights(panel, TP_TABLE, 2, heights), ui::UIE_OK);

    EXPECT_EQ(table->rowHeight(0), 45) << "a row outside the range keeps its height";
    long total = 45;
    for (int row = 1; row < kRows; ++row) {
        const int wanted = heights[static_cast<std::size_t>(row - 1)];
        // A positive height is used as given, 8 included, while 0 leaves the header's default;
        // getTableRowHeight returns what was set, 0 included.
        ASSERT_EQ(table->rowHeight(row), wanted > 0 ? wanted : fallback) << row;
        int stored = -1;
        ui::getTableRowHeight(panel, TP_TABLE, row + 1, stored);
        ASSERT_EQ(stored, wanted) << row;
        total += table->rowHeight(row);
    }
    // The header's length is the sum of all row heights, so it matches only if every height
    // reached the view.
    EXPECT_EQ(table->verticalHeader()->length(), total);
    EXPECT_EQ(table->verticalHeader()->minimumSectionSize(), minimum);

    // Sorted end to end, every row takes its height along.
    std::vector<int> before(kRows);
    std::vector<ui::Value> keys(kRows);
    for (int row = 0; row < kRows; ++row) {
        before[static_cast<std::size_t>(row)] = table->rowHeight(row);
        keys[static_cast<std::size_t>(row)] = kRows - row;
    }
    // Keys from kRows down to 1 make the ascending sort reverse the rows, so row r ends with the
    // height row kRows - 1 - r had.
    ASSERT_EQ(ui::setTableColumnVals(panel, TP_TABLE, 1, 1, keys), ui::UIE_OK);
    ASSERT_EQ(ui::sortTableCells(panel, TP_TABLE, 1, kRows, 1, false), ui::UIE_OK);
    for (int row = 0; row < kRows; ++row)
        ASSERT_EQ(table->rowHeight(row), before[static_cast<std::size_t>(kRows - 1 - row)]) << row;

    // One row back to the default, alone.
    ASSERT_EQ(ui::setTableRowHeight(panel, TP_TABLE, 1, 0), ui::UIE_OK);
    EXPECT_EQ(table->rowHeight(0), fallback);
}

TEST_F(TableLooksTest, TextRowsHoldTextInNumericColumns) {
    // One text row goes in at row 2; its cells hold text whatever their columns' types.
    ASSERT_EQ(ui::insertTableTextRows(panel, TP_TABLE, 2, 1), ui::UIE_OK);
    ui::Value v;
    ui::getTableCellVal(panel, TP_TABLE, 2, 1, v);
    // A new text row's cells are empty strings.
    EXPECT_EQ(v, ui::Value(std::string()));
    EXPECT_EQ(ui::setTableCellVal(panel, TP_TABLE, 2, 2, std::string("divider")), ui::UIE_OK);
    EXPECT_EQ(ui::setTableCellVal(panel, TP_TABLE, 3, 2, std::string("x")), ui::UIE_TYPE_MISMATCH)
        << "the rows around it keep their column types";

    // The user's edits and writes to the active cell follow the same rule.
    auto* table = qobject_cast<QTableView*>(ui::detail::controlWidget(panel, TP_TABLE));
    ASSERT_NE(table, nullptr);
    QAbstractItemModel* cells = table->model();
    // Reads a cell's alignment role, used below to tell text, aligned left, from numbers, aligned
    // right.
    const auto alignment = [&](int row, int column) { return cells->index(row, column).data(Qt::TextAlignmentRole).toInt(); };
    // Model row 1 is table row 2, the text row, so an edit there keeps the text.
    cells->setData(cells->index(1, 0), "note");
    ui::getTableCellVal(panel, TP_TABLE, 2, 1, v);
    EXPECT_EQ(v, ui::Value(std::string("note")));
    // Model row 2 is table row 3, a numeric row; text that is no number leaves the cell 0.
    cells->setData(cells->index(2, 0), "note");
    ui::getTableCellVal(panel, TP_TABLE, 3, 1, v);
    EXPECT_EQ(v, ui::Value(0)) << "text that is no number restores a numeric cell";
    ASSERT_EQ(ui::setActiveTableCell(panel, TP_TABLE, 2, 2), ui::UIE_OK);
    // setCtrlVal writes to the active cell, so it follows the same rule as a direct cell write.
    EXPECT_EQ(ui::setCtrlVal(panel, TP_TABLE, std::string("active")), ui::UIE_OK);
    ui::getTableCellVal(panel, TP_TABLE, 2, 2, v);
    EXPECT_EQ(v, ui::Value(std::string("active")));
    ASSERT_EQ(ui::setActiveTableCell(panel, TP_TABLE, 3, 2), ui::UIE_OK);
    EXPECT_EQ(ui::setCtrlVal(panel, TP_TABLE, std::string("active")), ui::UIE_TYPE_MISMATCH);
    EXPECT_FALSE(alignment(1, 1) & Qt::AlignRight) << "text aligns left";
    EXPECT_TRUE(alignment(2, 1) & Qt::AlignRight) << "numbers align right";

    // Sorting moves the text row with its kind.
    ui::setTableCellVal(panel, TP_TABLE, 1, 2, 9.0);
    // Row 1 now holds 9.0 and the text row sorts as 0, so the text row goes ahead of it; row 1
    // afterwards takes a string and aligns left.
    ASSERT_EQ(ui::sortTableCells(panel, TP_TABLE, 1, 3, 2, false), ui::UIE_OK); // text sorts as 0
    ui::getTableCellVal(panel, TP_TABLE, 1, 1, v);
    EXPECT_EQ(v, ui::Value(std::string("note")));
    EXPECT_EQ(ui::setTableCellVal(panel, TP_TABLE, 1, 1, std::string("moved")), ui::UIE_OK);
    EXPECT_FALSE(alignment(0, 1) & Qt::AlignRight);
}

TEST_F(TableLooksTest, HiddenTabPageLosesItsTabUntilShownAgain) {
    int page = 0;
    // Tab page 0 of the tab control is a panel with its own handle.
    ui::getPanelHandleFromTabPage(panel, TP_TAB, 0, page);
    ui::Value visible;
    ui::getPanelAttr(page, ui::Attr::Visible, visible);
    EXPECT_EQ(visible, ui::Value(1));
    // Hiding the page panel hides its tab too; displayPanel shows both again.
    ASSERT_EQ(ui::setPanelAttr(page, ui::Attr::Visible, 0), ui::UIE_OK);
    ui::getPanelAttr(page, ui::Attr::Visible, visible);
    EXPECT_EQ(visible, ui::Value(0));
    auto* tabs = qobject_cast<QTabWidget*>(ui::detail::controlWidget(panel, TP_TAB));
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->isTabVisible(0));
    ui::displayPanel(page);
    EXPECT_TRUE(tabs->isTabVisible(0));
}

} // namespace
