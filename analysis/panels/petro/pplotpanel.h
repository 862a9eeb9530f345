// The error-plot window PPLOTPANEL ("New Plot Panel") of "petro.uir": one graph and the save
// button of the plot kind shown.
#pragma once

enum PplotPanelControl {
    PPLOTPANEL_GRAPH = 2,
    PPLOTPANEL_SAVESN = 3,
    PPLOTPANEL_SAVEMZ = 4,
};
