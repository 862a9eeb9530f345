// Answering a request of the trace service: topic "Screen_View" serves the trace drawn last
// (the screen-view arrays), "Screen_Data" the shown range of the current spectrum without
// decimation, and "Data" any index range of the current spectrum or its bandwidth.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the requests read: the screen-view arrays and the current spectrum with its shown range.
struct TraceSources {
    int screenCount = 0;
    const std::vector<double>* screenX = nullptr;
    const std::vector<float>* screenY = nullptr;
    const SpectrumRecord* current = nullptr; // none when no spectrum is current
    double shownFirst = 0, shownLast = 0;
};

// The reply bytes (text and its NUL) for the item of the topic, or nothing: other topics and
// items, a "Data" item not of the form name:first,last, indices outside the spectrum, and
// "Data" or "Screen_Data" while no spectrum is current get no reply. Names of topics and items
// are compared exactly; the name inside a "Data" item ignores letter case.
std::optional<std::string> DDE_Callback(std::string_view topic, std::string_view item,
                                        const TraceSources& sources);
