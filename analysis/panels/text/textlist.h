// The label list TEXTLIST ("Text Lising") of "textlist.uir" and its hidden row storage
// TEXTLIST_2: five parallel lists, row i of each is label i.
#pragma once

enum TextListControl {
    TEXTLIST_LIST = 2, // items with check marks, one per label
    TEXTLIST_TEXTMSG = 3,
    TEXTLIST_X_POS = 4,
    TEXTLIST_Y_POS = 5,
    TEXTLIST_TEXTMSG_2 = 6,
    TEXTLIST_REMOVE = 7,
    TEXTLIST_CLOSE = 8,
};

enum TextList2Control {
    TEXTLIST_2_ID = 2,
    TEXTLIST_2_TEXT = 3,
    TEXTLIST_2_X_POINT = 4,
    TEXTLIST_2_Y_POINT = 5,
    TEXTLIST_2_GRAPH_ID = 6,
    TEXTLIST_2_REMOVE = 7,
    TEXTLIST_2_CLOSE = 8,
};
