/*
 * Drives the batch panel through its menu and control callbacks, with scripted answers for every
 * dialog. The tests cover opening the panel for a chosen file kind, a run that writes peak lists
 * and a max-value CSV, a refused auto-calibration, a silent run, and Stop pressed during a
 * parallel run. Queued answers are used in order by the dialogs that ask; a dialog with no queued
 * answer counts as cancelled. The fixture writes two transients and one text file per test, and
 * discards the panel afterwards.
 */
#include "analysis/batch/batch_globals.h"
#include "analysis/batch/batch_test_files.h"
#include "analysis/gui/batch/batch_callbacks.h"
#include "analysis/panels/batch/batch.h"
#include "analysis/panels/batch_panels.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace batchtest;

namespace {

class BatchCommands : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    ui::ScopedScriptedResponder popups;
    std::vector<std::string> files;

    void SetUp() override {
        // The expected list order is notes, Run_1, run_2. That is not plain byte order, in which
        // "Run_1" would come first, so the names check a case-insensitive sort.
        files.push_back(writeTransient(dir / "run_2.dat", {{500, 1000}, {700, 400}}).string());
        std::ofstream(dir / "notes.dat") << "not a transient\n";
        files.push_back((dir / "notes.dat").string());
        // The third file differs in length and sample type (16-bit integers), so both storage
        // types go through one run.
        files.push_back(
            writeTransient(dir / "Run_1.dat", {{500, 900}, {700, 300}}, 8192, testsupport::SampleKind::Int16)
                .string());
    }
    // The panel handle is global, so it must be discarded and reset here; otherwise the next test
    // would start with a stale panel.
    void TearDown() override {
        if (ui::isValidPanel(BatchPanelHandle))
            ui::discardPanel(BatchPanelHandle);
        BatchPanelHandle = -1;
    }
    // Sends the commit event that a user's click or entry would send, so the control's callback
    // runs.
    void commit(int control) { ui::callCtrlCallback(BatchPanelHandle, control, ui::EVENT_COMMIT); }
};

// std::get throws if the attribute is not stored as an int.
int dimmed(int panel, int control) {
    ui::Value v;
    ui::getCtrlAttr(panel, control, ui::Attr::Dimmed, v);
    return std::get<int>(v);
}

} // namespace

TEST_F(BatchCommands, TheMenuOpensThePanelForTheSortedFilesOrNothingWhenCancelled) {
    // No file answer is queued here, so the file dialog is cancelled and no panel is made.
    MenuBatchCallback(0, PARENTMENU_FILE_BATCH_QUARN, nullptr, 0);
    EXPECT_FALSE(ui::isValidPanel(BatchPanelHandle));
    popups->multiFileAnswers.push_back(files);
    MenuBatchCallback(0, PARENTMENU_FILE_BATCH_QUARN, nullptr, 0);
    ASSERT_TRUE(ui::isValidPanel(BatchPanelHandle));
    EXPECT_EQ(popups->ofKind("multifile").back().title, "Open Multiple QUARN Files");
    EXPECT_EQ(BatchFileKind, BATCH_KIND_QUARN);
    ASSERT_EQ(BatchFileList.size(), 3u);
    EXPECT_EQ(fs::path(BatchFileList[0]).filename(), "notes.dat");
    EXPECT_EQ(fs::path(BatchFileList[1]).filename(), "Run_1.dat");
    EXPECT_EQ(dimmed(BatchPanelHandle, BATCH_AUTOCAL), 0);

    popups->multiFileAnswers.push_back({"/x/a.raw"});
    // The panel is already open, and the Xcalibur kind dims the processing controls that it cannot
    // use.
    MenuBatchCallback(0, PARENTMENU_FILE_BATCH_XCAL, nullptr, 0);
    EXPECT_EQ(BatchFileKind, BATCH_KIND_XCALIBUR);
    for (int c : {BATCH_RECAL, BATCH_AUTOCAL, BATCH_TRUNCATE, BATCH_ZEROFILL, BATCH_APODIZE, BATCH_SCALE,
                  BATCH_BASELINE, BATCH_A, BATCH_B})
        EXPECT_EQ(dimmed(BatchPanelHandle, c), 1) << c;
    EXPECT_EQ(ui::ctrlDouble(BatchPanelHandle, BATCH_SCALE), 1.0);
}

