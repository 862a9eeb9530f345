// Declarative panel resources. Each resource file of the program ("vuvarazi.uir",
// "plotting.uir" ...) is one C++ source in analysis/panels/ that returns a ResourceDef;
// panels and controls are addressed by the integer constants of that source's enums.
#pragma once

#include "platform/ui/events.h"

#include <string>
#include <variant>
#include <vector>

namespace ui {

using Value = std::variant<int, double, std::string>;

enum class CtrlKind {
    Numeric,       // int or double, range, precision
    String,        // one-line text entry
    TextMessage,   // static text
    TextBox,       // multi-line text
    Ring,          // drop-down choice of items with int, double or text values
    BinarySwitch,  // on/off switch: int 0/1
    CheckBox,      // int 0/1
    Led,           // int 0/1 indicator
    Slide,         // numeric slide
    ProgressBar,   // numeric 0..max
    CommandButton, // commits on click
    PictureButton, // commits on click, shows a picture or a label
    ListBox,       // items with labels (column escapes) and values, optional check marks
    Table,         // typed cells
    Tab,           // pages, each with its own panel handle
    Timer,         // ticks every `interval` seconds while enabled
    Graph,         // the graph control (graph.h)
    Decoration,    // frame or box, no value
};

enum class ValueType { Int, Double, String };

struct ItemDef {
    std::string label;
    Value value;
};

struct ColumnDef {
    std::string label;
    ValueType type = ValueType::String;
    int width = 80;
    int precision = 2;
};

// Settings of a graph control in its resource.
struct GraphDef {
    std::string xName, yName; // axis titles
    int cursors = 0;          // number of cursors, 0 to 4
};

struct ControlDef {
    int id = 0;
    std::string name; // constant name as in the resource, e.g. "PROCESS_ZEROFILL"
    CtrlKind kind = CtrlKind::Numeric;
    std::string label;
    ValueType type = ValueType::Int; // value type of numerics, strings, rings and list items
    Value value = 0;                 // default value
    double min = -1e300, max = 1e300;
    int precision = 2;
    std::vector<ItemDef> items;     // ring items; initial list-box items
    std::vector<ColumnDef> columns; // table columns; list box: column headings (label, width)
    int rows = 0;                   // table: initial rows
    std::vector<int> pages;         // tab: panel ids (same resource) of the pages, in order
    std::vector<std::string> pageLabels;
    bool checkMode = false; // list box: items carry check marks
    // List box with column headings: a row is fields joined by this character, each shown under
    // its heading (a check list's first column is the check marks' room); 0: rows as they are.
    char fieldSeparator = 0;
    bool indicator = false; // user cannot operate it
    bool rowHeaders = true; // table: the row numbers at the left
    bool visible = true;
    bool dimmed = false;
    double interval = 1.0;                        // timer period, seconds
    bool enabled = true;                          // timer running
    int top = 0, left = 0, width = 0, height = 0; // 0 width/height: the kind's default size
    CtrlCallback callback = nullptr;
    GraphDef graph;      // graph controls
    std::string tooltip; // shown when the pointer rests on the control; empty: none
};

struct MenuItemDef {
    std::string name;  // constant, e.g. "OPEN" (the full constant is built from the path)
    std::string label; // "__Open": a double underscore marks the mnemonic; empty: separator
    MenuItemCallback callback = nullptr;
    std::vector<MenuItemDef> submenu;
    bool separator = false;
    bool dimmed = false;
    bool checked = false;
};

// A menu bar's ids are given depth-first: the bar is 1, each menu and item in order, an
// item's submenu right after the item (separators take an id too).
struct MenuBarDef {
    int id = 0; // resource constant of the menu bar
    std::string name;
    std::vector<MenuItemDef> menus; // top-level menus; a menu without submenu is an item
};

struct PanelDef {
    int id = 0;
    std::string name; // e.g. "PROCESS"
    std::string title;
    int top = 30, left = 30, width = 400, height = 300;
    std::vector<ControlDef> controls;
    int menuBar = 0; // id of a MenuBarDef of the same resource shown on the panel; 0 none
    PanelCallback callback = nullptr;
    bool sizable = true;
    bool acceptsDrops = false;
    // The command button that Return or Enter presses anywhere on the panel (drawn as the
    // default button); 0 none.
    int defaultButton = 0;
    // On the main panel: where its child-window area begins, so the strip of the panel's own
    // controls above it is never covered by, nor covers, a child window's menu bar.
    int childAreaTop = 0;
};

struct ResourceDef {
    std::string file; // "vuvarazi.uir"
    std::vector<PanelDef> panels;
    std::vector<MenuBarDef> menuBars;
};

// Makes a resource loadable by its file name; registering the same name again replaces it.
void registerResource(const ResourceDef& resource);
// The resource with every panel and menu bar added by the registrars below merged in.
const ResourceDef* findResource(const std::string& file);

// The file names of every registered resource, in name order.
std::vector<std::string> resourceFiles();

// Add one panel or menu bar to a resource file at static-initialisation time, so the panels
// of one resource can live in one source each. The builder runs on first use of the resource.
struct PanelRegistrar {
    PanelRegistrar(const char* file, PanelDef (*build)());
};
struct MenuBarRegistrar {
    MenuBarRegistrar(const char* file, MenuBarDef (*build)());
};

} // namespace ui
