/*
 * Defines the non-sizable title panel with two lines of text at a fixed start position. The panel
 * reports to CloseTitle and each text line reports to CloseTitleText.
 */
#include "analysis/panels/vuvarazi/title.h"

#include "analysis/gui/shell/startup.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

// Each text line is 360 wide from left 30; only its id, name, text and top differ.
ui::ControlDef text(int id, const char* name, const char* value, int top) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::TextMessage, "", top, 30);
    c.type = ui::ValueType::String;
    c.value = std::string(value);
    c.width = 360;
    c.callback = &CloseTitleText;
    return c;
}

ui::PanelDef buildTitlePanel() {
    ui::PanelDef p = ui::makePanel(TITLE, "TITLE", "Title", 420, 140);
    p.sizable = false;
    p.top = 200;
    p.left = 300;
    p.callback = &CloseTitle;
    p.controls.push_back(text(TITLE_NAME, "TITLE_NAME", "Vantorix Analysis", 30));
    p.controls.push_back(text(TITLE_VERSION, "TITLE_VERSION", "FT-ICR mass spectrometry workbench", 70));
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildTitlePanel);

} // namespace
