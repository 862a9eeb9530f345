// Panel constants of "eyechart.uir": the Ink Blot window EYECHART.
#pragma once

inline constexpr const char* kEyechartUir = "eyechart.uir";

enum EyechartPanel {
    EYECHART = 1,
};
