// The Triggers page of INSTRUMENT: the states of trigger lines 1 to 24 in the selected event.
#pragma once

enum TriggerControl {
    TRIGGER_1 = 2, // TRIGGER_1 + n - 1 is line n, for n = 1 to 24
    TRIGGER_24 = 25,
    TRIGGER_CURRENT = 26,
};

constexpr int TriggerControlOf(int line) {
    return TRIGGER_1 + line - 1;
}
