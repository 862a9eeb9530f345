// The batch phase seeker as a user runs it: Run > "Batch Phase Seeker" shows the queue panel,
// Load Files fills the queue, Go searches every file and writes its phase file, a file that
// cannot be read is listed with the reason and the queue goes on; both panels' threaded task
// searches find the injected values; the region panels store their tables; the Thermo import
// fills the kHz panel or, for a bad line, nothing.
#include "analysis/data/quarn_reader.h"
#include "analysis/gui/phase/batch_phase_seek_panel.h"
#include "analysis/gui/shell/shell_fixture.h"
#include "analysis/panels/phase/batchphaseseek.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/phase/seek_regions.h"
#include "analysis/phase/seek_verdict.h"
#include "platform/parallel/worker_pool.h"
#include "platform/ui/control_access.h"
#include "platform/ui/graph.h"
#include "support/chirp_transient.h"

#include <QAbstractButton>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Every test starts a workbench, accepts through agree(), and describes one synthetic chirp file
// in x. The tests then drive the queue panels through their callbacks with scripted popup answers.
class BatchPhaseSeekPanel : public StartedWorkbench {
protected:
    // The experiment each test writes its data files from. Tests change single fields before
    // writing.
    testsupport::ChirpExperiment x;

    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
        // 1 << 14 is 16384 points.
        x.points = 1 << 14;
        x.bandwidth = 100000;
        x.sweep_rate = 100.3;
        x.delay = 1.013e-4;
        x.constant_deg = 20;
        // The decay time is a quarter of points / (2 * bandwidth).
        x.decay = x.points / (2 * x.bandwidth) / 4;
        // Ten line frequencies in Hz, between 12 and 47.9 kHz.
        x.lines = {12000, 16100, 20700, 24200, 28900, 32300, 36800, 40100, 44600, 47900};
    }
    // Each of the five panel handles is discarded if still valid and then set to -1. The next
    // test's menu call then builds fresh panels instead of reusing old state.
    void TearDown() override {
        for (int* h : {&BatchPsPanelHandle, &BatchPs2PanelHandle, &PsregPanelHandle, &Psreg2PanelHandle,
                       &Psreg3PanelHandle}) {
            if (*h > 0 && ui::isValidPanel(*h))
                ui::discardPanel(*h);
            *h = -1;
        }
        // Clears the region centres a test stored, so a later test does not score against them.
        StoreRegionCentres({});
        StartedWorkbench::TearDown();
    }
    // A grid around the injected values in four steps each: the sweep rates 98 to 102 Hz/us
    // on BATCH_PS; on BATCH_PS2 the 40 kHz swept in 0.404 to 0.394 ms (99.01 to 101.52 Hz/us,
    // steps of 0.63) and the frequencies in kHz; the delays 0.06 to 0.14 ms.
    void setGrid(int p) {
        // The two panels share the BATCH_PS_* ids for common fields. The kHz panel takes sweep
        // times in ms instead of sweep rates, and frequencies in kHz, so Hz values are multiplied
        // by 0.001.
        const bool khz = p == BatchPs2PanelHandle;
        ui::setCtrlVal(p, khz ? BATCH_PS2_LOSWEEPTIME : BATCH_PS_LOWERSWEEP, khz ? 0.394 : 98.0);
        ui::setCtrlVal(p, khz ? BATCH_PS2_HISWEEPTIME : BATCH_PS_UPPERSWEEP, khz ? 0.404 : 102.0);
        ui::setCtrlVal(p, BATCH_PS_SWEEPPTS, 4);
        ui::setCtrlVal(p, BATCH_PS_LOWERDELAY, 0.06);
        ui::setCtrlVal(p, BATCH_PS_UPPERDELAY, 0.14);
        ui::setCtrlVal(p, BATCH_PS_DELAYPTS, 4);
        ui::setCtrlVal(p, BATCH_PS_INITFREQ, x.initial() * (khz ? 0.001 : 1));
        ui::setCtrlVal(p, BATCH_PS_FINALFREQ, x.final_() * (khz ? 0.001 : 1));
        // The delay-f option is ticked for every grid this helper sets.
        ui::setCtrlVal(p, BATCH_PS_USEDELAYF, 1);
    }
    int dimmed(int p, int c) {
        ui::Value v = 0;
        ui::getCtrlAttr(p, c, ui::Attr::Dimmed, v);
        return std::get<int>(v);
    }
};

