// The comment stored with an acquisition, shown in the COMMENT box of the comment panel.
#pragma once

#include <string>

extern int CompanelPanelHandle;        // COMPANEL, -1 when not loaded
extern std::string AcquisitionComment; // the comment of the last data file that had one

// Keeps the comment and puts it into the comment panel.
void SetAcquisitionComment(const std::string& text);
