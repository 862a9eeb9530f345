// The THRASH panels on a synthetic spectrum: the run from the "Thrash!" button fills the
// cluster table, Stop keeps what was found, the list is saved and loaded back, and the
// commands refuse without a spectrum or without the averagine table.
#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/gui/thrash/sequence_fragments.h"
#include "analysis/gui/thrash/thrash_callbacks.h"
#include "analysis/gui/thrash/thrash_handles.h"
#include "analysis/gui/thrash/thrash_state.h"
#include "analysis/panels/thrash_panels.h"
#include "analysis/workbench/settings/program_settings.h"
#include "analysis/workbench/settings/site_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/control_access.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"
#include "tests/support/cluster_spectrum.h"

#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the THRASH panels against a synthetic spectrum holding four injected clusters, and checks
// the cluster table, the mass and charge panels, saving and loading the cluster list, and the
// refusals. The fixture loads all eight panels, fills slot 0 with the spectrum and makes it
// current, clears ThrashClusters and the stop flag, and sets the 990–1010 m/z window. run()
// commits the panel's OK button as a click would. Each cluster below gives a monoisotopic mass and
// a charge; mass over charge puts all four near 1001–1003, inside that window.
const std::vector<InjectedCluster> kClusters = {
    {5011.77, 5, 1500}, {7005.33, 7, 1200}, {3007.44, 3, 1400}, {9016.12, 9, 900}};

class ThrashPanels : public ::testing::Test {
protected:
    // Holds scripted popup answers and a record of every popup shown during the test.
    ui::ScopedScriptedResponder popups;
    // The process id in the name keeps concurrently running test processes out of each other's
    // folders.
    fs::path dir = fs::temp_directory_path() / ("thrash_panels_" + std::to_string(::getpid()));
    std::string savedFolder;

    void SetUp() override {
        fs::create_directories(dir);
        savedFolder = ProjectDirPath;
        // Points the project folder at the shipped data files, where the run finds
        // averagine_lookup2.txt; RefusalsAndAMissingTable shows the run failing when that file
        // can't be found.
        ProjectDirPath = std::string(VANTORIX_FIXTURES) + "/../../analysis/data-files";
        // Pairs each global handle with its panel id, so one loop loads all eight panels from
        // kThrashPanelsUir.
        const struct {
            int* handle;
            int id;
        } load[] = {{&ChooseSeqPanelHandle, CHOOSE_SEQ}, {&SpecPropsPanelHandle, SPEC_PROPS},
                    {&ThrashMassPanelHandle, MASS},      {&NewmatchPanelHandle, NEWMATCH},
                    {&NewokPanelHandle, NEWOK},          {&ThrashPeakPanelHandle, PEAK},
                    {&ThrashPanelHandle, THRASH},        {&ChargePanelHandle, CHARGE}};
        for (const auto& l : load)
            *l.handle = ui::loadPanel(0, kThrashPanelsUir, l.id);
        // Every slot is reset, so no state from an earlier test reaches this one.
        for (SpectrumSlot& s : panels)
            s = SpectrumSlot{};
        SpectrumSlot& slot = panels[0];
        slot.in_use = 1;
        slot.x_unit = XUNIT_MZ;
        ClusterSpectrumSpec spec;
        // 2^17 = 131072 points across 950–1050 m/z, about 0.00076 m/z apart.
        spec.points = 1 << 17;
        spec.lowMz = 950;
        spec.highMz = 1050;
        slot.spectrum = MakeClusterSpectrum(spec, kClusters, ShippedAveragineTable());
        // The save test derives its file name from this path: run1.dat gives run1.dat.tpk in dir.
        slot.spectrum.path = (dir / "run1.dat").string();
        SetCurrentSlot(0);
        ThrashClusters.clear();
        ThrashStopFlag = 0;
        // The window flag is on here; SilentRunCountsAndDiscardsItsPanel covers the run with it
        // off.
        programSettings.ThrashWindowFlag = 1;
        ui::setCtrlVal(ThrashPanelHandle, THRASH_BEGIN_MTOZ, 990.0);
        ui::setCtrlVal(ThrashPanelHandle, THRASH_END_MTOZ, 1010.0);
    }

    void TearDown() override {
        for (int* h :
             {&ChooseSeqPanelHandle, &SpecPropsPanelHandle, &ThrashMassPanelHandle, &NewmatchPanelHandle,
              &NewokPanelHandle, &ThrashPeakPanelHandle, &ThrashPanelHandle, &ChargePanelHandle}) {
            // Each handle goes back to -1 after its panel is discarded, so nothing later reaches a
            // discarded panel.
            ui::discardPanel(*h);
            *h = -1;
        }
        // No current slot, empty slots and an empty list, so the next test starts from cleared
        // globals.
        SetCurrentSlot(-1);
        for (SpectrumSlot& s : panels)
            s = SpectrumSlot{};
        ThrashClusters.clear();
        ProjectDirPath = savedFolder;
        fs::remove_all(dir);
    }