TEST_F(BatchCommands, ProcessWritesTheListsAndTheMaxPeakCsvAndListsTheFileThatWasSkipped) {
    popups->multiFileAnswers.push_back(files);
    MenuBatchCallback(0, PARENTMENU_FILE_BATCH_QUARN, nullptr, 0);
    const int panel = BatchPanelHandle;
    // The 400 to 800 window holds both written peaks (500 and 700). The include notch of 490 to
    // 510 then limits the max search to the 500 peak.
    ui::setCtrlVal(panel, BATCH_FPSTART, 400.0);
    ui::setCtrlVal(panel, BATCH_FPEND, 800.0);
    ui::setCtrlVal(panel, BATCH_USEINCLUDE, 1);
    // Each value is committed so that its callback can update the controls that depend on it, such
    // as the size of the notch table.
    commit(BATCH_USEINCLUDE);
    ui::setCtrlVal(panel, BATCH_INC_NOTCHNUM, 1);
    commit(BATCH_INC_NOTCHNUM);
    ui::setTableCellVal(panel, BATCH_INC_TABLE, 1, 1, 490.0);
    ui::setTableCellVal(panel, BATCH_INC_TABLE, 1, 2, 510.0);
    ui::setCtrlVal(panel, BATCH_MAX, 1);
    commit(BATCH_MAX);
    // Reading the settings back confirms that the table edit reached the run settings before OK is
    // pressed.
    const BatchRunSettings s = BatchSettingsFromPanel(panel);
    ASSERT_EQ(s.peaks.include.size(), 1u);
    EXPECT_EQ(s.peaks.include[0].low, 490.0);

    const std::string csv = (dir / "max.csv").string();
    // This answers the dialog that asks where to store the max values.
    popups->fileAnswers.push_back({2, csv});
    commit(BATCH_OK);

    EXPECT_EQ(popups->ofKind("file").front().title,
              "Select a file to store the max values for each peaklist");
    EXPECT_TRUE(fs::exists(dir / "run_2_dat.pks"));
    EXPECT_TRUE(fs::exists(dir / "Run_1_dat.pks"));
    // A list is named after the data file with its dot turned into an underscore. The text file
    // yields no list.
    EXPECT_FALSE(fs::exists(dir / "notes_dat.pks"));
    std::ifstream in(csv);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    // The file holds one header line and one line per file; the skipped file still gets a line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Filename, , Max Mass 1, Max Amp 1");
    // In sorted order; the unreadable file's window holds no peak.
    EXPECT_EQ(lines[1], (dir / "notes.dat").string() + ", , 0.000000, -1.000000");
    // Run_1's maximum is its 500 peak, the one inside the notch.
    EXPECT_EQ(lines[2].rfind((dir / "Run_1.dat").string() + ", , 500.", 0), 0u) << lines[2];
    const auto skipped = popups->ofKind("message");
    ASSERT_GE(skipped.size(), 2u);
    // The last message is the finish notice, so the skip list comes just before it.
    EXPECT_EQ(skipped[skipped.size() - 2].title, "Files Skipped");
    EXPECT_NE(skipped[skipped.size() - 2].text.find("notes.dat"), std::string::npos);
    EXPECT_TRUE(popups->shown("Batch Finished", "Batch File Processing Finished."));
    EXPECT_FALSE(ui::isValidPanel(panel)); // the run's panel is discarded at its end
    EXPECT_TRUE(BatchFileList.empty());
}

TEST_F(BatchCommands, AutoCalibrationWithoutAReadableReferenceListDoesNotStart) {
    popups->multiFileAnswers.push_back(files);
    MenuBatchCallback(0, PARENTMENU_FILE_BATCH_QUARN, nullptr, 0);
    ui::setCtrlVal(BatchPanelHandle, BATCH_AUTOCAL, 1);
    // This answer names a reference file that does not exist. The run stops before any list is
    // written, and the panel stays open.
    popups->fileAnswers.push_back({1, (dir / "missing.ref").string()});
    commit(BATCH_OK);
    EXPECT_TRUE(popups->shown("Calibration error", "Could not open calibration data file"));
    EXPECT_FALSE(fs::exists(dir / "A_Term.csv"));
    EXPECT_FALSE(fs::exists(dir / "run_2_dat.pks"));
    EXPECT_TRUE(ui::isValidPanel(BatchPanelHandle));
}