// Both Run items must be enabled, and each must show its own panel.
TEST_F(BatchPhaseSeekPanel, TheRunMenuShowsBothQueuePanels) {
    for (int item : {PARENTMENU_RUN_BPHASESEEK, PARENTMENU_RUN_BPHASESEEK2}) {
        ui::Value v = 0;
        ui::getMenuBarAttr(ParentMenuBarHandle, item, ui::MenuAttr::Dimmed, v);
        EXPECT_EQ(std::get<int>(v), 0) << item;
    }
    menu(PARENTMENU_RUN_BPHASESEEK);
    ASSERT_GT(BatchPsPanelHandle, 0);
    EXPECT_EQ(intPanelAttr(BatchPsPanelHandle, ui::Attr::Visible), 1);
    menu(PARENTMENU_RUN_BPHASESEEK2);
    ASSERT_GT(BatchPs2PanelHandle, 0);
    EXPECT_EQ(intPanelAttr(BatchPs2PanelHandle, ui::Attr::Visible), 1);
    // Go stays dimmed while the queue is empty.
    EXPECT_EQ(dimmed(BatchPsPanelHandle, BATCH_PS_GO), 1) << "Go waits for files";
    // A commit event stands in for a button press. Close hides the panel rather than discarding
    // it, so the handle stays valid for the check.
    ui::callCtrlCallback(BatchPsPanelHandle, BATCH_PS_CLOSE, ui::EVENT_COMMIT);
    EXPECT_EQ(intPanelAttr(BatchPsPanelHandle, ui::Attr::Visible), 0);
}

TEST_F(BatchPhaseSeekPanel, ThreadedOptimizersFindTheInjectedSweepAndDelay) {
    menu(PARENTMENU_RUN_BPHASESEEK);
    const int p = BatchPsPanelHandle;
    setGrid(p);
    struct Case {
        int optimizer, mode, scoreMode;
        bool swap;
    };
    // The threaded grid; the tasks with two score kinds in both major orders, one with the
    // frequencies entered the other way round and swapped back by Swap.
    const Case cases[] = {{kOptimizerThreadedGrid, 0, 4, false},
                          {kOptimizerThreadedTasks, 0, 4, false},
                          {kOptimizerThreadedTasks, 1, 4, false},
                          {kOptimizerThreadedTasks, 0, 5, true},
                          {kOptimizerThreadedTasks, 1, 5, false}};
    // Each case writes a new file, t0.dat, t1.dat and so on. A .phd left by an earlier case can
    // then never satisfy a later case's exists check.
    int file = 0;
    for (const Case& c : cases) {
        ui::setCtrlVal(p, BATCH_PS_OPTIMIZER, c.optimizer);
        ui::setCtrlVal(p, BATCH_PS_MODE, c.mode);
        ui::setCtrlVal(p, BATCH_PS_SCOREMODE, c.scoreMode);
        ui::setCtrlVal(p, BATCH_PS_SWAP, c.swap ? 1 : 0);
        ui::setCtrlVal(p, BATCH_PS_INITFREQ, c.swap ? x.final_() : x.initial());
        ui::setCtrlVal(p, BATCH_PS_FINALFREQ, c.swap ? x.initial() : x.final_());
        const std::string a =
            testsupport::writeChirpFile(dir / ("t" + std::to_string(file++) + ".dat"), x).string();
        // Queues the file directly, bypassing the Load dialog.
        AddFilesToPhaseSeekQueue(p, {a});
        // The checks that follow read the results at once, so Go must finish the whole queue
        // before its callback returns.
        ui::callCtrlCallback(p, BATCH_PS_GO, ui::EVENT_COMMIT);
        const std::string what =
            std::to_string(c.optimizer) + "/" + std::to_string(c.mode) + "/" + std::to_string(c.scoreMode);
        EXPECT_TRUE(fs::exists(a + ".phd")) << what;
        // The threaded optimizers report the worker pool's thread count.
        EXPECT_EQ(ui::ctrlInt(p, BATCH_PS_THREADS), passes::workerThreadCount()) << what;
        // 100.3 Hz/us must be found within 1 Hz/us. The delay, 1.013e-4 s, is shown in ms as
        // 0.1013 and must be found within 0.02 ms.
        EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_OPTSWEEP), x.sweep_rate, 1.0) << what;
        EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_OPTDELAY), x.delay * 1000, 0.02) << what;
        EXPECT_GT(ui::ctrlDouble(p, BATCH_PS_BESTSCORE), 0) << what;
    }
    // The sequential optimiser shows one thread.
    ui::setCtrlVal(p, BATCH_PS_OPTIMIZER, kOptimizerSequential);
    // Queued after the threaded cases, so only this file is searched, with one thread.
    AddFilesToPhaseSeekQueue(p, {testsupport::writeChirpFile(dir / "s.dat", x).string()});
    ui::callCtrlCallback(p, BATCH_PS_GO, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlInt(p, BATCH_PS_THREADS), 1);
}

