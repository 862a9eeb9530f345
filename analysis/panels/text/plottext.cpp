/*
 * Builds the fixed-size Plot Text dialog of kTextUir and registers its builder. The dialog has a
 * text field, a colour number, font and size rings of strings, four style check boxes inside a
 * frame, and OK and Cancel. The text field and both buttons send their events to plottingTextCB.
 */
#include "analysis/panels/text/plottext.h"

#include "analysis/gui/workbench/annotations.h"
#include "analysis/panels/text_panels.h"
#include "platform/ui/resource_builders.h"

#include <tuple>

namespace {

ui::ControlDef textRing(int id, const char* name, const char* label, std::initializer_list<const char*> items,
                        int selected, int top, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Ring, label, top, left);
    c.type = ui::ValueType::String;
    for (const char* i : items)
        c.items.push_back({i, std::string(i)});
    // Each item's value is its own label, so the value read back is the text itself. selected is a
    // zero-based position that picks the starting value; Size with 3 starts at "12", and Font with
    // 0 starts at "Arial".
    c.value = std::string(*(items.begin() + selected));
    c.width = 160;
    return c;
}

ui::PanelDef buildPlotTextPanel() {
    ui::PanelDef p = ui::makePanel(PLOTTEXT, "PLOTTEXT", "Plot Text", 400, 250);
    p.sizable = false;
    ui::ControlDef text =
        ui::makeControl(PLOTTEXT_TEXT, "PLOTTEXT_TEXT", ui::CtrlKind::String, "Text", 25, 15);
    text.type = ui::ValueType::String;
    text.value = std::string();
    text.width = 370;
    text.callback = plottingTextCB;
    p.controls.push_back(text);
    ui::ControlDef color =
        ui::makeIntNumeric(PLOTTEXT_COLOR, "PLOTTEXT_COLOR", "Text Color", 0, 0, 0xFFFFFF, 75, 15);
    p.controls.push_back(color);
    p.controls.push_back(textRing(PLOTTEXT_FONTLIST, "PLOTTEXT_FONTLIST", "Font",
                                  {"Arial", "Arial Black", "Comic Sans MS", "Courier", "Courier New",
                                   "Impact", "Lucida Console", "Modern", "MS Sans Serif", "MS Serif",
                                   "Symbol", "Tahoma", "Times New Roman", "Verdana", "Webdings"},
                                  0, 75, 120));
    ui::ControlDef size = textRing(
        PLOTTEXT_SIZE, "PLOTTEXT_SIZE", "Size",
        {"8", "10", "11", "12", "13", "14", "16", "18", "20", "22", "24", "28", "32", "36"}, 3, 75, 290);
    size.width = 70;
    p.controls.push_back(size);
    ui::ControlDef frame = ui::makeControl(PLOTTEXT_DECORATION, "PLOTTEXT_DECORATION",
                                           ui::CtrlKind::Decoration, "Font Attributes", 120, 15);
    frame.width = 370;
    frame.height = 60;
    p.controls.push_back(frame);
    int left = 25;
    for (auto [id, name, label] : {std::tuple{PLOTTEXT_BOLD, "PLOTTEXT_BOLD", "Bold"},
                                   std::tuple{PLOTTEXT_ITALICS, "PLOTTEXT_ITALICS", "Italics"},
                                   std::tuple{PLOTTEXT_UNDERLINE, "PLOTTEXT_UNDERLINE", "Underline"},
                                   std::tuple{PLOTTEXT_STRIKEOUT, "PLOTTEXT_STRIKEOUT", "Strikeout"}}) {
        // The four style boxes share top 140 and step 90 apart, at lefts 25, 115, 205 and 295.
        p.controls.push_back(ui::makeCheckBox(id, name, label, 140, left));
        left += 90;
    }
    p.controls.push_back(ui::makeButton(PLOTTEXT_OK, "PLOTTEXT_OK", "OK", 205, 110, plottingTextCB));
    p.controls.push_back(
        ui::makeButton(PLOTTEXT_CANCEL, "PLOTTEXT_CANCEL", "Cancel", 205, 220, plottingTextCB));
    return p;
}

// A namespace-scope object adds the builder under kTextUir when static objects are initialised.
ui::PanelRegistrar reg(kTextUir, &buildPlotTextPanel);

} // namespace
