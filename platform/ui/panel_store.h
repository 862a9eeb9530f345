// Internal model of the panel run time: loaded panels and their controls, addressed by
// handle. The model holds every control value; the Qt widgets show it. Handles are never
// reused, so a stale handle finds nothing instead of a freed panel.
#pragma once

#include "platform/ui/list_label.h"
#include "platform/ui/resources.h"

#include <QFontMetrics>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMdiArea;
class QTimer;

namespace ui::detail {

class PanelWindow;

struct ListItem {
    std::string label;
    Value value;
    bool checked = false;
};

// How one table cell is drawn beyond its value.
struct CellLook {
    int textColor = -1, backColor = -1; // 0xRRGGBB, -1: the style's own
    bool bold = false;
};

// A table row's explicit height (0: the table's default), whether its cells hold text whatever
// their column's type, and the looks of its cells (empty until one is set).
struct RowLook {
    int height = 0;
    bool text = false;
    std::vector<CellLook> cells;
};

struct Control {
    ControlDef def;                        // the resource definition (defaults)
    int panel = 0;                         // owning panel handle
    Value value = 0;                       // scalar kinds
    std::string label;                     // current label
    std::vector<ListItem> items;           // rings and list boxes
    int index = -1;                        // selected item of a ring or list box
    std::vector<std::vector<Value>> cells; // table rows of cells
    std::vector<RowLook> rowLooks;         // table rows' looks, one per row of cells
    int activeRow = 1, activeColumn = 1;
    std::vector<int> pages; // tab pages: panel handles
    int activePage = 0;
    bool dimmed = false, visible = true, indicator = false, checkMode = false;
    int precision = 2;
    double min = -1e300, max = 1e300;
    double interval = 1.0;
    bool enabled = true;
    int textColor = -1, backColor = -1; // -1: the style's own
    CtrlCallback callback = nullptr;
    void* callbackData = nullptr;
    QPointer<QWidget> widget;
    QPointer<QLabel> caption;
    QPointer<QWidget> header; // column headings of a list box
    QPointer<QTimer> timer;
};

struct Panel {
    int handle = 0;
    int parent = 0;
    bool tabPage = false;
    std::string resource;
    PanelDef def;
    std::map<int, std::unique_ptr<Control>> controls;
    PanelCallback callback = nullptr;
    void* callbackData = nullptr;
    std::vector<std::string> dropped;
    int menuBar = 0;
    QPointer<PanelWindow> window; // the panel itself
    QPointer<QWidget> frame;      // what is moved and deleted: the MDI sub-window or the window
    QPointer<QMdiArea> mdiArea;   // the main panel's child-window area
    int suppressEvents = 0;       // > 0 while code changes the geometry
    // A top-level panel's position as its resource or the program gives it, relative to the
    // main window's client area; applied again when the panel is first shown, because the
    // main window may have moved (or got its menu bar) since the panel was loaded.
    QPoint place;
    bool shownOnce = false;
    bool heldBack = false; // displayed while a PanelDisplayHold kept it out of sight
    // It was placed while the main window showed no plot: shown again once one shows, it is
    // placed anew, clear of the plots, as a panel first shown then would be.
    bool placedWithoutPlots = false;
    // > 0: the least height it is sized down to, laid out to its window rather than scrolled
    // (setPanelLaidOutToWindow).
    int leastHeight = 0;
};

Panel* findPanel(int handle);
Control* findControl(int panel, int control);
int addPanel(std::unique_ptr<Panel> panel); // returns the new handle
std::unique_ptr<Panel> takePanel(int handle);
std::vector<int> childPanels(int parent);
std::vector<int> allPanels();

// Callback dispatch. They look the panel and control up afresh, so a callback may discard
// its own panel. The result is the callback's, or 0 when none is installed. Every call runs
// behind the command barrier: an exception is reported and gives UIE_CALLBACK_FAILED. Events
// from the user are refused with UIE_BUSY while a long operation holds a BusyGuard and the
// control is not its Stop; calls made by code are never refused.
enum class Origin { User, Code };
int fireCtrl(int panel, int control, int event, int eventData1 = 0, int eventData2 = 0,
             Origin origin = Origin::User);
int firePanel(int panel, int event, int eventData1 = 0, int eventData2 = 0, Origin origin = Origin::User);
// Whether a user event for (panel, control) may act now; beeps when it may not.
bool userMayAct(int panel, int control, int event);
// Runs a callback of the given origin behind the command barrier (menu items use it too).
// `panel` is the panel whose control, menu or own event the callback answers (0 none).
int runCallback(Origin origin, const std::function<int()>& callback, int panel = 0);
// The panels of the command under way: the panel whose control, menu or event started the
// outermost callback, and the panels that command has shown for the first time since. A panel
// the command opens is placed clear of them, so that it opens beside the panel it came from.
const std::vector<int>& commandPanels();
void noteShownByCommand(int panel);
// Runs the program's command prologue (see setCommandPrologue), if one is set.
void runCommandPrologue(int panel, int control);
// > 0 while a callback runs (widgets are then deleted later, not at once).
int callbackDepth();
struct CallbackScope {
    CallbackScope();
    ~CallbackScope();
};

// Widgets of controls (control_widgets.cpp).
void createControlWidget(Panel& panel, Control& control, QWidget* parent);
void showControlValue(Control& control); // model -> widget, no events
void showControlItems(Control& control); // list, ring and table contents -> widget
void showControlAttrs(Control& control); // dimmed, visible, geometry, colours, label
int initialiseControl(Control& control); // model from the definition

// Value rules (control_values.cpp).
int storeValue(Control& control, const Value& value); // converts, clamps; no widget update
bool valuesEqual(const Value& a, const Value& b);
Value convertTo(ValueType type, const Value& value, bool& ok);

// List boxes and rings.
void showListItems(Control& control);
QWidget* createListBox(Panel& panel, Control& control, QWidget* parent);
QWidget* createTable(Panel& panel, Control& control, QWidget* parent);
void showTableCells(Control& control);
// Table cells (rows and columns from 0, both ranges inclusive) whose values or looks changed:
// one notice to the view for the whole block.
void showCells(Control& control, int firstRow, int lastRow, int firstColumn, int lastColumn);
void showCell(Control& control, int row, int column);
// Rows of cells inserted, removed, or rearranged in [first, last), already in the control.
void tableRowsInserted(Control& control, int row, int count);
void tableRowsRemoved(Control& control, int row, int count);
void tableRowsMoved(Control& control, int first, int last);
// The type a table cell holds (row and column from 0): text in a text row, else its column's.
ValueType cellType(const Control& control, int row, int column);
QWidget* createTabControl(Panel& panel, Control& control, QWidget* parent);
void showTabPage(Control& control);
// A tab page's tab shown or hidden; false when the panel is not a page of a tab control.
bool setTabPageShown(Panel& page, bool shown);
// 1 when a tab page's tab is shown, 0 when hidden, -1 when the panel is not a tab page.
int tabPageShown(const Panel& page);

// Menu bars (menu_bars.cpp): detaches every menu bar of a discarded panel.
void discardPanelMenuBars(int panel);
void attachMenuBarWidget(int panel);

// Main window (main_window.cpp): the frame for a new panel.
void placePanelWindow(Panel& panel);
void detachMainPanel(int panel);
// Where a panel's (top, left) = (0, 0) lies in the coordinates of its frame's parent: for a
// top-level panel other than the main panel, the top left corner of the main window's client
// area (below its menu bar), so panels never open over the main window's menu; (0, 0)
// otherwise.
QPoint panelOrigin(const Panel& panel);
// Makes a top-level panel (not the main panel, not a child or a tab page) a tool window of the
// main window, so that it stays above the main window instead of being buried when the main
// window is clicked. Applied when the panel is shown; the panel keeps its screen position.
void attachToMainWindow(Panel& panel);
// Gives the tool windows of a main panel about to be discarded back their own top-level life.
void releaseToolWindows(int mainPanel);
// `at` (screen coordinates), moved down and right in steps until no other shown top-level
// panel has its top left corner there, so panels opened at one place cascade.
QPoint cascadedPosition(const Panel& panel, QPoint at);
// The frames (screen coordinates, window frame included) of the shown top-level panels other
// than `panel` and the main panel.
std::vector<QRect> shownToolPanelFrames(const Panel& panel);
// The shown command buttons of those panels, in screen coordinates (shownControlAreas).
std::vector<QRect> shownToolPanelButtons(const Panel& panel);
// The geometry (screen coordinates) a top-level panel first opens with, from `at`: where it
// covers neither the main window's shown child windows nor its menu bar nor the panel it was
// opened from nor another open panel when there is such a place, sized to the free room when it
// fits nowhere clear of them (the controls of a panel the user does not resize then scroll), and
// on the screen (placeWindow in
// window_placement.h). `related` are the frames (screen coordinates) of the panels of the
// command under way, kept clear as the plot windows are; `openedWith` those of them that the
// command opened (the panel it came from aside), and `openedWithControls` the title bars and
// shown controls of those (shownControlAreas).
QRect placeInSight(const Panel& panel, const Panel* main, QPoint at, const std::vector<QRect>& related = {},
                   const std::vector<QRect>& openedWith = {}, const std::vector<QRect>& openedWithControls = {},
                   const std::vector<QRect>& originKeep = {});
// Of a top-level panel that opens another: its command buttons and the start of its lists' and
// tables' rows (their first columns), in screen coordinates, as they show.
std::vector<QRect> originKeepAreas(const Panel& panel);
// Whether the main window shows a plot window (one not minimised).
bool plotShown(const Panel& main);
// The room the panel's shown controls and their captions take on its controls' area; empty when
// it has none.
QRect controlsArea(const Panel& panel);
// The title bar and the shown controls of a top-level panel, each with a margin of
// kButtonMargin, in screen coordinates: what another window lying over it must leave in sight.
// `buttonsOnly`: its shown command buttons alone.
std::vector<QRect> shownControlAreas(const Panel& panel, bool buttonsOnly = false);
// The room the panel's shown command buttons take on its controls' area, with a margin of
// kButtonMargin around them; empty when it has none.
inline constexpr int kButtonMargin = 6;
QRect commandButtonArea(const Panel& panel);
// What of the command buttons a panel opened smaller than its controls is scrolled to: their whole
// span with its margin where the view holds it; else the span without the margin, so that the
// first row and the last both show whole; else the last row with the view's height above it,
// the commands that run the panel being the ones a user needs last, after filling in the rest.
QRect commandsToShow(const Panel& panel);
// A panel of a fixed layout opened lower than its list or table and the command buttons below it
// (its controls scrolling): the list gives up rows, no fewer than a few left, and the controls
// below it move up by as much, so that the view holds the list's head and the buttons together.
void fitResultsToView(Panel& panel);
// The main panel, or null.
const Panel* mainPanelRecord();

// Turns a label with "__X" mnemonics into Qt's "&X" form.
QString mnemonicText(const std::string& label);

} // namespace ui::detail

