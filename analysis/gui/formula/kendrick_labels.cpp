// Peak labels of the Kendrick entries on the current plot: the class of odd entries, the kind
// of assignment of even entries, coloured by the number of hits.
#include "analysis/data/slot_table.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <string>

namespace {

constexpr int kBlue = 0x0000FF, kBlack = 0x000000, kRed = 0xFF0000, kMagenta = 0xFF00FF;

int currentPlotPanel() {
    if (CurrentSlotIndex < 0 || CurrentSlotIndex >= kSlotCount)
        return -1;
    const int panel = panels[CurrentSlotIndex].plot_panel;
    return panel > 0 && ui::isValidPanel(panel) ? panel : -1;
}

struct Caption {
    std::string text;
    int color;
};

Caption captionOf(const KendrickPeak& p, bool odd) {
    if (p.hits < 0)
        return {odd ? p.class_text : "Isotope", kBlue};
    if (p.hits == 0)
        return {"No Hit", kBlack};
    if (p.hits == 1)
        return {odd ? p.class_text : "Single", kRed};
    return {odd ? p.class_text : "Multiple", kMagenta};
}

} // namespace

void LabelKendrickPeaks() {
    const int plot = currentPlotPanel();
    if (plot < 0)
        return;
    for (const bool odd : {true, false}) {
        for (KendrickPeak& p : KendrickWork.arrays.array(odd)) {
            const Caption caption = captionOf(p, odd);
            ui::TextOptions options;
            options.color = caption.color;
            p.label_id = ui::addGraphAnnotation(plot, PLOTPANEL_GRAPH, p.mz, p.abundance, caption.text,
                                                options, 10, odd ? -10 : 0);
        }
    }
}

void RemoveKendrickLabels() {
    const int plot = currentPlotPanel();
    if (plot < 0)
        return;
    for (const ui::PlotInfo& info : ui::graphPlots(plot, PLOTPANEL_GRAPH))
        if (info.kind == ui::PlotKind::Annotation)
            ui::deleteGraphPlot(plot, PLOTPANEL_GRAPH, info.handle, false);
    ui::refreshGraph(plot, PLOTPANEL_GRAPH);
}
