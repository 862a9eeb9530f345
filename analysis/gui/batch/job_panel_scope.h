// A job's parameter file sets the remote analysis panel for that job only. The scope notes the
// panel before the file is loaded and again once it is; when the job ends it puts back every
// control that the file changed, unless that control was changed again while the job ran. So
// each job starts from the operator's panel, and what the operator set meanwhile stays.
#pragma once

#include "platform/ui/panel_snapshot.h"

class JobPanelScope {
public:
    explicit JobPanelScope(int panel);
    ~JobPanelScope();
    JobPanelScope(const JobPanelScope&) = delete;
    JobPanelScope& operator=(const JobPanelScope&) = delete;

    // The job's parameter file has been loaded (or refused).
    void parametersLoaded();

private:
    int panel_;
    ui::PanelState before_, loaded_;
    bool isLoaded_ = false;
};
