/*
 * Tests the Zip Files and folder zip commands and two other panels of the same resource, with
 * every dialog answered by a scripted responder. ZipUpCallback packs each chosen file into a
 * sibling .Z file, deletes the source, and stops at the first failure. ZipUpDirCallback walks a
 * folder tree and packs the .dat files it finds. The ZIP panel's stop button sets ZipStopFlag,
 * which the packing run acts on after a confirmation. The last two tests cover the comment panel
 * that Get_Quarn_Data fills and the quiet batch panel after an invalid file.
 */
#include "analysis/batch/batch_globals.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/acquisition_comment.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/data/zip_commands.h"
#include "analysis/panels/vuvarazi/companel.h"
#include "analysis/panels/vuvarazi/zip.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <fstream>

using testsupport::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Gives each file a short body naming it, so every source is non-empty and each archive has
// something to pack.
void touch(const fs::path& p) {
    std::ofstream(p) << "samples of " << p.filename().string();
}

TEST(ZipCommands, PacksChosenFilesAndDeletesTheSources) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    fs::create_directory(dir / "runs");
    touch(dir / "runs/a.dat");
    touch(dir / "b.dat");
    popups->multiFileAnswers.push_back({(dir / "runs/a.dat").string(), (dir / "b.dat").string()});
    ZipUpCallback(1, 0, nullptr, 0);
    EXPECT_TRUE(fs::exists(dir / "runs/a.dat.Z"));
    EXPECT_TRUE(fs::exists(dir / "b.dat.Z"));
    EXPECT_FALSE(fs::exists(dir / "runs/a.dat"));
    EXPECT_FALSE(fs::exists(dir / "b.dat"));
    EXPECT_TRUE(popups->shown("Complete", "File Compressed."));
    auto dialogs = popups->ofKind("multifile");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Open Multiple QUARN Files");
}

TEST(ZipCommands, FailureStopsAndKeepsWhatIsPacked) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    touch(dir / "a.dat");
    touch(dir / "c.dat");
    // The missing file sits between two real ones: a.dat is packed first, the failure on
    // missing.dat stops the run, and c.dat is never reached.
    popups->multiFileAnswers.push_back(
        {(dir / "a.dat").string(), (dir / "missing.dat").string(), (dir / "c.dat").string()});
    ZipUpCallback(1, 0, nullptr, 0);
    EXPECT_TRUE(popups->shown("Error", "Cannot zip file!"));
    EXPECT_FALSE(popups->shown("Complete", "File Compressed."));
    EXPECT_TRUE(fs::exists(dir / "a.dat.Z"));
    EXPECT_TRUE(fs::exists(dir / "c.dat")) << "files after the failure are untouched";
    EXPECT_FALSE(fs::exists(dir / "c.dat.Z"));

    // A cancelled dialog does nothing.
    ZipUpCallback(1, 0, nullptr, 0);
    // No answer is queued for this call, so the only message is still the error from the run
    // above.
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
}

// Zip Files on a full disk (here the file-size limit): the run stops with the error, and the
// data file and the archive packed from it earlier are both kept as they were.
TEST(ZipCommands, FullDiskKeepsTheSourceAndTheEarlierArchive) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    std::string samples(400000, '\0');
    // Fills the samples with the top byte of each step of a linear congruential sequence, so the
    // data hardly compresses and its archive cannot fit in the 64 KiB limit set below.
    std::uint32_t seed = 1;
    for (char& c : samples) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    // A first run without a limit leaves an archive whose bytes must come through the failed run
    // below unchanged.
    std::ofstream(dir / "a.dat", std::ios::binary) << "earlier samples";
    popups->multiFileAnswers.push_back({(dir / "a.dat").string()});
    ZipUpCallback(1, 0, nullptr, 0);
    const std::string earlier = testsupport::fileBytes(dir / "a.dat.Z");
    ASSERT_FALSE(earlier.empty());
    // The first run deleted a.dat, so it is written again, this time with the large samples the
    // limited run must fail on.
    std::ofstream(dir / "a.dat", std::ios::binary) << samples;
    {
        // The limit holds only inside this block, so the checks and the scratch cleanup run
        // without it.
        testsupport::FileSizeLimit limit(64 * 1024);
        popups->multiFileAnswers.push_back({(dir / "a.dat").string()});
        ZipUpCallback(1, 0, nullptr, 0);
    }
    EXPECT_TRUE(popups->shown("Error", "Cannot zip file!"));
    EXPECT_EQ(testsupport::fileBytes(dir / "a.dat"), samples);
    EXPECT_EQ(testsupport::fileBytes(dir / "a.dat.Z"), earlier);
}

