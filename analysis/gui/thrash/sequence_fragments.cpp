/*
 * Builds the fragment table of the loaded sequence and uses it to assign isotope clusters. seqOK
 * reads the CHOOSE_SEQ panel into a SequenceSettings and builds the table from
 * LoadedThrashSequence. Only when the build succeeds does it keep both the table and the settings
 * in the two globals. AssignedTexts reads those globals: it matches a cluster's neutral mass
 * against the table, prints each match to the console and hands the matches to AssignCluster.
 * Before a successful seqOK, or after ThrashSequenceLoaded is cleared, a cluster only gets its own
 * texts.
 */
#include "analysis/gui/thrash/sequence_fragments.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/thrash/thrash_handles.h"
#include "analysis/gui/thrash/thrash_state.h"
#include "analysis/panels/thrash_panels.h"
#include "platform/runtime/popups.h"
#include "platform/ui/panels.h"

#include <cmath>
#include <cstdio>

// Holds a table only between a successful seqOK and the next call, which empties it before it
// builds again.
std::optional<FragmentTable> ThrashFragmentTable;
// Holds the settings the current table was built with; it is written only together with a
// successful table.
SequenceSettings ThrashSequenceSettings;

int seqOK() {
    // Without a valid CHOOSE_SEQ panel the default SequenceSettings are used as they stand.
    const int p = ChooseSeqPanelHandle;
    SequenceSettings s;
    if (p > 0 && ui::isValidPanel(p)) {
        s.type = ui::ctrlInt(p, CHOOSE_SEQ_FRAG_LIST);
        s.tolerance = ui::ctrlDouble(p, CHOOSE_SEQ_TOLERANCE);
        // The units control is read as a number: a value below 0.5 (the first choice, 0) selects
        // ppm, any other value the absolute tolerance.
        s.ppm = ui::ctrlDouble(p, CHOOSE_SEQ_UNITS) < 0.5;
        s.cTerminal = ui::ctrlInt(p, CHOOSE_SEQ_FREE) ? CTerminalGroup::FreeAcid : CTerminalGroup::Amide;
        // The N-terminal checkboxes are tested in order Hydrogen, Acetyl. With neither set the
        // group is Formyl, whatever the Formyl box shows.
        s.nTerminal = ui::ctrlInt(p, CHOOSE_SEQ_NHYDROGEN) ? NTerminalGroup::Hydrogen
                      : ui::ctrlInt(p, CHOOSE_SEQ_NACETYL) ? NTerminalGroup::Acetyl
                                                           : NTerminalGroup::Formyl;
    }
    // Emptied before the build, so a failed build leaves no table and AssignedTexts falls back to
    // the plain texts.
    ThrashFragmentTable.reset();
    std::string error;
    auto table = BuildFragmentTable(LoadedThrashSequence.text, s, error);
    if (!table) {
        // Clearing the flag makes the user reload the sequence; ChooseSeqCallback refuses OK until
        // then.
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
    // Settings and table are replaced together, so MatchFragments never pairs a table with
    // settings it was not built from.
    ThrashSequenceSettings = s;
    ThrashFragmentTable = std::move(table);
    return 0;
}

std::vector<ClusterTextBlock> AssignedTexts(ThrashClusterRecord& r) {
    if (!ThrashSequenceLoaded || !ThrashFragmentTable)
        return {ClusterTexts(r)};
    // A negative trap voltage on the current spectrum is passed on as negative-ion mode when the
    // charge is removed from the monoisotopic m/z.
    const bool negativeTrap = CurrentSpectrum && CurrentSpectrum->trap_voltage < 0;
    const double M = ClusterNeutralMass(r.monoisotopicMz, r.charge, negativeTrap);
    const std::vector<FragmentMatch> matches =
        MatchFragments(*ThrashFragmentTable, ThrashSequenceSettings, M);
    char line[200];
    // k is the 0-based index of the match in the list the console shows.
    for (std::size_t k = 0; k < matches.size(); ++k) {
        const FragmentMatch& f = matches[k];
        // Digest matches also print the measured mass, the absolute difference and their two
        // bounds, n and m.
        if (f.type == MATCH_DIGEST) {
            std::snprintf(line, sizeof line,
                          "theor mass %f measured mass %f difference %f head = %f, foot = %f\n",
                          f.theoretical, f.measured, std::fabs(f.difference), static_cast<double>(f.n),
                          static_cast<double>(f.m));
            ui::consoleWrite(line);
        }
        std::snprintf(line, sizeof line, "count = %i  Theor mass = %f\n", static_cast<int>(k), f.theoretical);
        ui::consoleWrite(line);
    }
    return AssignCluster(matches, r);
}
