// Keeping the interface alive during long work in Qt-free code: the work calls pumpEvents()
// between its steps, which runs the installed pump (the panel run time installs its event
// processing; without a window nothing happens).
#pragma once

namespace ui {

using EventPump = void (*)();
// Installs the pump; returns the previous one.
EventPump setEventPump(EventPump pump);
void pumpEvents();

} // namespace ui
