#include "analysis/gui/petro/petro_sources.h"

#include <utility>

int MaxDBE = FormulaSettings{}.maxDbe;

namespace {
FormulaWorkspace* workspace = nullptr;
std::function<FormulaSettings()>& settingsSource() {
    static std::function<FormulaSettings()> source;
    return source;
}
} // namespace

void SetPetroWorkspace(FormulaWorkspace* w) {
    workspace = w;
}

FormulaWorkspace* PetroWorkspace() {
    return workspace;
}

void SetPetroFormulaSettings(std::function<FormulaSettings()> settings) {
    settingsSource() = std::move(settings);
}

FormulaSettings PetroFormulaSettings() {
    return settingsSource() ? settingsSource()() : FormulaSettings{};
}
