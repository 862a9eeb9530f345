// Work done on a thread of its own while the GUI thread does something else meanwhile: reading
// a file while its window is being built.
#pragma once

#include <functional>

namespace ui {

// Runs `work` on a thread of its own while the calling (GUI) thread runs `beside`, then waits
// for `work` to end. While it waits, the GUI thread carries out only the calls `work` hands it
// through the popups (a question put to the user); user input waits until the command is done.
// An exception from either is rethrown here once both have ended (the one from `work` first).
// Without an application object both run on the calling thread, `work` first.
void runBeside(const std::function<void()>& work, const std::function<void()>& beside);

} // namespace ui