TEST_F(BatchPhaseSeekPanel, Ps2TaskSearchFindsTheInjectedSweepAndDelay) {
    menu(PARENTMENU_RUN_BPHASESEEK2);
    const int p = BatchPs2PanelHandle;
    ASSERT_GT(p, 0);
    setGrid(p);
    // Visualize is on, so the graph holds the optimum plot checked below.
    ui::setCtrlVal(p, BATCH_PS_VISUALIZE, 1);
    ui::setCtrlVal(p, BATCH_PS_OPTIMIZER, kOptimizerThreadedTasks);
    struct Case {
        int mode, scoreMode;
    };
    // Both major orders with each of the two score kinds.
    const Case cases[] = {{0, 4}, {1, 4}, {0, 5}, {1, 5}};
    int file = 0;
    for (const Case& c : cases) {
        ui::setCtrlVal(p, BATCH_PS_MODE, c.mode);
        ui::setCtrlVal(p, BATCH_PS_SCOREMODE, c.scoreMode);
        const std::string a =
            testsupport::writeChirpFile(dir / ("k" + std::to_string(file++) + ".dat"), x).string();
        AddFilesToPhaseSeekQueue(p, {a});
        ui::callCtrlCallback(p, BATCH_PS_GO, ui::EVENT_COMMIT);
        const std::string what = std::to_string(c.mode) + "/" + std::to_string(c.scoreMode);
        EXPECT_TRUE(fs::exists(a + ".phd")) << what;
        EXPECT_EQ(ui::ctrlInt(p, BATCH_PS_THREADS), passes::workerThreadCount()) << what;
        // 0.63 Hz/us is one step of this panel's sweep-time grid.
        EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_OPTSWEEP), x.sweep_rate, 0.63) << what;
        EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_OPTDELAY), x.delay * 1000, 0.02) << what;
        EXPECT_GT(ui::ctrlDouble(p, BATCH_PS2_MAXSCORE), 0) << what;
        // The optimum is shown alone, in magenta.
        const std::vector<ui::PlotInfo> plots = ui::graphPlots(p, BATCH_PS_GRAPH);
        // Exactly one plot, so the search leaves only the optimum drawn.
        ASSERT_EQ(plots.size(), 1u) << what;
        int colour = 0;
        ui::getPlotAttr(p, BATCH_PS_GRAPH, plots[0].handle, ui::PlotAttr::Color, colour);
        // 0xFF00FF is red and blue at full strength with no green.
        EXPECT_EQ(colour, 0xFF00FF) << what;
    }
}

TEST_F(BatchPhaseSeekPanel, TheMajorOrderSwitchNamesTheOrderTheUserPicked) {
    menu(PARENTMENU_RUN_BPHASESEEK2);
    // qobject_cast yields nullptr unless the control's widget is a QAbstractButton, so the assert
    // also checks the widget's kind.
    auto* mode =
        qobject_cast<QAbstractButton*>(ui::detail::controlWidget(BatchPs2PanelHandle, BATCH_PS_MODE));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->text().toStdString(), "Sweep Major Search");
    // Each click flips the mode value, and the caption follows it.
    mode->click();
    EXPECT_EQ(ui::ctrlInt(BatchPs2PanelHandle, BATCH_PS_MODE), 1);
    EXPECT_EQ(mode->text().toStdString(), "Delay Major Search");
    mode->click();
    EXPECT_EQ(mode->text().toStdString(), "Sweep Major Search");
}

