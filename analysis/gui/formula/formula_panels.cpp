/*
 * Keeps the calculator panels' handles, kept position and decision flags, loads the two panels,
 * and reads the search settings from either. LoadMolecaluno always loads MOLECALUNO afresh, while
 * LoadMolecal reuses MOLECAL while it is valid. ReadFormulaSettings reads the FORMCALC controls
 * both panels share, then the controls that belong only to the panel it is given.
 */
#include "analysis/gui/formula/formula_panels.h"

#include "analysis/gui/petro/petro_handles.h"
#include "analysis/panels/formula_calculator_panels.h"
#include "analysis/panels/petro/petro.h"
#include "platform/ui/panels.h"

int MolecalPanelHandle = -1;
int MolecalunoPanelHandle = -1;
// Where the single calculator opens until the user moves it.
int MolecalunoPanelTop = 60;
int MolecalunoPanelLeft = 100;
int SingleCalcDoneFlag = 0;
int FixNoHitStopFlag = 0;

void DiscardPanelHandle(int& handle) {
    if (handle > 0 && ui::isValidPanel(handle))
        ui::discardPanel(handle);
    // Reset even when the panel was not valid, so a stale handle is never reused.
    handle = -1;
}

int LoadMolecaluno() {
    DiscardPanelHandle(MolecalunoPanelHandle);
    const int panel = ui::loadPanel(0, kFormulaCalculator2Uir, MOLECALUNO);
    // On failure the handle stays at -1 from the discard above.
    if (panel < 0)
        return panel;
    MolecalunoPanelHandle = panel;
    ui::setPanelAttr(panel, ui::Attr::Top, MolecalunoPanelTop);
    ui::setPanelAttr(panel, ui::Attr::Left, MolecalunoPanelLeft);
    return panel;
}

int LoadMolecal() {
    if (MolecalPanelHandle > 0 && ui::isValidPanel(MolecalPanelHandle))
        return MolecalPanelHandle;
    const int panel = ui::loadPanel(0, kFormulaCalculatorUir, MOLECAL);
    // A failure leaves -1 in the handle but returns the negative status to the caller.
    MolecalPanelHandle = panel < 0 ? -1 : panel;
    return panel;
}

namespace {

bool loaded(int panel) {
    return panel > 0 && ui::isValidPanel(panel);
}

} // namespace

FormulaSettings ReadFormulaSettings(int panel) {
    FormulaSettings s;
    // The order must match the control ids: each element's MIN and MAX sit two ids after the
    // previous one's, C first; e.g. N (e = 2) reads FORMCALC_C_MIN + 4.
    ElementLimit* limits[] = {&s.c, &s.h, &s.n, &s.o, &s.s, &s.p};
    for (int e = 0; e < kFormulaElements; ++e) {
        limits[e]->min = ui::ctrlInt(panel, FORMCALC_C_MIN + 2 * e);
        limits[e]->max = ui::ctrlInt(panel, FORMCALC_C_MAX + 2 * e);
    }
    for (int k = 0; k < kFormulaUserElements; ++k) {
        UserElementSetting& u = s.user[static_cast<std::size_t>(k)];
        u.symbol = ui::ctrlString(panel, FORMCALC_USER_TEXT_1 + k);
        u.mass = ui::ctrlDouble(panel, FORMCALC_USER_MASS_1 + k);
        u.min = ui::ctrlInt(panel, FORMCALC_USER_MIN_1 + k);
        u.max = ui::ctrlInt(panel, FORMCALC_USER_MAX_1 + k);
        u.valence = ui::ctrlInt(panel, FORMCALC_USER1_VALENCE + k);
        u.enabled = ui::ctrlInt(panel, FORMCALC_ISOTOPE_1 + k) != 0;
    }
    s.onlyOneUserElement = ui::ctrlInt(panel, FORMCALC_MULTI_USR_ELEMENTS) != 0;
    s.maxDbe = ui::ctrlInt(panel, FORMCALC_DBE);
    s.radicals = ui::ctrlInt(panel, FORMCALC_RADICALS) != 0;
    s.showAll = ui::ctrlInt(panel, FORMCALC_SHOW_ALL) != 0;
    s.maxIter = ui::ctrlInt(panel, FORMCALC_MAX_ITER);
    s.a = ui::ctrlDouble(panel, FORMCALC_A);
    s.b = ui::ctrlDouble(panel, FORMCALC_B);
    s.cWeight = ui::ctrlDouble(panel, FORMCALC_C);
    // POS wins over NEG; with neither set, the mode is Neutral.
    s.ionMode = ui::ctrlInt(panel, FORMCALC_POS) != 0   ? IonMode::Positive
                : ui::ctrlInt(panel, FORMCALC_NEG) != 0 ? IonMode::Negative
                                                        : IonMode::Neutral;
    s.massAccuracy = ui::ctrlDouble(panel, FORMCALC_MASS_ACCURACY);
    s.ignoreOverLimit = ui::ctrlInt(panel, FORMCALC_IGNOREOVERS) != 0;
    // The batch panel holds TOPDOWN and ASSIGN_SN; any other panel is read as MOLECALUNO for SORT.
    if (panel == MolecalPanelHandle) {
        s.topDown = ui::ctrlInt(panel, FORMCALC_TOPDOWN) != 0;
        s.assignSn = static_cast<float>(ui::ctrlDouble(panel, MOLECAL_ASSIGN_SN));
    } else {
        s.sort = ui::ctrlInt(panel, MOLECALUNO_SORT) != 0;
    }
    // minLimit keeps its default when PETRO is not loaded.
    if (loaded(PetroPanelHandle))
        s.minLimit = ui::ctrlInt(PetroPanelHandle, PETRO_MINLIMIT);
    return s;
}
