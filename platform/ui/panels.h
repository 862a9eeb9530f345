// Panels and controls of the panel run time. Panels are loaded from registered resources
// (resources.h) by file name and panel constant; every load makes a fresh instance with its
// own positive int handle. A stale or unknown handle is detected and the call returns a
// negative status (UIE_INVALID_PANEL or UIE_INVALID_CONTROL), never touching freed memory.
#pragma once

#include <functional>

#include "platform/ui/resources.h"

#include <string>
#include <vector>

namespace ui {

enum Status {
    UIE_OK = 0,
    UIE_INVALID_PANEL = -1,
    UIE_INVALID_CONTROL = -2,
    UIE_RESOURCE_NOT_FOUND = -3,
    UIE_PANEL_NOT_FOUND = -4,
    UIE_INDEX_OUT_OF_RANGE = -5,
    UIE_TYPE_MISMATCH = -6,
    UIE_INVALID_MENU = -7,
    UIE_BUSY = -8,             // refused: another operation is running
    UIE_FILE_ERROR = -9,       // a panel-state file cannot be read or written, or is not one
    UIE_CALLBACK_FAILED = -10, // the callback ended in an exception (the user has been told)
};

// Attributes of controls and panels. The value type follows the attribute: texts for
// Label/Title, ints for the others except Min/Max/Interval (double).
enum class Attr {
    Dimmed,  // int 0/1
    Visible, // int 0/1
    Label,   // string (control label, button text)
    Title,   // string (panel title)
    Top,
    Left,
    Width,
    Height,    // int pixels
    Precision, // int digits of a double numeric
    Min,
    Max,       // double range of a numeric
    Indicator, // int 1: indicator mode (the user cannot operate it), 0: hot
    TextColor,
    BackColor,   // int 0xRRGGBB
    Interval,    // double seconds of a timer
    Enabled,     // int 0/1 of a timer
    CheckMode,   // int 0/1 of a list box
    AcceptDrops, // int 0/1 of a panel
    ActivePage,  // int index of a tab control
};

// --- panels -----------------------------------------------------------------------------
// parent 0: a top-level window; otherwise a child panel of `parent` (inside its area).
int loadPanel(int parent, const std::string& resourceFile, int panelId);
int displayPanel(int panel); // shows and raises
// Does ahead what showing the panel for the first time needs (its native window, style and
// layout), without showing it, so that a later displayPanel shows it at once.
int preparePanel(int panel);
int hidePanel(int panel);
int discardPanel(int panel); // also discards its child panels and tab pages
// While a hold is in place, displayPanel leaves a top-level panel for which `shows` says false
// loaded, laid out and out of sight: work that drives panels with no one watching (an
// unattended job) keeps them off the screen. Such a panel counts as visible (Attr::Visible)
// until it is hidden or the hold ends; then it is hidden. Holds nest; the innermost decides.
class PanelDisplayHold {
public:
    explicit PanelDisplayHold(std::function<bool(int panel)> shows);
    ~PanelDisplayHold();
    PanelDisplayHold(const PanelDisplayHold&) = delete;
    PanelDisplayHold& operator=(const PanelDisplayHold&) = delete;
};
bool isValidPanel(int panel);
int setPanelAttr(int panel, Attr attr, const Value& value);
int getPanelAttr(int panel, Attr attr, Value& out);
int installPanelCallback(int panel, PanelCallback cb, void* callbackData);
// Delivers a synthetic event to the panel callback; returns its result, or 0 if none.
// Code-made events are never refused as busy; an exception gives UIE_CALLBACK_FAILED as for
// callMenuCallback.
int callPanelCallback(int panel, int event, int eventData1 = 0, int eventData2 = 0);
// The resource constant a panel was loaded from, or -1.
int panelIdOf(int panel);
// The files of the last EVENT_FILESDROPPED on the panel.
std::vector<std::string> droppedFiles(int panel);
// The panel with the keyboard focus among top-level and child panels, or 0.
int activePanel();

// --- controls ---------------------------------------------------------------------------
int setCtrlVal(int panel, int control, const Value& value);
int getCtrlVal(int panel, int control, Value& out);
// Typed conveniences; they convert between int and double where the control holds a number.
int getCtrlInt(int panel, int control, int& out);
int getCtrlDouble(int panel, int control, double& out);
int getCtrlString(int panel, int control, std::string& out);
// The control's value as a number, 0 for a stale handle or a value that is not a number.
inline int ctrlInt(int panel, int control) {
    int v = 0;
    getCtrlInt(panel, control, v);
    return v;
}
inline double ctrlDouble(int panel, int control) {
    double v = 0;
    getCtrlDouble(panel, control, v);
    return v;
}
// The control's text; empty for a stale handle.
inline std::string ctrlString(int panel, int control) {
    std::string s;
    getCtrlString(panel, control, s);
    return s;
}
int setCtrlAttr(int panel, int control, Attr attr, const Value& value);
int getCtrlAttr(int panel, int control, Attr attr, Value& out);
int installCtrlCallback(int panel, int control, CtrlCallback cb, void* callbackData);
// Runs the control's callback with a synthetic event, as a user action would; returns the
// callback's result, or 0 when the control has none. Never refused as busy; an exception
// gives UIE_CALLBACK_FAILED as for callMenuCallback.
int callCtrlCallback(int panel, int control, int event, int eventData1 = 0, int eventData2 = 0);
// Work the program has left to finish before the next command reads its data: called before
// every control, panel and menu callback with the panel and control (0 for a panel's own
// callback, the item for a menu with panel 0), it decides itself which commands must wait for it.
void setCommandPrologue(std::function<void(int panel, int control)> prologue);
int setActiveCtrl(int panel, int control);
int defaultCtrl(int panel, int control); // restores the resource default value

// --- rings and list boxes (items: label + value) -----------------------------------------
// index -1 appends. Labels may carry column escapes: ESC 'p' <pixels> then 'l', 'c' or 'r'
// starts a column at that pixel position; the label text is kept as given.
constexpr char kColumnEscape = '\033';
int insertListItem(int panel, int control, int index, const std::string& label, const Value& value);
// Many items in one call, before `index` (-1 appends): a long list goes in at once, the view
// told once.
struct ListEntry {
    std::string label;
    Value value;
};
int insertListItems(int panel, int control, int index, const std::vector<ListEntry>& entries);
int replaceListItem(int panel, int control, int index, const std::string& label, const Value& value);
int deleteListItem(int panel, int control, int index, int count); // count -1: to the end
int clearListCtrl(int panel, int control);
int getNumListItems(int panel, int control, int& count);
int getLabelFromIndex(int panel, int control, int index, std::string& label);
int getValueFromIndex(int panel, int control, int index, Value& value);
int getIndexFromValue(int panel, int control, int& index, const Value& value);
int getCtrlIndex(int panel, int control, int& index); // selected item, -1 none
int setCtrlIndex(int panel, int control, int index);
// The selected item's index, -1 for none or a stale handle.
inline int ctrlIndex(int panel, int control) {
    int index = -1;
    getCtrlIndex(panel, control, index);
    return index;
}
int checkListItem(int panel, int control, int index, bool checked);
int isListItemChecked(int panel, int control, int index, bool& checked);
int getNumCheckedItems(int panel, int control, int& count);
// The columns a label renders into (text between escapes), for tests and for printing.
std::vector<std::string> listLabelColumns(const std::string& label);

// --- tables (rows and columns from 1 as in the resource) ---------------------------------
int insertTableRows(int panel, int control, int beforeRow, int count); // -1 appends
int deleteTableRows(int panel, int control, int row, int count);       // count -1: to the end
int getNumTableRows(int panel, int control, int& rows);
int getNumTableColumns(int panel, int control, int& columns);
int setTableCellVal(int panel, int control, int row, int column, const Value& value);
int getTableCellVal(int panel, int control, int row, int column, Value& out);
// A numeric cell's value as a double; 0 for a text cell, a bad index or a stale handle.
inline double tableCellDouble(int panel, int control, int row, int column) {
    Value v;
    getTableCellVal(panel, control, row, column, v);
    if (const double* d = std::get_if<double>(&v))
        return *d;
    if (const int* i = std::get_if<int>(&v))
        return *i;
    return 0;
}
// Digits after the point of a double column, for its cells now and later.
int setTableColumnPrecision(int panel, int control, int column, int precision);
int getActiveTableCell(int panel, int control, int& row, int& column);
int setActiveTableCell(int panel, int control, int row, int column);
// Sorts rows [firstRow, lastRow] by `column`, ascending or descending.
int sortTableCells(int panel, int control, int firstRow, int lastRow, int column, bool descending);

// Cell looks. Colours are 0xRRGGBB, -1 the style's own; TextBold is 0 or 1. Column 0 sets
// every column of the row.
enum class CellAttr { TextColor, BackColor, TextBold };
int setTableCellAttr(int panel, int control, int row, int column, CellAttr attr, int value);
// One look down `column` from `firstRow`, a value a row (the rows must exist): a long column
// styled in one call.
int setTableColumnCellAttrs(int panel, int control, int column, int firstRow, CellAttr attr,
                            const std::vector<int>& values);
int getTableCellAttr(int panel, int control, int row, int column, CellAttr attr, int& value);
// Explicit row height in pixels; 0 returns the row to the table's default height.
int setTableRowHeight(int panel, int control, int row, int height);
// Rows from `firstRow` on take heights[i] each (0 the default): one pass however many rows.
int setTableRowHeights(int panel, int control, int firstRow, const std::vector<int>& heights);
int getTableRowHeight(int panel, int control, int row, int& height);
// Inserts rows whose cells hold text whatever their column's type (empty at first), such as
// the divider rows between groups of a table.
int insertTableTextRows(int panel, int control, int beforeRow, int count);
// Writes `values` down `column` from `firstRow` in one pass (the rows must exist).
int setTableColumnVals(int panel, int control, int column, int firstRow, const std::vector<Value>& values);

// --- tab controls ------------------------------------------------------------------------
int getPanelHandleFromTabPage(int panel, int control, int pageIndex, int& pagePanel);
int deleteTabPage(int panel, int control, int pageIndex, int count);
int getNumTabPages(int panel, int control, int& count);
// A tab page's panel hidden with setPanelAttr(page, Attr::Visible, 0) or hidePanel loses its tab
// until it is made visible again; getPanelAttr(page, Attr::Visible) reports whether it has one.

// --- panel state -------------------------------------------------------------------------
// Saves every control value of the panel (list items, checks and table cells included) under
// `stateIndex` in `path`; other indices in the file are kept. Recall restores them without
// raising events; UIE_INDEX_OUT_OF_RANGE when the file holds no such index.
int savePanelState(int panel, const std::string& path, int stateIndex);
int recallPanelState(int panel, const std::string& path, int stateIndex);

// --- main window --------------------------------------------------------------------------
// Top-level panels whose resource panel is marked as the main window become the central
// window; other top-level plot windows are child windows of it (cascaded). Null in tests.
int setMainPanel(int panel);
int mainPanel();
int cascadeChildWindows();

} // namespace ui