    // Number of rows in the cluster table on the peak panel.
    int rows() {
        int n = 0;
        ui::getNumTableRows(ThrashPeakPanelHandle, PEAK_PEAKLIST, n);
        return n;
    }
    void run() { ui::callCtrlCallback(ThrashPanelHandle, THRASH_OK, ui::EVENT_COMMIT); }
};

TEST_F(ThrashPanels, RunFillsTheTableAndTheMassPanel) {
    run();
    // One table row and one ThrashClusters entry per injected cluster.
    ASSERT_EQ(rows(), 4);
    ASSERT_EQ(ThrashClusters.size(), 4u);
    for (int row = 1; row <= 4; ++row) {
        int charge = 0;
        double mono = 0, rl = 0;
        ui::Value v;
        // Column 2 holds the charge, 3 the monoisotopic mass and 10 a value the test needs above
        // 0.95; std::get throws if a cell holds another type.
        ui::getTableCellVal(ThrashPeakPanelHandle, PEAK_PEAKLIST, row, 2, v);
        charge = std::get<int>(v);
        ui::getTableCellVal(ThrashPeakPanelHandle, PEAK_PEAKLIST, row, 3, v);
        mono = std::get<double>(v);
        ui::getTableCellVal(ThrashPeakPanelHandle, PEAK_PEAKLIST, row, 10, v);
        rl = std::get<double>(v);
        bool injected = false;
        for (const auto& c : kClusters)
            injected = injected || (c.charge == charge && std::fabs(mono - c.monoMass) / c.monoMass < 1e-5);
        EXPECT_TRUE(injected) << "row " << row << " charge " << charge << " mass " << mono;
        EXPECT_GT(rl, 0.95);
    }
    std::string text;
    ui::getCtrlString(ThrashMassPanelHandle, MASS_CHARGE_OUTPUT, text);
    // rfind at position 0 succeeds only if the text starts with "Charge: ".
    EXPECT_EQ(text.rfind("Charge: ", 0), 0u);
    int visible = 1;
    ui::Value v;
    ui::getCtrlAttr(ThrashMassPanelHandle, MASS_THRASHSTOP, ui::Attr::Visible, v);
    visible = std::get<int>(v);
    // The stop button is hidden once the run has ended.
    EXPECT_EQ(visible, 0);

    // A second run asks whether to clear the list; No appends.
    popups->confirmAnswers.push_back(false);
    run();
    // Only the second run asks, because the list was empty before the first.
    EXPECT_TRUE(popups->ofKind("confirm").size() == 1u);
    EXPECT_EQ(rows(), 8);
    // The appended rows follow the first four in ThrashClusters, and the fifth entry's peak number
    // starts again at 1.
    EXPECT_EQ(ThrashClusters[4].peakNumber, 1);
}

// A sequence confirmed after a run assigns the clusters already listed, and says so; the table
// numbers its rows once, in its first column.
TEST_F(ThrashPanels, ConfirmingASequenceAssignsTheListedClusters) {
    run();
    ASSERT_EQ(rows(), 4);
    auto assignment = [](int row) {
        ui::Value v;
        ui::getTableCellVal(ThrashPeakPanelHandle, PEAK_PEAKLIST, row, 7, v);
        return std::get<std::string>(v);
    };
    // Before a sequence is loaded, the assignment column reads N/A.
    EXPECT_EQ(assignment(1), "N/A");
    // Sets the loaded-sequence globals directly rather than going through the sequence panel.
    LoadedThrashSequence.text = "PEPTIDE";
    ThrashSequenceLoaded = 1;
    // A tolerance wide enough for every cluster to match the molecular ion.
    ui::setCtrlVal(ChooseSeqPanelHandle, CHOOSE_SEQ_TOLERANCE, 100000.0);
    ui::setCtrlIndex(ChooseSeqPanelHandle, CHOOSE_SEQ_UNITS, 0); // Da
    ui::callCtrlCallback(ChooseSeqPanelHandle, CHOOSE_SEQ_OK, ui::EVENT_COMMIT);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(assignment(row).rfind("Mol. Ion", 0), 0u) << row << ": " << assignment(row);
    // The table cell and ThrashClusters[0].assignmentCell must agree, so the table and the list
    // stay in step.
    EXPECT_EQ(ThrashClusters[0].assignmentCell, assignment(1));
    // Fragmentation at its heading: no fragment ladder, and the user is told why.
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].title, "No Fragment Types Chosen");
    EXPECT_EQ(popups->ofKind("message")[0].text.rfind("Sequence PEPTIDE Successfully Loaded.\nThe 4 clusters of "
                                                       "the Peak List have been assigned against it.\nNo fragment "
                                                       "ladder was built",
                                                       0),
              0u);
    ui::setCtrlIndex(ChooseSeqPanelHandle, CHOOSE_SEQ_FRAG_LIST, 1); // CAD
    ui::callCtrlCallback(ChooseSeqPanelHandle, CHOOSE_SEQ_OK, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->shown("Fragment List Created",
                              "Sequence PEPTIDE Successfully Loaded.\nThe 4 clusters of the Peak List have "
                              "been assigned against it."));
    // TearDown doesn't reset these globals, so the test clears them itself.
    ThrashSequenceLoaded = 0;
    ThrashFragmentTable.reset();

    auto* table =
        qobject_cast<QTableView*>(ui::detail::controlWidget(ThrashPeakPanelHandle, PEAK_PEAKLIST));
    ASSERT_NE(table, nullptr);
    // Row numbers appear only in column 1, because the table's own vertical header is hidden.
    EXPECT_TRUE(table->verticalHeader()->isHidden());
}

