// The graph's pop-up menu: zoom, units and scaling as on the window's menu bar, the LC-MS
// chromatogram tools, the cursors and the text annotations.
#include "analysis/panels/plotting/float.h"

#include "analysis/panels/plotting/menu_items.h"

#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/panels/plotting_panels.h"
#include "platform/ui/resources.h"

namespace {

using plotmenus::menu;
using plotmenus::separator;
using ui::MenuItemDef;

// Defaults the callback to FloatMenuCallback, so every pop-up item routes there unless it names
// another callback, as "Zoom Exact..." does with PlotMenuCallback.
MenuItemDef item(const char* name, const char* label, ui::MenuItemCallback cb = FloatMenuCallback) {
    return plotmenus::item(name, label, cb);
}

// The pop-up is a single top-level "Menu" entry whose items form the pop-up's contents, with
// nested submenus for Zoom Full, the axis units, the y scale and the arrows. Unlike the window's
// menu bar, this pop-up has no checked marks and no underscore prefixes in its labels. Each
// separator is given its own name: SEPARATOR, then SEPARATOR_2 through SEPARATOR_7.
ui::MenuBarDef buildFloatMenu() {
    ui::MenuBarDef bar;
    bar.id = FLOAT;
    bar.name = "FLOAT";
    bar.menus = {
        menu("MENU", "Menu",
             {item("IN", "Zoom In"),
              item("INALL", "Zoom In All"),
              item("LAST", "Zoom Last"),
              menu("FULL", "Zoom Full",
                   {item("DISPLAY", "Display"), item("SET", "Set to Current"), item("RESET", "Reset")}),
              item("EXACT", "Zoom Exact...", PlotMenuCallback),
              separator("SEPARATOR"),
              menu("XUNITS", "X-Axis Units",
                   {item("TIME", "Time"), item("POINT", "Data Point"), item("MZ", "m/z"),
                    item("FREQUENCY", "Frequency"), item("CHROMAT", "Chromatograph")}),
              menu("YUNITS", "Y-Axis Units", {item("ABSOLUTE", "Absolute"), item("RELATIVE", "Relative")}),
              menu("YAXIS", "Y-Axis Scale", {item("LOCAL", "Local"), item("GLOBAL", "Global")}),
              separator("SEPARATOR_2"),
              item("OPEN_SPECTRUM", "Open Spectrum"),
              item("SHOW_SIC", "Show SIC"),
              item("SHOW_TIC", "Show TIC"),
              separator("SEPARATOR_3"),
              item("CROSSPOS", "Cross Location"),
              separator("SEPARATOR_4"),
              item("SET_CURSOR_ATT", "Free-form Cursor"),
              item("SET_CURSOR_DEFAULT", "Snap-to-point Cursor"),
              separator("SEPARATOR_5"),
              item("ADD_TEXT_PLOT", "Add Text"),
              item("REMOVE_TEXT_PLOT", "Remove Previous Text"),
              item("REMOVE_ALL_TEXT", "Remove All Text"),
              separator("SEPARATOR_6"),
              menu("INSERTARROW", "Insert Arrow",
                   {item("LEFTARROW", "Left Arrow"), item("RIGHTARRO", "Right Arrow"),
                    item("DOWNARROW", "Down Arrow"), item("UPARROW", "Up Arrow")}),
              separator("SEPARATOR_7"),
              item("SHOW_TEXTLIST", "Show Text Listings"),
              item("HIDE_TEXTLIST", "Hide Text Listings")})};
    // The bar carries the FLOAT id, which sits next to PLOTMENU in the plotting menu-bar enum.
    return bar;
}

// The builder is registered under the same plotting resource file as the window's menu bar, so
// both bars live in one resource.
ui::MenuBarRegistrar reg(kPlottingUir, &buildFloatMenu);

} // namespace
