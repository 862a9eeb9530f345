/*
 * Defines the read-only comment panel COMPANEL and its two callbacks. Both callbacks only hide the
 * panel, so the panel and its text remain to be shown again.
 */
#include "analysis/panels/vuvarazi/companel.h"

#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"
#include "platform/ui/resource_builders.h"

int CommentCallback(int panel, int, int event, void*, int, int) {
    // Only the button's commit hides the panel; every other event is ignored and returns 0.
    if (event == ui::EVENT_COMMIT)
        ui::hidePanel(panel);
    return 0;
}

int ComPanelCallback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}

namespace {

ui::PanelDef buildCommentPanel() {
    ui::PanelDef p = ui::makePanel(COMPANEL, "COMPANEL", "QUARN Comment from Acquisition", 460, 300);
    p.callback = ComPanelCallback;

    ui::ControlDef comment =
        ui::makeControl(COMPANEL_COMMENT, "COMPANEL_COMMENT", ui::CtrlKind::TextBox, "Comment", 25, 15);
    comment.type = ui::ValueType::String;
    comment.value = std::string();
    // As an indicator, the comment is shown but cannot be edited here.
    comment.indicator = true;
    comment.width = 430;
    comment.height = 220;
    p.controls.push_back(comment);

    ui::ControlDef cancel =
        ui::makeControl(COMPANEL_CANCEL, "COMPANEL_CANCEL", ui::CtrlKind::CommandButton, "Close", 260, 190);
    cancel.callback = CommentCallback;
    p.controls.push_back(cancel);
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildCommentPanel);

} // namespace
