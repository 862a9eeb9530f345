// The main menu's command dispatcher. Other modules call it directly with an item id to run
// the same command (menu bar 1, no callback data, panel 0).
#pragma once

void MenuCallback(int menuBar, int itemId, void* callbackData, int panel);
