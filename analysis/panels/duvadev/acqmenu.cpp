/*
 * Builds the ACQMENU bar of duvadev.uir and registers it during static initialisation. item and
 * menu build leaf and nested entries, and editItems makes callback-free entries from name and
 * label pairs. buildAcqMenu lists the menus in the order that yields the AcqMenuItem ids, then
 * ticks one entry by index.
 */
#include "analysis/panels/duvadev/acqmenu.h"

#include "analysis/panels/duvadev_panels.h"
#include "platform/ui/resources.h"

namespace {

// The callback defaults to null, so entries named without one, such as Run Tcl Script and About,
// carry no callback.
ui::MenuItemDef item(const char* name, const char* label, ui::MenuItemCallback callback = nullptr) {
    ui::MenuItemDef i;
    i.name = name;
    i.label = label;
    i.callback = callback;
    return i;
}

ui::MenuItemDef menu(const char* name, const char* label, std::vector<ui::MenuItemDef> items) {
    ui::MenuItemDef m = item(name, label);
    m.submenu = std::move(items);
    return m;
}

// The acquisition program's edit commands; the viewer shows the script read-only.
std::vector<ui::MenuItemDef> editItems(std::initializer_list<std::pair<const char*, const char*>> items) {
    std::vector<ui::MenuItemDef> out;
    for (const auto& [name, label] : items)
        out.push_back(item(name, label));
    return out;
}

ui::MenuBarDef buildAcqMenu() {
    ui::MenuBarDef bar;
    bar.id = ACQMENU;
    bar.name = "ACQMENU";
    // One alias, so most entries share AcquireCallback.
    const auto acquire = AcquireCallback;
    // The order here fixes the ids. Moving, adding or removing any entry shifts every later
    // AcqMenuItem value and breaks the index path on the checked line.
    bar.menus = {
        menu("FILE", "__File",
             {item("NEW", "__New", acquire), item("OPEN", "__Open", acquire),
              item("SAVE", "__Save Script", acquire), item("SAVEAS", "Save Script __As", acquire),
              item("STORE", "__Emergency Store Data", acquire), item("EXIT", "E__xit", acquire)}),
        menu("EDIT", "__Edit",
             {menu("EVENT", "__Event",
                   editItems({{"CUT", "Cu__t"},
                              {"COPY", "__Copy"},
                              {"PASTEABOVE", "Paste __Above"},
                              {"PASTEBELOW", "Paste __Below"},
                              {"LABEL", "__Label"}})),
              menu("TABLE", "__Table",
                   editItems({{"INSERTABOVE", "Insert New __Above"},
                              {"INSERTBELOW", "Insert New __Below"},
                              {"LABEL", "__Label"}})),
              menu("LOOP", "__Loop",
                   editItems({{"INSERTABOVE", "Insert New __Above"},
                              {"INSERTBELOW", "Insert New __Below"},
                              {"LABEL", "__Label"}})),
              menu("UNITS", "Display __Units",
                   {item("FREQ", "__Frequency", Display_Units), item("MASS", "__m/z", Display_Units)})}),
        menu("TOOLS", "__Tools",
             {item("TCL", "Run Tcl __Script"), item("PEAKOPTIONS", "Find __Peaks Options", acquire),
              item("CALIBRATION", "__Calibration", acquire)}),
        menu("WINDOW", "__Window",
             {item("DATA", "__Data", acquire), item("DETECTION", "D__etection", acquire),
              item("EXCITATION", "E__xcitation", acquire), item("TRIGGERS", "__Triggers", acquire),
              item("VOLTAGES", "__Voltages", acquire)}),
        menu("HELP", "__Help", {item("ABOUT", "__About"), item("SAVEBMP", "Save panels as __BMP")}),
    };
    // Index path: menus[1] is Edit, submenu[3] its Display Units menu, and submenu[1] the m/z
    // item. Reordering either level ticks a different item or indexes past the vector.
    bar.menus[1].submenu[3].submenu[1].checked = true; // m/z
    return bar;
}

ui::MenuBarRegistrar reg(kDuvadevUir, &buildAcqMenu);

} // namespace
