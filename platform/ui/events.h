// Events, callback signatures and event-loop helpers of the panel run time.
#pragma once

namespace ui {

// Events delivered to panel and control callbacks.
enum Event {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,
    EVENT_VAL_CHANGED = 2,
    EVENT_LEFT_CLICK = 3,
    EVENT_LEFT_DOUBLE_CLICK = 4,
    EVENT_RIGHT_CLICK = 5,
    EVENT_RIGHT_DOUBLE_CLICK = 6,
    EVENT_KEYPRESS = 7,
    EVENT_GOT_FOCUS = 8,
    EVENT_LOST_FOCUS = 9,
    EVENT_CLOSE = 10,
    EVENT_PANEL_SIZE = 11,
    EVENT_PANEL_MOVE = 12,
    EVENT_DISCARD = 13,
    EVENT_TIMER_TICK = 14,
    EVENT_FILESDROPPED = 15,
    EVENT_MOUSE_POINTER_MOVE = 16,
    EVENT_LEFT_CLICK_UP = 17,
    EVENT_RIGHT_CLICK_UP = 18,
    EVENT_ACTIVE_CELL_CHANGE = 19,
    EVENT_ACTIVE_TAB_CHANGE = 20,
    EVENT_MOUSE_WHEEL_SCROLL = 21,
    EVENT_RUNTIME_33 = 33, // the run time's own notification that the main window ignores
};

// Control callback: panel handle, control id, event, callback data, two event values.
// eventData1/eventData2 carry, by event: mouse y/x in pixels (clicks, moves), the key code
// (EVENT_KEYPRESS), the row/column (EVENT_ACTIVE_CELL_CHANGE).
using CtrlCallback = int (*)(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
// Panel callback. For EVENT_FILESDROPPED one event carries all files of a drop: eventData1 is
// the index of the first (0) in droppedFiles(), eventData2 their number.
using PanelCallback = int (*)(int panel, int event, void* callbackData, int eventData1, int eventData2);
// Menu item callback: menu bar handle, item id, callback data, panel handle.
using MenuItemCallback = void (*)(int menuBar, int menuItem, void* callbackData, int panel);

// Runs the event loop until quitUserInterface; returns the code given there.
int runUserInterface();
// Ends runUserInterface with `code`. Called before the loop starts, the loop returns at once.
void quitUserInterface(int code);
// Handles pending events. Re-entrant calls from inside a callback that is itself running
// under processSystemEvents are guarded: the nested call returns at once.
void processSystemEvents();
// Wait cursor on (true) or off for the whole application.
void setWaitCursor(bool on);
// The wait cursor for the life of a command.
class WaitCursor {
public:
    WaitCursor() { setWaitCursor(true); }
    ~WaitCursor() { setWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
// For the life of a command the user started (a menu item, a committed control): the wait
// cursor over every window of the program, set after the windows were drawn once, so the menu
// just chosen closes and the windows under it repaint before the work begins. Nothing the user
// does meanwhile runs (the busy guard holds while the windows are drawn). Modal dialogs the
// command opens show the ordinary arrow (DialogCursor).
class CommandCursor {
public:
    CommandCursor();
    ~CommandCursor();
    CommandCursor(const CommandCursor&) = delete;
    CommandCursor& operator=(const CommandCursor&) = delete;
};
// The ordinary arrow for the life of a modal dialog, over a wait cursor a command set.
class DialogCursor {
public:
    DialogCursor();
    ~DialogCursor();
    DialogCursor(const DialogCursor&) = delete;
    DialogCursor& operator=(const DialogCursor&) = delete;

private:
    bool pushed_;
};
// Waits `seconds` while the interface keeps processing events.
void delay(double seconds);
// Seconds since an arbitrary fixed point, as a high-resolution clock.
double timer();

} // namespace ui
