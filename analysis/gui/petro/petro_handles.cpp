/*
 * Owns the handle of the PETRO panel and of its five tab pages; the panel is loaded fresh each
 * time, and every handle goes back to -1 when it is discarded.
 */
#include "analysis/gui/petro/petro_handles.h"

#include "analysis/panels/petro/petro.h"
#include "analysis/panels/petro_panels.h"
#include "platform/ui/fitted_panels.h"
#include "platform/ui/panels.h"

int PetroPanelHandle = -1;
int CarbonNumPanelHandle = -1;
int ClassPanelHandle = -1;
int DbeNumPanelHandle = -1;
int ProcessedPanelHandle = -1;
int Kendrick2PanelHandle = -1;

namespace {
void resetHandles() {
    PetroPanelHandle = CarbonNumPanelHandle = ClassPanelHandle = -1;
    DbeNumPanelHandle = ProcessedPanelHandle = Kendrick2PanelHandle = -1;
}
} // namespace

void DiscardPetroPanel() {
    if (PetroPanelHandle > 0)
        ui::discardPanel(PetroPanelHandle);
    resetHandles();
}

int LoadPetroPanel() {
    // Discarding first means a reload leaves no earlier panel, and a failed load leaves every
    // handle at -1.
    DiscardPetroPanel();
    const int panel = ui::loadPanel(0, kPetroUir, PETRO);
    if (panel < 0)
        return panel;
    PetroPanelHandle = panel;
    ui::setPanelLaidOutToWindow(panel, kPetroPanelLeastHeight);
    int* pages[] = {&CarbonNumPanelHandle, &ClassPanelHandle, &DbeNumPanelHandle, &ProcessedPanelHandle,
                    &Kendrick2PanelHandle};
    for (int i = 0; i < 5; ++i)
        ui::getPanelHandleFromTabPage(panel, PETRO_TAB, i, *pages[i]);
    // The PETRO_PAGE constants index pages, so their order must match the tab order of the array.
    for (int i = PETRO_PAGE_CARBONNUM; i <= PETRO_PAGE_PROCESSED; ++i)
        ui::setPanelAttr(*pages[i], ui::Attr::Visible, 0);
    return panel;
}