TEST_F(BatchCommands, SilentRunShowsTheQuietPanelAndEndsVisible) {
    popups->multiFileAnswers.push_back(files);
    MenuBatchCallback(0, PARENTMENU_FILE_BATCH_QUARN, nullptr, 0);
    ui::setCtrlVal(BatchPanelHandle, BATCH_SILENT, 1);
    ui::setCtrlVal(BatchPanelHandle, BATCH_FPSTART, 400.0);
    ui::setCtrlVal(BatchPanelHandle, BATCH_FPEND, 800.0);
    commit(BATCH_OK);
    // After a silent run the flag is cleared and the quiet panel is gone.
    EXPECT_EQ(BatchSilentFlag, 0);
    EXPECT_EQ(QuietBatchPanelHandle, -1);
    EXPECT_TRUE(fs::exists(dir / "Run_1_dat.pks"));
    EXPECT_TRUE(popups->shown("Batch Finished", "Batch File Processing Finished."));
}

// Stop pressed while files run side by side: while the question is on the screen (a dialog
// whose own event loop runs), the files under way end and write their lists, and the panel's
// progress counts them as they end, not only once the run takes their rows after the answer;
// the status says that the run is paused.
TEST_F(BatchCommands, TheProgressCountsTheFilesEndedWhileTheStopQuestionIsOpen) {
    // Three files a worker, so that files are still waiting to start when Stop is pressed however
    // many cores run them and however fast they end.
    const int files = std::max(12, 3 * static_cast<int>(std::thread::hardware_concurrency()));
    std::vector<std::string> many;
    // Each file has 2^17 points, so it takes long enough that files are still running when Stop
    // arrives.
    for (int k = 0; k < files; ++k)
        many.push_back(
            writeTransient(dir / ("s_" + std::to_string(100 + k) + ".dat"), {{500, 1000}}, 1 << 17).string());
    popups->multiFileAnswers.push_back(many);
    MenuBatchCallback(0, PARENTMENU_FILE_BATCH_QUARN, nullptr, 0);
    const int panel = BatchPanelHandle;
    ui::setCtrlVal(panel, BATCH_FPSTART, 400.0);
    ui::setCtrlVal(panel, BATCH_FPEND, 800.0);

    // The number of ".pks" files in the scratch folder is the number of files that have ended.
    auto lists = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir.path()))
            n += e.path().extension() == ".pks" ? 1 : 0;
        return n;
    };
    // The question: its dialog's loop runs until the files under way have ended.
    struct Question : ui::ScriptedResponder {
        std::function<int()> lists;
        int panel = 0;
        int listsWritten = -1;
        double shown = -1;
        std::string status;
        // Stands in for a modal dialog. It pumps Qt events for up to 60 seconds and stops once the
        // list count has not changed for 800 ms, that is, once the running files are done. It then
        // records the count, the panel's progress and its status, and answers yes.
        bool confirm(const std::string& title, const std::string& text) override {
            int last = -1;
            auto steady = std::chrono::steady_clock::now();
            const auto until = steady + std::chrono::seconds(60);
            while (std::chrono::steady_clock::now() < until) {
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (const int n = lists(); n != last) {
                    last = n;
                    steady = std::chrono::steady_clock::now();
                } else if (std::chrono::steady_clock::now() - steady > std::chrono::milliseconds(800)) {
                    break;
                }
            }
            // One more pump, so that progress updates posted by the last file to end reach the
            // panel before it is read.
            QCoreApplication::processEvents();
            listsWritten = lists();
            shown = ui::ctrlDouble(panel, BATCH_FINISHED);
            ui::getCtrlString(panel, BATCH_MESSAGE, status);
            // Queues the yes that the base responder then returns.
            confirmAnswers.push_back(true);
            return ScriptedResponder::confirm(title, text);
        }
    };
    auto owned = std::make_unique<Question>();
    // The raw pointer is kept because ownership moves into the popup layer. The values are copied
    // out before the previous responder is restored.
    Question* question = owned.get();
    question->lists = lists;
    question->panel = panel;
    auto previous = ui::setPopupResponder(std::move(owned));
    // A zero-delay shot fires at the run's first event pump, so Stop is pressed after OK has
    // started the run.
    QTimer::singleShot(0, [panel] { ui::callCtrlCallback(panel, BATCH_STOP, ui::EVENT_COMMIT); });
    commit(BATCH_OK);
    const int written = question->listsWritten;
    const double shown = question->shown;
    const std::string status = question->status;
    ui::setPopupResponder(std::move(previous));
    EXPECT_GT(written, 0);
    // The progress must match the lists already on disk, not only the rows the run took after the
    // answer.
    EXPECT_EQ(shown, written) << "the progress while the question is open";
    EXPECT_EQ(status, "Paused: no further file is started; the files under way finish.");
    // Fewer lists than files shows that the files still waiting were never started.
    EXPECT_LT(lists(), files) << "the run stopped";
}
