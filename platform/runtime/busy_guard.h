// The busy state of the program. A command that lets the interface run while it works
// (ui::processSystemEvents in a long loop) holds a BusyGuard for as long as it works:
//
//     ui::BusyGuard busy;                         // nothing else may start or close now
//     busy.allowStop(ZipPanelHandle, ZIP_STOP);   // except the operation's own Stop button
//     for (...) { ...; ui::processSystemEvents(); if (ZipStopFlag) break; }
//
// While a guard lives, the run time refuses what the user does (menu items, buttons, keys,
// closing windows, dropped files, timer ticks, requests of other programs) instead of running
// it in the middle of the operation; only the controls passed to allowStop reach their
// callbacks, and resize and move events still arrive so windows keep their layout. A refused
// action does nothing (the user hears a beep); a closed window stays open.
//
// Calls made by the program itself (callCtrlCallback, callMenuCallback, plain function calls)
// are never refused. A command that can also be started that way and must not run during
// another operation asks isBusy() first:
//
//     if (ui::isBusy()) return;
//
// Guards nest: the program is busy while any guard lives, and the Stop controls of every
// live guard act. Guards belong to the user-interface thread.
#pragma once

namespace ui {

class BusyGuard {
public:
    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // Lets the callback of this control act while the operation works; control 0 stands for
    // the panel's own callback (its close box as Stop). Returns *this.
    BusyGuard& allowStop(int panel, int control = 0);

private:
    int id_;
};

// True while a long operation runs under a BusyGuard.
bool isBusy();

// For the run time: whether a user event for (panel, control) may reach its callback now.
// control 0 stands for the panel's own callback; panel 0 for a menu item or a request.
bool busyAllows(int panel, int control);

} // namespace ui
