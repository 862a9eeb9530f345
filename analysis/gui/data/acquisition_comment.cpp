/*
 * Keeps the last acquisition comment in a global and copies it into the comment panel's COMMENT
 * box whenever that panel is loaded.
 */
#include "analysis/gui/data/acquisition_comment.h"

#include "analysis/panels/vuvarazi/companel.h"
#include "platform/ui/panels.h"

int CompanelPanelHandle = -1;
std::string AcquisitionComment;

void SetAcquisitionComment(const std::string& text) {
    AcquisitionComment = text;
    if (ui::isValidPanel(CompanelPanelHandle))
        ui::setCtrlVal(CompanelPanelHandle, COMPANEL_COMMENT, text);
}
