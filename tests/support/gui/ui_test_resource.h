// A small panel resource for the panel run-time tests: one panel with a control of every
// kind, a tab control with two pages, and a menu bar shaped like the start of the main menu.
#pragma once

#include "platform/ui/resources.h"

inline constexpr const char* kTestUir = "uitest.uir";

enum TestPanel { TP_MAIN = 1, TP_PAGE_A = 2, TP_PAGE_B = 3, TP_CHILD = 4 };

enum TestControl {
    TP_NUMERIC_INT = 2,
    TP_NUMERIC_DBL,
    TP_STRING,
    TP_TEXTMSG,
    TP_TEXTBOX,
    TP_RING,
    TP_SWITCH,
    TP_CHECK,
    TP_LED,
    TP_SLIDE,
    TP_PROGRESS,
    TP_BUTTON,
    TP_PICTURE,
    TP_LIST,
    TP_TABLE,
    TP_TAB,
    TP_TIMER,
    TP_GRAPH,
    TP_DECORATION,
    TP_TEXT_RING,
};

enum TestPageControl { PAGE_VALUE = 2 };

enum TestMenuBar { TM_MENU = 1 };
