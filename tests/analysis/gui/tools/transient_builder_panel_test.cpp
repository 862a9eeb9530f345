// Run > TTB: both panels shown, the ion table resized and filled, a transient of three ions
// built to a file the reader takes, refusals before anything is written, and a batch study run
// from its panel.
#include "../shell/shell_fixture.h"

#include "analysis/data/quarn_reader.h"
#include "analysis/gui/tools/ttb_panel.h"
#include "analysis/panels/ttb/batchttb.h"
#include "analysis/panels/ttb/ions.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/tools/transient/batch_study.h"
#include "platform/ui/graph.h"

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each test starts from the workbench after agree() and the Run > TTB command, which must leave
// both TTB panel handles above zero. The handles are globals, so TearDown discards whichever are
// open and sets them to -1, so no later test sees a panel already discarded.
class TransientBuilderPanel : public StartedWorkbench {
protected:
    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
        menu(PARENTMENU_RUN_TTB);
    }
    void TearDown() override {
        for (int* h : {&TtbIonsPanelHandle, &BatchTtbPanelHandle})
            if (*h > 0) {
                ui::discardPanel(*h);
                *h = -1;
            }
        StartedWorkbench::TearDown();
    }
    int ions() const { return TtbIonsPanelHandle; }
    int batch() const { return BatchTtbPanelHandle; }
    // Calls the control's callback directly with a commit event, so the command runs to its end
    // before the next line.
    void press(int panel, int control) { ui::callCtrlCallback(panel, control, ui::EVENT_COMMIT); }
    // Setting the count does nothing to the table by itself. The commit callback of IONS_IONS
    // resizes it, keeping the first rows when shrinking.
    void setRows(int n) {
        ui::setCtrlVal(ions(), IONS_IONS, n);
        press(ions(), IONS_IONS);
    }
    // Tables are addressed from row 1 and column 1; std::get throws if the cell does not hold a
    // double.
    double cell(int row, int column) {
        ui::Value v;
        ui::getTableCellVal(ions(), IONS_TABLE, row, column, v);
        return std::get<double>(v);
    }
    // Fills columns 1, 2, 3 and on of one row, in order. The tests bear out column 1 as amplitude,
    // column 2 as the damping time Tau in seconds and column 6 as frequency in Hz.
    void setRow(int row, std::initializer_list<double> values) {
        int c = 1;
        for (double v : values)
            ui::setTableCellVal(ions(), IONS_TABLE, row, c++, v);
    }
};

TEST_F(TransientBuilderPanel, RunTtbShowsTheBatchAndIonPanels) {
    ASSERT_GT(ions(), 0);
    ASSERT_GT(batch(), 0);
    EXPECT_EQ(intPanelAttr(ions(), ui::Attr::Visible), 1);
    EXPECT_EQ(intPanelAttr(batch(), ui::Attr::Visible), 1);
    EXPECT_EQ(menuDimmed(PARENTMENU_RUN_TTB), 0);
}

