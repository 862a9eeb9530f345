// Saving and recalling every control value of a panel.
#include "platform/ui/panels.h"
#include "support/gui/ui_test_resource.h"

#include <QTemporaryDir>

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Counts runs of the callback installed on the target's integer box; recalling a state must leave
// it at zero.
int g_events = 0;
int countEvents(int, int, int, void*, int, int) {
    // The comma operator increments first and then returns 0 as the callback's result.
    return ++g_events, 0;
}

// Gives each control kind on the main panel a value differing from a fresh panel, including text
// with tabs, backslashes, escape characters and a line break, so a state file must escape them to
// round-trip.
void fill(int panel) {
    ui::setCtrlVal(panel, TP_NUMERIC_INT, 8);
    ui::setCtrlVal(panel, TP_NUMERIC_DBL, 0.1 + 0.2); // needs every digit to come back equal
    ui::setCtrlVal(panel, TP_STRING, std::string("tab\there\\ and \033 escape"));
    ui::setCtrlVal(panel, TP_TEXTBOX, std::string("line 1\nline 2"));
    ui::setCtrlVal(panel, TP_RING, 0);
    ui::setCtrlVal(panel, TP_TEXT_RING, std::string("l"));
    ui::setCtrlVal(panel, TP_SWITCH, 1);
    ui::setCtrlVal(panel, TP_CHECK, 1);
    ui::setCtrlVal(panel, TP_SLIDE, 12.5);
    ui::setCtrlVal(panel, TP_TAB, 1);
    // List labels carry escape sequences and the items carry the values 1 and 2; item 1 is then
    // checked and made current.
    ui::insertListItem(panel, TP_LIST, -1, "\033p30c1\033p100c301.1", 1);
    ui::insertListItem(panel, TP_LIST, -1, "\033p30c2\033p100c402.2", 2);
    ui::checkListItem(panel, TP_LIST, 1, true);
    ui::setCtrlIndex(panel, TP_LIST, 1);
    ui::insertTableRows(panel, TP_TABLE, -1, 1);
    // Row 3 gets an int, a double and a string cell, one of each value type.
    ui::setTableCellVal(panel, TP_TABLE, 3, 1, 4);
    ui::setTableCellVal(panel, TP_TABLE, 3, 2, 1234.5678);
    ui::setTableCellVal(panel, TP_TABLE, 3, 3, std::string("C6H12O6"));
}

// Every saved value of a panel as text, to compare two panels.
std::string snapshot(int panel) {
    // Values are joined with "|" in a fixed control order, so snapshots of two panels compare
    // position by position.
    std::string out;
    auto add = [&](const ui::Value& v) {
        // Strings go in as they are; ints and doubles go through std::to_string, which prints a
        // double with six decimals.
        out += std::visit(
                   [](auto&& x) {
                       if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
                           return x;
                       else
                           return std::to_string(x);
                   },
                   v) +
               "|";
    };
    for (int id : {TP_NUMERIC_INT, TP_NUMERIC_DBL, TP_STRING, TP_TEXTBOX, TP_RING, TP_TEXT_RING, TP_SWITCH,
                   TP_CHECK, TP_SLIDE, TP_TAB, TP_LIST}) {
        ui::Value v;
        // A control whose value cannot be read adds nothing rather than an empty field.
        if (ui::getCtrlVal(panel, id, v) == ui::UIE_OK)
            add(v);
    }
    double d = 0;
    ui::getCtrlDouble(panel, TP_NUMERIC_DBL, d);
    // Compared exactly, because to_string's six decimals would hide a lost last digit of 0.1 +
    // 0.2.
    out += d == 0.1 + 0.2 ? "exact|" : "inexact|";
    int count = 0;
    ui::getNumListItems(panel, TP_LIST, count);
    // Each list item adds its label followed by + when checked and - when not.
    for (int i = 0; i < count; ++i) {
        std::string label;
        bool checked = false;
        ui::getLabelFromIndex(panel, TP_LIST, i, label);
        ui::isListItemChecked(panel, TP_LIST, i, checked);
        out += label + (checked ? "+" : "-") + "|";
    }
    int rows = 0;
    ui::getNumTableRows(panel, TP_TABLE, rows);
    // Table rows and columns count from 1; only the first three columns are compared.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 3; ++c) {
            ui::Value v;
            ui::getTableCellVal(panel, TP_TABLE, r, c, v);
            add(v);
        }
    return out;
}