TEST_F(BatchPhaseSeekPanel, GoSearchesTheQueueAndSkipsAnUnreadableFile) {
    menu(PARENTMENU_RUN_BPHASESEEK);
    const int p = BatchPsPanelHandle;
    setGrid(p);
    const std::string a = testsupport::writeChirpFile(dir / "a.dat", x).string();
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // Load runs.
    std::ofstream(dir / "bad.dat") << "not a data file\n";
    const std::string bad = (dir / "bad.dat").string();
    const std::string b = testsupport::writeChirpFile(dir / "b.dat", x).string();
    // The scripted answer to the multi-file dialog queues a, bad and b in that order.
    popups->multiFileAnswers.push_back({a, bad, b});
    ui::callCtrlCallback(p, BATCH_PS_LOAD, ui::EVENT_COMMIT);
    int n = 0;
    ui::getNumListItems(p, BATCH_PS_FILES, n);
    // Load lists all three files without reading them, so the unreadable one is queued too.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(dimmed(p, BATCH_PS_GO), 0);

    ui::callCtrlCallback(p, BATCH_PS_GO, ui::EVENT_COMMIT);
    // The unreadable file is ticked as well. A tick marks a file as handled, not as searched well.
    for (int i = 0; i < 3; ++i) {
        bool checked = false;
        ui::isListItemChecked(p, BATCH_PS_FILES, i, checked);
        EXPECT_TRUE(checked) << i;
    }
    EXPECT_TRUE(fs::exists(a + ".phd"));
    EXPECT_TRUE(fs::exists(b + ".phd"));
    // A skipped file gets no phase file.
    EXPECT_FALSE(fs::exists(bad + ".phd"));
    int skipped = 0;
    ui::getNumListItems(p, BATCH_PS_SKIPPED, skipped);
    ASSERT_EQ(skipped, 1);
    std::string label;
    ui::getLabelFromIndex(p, BATCH_PS_SKIPPED, 0, label);
    // rfind with position 0 only matches at the start, so this checks that the label begins with
    // the file name.
    EXPECT_EQ(label.rfind("bad.dat: ", 0), 0u) << label;
    EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_OPTSWEEP), x.sweep_rate, 1.0);
    EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_OPTDELAY), x.delay * 1000, 0.02);
    // After the run, Close is enabled and Break is dimmed. Go is dimmed again because no unticked
    // file remains.
    EXPECT_EQ(dimmed(p, BATCH_PS_CLOSE), 0);
    EXPECT_EQ(dimmed(p, BATCH_PS_BREAKCTRL), 1);
    EXPECT_EQ(dimmed(p, BATCH_PS_GO), 1);
    // The panel shows the last file's optimum: the run says it ended and where each result went.
    EXPECT_TRUE(popups->shown("Batch Phase Seeker", "The run has ended.\n3 files searched:\na.dat: optimum "
                                                    "written to " +
                                                        a + ".phd\nbad.dat: skipped (see \"Skipped "
                                                            "files\")\nb.dat: optimum written to " +
                                                        b + ".phd"));

    // The panel takes no count below 1 (the search refuses them as well).
    ui::setCtrlVal(p, BATCH_PS_DELAYPTS, 0);
    EXPECT_EQ(ui::ctrlInt(p, BATCH_PS_DELAYPTS), 1);

    // A second Go with every item checked opens nothing.
    fs::remove(a + ".phd");
    // Go is undimmed by hand to reach its callback. Every item is still ticked, so nothing is
    // searched.
    ui::setCtrlAttr(p, BATCH_PS_GO, ui::Attr::Dimmed, 0);
    ui::callCtrlCallback(p, BATCH_PS_GO, ui::EVENT_COMMIT);
    EXPECT_FALSE(fs::exists(a + ".phd"));
}