TEST_F(TransientBuilderPanel, ResizingKeepsTheFirstRowsAndFillStaysInItsRanges) {
    setRows(5);
    // Row r gets amplitude r and frequency 1000·r Hz, so after shrinking to three rows, row 3 must
    // still read 3 and 3000.
    for (int r = 1; r <= 5; ++r)
        setRow(r, {double(r), 0.1, 0, 0, 0, 1000.0 * r, 0});
    setRows(3);
    int rows = 0;
    ui::getNumTableRows(ions(), IONS_TABLE, rows);
    ASSERT_EQ(rows, 3);
    EXPECT_EQ(cell(3, 1), 3.0);
    EXPECT_EQ(cell(3, 6), 3000.0);

    // BW 1.0 is 1 MHz. With AMPFILL 0, Fill gives amplitudes in [0.25, 1] and frequencies between
    // 10 kHz and 400 kHz.
    ui::setCtrlVal(ions(), IONS_BW, 1.0);
    ui::setCtrlVal(ions(), IONS_DATACOUNT, 1 << 16);
    ui::setCtrlVal(ions(), IONS_TAUFILL, 0.1);
    ui::setCtrlVal(ions(), IONS_AMPFILL, 0.0); // random amplitudes
    press(ions(), IONS_FILL);
    // Transient length in seconds: 65536 points sampled at twice the 1 MHz bandwidth gives
    // 0.032768 s.
    const double length = (1 << 16) / 2.0e6;
    for (int r = 1; r <= 3; ++r) {
        EXPECT_GE(cell(r, 1), 0.25);
        EXPECT_LE(cell(r, 1), 1.0);
        // TAUFILL 0.1 is the fraction left at the end. Each Tau meets exp(-0.032768/Tau) = 0.1, so
        // Tau = 0.032768 / ln 10 ≈ 0.01423 s.
        EXPECT_NEAR(std::exp(-length / cell(r, 2)), 0.1, 1e-12);
        EXPECT_GE(cell(r, 6), 10000.0);
        EXPECT_LE(cell(r, 6), 1.0e6 / 2.5);
    }
    EXPECT_GT(ui::ctrlDouble(ions(), IONS_TAU_N50), 0.0);
}

TEST_F(TransientBuilderPanel, GoWritesATransientOfThreeIonsThatTheReaderTakes) {
    setRows(3);
    ui::setCtrlVal(ions(), IONS_DATACOUNT, 1 << 16);
    ui::setCtrlVal(ions(), IONS_BW, 1.0);
    // With the other columns zero, the three cosines each start at their amplitude, so sample 0 is
    // 1 + 0.5 + 0.25 = 1.75.
    setRow(1, {1.0, 0.05, 0, 0, 0, 100000.0, 0});
    setRow(2, {0.5, 0.05, 0, 0, 0, 200000.0, 0});
    setRow(3, {0.25, 0.05, 0, 0, 0, 300000.0, 0});
    const std::string path = (dir / "three.dat").string();
    ui::setCtrlVal(ions(), IONS_FILENAME, path);
    // On success GO returns 0 and raises no popup. The file reads back with 65536 points, a 1.0e6
    // Hz bandwidth and one plot on the graph.
    EXPECT_EQ(ui::callCtrlCallback(ions(), IONS_GO, ui::EVENT_COMMIT), 0);
    EXPECT_TRUE(popups->records.empty());
    SpectrumRecord r;
    ASSERT_EQ(ReadQuarnFile(path, r, false).status, 0);
    EXPECT_EQ(r.point_count, 1 << 16);
    EXPECT_DOUBLE_EQ(r.bandwidth, 1.0e6);
    EXPECT_NEAR(r.data[0], 1.75f, 1e-6);
    EXPECT_EQ(ui::graphPlots(ions(), IONS_GRAPH).size(), 1u);
}

// The checks run in this order before any write: frequency between 0 and the bandwidth, Tau above
// 0, then a non-empty file name. Each refusal is one message, and the file never appears.
TEST_F(TransientBuilderPanel, BadTablesAreRefusedBeforeAFileIsWritten) {
    const std::string path = (dir / "bad.dat").string();
    ui::setCtrlVal(ions(), IONS_FILENAME, path);
    ui::setCtrlVal(ions(), IONS_BW, 1.0);
    setRow(1, {1.0, 0.05, 0, 0, 0, 2.0e6, 0});
    press(ions(), IONS_GO);
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].text,
              "Ion 1: the frequency 2000000.000 Hz lies outside the bandwidth (0 to 1000000.000 Hz).");
    // 2.0e5 Hz passes the bandwidth check, so Tau 0 is the next one reached.
    setRow(1, {1.0, 0.0, 0, 0, 0, 2.0e5, 0});
    press(ions(), IONS_GO);
    EXPECT_EQ(popups->ofKind("message").back().text, "Ion 1: the damping time (Tau) must be above 0.");
    ui::setCtrlVal(ions(), IONS_FILENAME, std::string());
    press(ions(), IONS_GO);
    EXPECT_EQ(popups->ofKind("message").back().title, "File Invalid");
    EXPECT_FALSE(fs::exists(path));
}

