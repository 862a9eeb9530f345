/*
 * Applies preference values to a slot's plot graph and reads them back, switches a height cursor
 * on or off, and prints the current graph in black on white. Each entry point first turns the slot
 * into a SlotGraph (panel, graph control, plot handle). It returns quietly when the slot is out of
 * range or its panel is not valid. Line colour, style and thickness are touched only when the
 * slot's plot handle is above 0. Printing saves every attribute it changes, prints, puts them
 * back, and shows the panel again.
 */
#include "analysis/gui/shell/plot_style.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/current_slot_guard.h"
#include "platform/runtime/popups.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <array>

namespace {

// Cursor index of the height cursor, shared by SetHeightCursor and ReadPlotStyle. It lies within
// the cursors 1 to 4 that printing hides and restores.
constexpr int kHeightCursor = 4;

struct SlotGraph {
    // The defaults describe no graph: panel 0 fails valid(), and plot -1 skips the plot-line
    // attributes.
    int panel = 0, control = 0, plot = -1;
    // The handle taken from the slot table is also checked with the UI, so a panel that has been
    // discarded is not touched.
    bool valid() const { return panel > 0 && control > 0 && ui::isValidPanel(panel); }
};

// An out-of-range slot gives the default, invalid graph. An in-range slot is not checked for
// in_use here; valid() does that filtering through the panel handle.
SlotGraph graphOf(int slot) {
    if (slot < 0 || slot >= kSlotCount)
        return {};
    return {panels[slot].plot_panel, SlotGraphControl(), panels[slot].plot_handle};
}

// Gives fallback when the read fails or the value is not an int. For example, a failed FrameColor
// read in PrintCurrentGraph yields 0xFFFFFF.
int graphInt(const SlotGraph& g, ui::GraphAttr attr, int fallback) {
    ui::Value v = fallback;
    if (ui::getGraphAttr(g.panel, g.control, attr, v) < 0)
        return fallback;
    const int* i = std::get_if<int>(&v);
    return i ? *i : fallback;
}

} // namespace

// When zoomPan is false, the graph's zoom/pan setting is left as it is.
void SetPlotStyle(int slot, const PreferenceValues& v, bool zoomPan) {
    const SlotGraph g = graphOf(slot);
    if (!g.valid())
        return;
    ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::PlotAreaColor, v.BGCOLOR);
    if (g.plot > 0) {
        ui::setPlotAttr(g.panel, g.control, g.plot, ui::PlotAttr::Color, v.COLOR);
        ui::setPlotAttr(g.panel, g.control, g.plot, ui::PlotAttr::PlotStyle, v.LINESTYLE);
        ui::setPlotAttr(g.panel, g.control, g.plot, ui::PlotAttr::Thickness, v.LINETHICK);
    }
    ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::XGrid, v.GRID);
    ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::YGrid, v.GRID);
    if (zoomPan)
        ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::ZoomPan, v.ZOOMPAN);
}

// Reads into v in place, so a field whose attribute cannot be read keeps the value v came in with.
// Returns false without touching v or addCursor when the slot has no valid graph.
bool ReadPlotStyle(int slot, PreferenceValues& v, int& addCursor) {
    const SlotGraph g = graphOf(slot);
    if (!g.valid())
        return false;
    v.BGCOLOR = graphInt(g, ui::GraphAttr::PlotAreaColor, v.BGCOLOR);
    if (g.plot > 0) {
        ui::getPlotAttr(g.panel, g.control, g.plot, ui::PlotAttr::Color, v.COLOR);
        ui::getPlotAttr(g.panel, g.control, g.plot, ui::PlotAttr::PlotStyle, v.LINESTYLE);
        ui::getPlotAttr(g.panel, g.control, g.plot, ui::PlotAttr::Thickness, v.LINETHICK);
    }
    // addCursor receives whether the height cursor is currently enabled.
    ui::getCursorAttr(g.panel, g.control, kHeightCursor, ui::CursorAttr::Enabled, addCursor);
    return true;
}

// Turning the cursor on also makes it red (0xFF0000). Turning it off also makes it transparent, so
// it is not drawn.
void SetHeightCursor(int slot, int on) {
    const SlotGraph g = graphOf(slot);
    if (!g.valid())
        return;
    ui::setCursorAttr(g.panel, g.control, kHeightCursor, ui::CursorAttr::Enabled, on);
    ui::setCursorAttr(g.panel, g.control, kHeightCursor, ui::CursorAttr::Color,
                      on ? 0xFF0000 : ui::kColorTransparent);
}

// Shows a message only when no slot is current; a current slot without a valid graph returns
// silently.
void PrintCurrentGraph() {
    if (CurrentSlotIndex < 0) {
        ui::messagePopup("Printing Error", "No file is currently opened.");
        return;
    }
    const SlotGraph g = graphOf(CurrentSlotIndex);
    if (!g.valid())
        return;
    ui::setWaitCursor(true);
    // The panel stays hidden while it is restyled and printed.
    ui::hidePanel(g.panel);
    // Everything changed for the print is remembered here and put back afterwards.
    const int frame = graphInt(g, ui::GraphAttr::FrameColor, 0xFFFFFF);
    const int area = graphInt(g, ui::GraphAttr::PlotAreaColor, 0xFFFFFF);
    const int xGrid = graphInt(g, ui::GraphAttr::XGrid, 0);
    const int yGrid = graphInt(g, ui::GraphAttr::YGrid, 0);
    std::array<int, 4> cursorColours{};
    for (int c = 0; c < 4; ++c)
        ui::getCursorAttr(g.panel, g.control, c + 1, ui::CursorAttr::Color, cursorColours[c]);
    // These defaults matter only if the reads fail, because reading and restoring are guarded by
    // the same plot-handle check.
    int colour = 0, thickness = 1;
    if (g.plot > 0) {
        ui::getPlotAttr(g.panel, g.control, g.plot, ui::PlotAttr::Color, colour);
        ui::getPlotAttr(g.panel, g.control, g.plot, ui::PlotAttr::Thickness, thickness);
    }

    // The print look: no grids, all four cursors transparent, a black trace (0), and a white frame
    // and plot area.
    ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::XGrid, 0);
    ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::YGrid, 0);
    for (int c = 1; c <= 4; ++c)
        ui::setCursorAttr(g.panel, g.control, c, ui::CursorAttr::Color, ui::kColorTransparent);
    if (g.plot > 0)
        ui::setPlotAttr(g.panel, g.control, g.plot, ui::PlotAttr::Color, 0);
    ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::FrameColor, 0xFFFFFF);
    ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::PlotAreaColor, 0xFFFFFF);

    ui::printGraph(g.panel, g.control, true);

    // Thickness is written back even though the print did not change it.
    if (g.plot > 0) {
        ui::setPlotAttr(g.panel, g.control, g.plot, ui::PlotAttr::Color, colour);
        ui::setPlotAttr(g.panel, g.control, g.plot, ui::PlotAttr::Thickness, thickness);
    }
    ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::PlotAreaColor, area);
    ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::FrameColor, frame);
    for (int c = 0; c < 4; ++c)
        ui::setCursorAttr(g.panel, g.control, c + 1, ui::CursorAttr::Color, cursorColours[c]);
    ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::XGrid, xGrid);
    ui::setGraphAttr(g.panel, g.control, ui::GraphAttr::YGrid, yGrid);
    // The panel is shown again even if it was hidden before printing started.
    ui::displayPanel(g.panel);
    ui::setWaitCursor(false);
}
