/*
 * Builds and registers the two panels of kTextListUir. TEXTLIST shows one wide check-mode list,
 * with caption messages above it serving as column headings. TEXTLIST_2 lays five separate lists
 * side by side. The Remove and Close buttons of both panels send to textListingCB, so that
 * callback gets ids from either panel.
 */
#include "analysis/panels/text/textlist.h"

#include "analysis/gui/workbench/annotations.h"
#include "analysis/panels/text_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::ControlDef caption(int id, const char* name, const char* text, int left) {
    // The text serves as both the label and the value. Every caption sits at top 10, above the
    // lists that start at 30.
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::TextMessage, text, 10, left);
    c.type = ui::ValueType::String;
    c.value = std::string(text);
    return c;
}

ui::ControlDef list(int id, const char* name, const char* label, int left, int width) {
    // All lists share top 30 and height 250 and differ only in left and width.
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::ListBox, label, 30, left);
    c.width = width;
    c.height = 250;
    return c;
}

ui::PanelDef buildTextListPanel() {
    ui::PanelDef p = ui::makePanel(TEXTLIST, "TEXTLIST", "Text Lising", 420, 340);
    ui::ControlDef items = list(TEXTLIST_LIST, "TEXTLIST_LIST", "Number", 5, 410);
    items.checkMode = true;
    p.controls.push_back(items);
    p.controls.push_back(caption(TEXTLIST_TEXTMSG, "TEXTLIST_TEXTMSG", "Text", 110));
    p.controls.push_back(caption(TEXTLIST_X_POS, "TEXTLIST_X_POS", "X", 220));
    p.controls.push_back(caption(TEXTLIST_Y_POS, "TEXTLIST_Y_POS", "Y", 295));
    p.controls.push_back(caption(TEXTLIST_TEXTMSG_2, "TEXTLIST_TEXTMSG_2", "Graph #", 345));
    p.controls.push_back(
        ui::makeButton(TEXTLIST_REMOVE, "TEXTLIST_REMOVE", "Remove", 300, 120, textListingCB));
    p.controls.push_back(ui::makeButton(TEXTLIST_CLOSE, "TEXTLIST_CLOSE", "Close", 300, 230, textListingCB));
    return p;
}

// Each list ends before the next one starts: 5+60=65 before 70, 70+180=250 before 255, 255+100=355
// before 360, and 360+100=460 before 465. The last list ends at 465+80=545, inside the 560 panel.
ui::PanelDef buildTextList2Panel() {
    ui::PanelDef p = ui::makePanel(TEXTLIST_2, "TEXTLIST_2", "Text Lising", 560, 340);
    p.controls.push_back(list(TEXTLIST_2_ID, "TEXTLIST_2_ID", "ID #", 5, 60));
    p.controls.push_back(list(TEXTLIST_2_TEXT, "TEXTLIST_2_TEXT", "Text", 70, 180));
    p.controls.push_back(list(TEXTLIST_2_X_POINT, "TEXTLIST_2_X_POINT", "X", 255, 100));
    p.controls.push_back(list(TEXTLIST_2_Y_POINT, "TEXTLIST_2_Y_POINT", "Y", 360, 100));
    p.controls.push_back(list(TEXTLIST_2_GRAPH_ID, "TEXTLIST_2_GRAPH_ID", "Graph #", 465, 80));
    p.controls.push_back(
        ui::makeButton(TEXTLIST_2_REMOVE, "TEXTLIST_2_REMOVE", "Remove", 300, 120, textListingCB));
    p.controls.push_back(
        ui::makeButton(TEXTLIST_2_CLOSE, "TEXTLIST_2_CLOSE", "Close", 300, 230, textListingCB));
    return p;
}

ui::PanelRegistrar regList(kTextListUir, &buildTextListPanel);
ui::PanelRegistrar regRows(kTextListUir, &buildTextList2Panel);

} // namespace
