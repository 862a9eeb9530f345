/*
 * Holds one pump function; pumpEvents does nothing while it is null.
 */
#include "platform/runtime/event_pump.h"

#include <utility>

namespace ui {

namespace {
EventPump installedPump = nullptr;
} // namespace

EventPump setEventPump(EventPump pump) {
    return std::exchange(installedPump, pump);
}

void pumpEvents() {
    if (installedPump)
        installedPump();
}

} // namespace ui
