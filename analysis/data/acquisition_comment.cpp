/*
 * Holds the acquisition comment text, which SetAcquisitionComment replaces as a whole, and a panel
 * handle that starts at -1.
 */
#include "analysis/data/acquisition_comment.h"

int CompanelPanelHandle = -1;
std::string AcquisitionComment;

void SetAcquisitionComment(const std::string &text) {
    AcquisitionComment = text;
}