// The panel opens with its stored excitation frequencies; files whose scripts give others are
// searched with their own (the panel says so when they are loaded and shows each file's while it
// runs), and each phase file records them.
TEST_F(BatchPhaseSeekPanel, EachFileIsSearchedWithItsOwnExcitationFrequencies) {
    menu(PARENTMENU_RUN_BPHASESEEK);
    const int p = BatchPsPanelHandle;
    // The start values the panel shows before any file is loaded.
    EXPECT_EQ(ui::ctrlDouble(p, BATCH_PS_INITFREQ), 50000.0) << "the start values without a file";
    EXPECT_EQ(ui::ctrlDouble(p, BATCH_PS_FINALFREQ), 250000.0);
    setGrid(p);
    // setGrid wrote x's own frequencies into these fields, so the start values are put back. The
    // load then has something different to report.
    ui::setCtrlVal(p, BATCH_PS_INITFREQ, 50000.0);
    ui::setCtrlVal(p, BATCH_PS_FINALFREQ, 250000.0);
    const std::string a = testsupport::writeChirpFile(dir / "a.dat", x).string();
    // Same chirp, but its script gives 15000 / 45000 Hz.
    testsupport::ChirpExperiment other = x;
    other.low_freq = 15000;
    other.high_freq = 45000;
    const std::string b = testsupport::writeChirpFile(dir / "b.dat", other).string();
    popups->multiFileAnswers.push_back({a, b});
    ui::callCtrlCallback(p, BATCH_PS_LOAD, ui::EVENT_COMMIT);
    EXPECT_TRUE(
        popups->shown("Batch Phase Seeker",
                      "The script of a.dat gives Initial / Final Excite Frequency 10000 / 50000 Hz; the "
                      "panel held 50000 / 250000 Hz.\nEach file is searched with the excitation "
                      "frequencies of its own script."));
    // Load takes the first file's script values, 10000 / 50000 Hz.
    EXPECT_EQ(ui::ctrlDouble(p, BATCH_PS_INITFREQ), 10000.0);
    EXPECT_EQ(ui::ctrlDouble(p, BATCH_PS_FINALFREQ), 50000.0);

    ui::callCtrlCallback(p, BATCH_PS_GO, ui::EVENT_COMMIT);
    // Two messages in total: the note from Load and the end-of-run message.
    EXPECT_EQ(popups->ofKind("message").size(), 2u) << "the run itself asks nothing, it says it ended";
    // While running, the panel shows each file's own frequencies, so it ends with b.dat's 15000 /
    // 45000 Hz.
    EXPECT_EQ(ui::ctrlDouble(p, BATCH_PS_INITFREQ), 15000.0) << "the last file's own";
    EXPECT_EQ(ui::ctrlDouble(p, BATCH_PS_FINALFREQ), 45000.0);
    EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_OPTSWEEP), x.sweep_rate, 1.0);
    EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_OPTDELAY), x.delay * 1000, 0.02);
    for (const auto& [path, e] : {std::pair{a, x}, std::pair{b, other}}) {
        SpectrumRecord back;
        // Reads each phase file back. A status of 0 is the success the test requires.
        ASSERT_EQ(ReadQuarnFile(path + ".phd", back, false).status, 0) << path;
        EXPECT_EQ(back.initial_frequency, e.low_freq) << path;
        EXPECT_EQ(back.final_frequency, e.high_freq) << path;
    }
}

