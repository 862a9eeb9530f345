#include "analysis/panels/vuvarazi/companel.h"

#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"
#include "platform/ui/resources.h"

int CommentCallback(int panel, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::hidePanel(panel);
    return 0;
}

int ComPanelCallback(int panel, int event, void *, int, int) {
    if (event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}

namespace {

ui::PanelDef buildCommentPanel() {
    ui::PanelDef p;
    p.id = COMPANEL;
    p.name = "COMPANEL";
    p.title = "QUARN Comment from Acquisition";
    p.width = 460;
    p.height = 300;
    p.callback = ComPanelCallback;

    ui::ControlDef comment;
    comment.id = COMPANEL_COMMENT;
    comment.name = "COMPANEL_COMMENT";
    comment.kind = ui::CtrlKind::TextBox;
    comment.label = "Comment";
    comment.type = ui::ValueType::String;
    comment.value = std::string();
    comment.indicator = true;
    comment.top = 25;
    comment.left = 15;
    comment.width = 430;
    comment.height = 220;
    p.controls.push_back(comment);

    ui::ControlDef cancel;
    cancel.id = COMPANEL_CANCEL;
    cancel.name = "COMPANEL_CANCEL";
    cancel.kind = ui::CtrlKind::CommandButton;
    cancel.label = "Close";
    cancel.top = 260;
    cancel.left = 190;
    cancel.callback = CommentCallback;
    p.controls.push_back(cancel);
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildCommentPanel);

} // namespace