namespace ui::detail {
void listWidgetInsert(Control& control, int row, int count);
void listWidgetRemove(Control& control, int row, int count);
void listWidgetUpdate(Control& control, int row);
void listWidgetSelect(Control& control);
// Where a list box's column headings stand: each centred over its column, broken into lines
// between words where the column is narrower than the heading.
struct ListHeading {
    QStringList lines;
    QRect text; // the room the heading's text takes, in the heading strip
};
// The columns a list row is painted in: those of its column escapes, or, in a list whose rows are
// fields (ControlDef::fieldSeparator), its fields under the column headings. Empty for a row
// shown as plain text.
std::vector<LabelColumn> listRowColumns(const Control& control, const std::string& label);
std::vector<ListHeading> listHeadingLayout(const std::vector<ColumnDef>& columns,
                                           const QFontMetrics& metrics);
// The strip of column headings above a list box whose resource gives columns, or null.
QWidget* createListHeader(const Control& control, QWidget* parent);
} // namespace ui::detail

namespace ui::detail {
// Loads a panel instance; a tab page is created without a frame, for the tab control to host.
int loadPanelInstance(int parent, const std::string& resourceFile, int panelId, bool tabPage);
// The frame widget of a panel: what is shown, hidden and moved.
QWidget* panelFrame(Panel& panel);
// A panel's (top, left) as the program sees it: relative to panelOrigin.
QPoint panelPosition(Panel& panel);
// Changes the geometry of a panel from code, without resize or move events.
void setPanelGeometry(Panel& panel, int top, int left, int width, int height);
} // namespace ui::detail
