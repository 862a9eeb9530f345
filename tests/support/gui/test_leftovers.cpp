/*
 * Registers a googletest listener that cleans up after every test ends. It first discards the
 * phasing panels and resets their handles to -1. It then hides the top-level windows still
 * visible.
 */
#include "support/gui/test_leftovers.h"

#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/phase/phase_optimize_panel.h"
#include "analysis/gui/phase/phase_seek_panel.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"

#include <gtest/gtest.h>

namespace {

// Only top-level panels (no parent, not a tab page) whose window exists and is visible are hidden;
// none is discarded.
void hideShownWindows() {
    for (int handle : ui::detail::allPanels()) {
        const ui::detail::Panel* p = ui::detail::findPanel(handle);
        if (p && p->window && !p->tabPage && p->parent == 0 && p->window->isWindow() &&
            p->window->isVisible())
            ui::hidePanel(handle);
    }
}

void forgetPhasingPanels() {
    // Every handle is set to -1 whether or not it was valid, so the program loads the panel afresh
    // on next use.
    for (int* handle : {&PhasePanelHandle, &MphasePanelHandle, &PhasemanPanelHandle, &PhaseoptPanelHandle,
                        &MexcitePanelHandle, &PhaseseekPanelHandle}) {
        if (ui::isValidPanel(*handle))
            ui::discardPanel(*handle);
        *handle = -1;
    }
}

class LeftoverCleanup : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        forgetPhasingPanels();
        hideShownWindows();
    }
};

} // namespace

namespace testsupport {

void installLeftoverCleanup() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoverCleanup);
}

} // namespace testsupport
