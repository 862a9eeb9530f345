// The main window's menu bar. Most items are bound to MenuCallback, which runs each item's
// command from the menu's command table (menu_commands.h); a few carry their own callbacks.
#include "analysis/panels/vuvarazi/parentmenu.h"

#include "analysis/gui/data/zip_commands.h"
#include "analysis/gui/shell/menu_callback.h"
#include "analysis/gui/workbench/noise_report.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resources.h"

namespace {

using ui::MenuItemDef;

// Makes a plain entry bound to MenuCallback, with no submenu and no separator flag. The braces
// fill MenuItemDef's fields in this order: name, label, callback, subitems, separator flag.
MenuItemDef item(const char* name, const char* label) {
    return {name, label, &MenuCallback, {}, false};
}

// Same as the plain form, but with its own callback in place of MenuCallback; the two zip items
// and Calc Std Dev use it.
MenuItemDef item(const char* name, const char* label, ui::MenuItemCallback callback) {
    return {name, label, callback, {}, false};
}

// Makes a submenu, which has no callback of its own, only the child items it opens. The items
// vector is moved in, so the list built at the call is not copied again.
MenuItemDef menu(const char* name, const char* label, std::vector<MenuItemDef> items) {
    return {name, label, nullptr, std::move(items), false};
}

// Makes a separator line with an empty label, no callback and the flag set. Each separator still
// gets a name of its own, so FILE uses SEPARATOR, SEPARATOR_2, SEPARATOR_3 and SEPARATOR_4.
MenuItemDef separator(const char* name) {
    return {name, "", nullptr, {}, true};
}

// Builds the main window's whole menu bar as nested MenuItemDef values. A menu holds items, and an
// item at any depth may itself be a menu, as OPEN and the other FILE submenus are.
ui::MenuBarDef buildParentMenu() {
    ui::MenuBarDef bar;
    // PARENTMENU is the id the main window's panel names as its menuBar, which attaches this bar
    // to PARENT.
    bar.id = PARENTMENU;
    bar.name = "PARENTMENU";
    // The bar has eight top-level entries; PLOT and CALSTDDEV are commands on the bar itself, and
    // the rest open menus. Names repeat across menus but never twice within one menu: QUARN
    // appears under OPEN, PHASEBRUKER, BATCH, ADDSPECT, SAVE and CHANGECAL, and OPTIONS under both
    // PROCESS and ANALYZE. In the labels, the letter after "__" is the underlined access key, as
    // in the other panels' button labels.
    bar.menus = {
        menu("FILE", "__File",
             {
                 menu("OPEN", "__Open",
                      {
                          item("QUARN", "__Vantorix File..."),
                          item("ODYSSEY", "__Odyssey File..."),
                          item("BRUKER", "__BRUKER File"),
                          item("XCALIBUR", "__Xcalibur RAW File"),
                          item("BRUNTO", "__Brunto File converted to binary"),
                          item("WOX", "Wox File converted to binary"),
                          item("QUARN_LCMS", "Vantorix LCMS..."),
                          item("ODYS_LCMS", "ODYSSEY LCMS..."),
                          item("QUARN_PEAK", "Vantorix Peak List..."),
                          item("STANDING", "Standing TOF data"),
                      }),
                 menu("PHASE", "Phase Vantorix Data",
                      {
                          item("DOUBLE", "SED"),
                          item("SINGLE", "Single"),
                          item("SINGLE_2", "Single with Dispersion"),
                      }),
                 menu("PHASEBRUKER", "Phase Bruker Files",
                      {
                          item("SINGLE", "Single File"),
                          item("QUARN", "Vantorix format"),
                      }),
                 menu("BATCH", "__Batch File Processing",
                      {
                          item("QUARN", "__Vantorix Files..."),
                          item("ODYSSEY", "__Odyssey Files..."),
                          item("XCAL", "__Xcalibur Files"),
                          item("HD", "__HD Files"),
                          item("PETRO", "Petro Files"),
                          item("WOXCONVERT", "__Wox Converted Files"),
                          item("XMASS", "Vantorix to Xmass"),
                          item("WOX", "Wox Special"),
                      }),
                 menu("ZIP", "Zip Files",
                      {
                          item("ZIPUPQUARN", "Zip Up Vantorix Files...", &ZipUpCallback),
                          item("ZIPUPDIR", "ZIp Up All *.dat in DIrectory", &ZipUpDirCallback),
                      }),
                 menu("ADDSPECT", "A__dd Spectra",
                      {
                          item("ODYSSEY", "Odyssey Files..."),
                          item("QUARN", "Vantorix Files..."),
                          item("QUARNSED", "Vantorix SED Files..."),
                          item("QUARNFTD", "Vantorix FTD Files..."),
                          item("WOX", "Wox File converted to binary"),
                      }),
                 menu("SAVE", "__Save As ...",
                      {
                          item("CSV", " .CSV File"),
                          item("BINARY", "Binary File"),
                          item("BINARY2", "Binary File (XY)"),
                          item("QUARN", "Vantorix File"),
                          item("QUARN_SEDFT", "Vantorix SED File"),
                          item("PREPHASED", "Vantorix Frequency Data"),
                      }),
                 item("LOAD_SEQ", "Load Sequence..."),
                 item("LOAD_PEAKLIST", "Load Peaklist..."),
                 menu("CHANGECAL", "__Change Calibraton",
                      {
                          item("QUARN", "__Vantorix File..."),
                          item("ODYSSEY", "__Odyssey File..."),
                      }),
                 item("SAVEASWAVEFILE", "Save __As Wav File..."),
                 item("CLOSE", "Close"),
                 separator("SEPARATOR"),
                 item("PRINT", "Export to Tracepad"),
                 separator("SEPARATOR_2"),
                 item("PRINT_HIRES", "Print Graph"),
                 separator("SEPARATOR_3"),
                 item("PREFERENCE", "Preference..."),
                 separator("SEPARATOR_4"),
                 item("EXIT", "E__xit"),
             }),
        item("PLOT", "__Plot"),
        menu("VIEW", "__View",
             {
                 item("SCRIPT", "__Vantorix Experiment Script"),
                 item("COMMENT", "Vantorix Comment"),
                 item("PHASE", "Phase Panel"),
             }),
        menu("PROCESS", "__Spectrum",
             {
                 item("OPTIONS", "__Process Options..."),
                 item("ZEROOUT", "__Zero Out"),
                 item("GO", "Process"),
                 item("QUICKPHASE", "Quick Absorption Phase"),
             }),
        menu("ANALYZE", "Anal__yze",
             {
                 item("OPTIONS", "__Find Peak Options..."),
                 item("PEAKS", "Find Peaks"),
                 item("CALIBRATE", "Calibrate..."),
                 item("CHARGE", "Charge State"),
                 item("MASS", "Mass Determination"),
                 item("NEWMATCH", "Newmatch..."),
                 item("THRASH", "Thrash..."),
                 item("SPECPROPS", "Spectrum Properties..."),
                 item("DISPLAY_PEAKS", "Display THRASH Peaklist"),
                 item("RECALIBRATE", "Recalibrate Open Spectrum"),
             }),
        menu("RUN", "Run",
             {
                 item("BPHASESEEK", "Batch Phase Seeker"),
                 item("BPHASESEEK2", "Batch Phase Seeker 2"),
                 item("TTB", "TTB"),
                 item("PETRODAE_2", "Petro Daemon"),
                 item("SEARCH", "Search Submission..."),
             }),
        item("CALSTDDEV", "__Calc Std Dev", &StdDev_callback),
        menu("HELP", "__Help",
             {
                 item("ABOUT", "__About..."),
                 item("PRINTSAVE", "Save panels as BMP"),
             }),
    };
    // The whole bar is built in the one expression above, so within this file, adding an item
    // means adding one entry to the nested lists.
    return bar;
}

// Hands the builder to the vuvarazi.uir registry, as each panel file does. reg sits in the
// anonymous namespace, so the same name in every file causes no link clash.
ui::MenuBarRegistrar reg(kVuvaraziUir, &buildParentMenu);

} // namespace