TEST(PanelState, SaveAndRecallRoundTripsEveryControlValue) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("job.state").toStdString();
    int source = ui::loadPanel(0, kTestUir, TP_MAIN);
    fill(source);
    // Two states go to the same file under indices 2 and 5; the second save keeps the first, as
    // recalling index 2 later shows.
    ASSERT_EQ(ui::savePanelState(source, path, 2), ui::UIE_OK);
    // Changed between the saves, so index 5 holds 1 and index 2 holds 8.
    ui::setCtrlVal(source, TP_NUMERIC_INT, 1);
    ASSERT_EQ(ui::savePanelState(source, path, 5), ui::UIE_OK);

    int target = ui::loadPanel(0, kTestUir, TP_MAIN);
    ui::installCtrlCallback(target, TP_NUMERIC_INT, countEvents, nullptr);
    // A stale item on the target: equal snapshots after the recall show the list was replaced, not
    // appended to.
    ui::insertListItem(target, TP_LIST, -1, "stale row", 9);
    ASSERT_EQ(ui::recallPanelState(target, path, 2), ui::UIE_OK);
    // Puts 8 back on the source so it matches what index 2 holds.
    ui::setCtrlVal(source, TP_NUMERIC_INT, 8);
    EXPECT_EQ(snapshot(target), snapshot(source));
    // The double came back equal to 0.1 + 0.2, not merely close to it.
    EXPECT_NE(snapshot(target).find("exact|"), std::string::npos);
    EXPECT_EQ(g_events, 0) << "recalling raises no events";

    ASSERT_EQ(ui::recallPanelState(target, path, 5), ui::UIE_OK) << "the other index is kept";
    int n = 0;
    ui::getCtrlInt(target, TP_NUMERIC_INT, n);
    EXPECT_EQ(n, 1);
    // Index 3 was never saved and reports out of range; a file that does not exist reports a file
    // error.
    EXPECT_EQ(ui::recallPanelState(target, path, 3), ui::UIE_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(ui::recallPanelState(target, dir.filePath("none").toStdString(), 2), ui::UIE_FILE_ERROR);

    // A file that is not a state file is neither read nor overwritten.
    const std::string foreign = dir.filePath("notes.txt").toStdString();
    // The temporary stream writes and closes within this statement, before the save looks at the
    // file.
    std::ofstream(foreign) << "my notes\n";
    EXPECT_EQ(ui::savePanelState(source, foreign, 1), ui::UIE_FILE_ERROR);
    std::ifstream in(foreign);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "my notes");

    ui::discardPanel(source);
    ui::discardPanel(target);
}

// A state file whose table row count was damaged (or made by hand) restores no more rows than
// the file holds cells for, instead of inserting billions of rows.
TEST(PanelState, TableRowCountIsBoundedByTheFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("job.state").toStdString();
    int source = ui::loadPanel(0, kTestUir, TP_MAIN);
    fill(source);
    ASSERT_EQ(ui::savePanelState(source, path, 1), ui::UIE_OK);
    int savedRows = 0;
    ui::getNumTableRows(source, TP_TABLE, savedRows);
    ASSERT_GT(savedRows, 0);

    // Rewrites the saved file: the table's rows line (control id, tab, "rows", tab) gets a count
    // of 2000000000, and a second text keeps every line except the table's cell lines.
    std::ifstream in(path);
    std::string text, line, cellless;
    const std::string rowsTag = std::to_string(TP_TABLE) + "\trows\t";
    const std::string cellTag = std::to_string(TP_TABLE) + "\tcell\t";
    while (std::getline(in, line)) {
        // rfind from position 0 only matches at the start, so this tests for the prefix.
        if (line.rfind(rowsTag, 0) == 0)
            line = rowsTag + "2000000000";
        text += line + "\n";
        if (line.rfind(cellTag, 0) != 0)
            cellless += line + "\n";
    }
    in.close();

    int target = ui::loadPanel(0, kTestUir, TP_MAIN);
    // Truncating replaces the file's contents with the edited text before the recall.
    std::ofstream(path, std::ios::trunc) << text;
    ASSERT_EQ(ui::recallPanelState(target, path, 1), ui::UIE_OK);
    int rows = 0;
    ui::getNumTableRows(target, TP_TABLE, rows);
    // The restored count equals the saved count, since the file holds cells for only those rows.
    EXPECT_EQ(rows, savedRows);
    EXPECT_EQ(snapshot(target), snapshot(source));

    std::ofstream(path, std::ios::trunc) << cellless; // no cells: bounded by the block's lines
    ASSERT_EQ(ui::recallPanelState(target, path, 1), ui::UIE_OK);
    ui::getNumTableRows(target, TP_TABLE, rows);
    // With no cell lines at all, the count is bounded by the lines of the block, far below the
    // 2000000000 written.
    EXPECT_LT(rows, 100);

    ui::discardPanel(source);
    ui::discardPanel(target);
}

} // namespace
