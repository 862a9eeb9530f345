/*
 * Keeps the live guards and their Stop controls in one function-local static state. Each guard
 * takes a fresh id and registers it on construction. On destruction it removes that id and every
 * stop it allowed. busyAllows reads this state for each user event.
 */
#include "platform/runtime/busy_guard.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {
struct StopControl {
    int guard;
    int panel;
    int control;
};

struct BusyState {
    std::vector<int> guards; // live guards, innermost last
    std::vector<StopControl> stops;
    int nextId = 1;
};

BusyState& state() {
    static BusyState s;
    return s;
}
} // namespace

BusyGuard::BusyGuard() : id_(state().nextId++) {
    state().guards.push_back(id_);
}

BusyGuard::~BusyGuard() {
    BusyState& s = state();
    std::erase(s.guards, id_);
    std::erase_if(s.stops, [this](const StopControl& stop) { return stop.guard == id_; });
}

BusyGuard& BusyGuard::allowStop(int panel, int control) {
    state().stops.push_back({id_, panel, control});
    return *this;
}

bool isBusy() {
    return !state().guards.empty();
}

bool busyAllows(int panel, int control) {
    const BusyState& s = state();
    if (s.guards.empty())
        return true;
    // While busy, a panel of 0 or below (menu items, requests) is refused outright, even if
    // allowStop registered panel 0.
    if (panel <= 0)
        return false;
    return std::any_of(s.stops.begin(), s.stops.end(), [&](const StopControl& stop) {
        return stop.panel == panel && stop.control == control;
    });
}

} // namespace ui
