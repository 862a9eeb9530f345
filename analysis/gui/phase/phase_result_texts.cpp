/*
 * Writes and hides the five result texts on a slot's plot window. ShowPhaseResultTexts formats
 * each value into its control and makes it visible, and hides the constant's text when no constant
 * is given. HidePhaseResultTexts hides all five. Both return without effect when PlotPanelOf gives
 * 0 for the slot.
 */
#include "analysis/gui/phase/phase_result_texts.h"

#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "platform/text/printf_text.h"
#include "platform/ui/panels.h"

namespace {

// These are the controls HidePhaseResultTexts hides, and the same ones ShowPhaseResultTexts sets
// one by one.
constexpr int kTexts[] = {PLOTPANEL_SCORE, PLOTPANEL_CTERM, PLOTPANEL_DROP, PLOTPANEL_ATERM, PLOTPANEL_B};

void showText(int plot, int control, const std::string& text) {
    ui::setCtrlVal(plot, control, text);
    ui::setCtrlAttr(plot, control, ui::Attr::Visible, 1);
}

} // namespace

void ShowPhaseResultTexts(int slot, const PhaseResultTexts& t) {
    const int plot = PlotPanelOf(slot);
    if (!plot)
        return;
    showText(plot, PLOTPANEL_SCORE, text::printfString("PhaseScore %f", t.score));
    // c_shift picks the label, and the degrees are printed as an int.
    if (t.c_degrees)
        showText(plot, PLOTPANEL_CTERM, text::printfString(t.c_shift ? "C Shift %i" : "C Term %i", *t.c_degrees));
    else
        ui::setCtrlAttr(plot, PLOTPANEL_CTERM, ui::Attr::Visible, 0);
    showText(plot, PLOTPANEL_DROP, text::printfString("Drop %f", t.drop));
    showText(plot, PLOTPANEL_ATERM, text::printfString("A %f", t.sweep_rate));
    showText(plot, PLOTPANEL_B, text::printfString("B %f", t.delay));
}

void HidePhaseResultTexts(int slot) {
    if (const int plot = PlotPanelOf(slot))
        for (int c : kTexts)
            ui::setCtrlAttr(plot, c, ui::Attr::Visible, 0);
}
