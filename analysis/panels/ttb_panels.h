// Panel constants of the transient builder's resource "TTB.UIR".
#pragma once

inline constexpr const char* kTtbUir = "TTB.UIR";

enum TtbPanel {
    IONS = 1,     // "Theoretical Transient Builder v1.0.1"
    BATCHTTB = 2, // "Batch TTB"
};
