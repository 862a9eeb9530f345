// Panel constants of the annotation resources: "text.uir" (the Plot Text dialog) and
// "textlist.uir" (the visible label list and its hidden row storage).
#pragma once

inline constexpr const char* kTextUir = "text.uir";
inline constexpr const char* kTextListUir = "textlist.uir";

enum TextPanel {
    PLOTTEXT = 1,
};

enum TextListPanel {
    TEXTLIST = 1,
    TEXTLIST_2 = 2,
};
