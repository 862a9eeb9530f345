/*
 * Registers a named local request service whose handler passes each topic and item to
 * DDE_Callback, together with a fresh snapshot of the screen-view arrays and the current slot. The
 * server is held in a function-local static, so StopTraceServer or program exit destroys it.
 */
#include "analysis/gui/workbench/trace_server.h"

#include "analysis/data/slot_table.h"
#include "analysis/workbench/display/screen_view.h"
#include "analysis/workbench/trace_service/trace_requests.h"
#include "platform/ipc/request_server.h"

#include <memory>

const char* const kTraceServiceName = "VIDO Rivevuve";

namespace {

std::unique_ptr<ipc::RequestServer>& server() {
    static std::unique_ptr<ipc::RequestServer> s;
    return s;
}

// The screen-view arrays and the current slot's spectrum and shown range, as the requests read
// them at the moment they arrive.
TraceSources currentSources() {
    TraceSources sources;
    sources.screenCount = ScreenViewCount;
    sources.screenX = &ScreenViewX;
    sources.screenY = &ScreenViewY;
    // Without an in-range, in-use current slot, current and the shown range keep their defaults
    // from TraceSources.
    if (CurrentSlotIndex >= 0 && CurrentSlotIndex < kSlotCount && panels[CurrentSlotIndex].in_use) {
        const SpectrumSlot& slot = panels[CurrentSlotIndex];
        sources.current = &slot.spectrum;
        sources.shownFirst = slot.shown_first;
        sources.shownLast = slot.shown_last;
    }
    return sources;
}

} // namespace

bool StartTraceServer(const std::string& serviceName) {
    auto s = std::make_unique<ipc::RequestServer>();
    if (!s->registerService(serviceName, [](std::string_view topic, std::string_view item) {
            return DDE_Callback(topic, item, currentSources());
        }))
        return false;
    // The server is stored only after registration succeeds; on failure s is destroyed when the
    // function returns.
    server() = std::move(s);
    return true;
}

void StopTraceServer() {
    server().reset();
}