// The panel as it opens holds 149-151 Hz/us and 0.4-0.8 ms; two files made at 100.3 Hz/us and
// 0.1013 ms (with noise) are searched on a grid centred on their scripts' own values, and the
// run says so. A grid the user typed is kept: where it misses the files' values the run says
// that, and calls no point of it the optimum.
TEST_F(BatchPhaseSeekPanel, TheGridStartsFromTheFilesOwnValuesAndTheRunSaysWhatItFound) {
    // Noise makes the lines harder to find, so the grid must really be centred on the files'
    // values.
    x.noise = 0.5;
    menu(PARENTMENU_RUN_BPHASESEEK);
    const int p = BatchPsPanelHandle;
    // The panel's opening grid is 149 Hz/us and 0.8 ms, far from the files' 100.3 Hz/us and 0.1013
    // ms.
    EXPECT_EQ(ui::ctrlDouble(p, BATCH_PS_LOWERSWEEP), 149.0);
    EXPECT_EQ(ui::ctrlDouble(p, BATCH_PS_UPPERDELAY), 0.8);
    ui::setCtrlVal(p, BATCH_PS_USEDELAYF, 1);
    const std::string a = testsupport::writeChirpFile(dir / "a.dat", x).string();
    const std::string b = testsupport::writeChirpFile(dir / "b.dat", x).string();
    popups->multiFileAnswers.push_back({a, b});
    ui::callCtrlCallback(p, BATCH_PS_LOAD, ui::EVENT_COMMIT);
    // No setGrid here, so Go builds the grid from each file's script.
    ui::callCtrlCallback(p, BATCH_PS_GO, ui::EVENT_COMMIT);
    // Around the file's 100.3 Hz/us and 0.1013 ms over its 40 kHz band: +-6 pi at the band's end.
    const SeekGridRange g = GridAroundExcitation(x.sweep_rate, x.delay * 1000, x.initial(), x.final_());
    EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_LOWERSWEEP), g.sweep_low, 1e-3);
    EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_UPPERSWEEP), g.sweep_high, 1e-3);
    EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_LOWERDELAY), g.delay_low_ms, 1e-4);
    EXPECT_NEAR(ui::ctrlDouble(p, BATCH_PS_UPPERDELAY), g.delay_high_ms, 1e-4);
    // With a span of 2 * 37.725 Hz/us centred on 100.3, the sweep grid runs about 62.58 to 138.03
    // Hz/us.
    EXPECT_NEAR(g.sweep_high - g.sweep_low, 2 * 37.725, 0.01);
    // A span of 0.15 ms centred on 0.1013 gives about 0.0263 to 0.1763 ms.
    EXPECT_NEAR(g.delay_high_ms - g.delay_low_ms, 0.15, 1e-9);
    const std::string centred = " (the grid centred on its script's 100.3 Hz/us and 0.1013 ms)";
    EXPECT_TRUE(popups->shown("Batch Phase Seeker", "The run has ended.\n2 files searched:\na.dat: optimum written to " +
                                                        a + ".phd" + centred + "\nb.dat: optimum written to " + b +
                                                        ".phd" + centred));
    for (const std::string& f : {a, b}) {
        SpectrumRecord back;
        ASSERT_EQ(ReadQuarnFile(f + ".phd", back, false).status, 0) << f;
        // A twentieth of each span is the tolerance: 75.45 / 20 = 3.77 Hz/us and 0.15 / 20 =
        // 0.0075 ms.
        EXPECT_NEAR(back.sweep_rate, x.sweep_rate, (g.sweep_high - g.sweep_low) / 20) << f << ": within a grid step";
        EXPECT_NEAR(back.total_delay * 1000, x.delay * 1000, (g.delay_high_ms - g.delay_low_ms) / 20) << f;
    }

    // The user's own grid, beside the files' values, is kept and judged.
    ui::setCtrlVal(p, BATCH_PS_LOWERSWEEP, 149.0);
    ui::setCtrlVal(p, BATCH_PS_UPPERSWEEP, 151.0);
    ui::setCtrlVal(p, BATCH_PS_LOWERDELAY, 0.4);
    ui::setCtrlVal(p, BATCH_PS_UPPERDELAY, 0.8);
    ui::setCtrlVal(p, BATCH_PS_SWEEPPTS, 4);
    ui::setCtrlVal(p, BATCH_PS_DELAYPTS, 4);
    // Unticking a.dat and undimming Go queues a.dat alone for the rerun.
    ui::checkListItem(p, BATCH_PS_FILES, 0, false);
    ui::setCtrlAttr(p, BATCH_PS_GO, ui::Attr::Dimmed, 0);
    ui::callCtrlCallback(p, BATCH_PS_GO, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlDouble(p, BATCH_PS_LOWERSWEEP), 149.0) << "the user's grid kept";
    EXPECT_EQ(ui::ctrlDouble(p, BATCH_PS_UPPERDELAY), 0.8);
    const std::vector<ui::PopupRecord> shown = popups->ofKind("message");
    ASSERT_FALSE(shown.empty());
    // The last message is the end-of-run text of this rerun.
    const std::string& text = shown.back().text;
    // No point of the user's grid is reported as an optimum.
    EXPECT_EQ(text.find("optimum written"), std::string::npos) << text;
    EXPECT_NE(text.find("a.dat: no optimum in the grid searched ("), std::string::npos) << text;
    EXPECT_NE(text.find("Note: its script's sweep rate 100.3 Hz/us lies outside the 149-151 Hz/us searched, its "
                        "delay 0.1013 ms outside the 0.4-0.8 ms searched"),
              std::string::npos)
        << text;
}