// Ticking SCRAMBLE and committing it undims COADDS. With four coadds and JITTER 10, GO reports an
// offset of 0 to 0.010 ms, that is up to 10 µs, and draws a reference plot beside the transient.
TEST_F(TransientBuilderPanel, JitteredCoaddsAverageTheScans) {
    ui::setCtrlVal(ions(), IONS_DATACOUNT, 1 << 12);
    ui::setCtrlVal(ions(), IONS_BW, 1.0);
    setRow(1, {1.0, 0.05, 0, 0, 0, 1000.0, 0});
    ui::setCtrlVal(ions(), IONS_FILENAME, (dir / "jitter.dat").string());
    ui::setCtrlVal(ions(), IONS_SCRAMBLE, 1);
    press(ions(), IONS_SCRAMBLE);
    EXPECT_EQ(intCtrlAttr(ions(), IONS_COADDS, ui::Attr::Dimmed), 0);
    ui::setCtrlVal(ions(), IONS_COADDS, 4);
    ui::setCtrlVal(ions(), IONS_JITTER, 10.0);
    press(ions(), IONS_GO);
    EXPECT_TRUE(popups->records.empty());
    const double offset = ui::ctrlDouble(ions(), IONS_OFFSET);
    EXPECT_GE(offset, 0.0);
    EXPECT_LE(offset, 0.010); // ms
    SpectrumRecord r;
    ASSERT_EQ(ReadQuarnFile((dir / "jitter.dat").string(), r, false).status, 0);
    // A 1 kHz cosine offset by at most 10 µs: the mean of the scans starts just below 1.
    EXPECT_LE(r.data[0], 1.0f);
    // cos(2π·1000·10e-6) ≈ 0.99803 is the lowest value a start shifted by 10 µs can give, so the
    // mean of the scans must stay above it.
    EXPECT_GT(r.data[0], std::cos(2 * 3.14159265 * 1000 * 10e-6) - 1e-6);
    EXPECT_EQ(ui::graphPlots(ions(), IONS_GRAPH).size(), 2u); // the transient and the reference
}

// Setting each of these controls to 1 picks one option per group. GO writes a folder under dir
// named from the choices, holding per-mass .dat and .pks files and finaloutput.csv, and reports
// the counts in BATCHTTB_STATUS.
TEST_F(TransientBuilderPanel, BatchStudyFromItsPanelWritesTheExperimentFolder) {
    for (int c : {BATCHTTB_MAG7, BATCHTTB_DAMP50, BATCHTTB_MAGNITUDE, BATCHTTB_POINTS_256, BATCHTTB_SPACING1,
                  BATCHTTB_CHARGE0, BATCHTTB_RATIO1_0, BATCHTTB_CLOSEPRED})
        ui::setCtrlVal(batch(), c, 1);
    ui::setCtrlVal(batch(), BATCHTTB_DIRNAME, folder);
    press(batch(), BATCHTTB_GO);
    EXPECT_TRUE(popups->records.empty());
    const fs::path exp = dir / "7T_damp50_Magnitude_256KP_space01_charge0_ratio01";
    EXPECT_TRUE(fs::exists(exp / "400.000000.dat"));
    EXPECT_TRUE(fs::exists(exp / "405.000000.pks"));
    EXPECT_TRUE(fs::exists(exp / "finaloutput.csv"));
    std::string status;
    ui::getCtrlString(batch(), BATCHTTB_STATUS, status);
    EXPECT_EQ(status, "Done: 2 test masses, 1 summaries written.");
    EXPECT_EQ(CurrentSlotIndex, -1); // the spectra were not kept open

    // Without closing, the study's spectra stay open in plot windows.
    ui::setCtrlVal(batch(), BATCHTTB_CLOSEPRED, 0);
    press(batch(), BATCHTTB_GO);
    int open = 0;
    // One slot stays in use per test mass named in the status line, two here.
    for (const SpectrumSlot& s : panels)
        open += s.in_use ? 1 : 0;
    EXPECT_EQ(open, 2);
}

} // namespace
