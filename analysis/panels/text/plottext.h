// The Plot Text dialog PLOTTEXT of "text.uir": the text of a new label and its font.
#pragma once

enum PlotTextControl {
    PLOTTEXT_TEXT = 2,
    PLOTTEXT_COLOR = 3,    // text colour 0xRRGGBB
    PLOTTEXT_FONTLIST = 4, // typeface
    PLOTTEXT_SIZE = 5,     // point size
    PLOTTEXT_BOLD = 6,
    PLOTTEXT_ITALICS = 7,
    PLOTTEXT_UNDERLINE = 8,
    PLOTTEXT_STRIKEOUT = 9,
    PLOTTEXT_OK = 10,
    PLOTTEXT_CANCEL = 11,
    PLOTTEXT_DECORATION = 12, // "Font Attributes"
};
