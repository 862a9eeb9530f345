/*
 * Holds what the petroleum commands read besides their own panels: a workspace pointer and a
 * settings source that can both be set, each falling back to the program's defaults when unset.
 */
#include "analysis/gui/petro/petro_sources.h"

#include "analysis/formula/kendrick_state.h"
#include "analysis/gui/formula/formula_panels.h"
#include "platform/ui/panels.h"

#include <utility>

int MaxDBE = FormulaSettings{}.maxDbe;

namespace {
FormulaWorkspace* workspace = nullptr;
// A function-local static is built on first use, whatever order the files' statics start in.
std::function<FormulaSettings()>& settingsSource() {
    static std::function<FormulaSettings()> source;
    return source;
}
} // namespace

void SetPetroWorkspace(FormulaWorkspace* w) {
    workspace = w;
}

FormulaWorkspace* PetroWorkspace() {
    return workspace ? workspace : &KendrickWork;
}

void SetPetroFormulaSettings(std::function<FormulaSettings()> settings) {
    settingsSource() = std::move(settings);
}

FormulaSettings PetroFormulaSettings() {
    // An empty std::function tests false, so installing an empty one brings back the calculator
    // lookup below.
    if (settingsSource())
        return settingsSource()();
    // The calculator that assigned the classes: the batch calculator, else the single-peak one.
    for (const int panel : {MolecalPanelHandle, MolecalunoPanelHandle})
        if (ui::isValidPanel(panel))
            return ReadFormulaSettings(panel);
    return FormulaSettings{};
}