TEST_F(BatchPhaseSeekPanel, TickedRegionsAreWhatTheRunScores) {
    menu(PARENTMENU_RUN_BPHASESEEK);
    const int p = BatchPsPanelHandle;
    setGrid(p);
    // Regions that lie outside the excited window: the file is skipped with the reason.
    StoreRegionCentres({5.0, 7.0});
    ui::setCtrlVal(p, BATCH_PS_USERANGES, 1);
    const std::string a = testsupport::writeChirpFile(dir / "a.dat", x).string();
    AddFilesToPhaseSeekQueue(p, {a});
    ui::callCtrlCallback(p, BATCH_PS_GO, ui::EVENT_COMMIT);
    std::string label;
    ui::getLabelFromIndex(p, BATCH_PS_SKIPPED, 0, label);
    EXPECT_NE(label.find("regions"), std::string::npos) << label;
    EXPECT_FALSE(fs::exists(a + ".phd"));
    // Unticked, the same regions are not used.
    ui::setCtrlVal(p, BATCH_PS_USERANGES, 0);
    // The file is unticked and Go undimmed, so the same file runs again with the regions off.
    ui::checkListItem(p, BATCH_PS_FILES, 0, false);
    ui::setCtrlAttr(p, BATCH_PS_GO, ui::Attr::Dimmed, 0);
    ui::callCtrlCallback(p, BATCH_PS_GO, ui::EVENT_COMMIT);
    EXPECT_TRUE(fs::exists(a + ".phd"));
}

