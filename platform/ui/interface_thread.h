// Handing work from another thread to the interface thread.
#pragma once

#include <functional>

namespace ui {

// Runs `work` on the interface thread when its event loop next handles events (also the loop of
// a modal dialog that is open then); callable from any thread. Without an application it runs
// at once.
void postToInterfaceThread(std::function<void()> work);

} // namespace ui
