// The comment panel COMPANEL ("QUARN Comment from Acquisition") of "vuvarazi.uir": shows the
// comment block of the last data file read.
#pragma once

enum CompanelControl {
    COMPANEL_COMMENT = 2, // text box, filled by the data-file readers
    COMPANEL_CANCEL = 3,  // button: hides the panel
};

// CANCEL hides the panel; closing the window hides it too.
int CommentCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int ComPanelCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);