TEST_F(BatchPhaseSeekPanel, RegionPanelsStoreTheirTables) {
    menu(PARENTMENU_RUN_BPHASESEEK);
    const int p = BatchPsPanelHandle;
    ui::setCtrlVal(p, BATCH_PS_USERANGES, 1);
    // Committing the ticked box is what opens the region panel.
    ui::callCtrlCallback(p, BATCH_PS_USERANGES, ui::EVENT_COMMIT);
    const int r = PsregPanelHandle;
    EXPECT_EQ(intPanelAttr(r, ui::Attr::Visible), 1);
    // From a reference file: comment, section and zero lines are left out.
    const std::string ref = (dir / "cal.ref").string();
    // The comment line, the [Masses] header and the 0.0 line are left out. That leaves 622.0290
    // and 922.0098, so two regions.
    std::ofstream(ref) << "; list\n[Masses]\n0.0\n622.0290 C12\n922.0098\n";
    popups->fileAnswers.push_back({1, ref});
    ui::callCtrlCallback(r, PSREG_FILELOAD, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlInt(r, PSREG_REGIONS), 2);
    // Raising the count to 3 grows the table to three rows.
    ui::setCtrlVal(r, PSREG_REGIONS, 3);
    ui::callCtrlCallback(r, PSREG_REGIONS, ui::EVENT_COMMIT);
    int rows = 0;
    ui::getNumTableRows(r, PSREG_MZTABLE, rows);
    EXPECT_EQ(rows, 3);
    ui::setTableCellVal(r, PSREG_MZTABLE, 3, 1, 0.5);
    ui::callCtrlCallback(r, PSREG_DONE, ui::EVENT_COMMIT);
    // Done stores two regions, and the first centre is the file's first mass. EXPECT_FLOAT_EQ
    // allows 4 ULPs.
    EXPECT_EQ(PsRegionCount, 2);
    ASSERT_EQ(PsRegionCentres.size(), 2u);
    EXPECT_FLOAT_EQ(PsRegionCentres[0], 622.029f);
    EXPECT_EQ(ui::ctrlInt(p, BATCH_PS_USERANGES), 1);

    // The pair panel of the kHz seeker unticks the centre box; no rows untick its own.
    menu(PARENTMENU_RUN_BPHASESEEK2);
    // Region panel 3 belongs to the kHz seeker's pair table.
    const int p2 = BatchPs2PanelHandle, r3 = Psreg3PanelHandle;
    ui::setCtrlVal(p2, BATCH_PS2_USERANGES2, 1);
    ui::setCtrlVal(p2, BATCH_PS_USERANGES3, 1);
    // Two rows: 900 / 400 and 500 / 500.
    ui::setCtrlVal(r3, PSREG_REGIONS, 2);
    ui::callCtrlCallback(r3, PSREG_REGIONS, ui::EVENT_COMMIT);
    ui::setTableCellVal(r3, PSREG_MZTABLE, 1, 1, 900.0);
    ui::setTableCellVal(r3, PSREG_MZTABLE, 1, 2, 400.0);
    ui::setTableCellVal(r3, PSREG_MZTABLE, 2, 1, 500.0);
    ui::setTableCellVal(r3, PSREG_MZTABLE, 2, 2, 500.0);
    ui::callCtrlCallback(r3, PSREG_DONE, ui::EVENT_COMMIT);
    // One pair is stored, ordered low to high as 400 / 900. The 500 / 500 row is not stored.
    EXPECT_EQ(PsRegionCount, 1);
    EXPECT_EQ(PsRegionPairs[0], std::make_pair(400.0f, 900.0f));
    // Storing pairs unticks the centre box, USERANGES2, and leaves the pair box, USERANGES3,
    // ticked.
    EXPECT_EQ(ui::ctrlInt(p2, BATCH_PS2_USERANGES2), 0);
    EXPECT_EQ(ui::ctrlInt(p2, BATCH_PS_USERANGES3), 1);
    // With zero rows, Done unticks the pair box as well.
    ui::setCtrlVal(r3, PSREG_REGIONS, 0);
    ui::callCtrlCallback(r3, PSREG_REGIONS, ui::EVENT_COMMIT);
    ui::callCtrlCallback(r3, PSREG_DONE, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlInt(p2, BATCH_PS_USERANGES3), 0);
}

TEST_F(BatchPhaseSeekPanel, ThermoImportFillsAllOrNothing) {
    menu(PARENTMENU_RUN_BPHASESEEK2);
    const int p = BatchPs2PanelHandle;
    const std::string good = (dir / "good.txt").string();
    std::ofstream(good)
        << "FTDDelay = 0.52\nFTWFHIF = 600.5\nFTWFLOF = 90.25\nftexwflength[ftcmodemsr] = 3.6\n";
    // The scripted file answer stands in for choosing good.txt in the open dialog.
    popups->fileAnswers.push_back({1, good});
    ui::callCtrlCallback(p, BATCH_PS_THERMOLOAD, ui::EVENT_COMMIT);
    // FTDDelay 0.52 becomes a delay window of 0.519 to 0.521, plus or minus 0.001. The sweep time
    // 3.6 becomes 3.599 to 3.601 the same way.
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(p, BATCH_PS_LOWERDELAY), 0.519);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(p, BATCH_PS_UPPERDELAY), 0.521);
    // FTWFHIF fills the initial frequency and FTWFLOF the final one.
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(p, BATCH_PS_INITFREQ), 600.5);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(p, BATCH_PS_FINALFREQ), 90.25);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(p, BATCH_PS2_LOSWEEPTIME), 3.599);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(p, BATCH_PS2_HISWEEPTIME), 3.601);

    const std::string bad = (dir / "bad.txt").string();
    std::ofstream(bad) << "FTDDelay = 0.7\nFTWFHIF = ?\n";
    popups->fileAnswers.push_back({1, bad});
    ui::callCtrlCallback(p, BATCH_PS_THERMOLOAD, ui::EVENT_COMMIT);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(p, BATCH_PS_LOWERDELAY), 0.519) << "nothing filled from a bad file";
    ASSERT_FALSE(popups->ofKind("message").empty());
    // The message names the failing line.
    EXPECT_NE(popups->ofKind("message").back().text.find("Line 2"), std::string::npos);
}

} // namespace
