/*
 * Manages text labels drawn on plot graphs and the list that tracks them. Each label is drawn with
 * plotText and then recorded in the shared Annotations table with its text, position, slot and
 * plot id; updateTextList rebuilds the visible list TEXTLIST and the column lists of TEXTLIST_2
 * from that table. A removal deletes the plot from its own slot's graph before dropping the row.
 * AnnotationPosition holds cursor 3's position, captured when a text or arrow command starts, and
 * the plot-text dialog draws there on OK. Showing the list may widen the main window;
 * keptMainWidth lets hiding the list restore the old width.
 */
#include "analysis/gui/workbench/annotations.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/gui/workbench/plot_zoom_state.h"
#include "analysis/panels/plotting/float.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/text/plottext.h"
#include "analysis/panels/text/textlist.h"
#include "analysis/workbench/display/annotation_table.h"
#include "platform/text/number_format.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <cstdlib>

// X and Y of graph cursor 3 from the last capture; they keep their old values if the current slot
// has no plot window.
double AnnotationPosition[2] = {0, 0};
// -1 once openTextListPanel has handled layout (widened or decided not to); hideTextList resets it
// to 0 so the next open checks again.
int TextListWidened = 0;

namespace {

int keptMainWidth = 0; // the main window's width before the list widened it

// Returns 0 when the attribute is not an int.
int intAttr(int panel, ui::Attr attr) {
    ui::Value v;
    ui::getPanelAttr(panel, attr, v);
    const int* i = std::get_if<int>(&v);
    return i ? *i : 0;
}

void takeCrossCursor() {
    if (const int panel = PlotPanelOf(CurrentSlotIndex))
        ui::getGraphCursor(panel, PLOTPANEL_GRAPH, 3, AnnotationPosition[0], AnnotationPosition[1]);
}

// Deletes row r's label from the graph it was drawn on (if that window still exists) and
// drops the row.
void removeRow(int r) {
    // The row is dropped even when its slot's window no longer exists; in that case no plot is
    // deleted.
    const AnnotationRow row = Annotations.removeAt(r);
    if (const int panel = PlotPanelOf(row.slot))
        ui::deleteGraphPlot(panel, PLOTPANEL_GRAPH, row.plot, true);
}

void removeLast() {
    if (Annotations.count() > 0)
        removeRow(Annotations.count() - 1);
}

// The old width is restored only when a main panel exists and a width was kept.
void hideTextList() {
    ui::hidePanel(TextListPanelHandle);
    if (const int main = ui::mainPanel(); main > 0 && keptMainWidth > 0)
        ui::setPanelAttr(main, ui::Attr::Width, keptMainWidth);
    TextListWidened = 0;
}

// Checked items are removed through MarkedRemovalRows. With none checked, the highlighted item is
// removed instead; list index i is row i because updateTextList inserts rows in order, and the
// index is checked against the row count.
void removeListed() {
    int items = 0;
    ui::getNumListItems(TextListPanelHandle, TEXTLIST_LIST, items);
    std::vector<bool> marked(static_cast<std::size_t>(items));
    bool any = false;
    for (int i = 0; i < items; ++i) {
        bool checked = false;
        ui::isListItemChecked(TextListPanelHandle, TEXTLIST_LIST, i, checked);
        marked[i] = checked;
        any = any || checked;
    }
    if (any) {
        for (int r : MarkedRemovalRows(marked))
            removeRow(r);
    } else if (items > 0) {
        const int highlighted = ui::ctrlIndex(TextListPanelHandle, TEXTLIST_LIST);
        if (highlighted >= 0 && highlighted < Annotations.count())
            removeRow(highlighted);
    }
    updateTextList();
}

} // namespace

