// The plot window's menu bar.
#include "analysis/panels/plotting/plotmenu.h"

#include "analysis/panels/plotting/menu_items.h"

#include "analysis/gui/workbench/noise_report.h"
#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/gui/workbench/plot_lines.h"
#include "analysis/gui/workbench/plot_spectrum_tools.h"
#include "analysis/gui/workbench/process_callback.h"
#include "analysis/panels/plotting_panels.h"
#include "platform/ui/resources.h"

namespace {

using plotmenus::menu;
using ui::MenuItemDef;

// Defaults the callback to PlotMenuCallback, which covers the Zoom and Attributes menus, while
// each Spectrum item names its own handler.
MenuItemDef item(const char* name, const char* label, ui::MenuItemCallback cb = PlotMenuCallback) {
    return plotmenus::item(name, label, cb);
}
// Builds a normal item that starts checked; the bar uses it for exactly one item in each of its
// three attribute groups: Time, Absolute and Local.
MenuItemDef checked(const char* name, const char* label) {
    MenuItemDef d = item(name, label);
    d.checked = true;
    return d;
}
// The bar has three top-level menus, Zoom, Attributes and Spectrum. Its Zoom entries mirror those
// of the pop-up menu, minus "Zoom In All"'s separator layout. Unlike the pop-up, it adds "Peak
// List" to the x units. Within Spectrum, the three Deconvolute entries share
// PlotSpectrumDeconvCallback, and Background and Report share PlotSpectrumAnalysisCallback.
ui::MenuBarDef buildPlotMenu() {
    ui::MenuBarDef bar;
    bar.id = PLOTMENU;
    bar.name = "PLOTMENU";
    bar.menus = {
        menu("ZOOM", "__Zoom",
             {item("IN", "__In"), item("INALL", "In __All"), item("LAST", "__Last"),
              menu("FULL", "__Full",
                   {item("DISPLAY", "__Display"), item("SET", "__Set to Current"), item("RESET", "__Reset")}),
              item("EXACT", "__Exact...")}),
        menu("ATTRIB", "__Attributes",
             {menu("XUNITS", "__X-Axis Units",
                   {checked("TIME", "__Time"), item("POINT", "__Data Point"), item("MZ", "__m/z"),
                    item("FREQUENCY", "__Frequency"), item("PEAK_LIST", "__Peak List"),
                    item("CHROMAT", "__Chromatograph")}),
              menu("YUNITS", "__Y-Axis Units",
                   {checked("ABSOLUTE", "__Absolute"), item("RELATIVE", "__Relative")}),
              menu("YAXIS", "Y-Axis __Scale", {checked("LOCAL", "__Local"), item("GLOBAL", "__Global")})}),
        menu("SPECTRUM", "__Spectrum",
             {item("SPLIT", "Split Complex Data", SplitComplexData),
              item("STDAVE", "StDev & Ave", SpectrumCallback),
              item("ZDETERMINE", "Charge & Mass", PlotSpectrumZdetCallback),
              menu("DECONV", "Deconvolute",
                   {item("LOWZ", "Well Resolved Isotopic Peaks", PlotSpectrumDeconvCallback),
                    item("HIGHZ", "Poorly Resolved Isotopic Peaks", PlotSpectrumDeconvCallback),
                    item("MIXED", "Mixed", PlotSpectrumDeconvCallback)}),
              item("OPTION", "Deconvolute Options...", PlotSpectrumDeconOptionCallback),
              item("BACKGROUND", "Set Background Level", PlotSpectrumAnalysisCallback),
              item("REPORT", "Centroid/Area Report", PlotSpectrumAnalysisCallback),
              item("SAVE", "Save Displayed Spectrum...", PlotSpectrumSaveCallback)}),
    };
    // The returned bar carries the PLOTMENU id, which plotpanel attaches to the plot window as its
    // menu bar.
    return bar;
}

// If the StDev & Ave item's constant ever differs from kPlotMenuStdAveItem, the build stops here
// rather than letting the report look up the wrong item.
static_assert(PLOTMENU_SPECTRUM_STDAVE == kPlotMenuStdAveItem, "the StDev report looks for this item");

// The builder is registered under the plotting resource file, beside the pop-up menu and the plot
// panels.
ui::MenuBarRegistrar reg(kPlottingUir, &buildPlotMenu);

} // namespace
