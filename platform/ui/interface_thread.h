// Handing work from another thread to the interface thread.
#pragma once

#include <functional>

namespace ui {

// Runs `work` on the interface thread when its event loop next handles events (also the loop of
// a modal dialog that is open then); callable from any thread. Without an application it runs
// at once.
void postToInterfaceThread(std::function<void()> work);

// Handles the program's events on the interface thread, waiting for them, until `done` returns
// true; work handed over with postToInterfaceThread runs among them. Returns at once without an
// application.
void handleEventsUntil(const std::function<bool()>& done);

} // namespace ui