// A negative slot means the current slot. Returns 0 when the slot has no window or plotText fails.
// It also returns 0 when the text and position were already listed, because insertItemTextList
// then deletes the new plot and the last row's plot id differs.
int DrawAnnotation(const std::string& text, double x, double y, const ui::TextOptions& options, int slot) {
    if (slot < 0)
        slot = CurrentSlotIndex;
    const int panel = PlotPanelOf(slot);
    if (!panel)
        return 0;
    const int plot = ui::plotText(panel, PLOTPANEL_GRAPH, x, y, text, options);
    if (plot <= 0)
        return 0;
    openTextListPanel();
    insertItemTextList(text, x, y, plot, slot);
    return Annotations.rows().empty() || Annotations.rows().back().plot != plot ? 0 : plot;
}

void insertItemTextList(const std::string& text, double x, double y, int plot, int slot) {
    if (slot < 0)
        slot = CurrentSlotIndex;
    // The same text at the same x and y is kept only once: the new plot is deleted instead of
    // adding a second row.
    if (Annotations.holds(text, x, y)) {
        if (const int panel = PlotPanelOf(slot))
            ui::deleteGraphPlot(panel, PLOTPANEL_GRAPH, plot, true);
    } else {
        Annotations.append(text, x, y, slot, plot);
    }
    updateTextList();
}

// Both lists are cleared and refilled from Annotations. Each TEXTLIST item carries its row index
// as its value, and the graph column shows slot + 1, so slot 0 shows as 1.
void updateTextList() {
    LoadPlotPanels(ui::mainPanel());
    ui::clearListCtrl(TextListPanelHandle, TEXTLIST_LIST);
    for (int c :
         {TEXTLIST_2_ID, TEXTLIST_2_TEXT, TEXTLIST_2_X_POINT, TEXTLIST_2_Y_POINT, TEXTLIST_2_GRAPH_ID})
        ui::clearListCtrl(TextList2PanelHandle, c);
    const auto& rows = Annotations.rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const AnnotationRow& r = rows[i];
        ui::insertListItem(TextListPanelHandle, TEXTLIST_LIST, -1, TextListLabel(i, r), i);
        ui::insertListItem(TextList2PanelHandle, TEXTLIST_2_ID, -1, text::format("%i", {r.id}), r.id);
        ui::insertListItem(TextList2PanelHandle, TEXTLIST_2_TEXT, -1, r.text, r.text);
        ui::insertListItem(TextList2PanelHandle, TEXTLIST_2_X_POINT, -1, text::format("%f", {r.x}), r.x);
        ui::insertListItem(TextList2PanelHandle, TEXTLIST_2_Y_POINT, -1, text::format("%f", {r.y}), r.y);
        ui::insertListItem(TextList2PanelHandle, TEXTLIST_2_GRAPH_ID, -1, text::format("%i", {r.slot + 1}),
                           r.slot);
    }
}

void openTextListPanel() {
    LoadPlotPanels(ui::mainPanel());
    ui::displayPanel(TextListPanelHandle);
    // Layout is decided once per showing; later calls only display the panel.
    if (TextListWidened == -1)
        return;
    const int main = ui::mainPanel();
    const int plot = PlotPanelOf(CurrentSlotIndex);
    if (main <= 0 || !plot)
        return;
    keptMainWidth = intAttr(main, ui::Attr::Width);
    const int plotWidth = intAttr(plot, ui::Attr::Width);
    const int listWidth = intAttr(TextListPanelHandle, ui::Attr::Width);
    // The main window grows by the list's width and the list is placed right of the plot. For
    // example, with main 1000, plot 900 and list 300, main becomes 1300 and the list's left edge
    // is at 920. If it already fits, the flag stays 0.
    if (plotWidth + listWidth > keptMainWidth) {
        ui::setPanelAttr(main, ui::Attr::Width, keptMainWidth + listWidth);
        ui::setPanelAttr(TextListPanelHandle, ui::Attr::Top, 50);
        ui::setPanelAttr(TextListPanelHandle, ui::Attr::Left, plotWidth + 20);
        TextListWidened = -1;
    }
}

