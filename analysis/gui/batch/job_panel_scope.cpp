/*
 * Takes a snapshot of the given panel at construction and another when parametersLoaded is called.
 * The destructor compares both with the panel as it is now. It puts a control's earlier value back
 * only where the load changed it and nothing has changed it since. It does this only for the
 * Drovane panel, and only while that panel is still valid.
 */
#include "analysis/gui/batch/job_panel_scope.h"

#include "analysis/gui/petro/halvorn_callbacks.h"
#include "platform/ui/panels.h"

JobPanelScope::JobPanelScope(int panel) : panel_(panel), before_(ui::capturePanelState(panel)) {}

void JobPanelScope::parametersLoaded() {
    loaded_ = ui::capturePanelState(panel_);
    isLoaded_ = true;
}

JobPanelScope::~JobPanelScope() {
    // The daemon may have been left while the job ran: its panel is gone then.
    if (!isLoaded_ || panel_ != DrovanePanelHandle || !ui::isValidPanel(panel_))
        return;
    const ui::PanelState now = ui::capturePanelState(panel_);
    ui::PanelState back;
    for (const auto& [id, lines] : before_) {
        const auto loaded = loaded_.find(id);
        const auto current = now.find(id);
        if (loaded == loaded_.end() || current == now.end())
            continue;
        // For example, a control that read 5 before loading and 8 after it, and still reads 8,
        // goes back to 5; if it now reads 9, it is left alone.
        if (loaded->second != lines && current->second == loaded->second)
            back.emplace(id, lines);
    }
    if (!back.empty())
        ui::restorePanelState(panel_, back);
}
