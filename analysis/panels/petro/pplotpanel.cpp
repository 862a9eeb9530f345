/*
 * Builds the error-plot window: a graph across the full 700 width with its events going to
 * GraphCallback, Petro_Panel_Callback for the panel, and two save buttons below the graph.
 */
#include "analysis/panels/petro/pplotpanel.h"

#include "analysis/gui/petro/error_plot_callbacks.h"
#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/panels/petro_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::PanelDef buildPplotPanel() {
    ui::PanelDef p = ui::makePanel(PPLOTPANEL, "PPLOTPANEL", "New Plot Panel", 700, 480);
    p.callback = Petro_Panel_Callback;
    ui::ControlDef graph =
        ui::makeControl(PPLOTPANEL_GRAPH, "PPLOTPANEL_GRAPH", ui::CtrlKind::Graph, "", 0, 0);
    graph.width = 700;
    graph.height = 430;
    graph.callback = GraphCallback;
    p.controls.push_back(graph);
    // The two save buttons share one place; the plot command shows the one of its kind.
    ui::ControlDef saveSn = ui::makeButton(PPLOTPANEL_SAVESN, "PPLOTPANEL_SAVESN", "__Save to .CSV", 442, 290,
                                           SaveSNError_Callback);
    ui::ControlDef saveMz = ui::makeButton(PPLOTPANEL_SAVEMZ, "PPLOTPANEL_SAVEMZ", "__Save to .CSV", 442, 290,
                                           SaveMassError_Callback);
    // Both buttons get width 120 and span lefts 290 to 410, under the graph, which ends at 430.
    // The S/N button starts visible and the mass one hidden, so at first only the S/N save shows.
    saveSn.width = saveMz.width = 120;
    saveMz.visible = false;
    p.controls.push_back(saveSn);
    p.controls.push_back(saveMz);
    return p;
}

ui::PanelRegistrar reg(kPetroUir, &buildPplotPanel);

} // namespace