TEST_F(ThrashPanels, StopEndsTheRunAndIsCleared) {
    // A stop requested before the run ends it with no clusters, and the run clears the flag so the
    // next run can start.
    ThrashStopFlag = 1;
    run();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(ThrashStopFlag, 0);
}

TEST_F(ThrashPanels, SavedListLoadsBack) {
    run();
    ASSERT_EQ(rows(), 4);
    // Save writes beside the spectrum, to the spectrum's path with .tpk added.
    ui::callCtrlCallback(ThrashPeakPanelHandle, PEAK_SAVE, ui::EVENT_COMMIT);
    const fs::path saved = dir / "run1.dat.tpk";
    ASSERT_TRUE(fs::exists(saved));
    // Export asks for a file, and the queued answer names export.pkl.
    popups->fileAnswers.push_back({1, (dir / "export.pkl").string()});
    ui::callCtrlCallback(ThrashPeakPanelHandle, PEAK_EXPORT, ui::EVENT_COMMIT);
    EXPECT_TRUE(fs::exists(dir / "export.pkl"));

    popups->fileAnswers.push_back({1, saved.string()});
    // Loading the saved list appends to the current rows, 4 + 4 = 8, and the first loaded cluster
    // carries the charge of the first one.
    LoadThrashPeakList();
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(ThrashClusters[4].charge, ThrashClusters[0].charge);

    // A damaged file is refused and the list stays.
    std::ofstream(dir / "bad.pk") << "5\n1\t2\n";
    popups->fileAnswers.push_back({1, (dir / "bad.pk").string()});
    LoadThrashPeakList();
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
}

TEST_F(ThrashPanels, RefusalsAndAMissingTable) {
    // Identify Protein has no command behind it: it says so.
    ui::callCtrlCallback(ThrashPeakPanelHandle, PEAK_ID_PROT, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_TRUE(popups->shown("Identify Protein", "Identify Protein is not available here: the button has no "
                                                  "action in this program."));
    // Clears the recorded popups so the counts below start from zero.
    popups->records.clear();
    // With no current slot, the charge command refuses.
    SetCurrentSlot(-1);
    ChargeStateCommand();
    EXPECT_TRUE(popups->shown("Operator Error", "No Spectrum Chosen"));
    SetCurrentSlot(0);
    // A transient is refused by the run and by the charge states; a kHz axis by the latter.
    const int domain = panels[0].spectrum.domain;
    panels[0].spectrum.domain = DOMAIN_TRANSIENT;
    run();
    ChargeStateCommand();
    int refusals = 0;
    // Both refusals have the same title and text, so each counts once: one from the run and one
    // from ChargeStateCommand.
    for (const auto& m : popups->ofKind("message"))
        refusals += m.title == "Operator Error" &&
                    m.text == "Not in Mass/Frequency Domain\n Charge Determination Not Allowed";
    EXPECT_EQ(refusals, 2);
    panels[0].spectrum.domain = domain;
    panels[0].x_unit = XUNIT_FREQUENCY_KHZ;
    ChargeStateCommand();
    EXPECT_TRUE(popups->shown("Error Message", "Frequency domain charge determination not allowed."));
    panels[0].x_unit = XUNIT_MZ;
    // With both the project folder and the working folder set to dir, the table can't be found.
    // The working folder is put back right after the run, before TearDown removes dir.
    ProjectDirPath = dir.string();
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    run();
    fs::current_path(cwd);
    EXPECT_TRUE(popups->shown("Can't find file",
                              "The file averagine_lookup2.txt could not be found. This file is "
                              "required to do THRASH calculations."));
    EXPECT_EQ(rows(), 0);
}

// The program keeps its settings in the user's folder and ships the table beside itself: with
// no table of the user's, the shipped one is read.
TEST_F(ThrashPanels, TheTableShippedBesideTheProgramIsRead) {
    // Moves the data-files folder into ProgramFolderPath and points the project folder at dir,
    // where there is no table, so the run can only find the copy beside the program.
    const std::string savedProgram = ProgramFolderPath;
    ProgramFolderPath = ProjectDirPath;
    ProjectDirPath = dir.string();
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    run();
    fs::current_path(cwd);
    ProgramFolderPath = savedProgram;
    EXPECT_TRUE(popups->ofKind("message").empty());
    EXPECT_EQ(rows(), 4);
}

TEST_F(ThrashPanels, ChargeStateShowsTheCharge) {
    // The slot has no plot window, so no cursors: the empty window scores nothing and the
    // panel shows charge 0 rather than failing.
    ChargeStateCommand();
    std::string text;
    ui::getCtrlString(ChargePanelHandle, CHARGE_TEXT, text);
    EXPECT_EQ(text, "Charge: 0");
}

} // namespace

