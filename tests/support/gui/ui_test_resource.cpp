// The test resource, assembled from registrars as the program's resources are.
#include "support/gui/ui_test_resource.h"

#include "platform/ui/resource_builders.h"

namespace {

using ui::CtrlKind;
using ui::ValueType;

// Every control is placed at 0, 0; the label defaults to empty.
ui::ControlDef control(int id, const char* name, CtrlKind kind, const char* label = "") {
    return ui::makeControl(id, name, kind, label, 0, 0);
}

ui::PanelDef buildMain() {
    ui::PanelDef p;
    p.id = TP_MAIN;
    p.name = "MAIN";
    p.title = "Test Panel";
    auto numInt = control(TP_NUMERIC_INT, "MAIN_NUMERIC_INT", CtrlKind::Numeric, "Count");
    // An integer numeric starting at 5 within 0 to 10.
    numInt.value = 5;
    numInt.min = 0;
    numInt.max = 10;
    auto numDbl = control(TP_NUMERIC_DBL, "MAIN_NUMERIC_DBL", CtrlKind::Numeric, "Mass");
    // Setting the type to Double makes the value, range and 4-digit precision floating-point.
    numDbl.type = ValueType::Double;
    numDbl.value = 1.5;
    numDbl.min = -100;
    numDbl.max = 100;
    numDbl.precision = 4;
    auto str = control(TP_STRING, "MAIN_STRING", CtrlKind::String, "Name");
    str.type = ValueType::String;
    str.value = std::string("abc");
    auto msg = control(TP_TEXTMSG, "MAIN_TEXTMSG", CtrlKind::TextMessage, "Zoom Cursor");
    auto box = control(TP_TEXTBOX, "MAIN_TEXTBOX", CtrlKind::TextBox, "Notes");
    box.type = ValueType::String;
    auto ring = control(TP_RING, "MAIN_RING", CtrlKind::Ring, "Window");
    // The item values are not contiguous (0, 2, 3); the initial value 3 selects Hanning.
    ring.items = {{"None", 0}, {"Hamming", 2}, {"Hanning", 3}};
    ring.value = 3;
    auto textRing = control(TP_TEXT_RING, "MAIN_TEXT_RING", CtrlKind::Ring, "Font");
    textRing.type = ValueType::String;
    // A ring whose items carry string values in place of numbers.
    textRing.items = {{"Small", std::string("s")}, {"Large", std::string("l")}};
    auto slide = control(TP_SLIDE, "MAIN_SLIDE", CtrlKind::Slide, "Progress");
    slide.type = ValueType::Double;
    slide.min = 0;
    slide.max = 100;
    auto progress = control(TP_PROGRESS, "MAIN_PROGRESS", CtrlKind::ProgressBar, "Done");
    progress.min = 0;
    progress.max = 50;
    auto list = control(TP_LIST, "MAIN_LIST", CtrlKind::ListBox, "Peaks");
    // A list in check mode with two columns, each given a label, a value type and two numbers.
    list.checkMode = true;
    list.columns = {{"#", ValueType::Int, 40, 0}, {"m/z", ValueType::Double, 100, 4}};
    auto table = control(TP_TABLE, "MAIN_TABLE", CtrlKind::Table, "Clusters");
    table.columns = {{"Charge", ValueType::Int, 60, 0},
                     {"Mass", ValueType::Double, 90, 3},
                     {"Assignment", ValueType::String, 120, 0}};
    // The table starts with 2 rows under its three columns.
    table.rows = 2;
    auto tab = control(TP_TAB, "MAIN_TAB", CtrlKind::Tab);
    // The pages are the panels that buildPageA and buildPageB make; the labels follow them in
    // order.
    tab.pages = {TP_PAGE_A, TP_PAGE_B};
    tab.pageLabels = {"General", "Settings"};
    auto timer = control(TP_TIMER, "MAIN_TIMER", CtrlKind::Timer);
    // The timer starts disabled, with an interval of 0.01.
    timer.interval = 0.01;
    timer.enabled = false;
    p.controls = {numInt,
                  numDbl,
                  str,
                  msg,
                  box,
                  ring,
                  textRing,
                  control(TP_SWITCH, "MAIN_SWITCH", CtrlKind::BinarySwitch, "Petro"),
                  control(TP_CHECK, "MAIN_CHECK", CtrlKind::CheckBox, "Grid"),
                  control(TP_LED, "MAIN_LED", CtrlKind::Led, "Busy"),
                  slide,
                  progress,
                  control(TP_BUTTON, "MAIN_BUTTON", CtrlKind::CommandButton, "__Go"),
                  control(TP_PICTURE, "MAIN_PICTURE", CtrlKind::PictureButton, "Pic"),
                  list,
                  table,
                  tab,
                  timer,
                  control(TP_GRAPH, "MAIN_GRAPH", CtrlKind::Graph),
                  control(TP_DECORATION, "MAIN_DECORATION", CtrlKind::Decoration)};
    // Ties the panel to the menu bar that buildMenu defines under TM_MENU.
    p.menuBar = TM_MENU;
    return p;
}

ui::PanelDef buildPage(int id, const char* name) {
    ui::PanelDef p;
    p.id = id;
    p.name = name;
    p.title = name;
    auto value = control(PAGE_VALUE, "PAGE_VALUE", CtrlKind::Numeric, "Value");
    // Each page's value control holds the page's own id, so tests can tell the pages apart.
    value.value = id;
    p.controls = {value};
    return p;
}

// A child panel with no controls.
ui::PanelDef buildChild() {
    ui::PanelDef p;
    p.id = TP_CHILD;
    p.name = "CHILD";
    p.title = "Child";
    return p;
}

// The first menus of the main menu: File with its nested Open submenu, separators, and
// two more menus, one of them a command without items.
ui::MenuBarDef buildMenu() {
    ui::MenuItemDef sep;
    sep.separator = true;
    // Three levels deep: Open holds three items, and the Phase item holds its own one-item
    // submenu.
    ui::MenuItemDef open{"OPEN",
                         "__Open",
                         nullptr,
                         {{"QUARN", "__Vantorix File...", nullptr, {}},
                          {"ODYSSEY", "__Odyssey File...", nullptr, {}},
                          {"PHASE", "Phase Vantorix Data", nullptr, {{"DOUBLE", "SED", nullptr, {}}}}}};
    // File holds Open, Close, a separator, then Exit.
    ui::MenuItemDef file{"FILE",
                         "__File",
                         nullptr,
                         {open, {"CLOSE", "Close", nullptr, {}}, sep, {"EXIT", "E__xit", nullptr, {}}}};
    // Plot has no items.
    ui::MenuItemDef plot{"PLOT", "__Plot", nullptr, {}};
    ui::MenuItemDef help{"HELP", "__Help", nullptr, {{"ABOUT", "__About...", nullptr, {}}}};
    ui::MenuBarDef bar;
    bar.id = TM_MENU;
    bar.name = "MENU";
    bar.menus = {file, plot, help};
    return bar;
}

// Parameterless wrappers, so each page can be given to a registrar as a function pointer.
ui::PanelDef buildPageA() {
    return buildPage(TP_PAGE_A, "PAGE_A");
}
ui::PanelDef buildPageB() {
    return buildPage(TP_PAGE_B, "PAGE_B");
}

// Namespace-scope registrars, constructed before main, hand each builder to the kTestUir resource.
ui::PanelRegistrar mainReg(kTestUir, &buildMain);
ui::PanelRegistrar pageAReg(kTestUir, &buildPageA);
ui::PanelRegistrar pageBReg(kTestUir, &buildPageB);
ui::PanelRegistrar childReg(kTestUir, &buildChild);
ui::MenuBarRegistrar menuReg(kTestUir, &buildMenu);

} // namespace