TEST(ZipCommands, PacksEveryDataFileUnderAFolderInItsOwnFolder) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    const fs::path a = dir / "A";
    fs::create_directories(a / "B");
    fs::create_directories(a / "C");
    touch(a / "x.dat");
    touch(a / "B/y.dat");
    touch(a / "C/z.dat");
    touch(a / "C/keep.txt");
    popups->directoryAnswers.push_back(a.string());
    ZipUpDirCallback(1, 0, nullptr, 0);
    EXPECT_TRUE(fs::exists(a / "x.dat.Z"));
    EXPECT_TRUE(fs::exists(a / "B/y.dat.Z"));
    EXPECT_TRUE(fs::exists(a / "C/z.dat.Z"));
    // Each archive is written beside its own source, never into a sibling folder.
    EXPECT_FALSE(fs::exists(a / "B/z.dat.Z"));
    EXPECT_TRUE(fs::exists(a / "C/keep.txt"));
    EXPECT_TRUE(popups->shown("Complete", "File Compressed."));
    ASSERT_EQ(popups->ofKind("directory").size(), 1u);
    EXPECT_EQ(popups->ofKind("directory")[0].title, "Select Directory");

    // A folder without data files still finishes with the message.
    ScratchDir empty;
    popups->directoryAnswers.push_back(empty.path().string());
    ZipUpDirCallback(1, 0, nullptr, 0);
    // One Complete message from the first run plus one from the empty folder makes two.
    EXPECT_EQ(popups->ofKind("message").size(), 2u);
}

TEST(ZipCommands, StopAsksBeforeItEndsPackingBetweenFiles) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    touch(dir / "a.dat");
    touch(dir / "b.dat");
    // The ZIP panel is loaded only to show that its stop button sets ZipStopFlag; the flag is
    // cleared afterwards so the packing run starts from zero.
    int panel = ui::loadPanel(0, kVuvaraziUir, ZIP);
    ASSERT_GT(panel, 0);
    ui::callCtrlCallback(panel, ZIP_STOP, ui::EVENT_COMMIT);
    EXPECT_EQ(ZipStopFlag, 1);
    ui::discardPanel(panel);
    ZipStopFlag = 0;

    // Raised while the first file is being packed: asked, confirmed, the second file is left alone.
    popups->multiFileAnswers.push_back({(dir / "a.dat").string(), (dir / "b.dat").string()});
    popups->confirmAnswers.push_back(true);
    // A zero-delay timer can only fire when the event loop runs, which here happens inside
    // ZipUpCallback, so the flag goes up mid-run rather than before the run starts.
    QTimer::singleShot(0, [] { ZipStopFlag = 1; });
    ZipUpCallback(1, 0, nullptr, 0);
    EXPECT_TRUE(fs::exists(dir / "a.dat.Z"));
    EXPECT_TRUE(fs::exists(dir / "b.dat"));
    EXPECT_FALSE(fs::exists(dir / "b.dat.Z"));
    ASSERT_EQ(popups->ofKind("confirm").size(), 1u);
    EXPECT_EQ(popups->ofKind("confirm")[0].text, "Are you sure you want to stop the process?");
    EXPECT_FALSE(popups->shown("Complete", "File Compressed."));
}

TEST(CommentPanel, ShowsTheCommentOfTheFileRead) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    CompanelPanelHandle = ui::loadPanel(0, kVuvaraziUir, COMPANEL);
    ASSERT_GT(CompanelPanelHandle, 0);
    testsupport::QuarnFileSpec spec;
    // The comment lines between the Comment marker and End of Comment are joined with no
    // separator, so ab and cd show as abcd.
    spec.header = {"Data Points: 1", "Storage Type: float", "Comment :", "ab", "cd", "End of Comment"};
    spec.samples = {1};
    SpectrumRecord record;
    ASSERT_EQ(Get_Quarn_Data(testsupport::writeQuarnFile(dir / "c.dat", spec).string(), record), 0);
    std::string shown;
    ui::getCtrlString(CompanelPanelHandle, COMPANEL_COMMENT, shown);
    EXPECT_EQ(shown, "abcd");

    ui::displayPanel(CompanelPanelHandle);
    // Cancel only hides the panel; the test itself discards it and resets the handle afterwards.
    ui::callCtrlCallback(CompanelPanelHandle, COMPANEL_CANCEL, ui::EVENT_COMMIT);
    ui::Value visible;
    ui::getPanelAttr(CompanelPanelHandle, ui::Attr::Visible, visible);
    EXPECT_EQ(std::get<int>(visible), 0);
    ui::discardPanel(CompanelPanelHandle);
    CompanelPanelHandle = -1;
}

TEST(SilentBatch, InvalidFileBringsTheBatchPanelBack) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    std::ofstream(dir / "odd.dat") << "not a data file\n";
    BatchSilentFlag = 1;
    QuietBatchPanelHandle = ui::loadPanel(0, kVuvaraziUir, ZIP); // any panel stands in for QUIETBATCH
    const int quiet = QuietBatchPanelHandle;
    SpectrumRecord record;
    // In silent batch mode, a file that fails the format check makes the read return -1, clears
    // BatchSilentFlag, discards the quiet batch panel and sets its handle to -1.
    EXPECT_EQ(Get_Quarn_Data((dir / "odd.dat").string(), record), -1);
    EXPECT_EQ(BatchSilentFlag, 0);
    EXPECT_FALSE(ui::isValidPanel(quiet));
    EXPECT_EQ(QuietBatchPanelHandle, -1);
}

} // namespace