void insertArrow(const std::string& glyph, const std::string& label) {
    takeCrossCursor();
    const int panel = PlotPanelOf(CurrentSlotIndex);
    if (!panel)
        return;
    // The glyph is drawn at 20 points in black, but the list row records the label text, not the
    // glyph.
    ui::TextOptions arrow;
    arrow.pointSize = 20;
    arrow.color = 0x000000;
    const int plot =
        ui::plotText(panel, PLOTPANEL_GRAPH, AnnotationPosition[0], AnnotationPosition[1], glyph, arrow);
    if (plot <= 0)
        return;
    insertItemTextList(label, AnnotationPosition[0], AnnotationPosition[1], plot);
    openTextListPanel();
}

void AnnotationMenuCommand(int item) {
    switch (item) {
    case FLOAT_MENU_ADD_TEXT_PLOT:
        // Captures the position now; the text is drawn only when the dialog's OK reaches
        // plottingTextCB.
        LoadPlotPanels(ui::mainPanel());
        takeCrossCursor();
        ui::displayPanel(PlotTextPanelHandle);
        break;
    case FLOAT_MENU_REMOVE_TEXT_PLOT:
        removeLast();
        updateTextList();
        break;
    case FLOAT_MENU_REMOVE_ALL_TEXT:
        // Removes rows from the end until none are left, deleting each plot from its own graph.
        while (Annotations.count() > 0)
            removeLast();
        updateTextList();
        break;
    // Arrow glyphs as Unicode arrows.
    case FLOAT_MENU_INSERTARROW_LEFTARROW:
        insertArrow("\u2190", "Left Arrow");
        break;
    case FLOAT_MENU_INSERTARROW_RIGHTARRO:
        insertArrow("\u2192", "Right Arrow");
        break;
    case FLOAT_MENU_INSERTARROW_DOWNARROW:
        insertArrow("\u2193", "Down Arrow");
        break;
    case FLOAT_MENU_INSERTARROW_UPARROW:
        insertArrow("\u2191", "Up Arrow");
        break;
    case FLOAT_MENU_SHOW_TEXTLIST:
        openTextListPanel();
        break;
    case FLOAT_MENU_HIDE_TEXTLIST:
        LoadPlotPanels(ui::mainPanel());
        hideTextList();
        break;
    default:
        break;
    }
}

int plottingTextCB(int panel, int control, int event, void*, int, int) {
    // Both OK and Cancel hide the dialog; only OK draws.
    if (event != ui::EVENT_COMMIT || (control != PLOTTEXT_OK && control != PLOTTEXT_CANCEL))
        return 0;
    ui::hidePanel(panel);
    if (control == PLOTTEXT_CANCEL)
        return 0;
    std::string text, font, size;
    ui::getCtrlString(panel, PLOTTEXT_TEXT, text);
    ui::getCtrlString(panel, PLOTTEXT_FONTLIST, font);
    ui::getCtrlString(panel, PLOTTEXT_SIZE, size);
    ui::TextOptions options;
    options.font = font;
    // A size that is not a number parses as 0.
    options.pointSize = std::atoi(size.c_str());
    options.bold = ui::ctrlInt(panel, PLOTTEXT_BOLD) != 0;
    options.italic = ui::ctrlInt(panel, PLOTTEXT_ITALICS) != 0;
    options.underline = ui::ctrlInt(panel, PLOTTEXT_UNDERLINE) != 0;
    options.strikeout = ui::ctrlInt(panel, PLOTTEXT_STRIKEOUT) != 0;
    options.color = ui::ctrlInt(panel, PLOTTEXT_COLOR);
    DrawAnnotation(text, AnnotationPosition[0], AnnotationPosition[1], options);
    return 0;
}

int textListingCB(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || panel != TextListPanelHandle)
        return 0; // the hidden row storage's own buttons do nothing
    // Close hides the list and restores the main width; Remove deletes the checked or highlighted
    // rows and rebuilds the list.
    if (control == TEXTLIST_CLOSE)
        hideTextList();
    else if (control == TEXTLIST_REMOVE)
        removeListed();
    return 0;
}
