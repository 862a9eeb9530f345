#include "analysis/gui/thrash/sequence_fragments.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/thrash/thrash_handles.h"
#include "analysis/gui/thrash/thrash_state.h"
#include "analysis/panels/thrash_panels.h"
#include "platform/runtime/popups.h"
#include "platform/ui/panels.h"

#include <cstdio>

std::optional<FragmentTable> ThrashFragmentTable;
SequenceSettings ThrashSequenceSettings;

int seqOK() {
    const int p = ChooseSeqPanelHandle;
    SequenceSettings s;
    if (p > 0 && ui::isValidPanel(p)) {
        s.type = ui::ctrlInt(p, CHOOSE_SEQ_FRAG_LIST);
        s.tolerance = ui::ctrlDouble(p, CHOOSE_SEQ_TOLERANCE);
        s.ppm = ui::ctrlDouble(p, CHOOSE_SEQ_UNITS) < 0.5;
        s.cTerminal = ui::ctrlInt(p, CHOOSE_SEQ_FREE) ? CTerminalGroup::FreeAcid : CTerminalGroup::Amide;
        s.nTerminal = ui::ctrlInt(p, CHOOSE_SEQ_NHYDROGEN) ? NTerminalGroup::Hydrogen
                      : ui::ctrlInt(p, CHOOSE_SEQ_NACETYL) ? NTerminalGroup::Acetyl
                                                           : NTerminalGroup::Formyl;
    }
    ThrashFragmentTable.reset();
    std::string error;
    auto table = BuildFragmentTable(LoadedThrashSequence.text, s, error);
    if (!table) {
        ThrashSequenceLoaded = 0;
        ui::messagePopup("Error creating fragment table from Sequence",
                         error +
                             "\nPlease check sequence and reload.\nMake sure there are no extra characters "
                             "not even carriage return.");
        return -1;
    }
    char line[64];
    std::snprintf(line, sizeof line, "Protein Mass = %f\n", table->proteinMass);
    ui::consoleWrite(line);
    ThrashSequenceSettings = s;
    ThrashFragmentTable = std::move(table);
    return 0;
}

std::vector<ClusterTextBlock> AssignedTexts(ThrashClusterRecord& r) {
    if (!ThrashSequenceLoaded || !ThrashFragmentTable)
        return {ClusterTexts(r)};
    const bool negativeTrap = CurrentSpectrum && CurrentSpectrum->trap_voltage < 0;
    return AssignCluster(*ThrashFragmentTable, ThrashSequenceSettings, r, negativeTrap);
}