namespace {

// An unnamed namespace reopened in the same file is the same namespace, so the fixture above is
// still in scope.
TEST_F(ThrashPanels, DeleteRenumbersAndBrowsingDimsAtTheEnds) {
    run();
    ASSERT_EQ(rows(), 4);
    // Selects row 2 before pressing Delete, which confirms using the row number in its text.
    ui::setActiveTableCell(ThrashPeakPanelHandle, PEAK_PEAKLIST, 2, 1);
    popups->confirmAnswers.push_back(true);
    ui::callCtrlCallback(ThrashPeakPanelHandle, PEAK_DELETE, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->ofKind("confirm").size() == 1u);
    EXPECT_EQ(popups->ofKind("confirm")[0].text, "Are you sure you want to delete\n row 2?");
    ASSERT_EQ(rows(), 3);
    for (int row = 1; row <= 3; ++row) {
        ui::Value v;
        ui::getTableCellVal(ThrashPeakPanelHandle, PEAK_PEAKLIST, row, 1, v);
        // After row 2 is deleted, column 1 reads 1, 2, 3.
        EXPECT_EQ(std::get<int>(v), row);
    }

    const auto dimmed = [](int control) {
        ui::Value v;
        ui::getCtrlAttr(ThrashMassPanelHandle, control, ui::Attr::Dimmed, v);
        return std::get<int>(v);
    };
    // Plotting row 1 puts the first of three clusters on the mass panel: Previous is dimmed and
    // Next is not.
    ui::setActiveTableCell(ThrashPeakPanelHandle, PEAK_PEAKLIST, 1, 1);
    ui::callCtrlCallback(ThrashPeakPanelHandle, PEAK_PLOT, ui::EVENT_COMMIT);
    EXPECT_EQ(dimmed(MASS_PREVIOUS), 1);
    EXPECT_EQ(dimmed(MASS_NEXT), 0);
    // Next moves to row 2 and leaves Next active; Next again reaches row 3, the last, and dims it.
    ui::callCtrlCallback(ThrashMassPanelHandle, MASS_NEXT, ui::EVENT_COMMIT);
    EXPECT_EQ(dimmed(MASS_NEXT), 0) << "the second-to-last row leaves NEXT active";
    ui::callCtrlCallback(ThrashMassPanelHandle, MASS_NEXT, ui::EVENT_COMMIT);
    EXPECT_EQ(dimmed(MASS_NEXT), 1);
    std::string text;
    ui::getCtrlString(ThrashMassPanelHandle, MASS_MONO_MASS_OUTPUT, text);
    char expected[80];
    // After the delete, row 3 is ThrashClusters[2], and the panel prints its mass to four
    // decimals.
    std::snprintf(expected, sizeof expected, "Monoisotopic mass: %.4f", ThrashClusters[2].monoMass);
    EXPECT_EQ(text, expected);
}

} // namespace

namespace {

TEST_F(ThrashPanels, SilentRunCountsAndDiscardsItsPanel) {
    // With the window flag off, the run still lists all four clusters, discards its silent panel
    // and leaves -1 in that handle, and keeps the mass panel's Add button enabled.
    programSettings.ThrashWindowFlag = 0;
    run();
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(SilentPanelHandle, -1);
    ui::Value v;
    ui::getCtrlAttr(ThrashMassPanelHandle, MASS_ADD, ui::Attr::Dimmed, v);
    EXPECT_EQ(std::get<int>(v), 0);
}

} // namespace
