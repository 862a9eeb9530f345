// Opening, reopening, dropping and closing spectra through the main menu and the main window.
#include "shell_fixture.h"

#include "analysis/data/frequency_file.h"
#include "analysis/gui/batch/merge_csv_panel.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/workbench/display/screen_view.h"
#include "platform/ui/control_access.h"
#include "support/foreign_file_writers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QWidget>

#include <filesystem>

namespace {

// OpenClose queues dialog answers with chooseFile, and the menu commands that open files then take
// them in order.
class OpenClose : public StartedWorkbench {
protected:
    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
    }
    void chooseFile(const std::string& path) { popups->fileAnswers.push_back({ui::FILE_EXISTING, path}); }
    // Collects the labels of items added at run time, such as the recent-file entries, in menu
    // order. It keeps ids above the highest resource id and leaves out the merge-CSV item.
    std::vector<std::string> fileMenuLabels() {
        std::vector<std::string> labels;
        for (const auto& [id, label] : ui::menuItems(ParentMenuBarHandle))
            if (id > PARENTMENU_HELP_PRINTSAVE && id != MergeCsvMenuItemId)
                labels.push_back(label);
        return labels;
    }
};

// After one open, slot 0 is current and holds the file's 64 points. The menu gains a "__1 " recent
// entry followed by an item with an empty label.
TEST_F(OpenClose, QuarnFileFromTheMenuBecomesTheCurrentSpectrumAndARecentEntry) {
    const std::string path = quarnFile("run.dat");
    chooseFile(path);
    menu(PARENTMENU_FILE_OPEN_QUARN);
    ASSERT_EQ(CurrentSlotIndex, 0);
    EXPECT_EQ(panels[0].in_use, 1);
    EXPECT_EQ(panels[0].spectrum.path, path);
    EXPECT_EQ(panels[0].spectrum.point_count, 64);
    ASSERT_EQ(RecentMenuItemCount, 1);
    EXPECT_EQ(RecentFilePaths[0], path);
    EXPECT_EQ(fileMenuLabels(), (std::vector<std::string>{"__1 " + RecentFileLabel(path), ""}));
    ASSERT_EQ(popups->ofKind("file").size(), 1u);
    EXPECT_EQ(popups->ofKind("file")[0].title, "Open Quarn Data File");
}

// The graph surfaces alive (a plot window holds one), after pending deletions.
int graphSurfaces() {
    // Posted deletions are flushed first, so windows already scheduled for deletion are not
    // counted. Matching the class by name needs no plotting header.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        n += w->inherits("QCustomPlot") ? 1 : 0;
    return n;
}

TEST_F(OpenClose, CancelledDialogAndFailedReadLeaveNoSpectrum) {
    // No answer is queued for this first dialog, so nothing opens.
    menu(PARENTMENU_FILE_OPEN_QUARN);
    EXPECT_EQ(CurrentSlotIndex, -1);
    std::ofstream(dir / "junk.dat") << "not a data file\n";
    chooseFile((dir / "junk.dat").string());
    menu(PARENTMENU_FILE_OPEN_QUARN);
    EXPECT_EQ(CurrentSlotIndex, -1);
    EXPECT_EQ(panels[0].in_use, 0);
    EXPECT_EQ(RecentMenuItemCount, 0) << "a failed read is not remembered";
    EXPECT_FALSE(popups->ofKind("message").empty());
}

// The plot window is built while the file is read; a read that fails leaves none behind, and
// one that succeeds shows that window.
TEST_F(OpenClose, WindowBuiltDuringAFailedReadIsDiscarded) {
    // The count taken beforehand lets the check ignore surfaces made by the fixture: a failed read
    // must add none, and a successful one exactly one.
    const int surfaces = graphSurfaces();
    std::ofstream(dir / "junk.dat") << "not a data file\n";
    chooseFile((dir / "junk.dat").string());
    menu(PARENTMENU_FILE_OPEN_QUARN);
    EXPECT_EQ(graphSurfaces(), surfaces);
    chooseFile(quarnFile("run.dat"));
    menu(PARENTMENU_FILE_OPEN_QUARN);
    EXPECT_EQ(graphSurfaces(), surfaces + 1);
    ASSERT_GT(panels[0].plot_panel, 0);
    EXPECT_TRUE(ui::detail::panelWidget(panels[0].plot_panel)->isVisible());
}

// A failed second open must not take slot 1 or move the current slot away from slot 0.
TEST_F(OpenClose, FailedOpenLeavesTheOpenSpectrumCurrent) {
    chooseFile(quarnFile("run.dat"));
    menu(PARENTMENU_FILE_OPEN_QUARN);
    ASSERT_EQ(CurrentSlotIndex, 0);
    std::ofstream(dir / "junk.dat") << "not a data file\n";
    chooseFile((dir / "junk.dat").string());
    menu(PARENTMENU_FILE_OPEN_QUARN);
    EXPECT_EQ(CurrentSlotIndex, 0);
    EXPECT_EQ(panels[1].in_use, 0);
    // Only messages shown after this point are compared, so the earlier read-failure message does
    // not count.
    const std::size_t before = popups->ofKind("message").size();
    menu(PARENTMENU_FILE_CLOSE);
    EXPECT_EQ(panels[0].in_use, 0) << "the commands still act on the open spectrum";
    EXPECT_EQ(popups->ofKind("message").size(), before) << "no \"No Spectrum Chosen\"";
}

// A plot window maximised inside the main window (or resized there) gives its graph the room.
TEST_F(OpenClose, MaximisedPlotWindowEnlargesItsGraph) {
    chooseFile(quarnFile("run.dat"));
    menu(PARENTMENU_FILE_OPEN_QUARN);
    const int plot = panels[0].plot_panel;
    ASSERT_GT(plot, 0);
    ui::displayPanel(ParentPanelHandle);
    // The main window is enlarged first so that a maximised plot window has more room than its
    // default size.
    ui::detail::panelWidget(ParentPanelHandle)->resize(1400, 1000);
    QCoreApplication::processEvents();
    auto* frame = qobject_cast<QMdiSubWindow*>(ui::detail::panelWidget(plot)->parentWidget());
    ASSERT_NE(frame, nullptr);
    const int widthBefore = intCtrlAttr(plot, PLOTPANEL_GRAPH, ui::Attr::Width);
    frame->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_GT(intCtrlAttr(plot, PLOTPANEL_GRAPH, ui::Attr::Width), widthBefore);
    // The graph must fill the plot panel's full width, not merely grow.
    EXPECT_EQ(intCtrlAttr(plot, PLOTPANEL_GRAPH, ui::Attr::Width), ui::detail::panelWidget(plot)->width());
}

// A file opened while a plot window is maximised opens maximised in its place: its graph and
// read-outs are laid out as the maximised window's were, and its trace is drawn for that width.
TEST_F(OpenClose, FileOpenedBesideAMaximisedPlotWindowDrawsAtTheSizeItIsShown) {
    ui::displayPanel(ParentPanelHandle);
    ui::detail::panelWidget(ParentPanelHandle)->resize(1400, 1000);
    // Each file holds 1 << 14 = 16384 points.
    chooseFile(quarnFile("first.dat", 1 << 14));
    menu(PARENTMENU_FILE_OPEN_QUARN);
    const int first = panels[0].plot_panel;
    ASSERT_GT(first, 0);
    qobject_cast<QMdiSubWindow*>(ui::detail::panelWidget(first)->parentWidget())->showMaximized();
    QCoreApplication::processEvents();
    const std::pair<int, ui::Attr> layout[] = {{PLOTPANEL_GRAPH, ui::Attr::Width},
                                               {PLOTPANEL_GRAPH, ui::Attr::Height},
                                               {PLOTPANEL_ZOOM, ui::Attr::Top},
                                               {PLOTPANEL_NUMBER, ui::Attr::Left}};
    std::vector<int> maximised;
    // Records the maximised first window's graph size and the positions of its zoom and number
    // controls, to compare entry by entry with the second window.
    for (auto [control, attr] : layout)
        maximised.push_back(intCtrlAttr(first, control, attr));
    const QSize maximisedSize = ui::detail::panelWidget(first)->size();

    chooseFile(quarnFile("second.dat", 1 << 14));
    menu(PARENTMENU_FILE_OPEN_QUARN);
    QCoreApplication::processEvents();
    const int second = panels[1].plot_panel;
    ASSERT_GT(second, 0);
    ASSERT_EQ(ui::detail::panelWidget(second)->size(), maximisedSize);
    for (std::size_t i = 0; i < maximised.size(); ++i)
        EXPECT_EQ(intCtrlAttr(second, layout[i].first, layout[i].second), maximised[i]) << i;
    // ScreenViewCount must be twice the graph's width: for a graph 1000 pixels wide, 2000.
    EXPECT_EQ(ScreenViewCount, 2 * maximised[0]) << "drawn for the graph's width";
}

// A kind with no reader shows one "File Input Error" that names the kind, and it takes no slot and
// sets no current spectrum.
TEST_F(OpenClose, KindsWithoutAReaderSayWhichKindCannotBeRead) {
    std::ofstream(dir / "a.raw") << "x";
    chooseFile((dir / "a.raw").string());
    menu(PARENTMENU_FILE_OPEN_XCALIBUR);
    const auto messages = popups->ofKind("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "File Input Error");
    EXPECT_NE(messages[0].text.find("Xcalibur RAW files"), std::string::npos);
    EXPECT_EQ(CurrentSlotIndex, -1);
    EXPECT_EQ(panels[0].in_use, 0);
}

TEST_F(OpenClose, OdysseyFileFromTheMenuAndDroppedOnTheWindow) {
    // The Odyssey file holds 32 samples of 1.5, and its Trap_Voltage parameter of 3.0 is expected
    // to land in trap_voltage.
    testsupport::OdysseyFileSpec spec;
    spec.samples.assign(32, 1.5f);
    spec.parameters = {testsupport::odysseyDouble("Trap_Voltage", 3.0)};
    const std::string path =
        testsupport::writeBytes(dir / "ody.dat", testsupport::odysseyFileBytes(spec).bytes);
    chooseFile(path);
    menu(PARENTMENU_FILE_OPEN_ODYSSEY);
    ASSERT_EQ(CurrentSlotIndex, 0);
    EXPECT_EQ(panels[0].spectrum.source_kind, SOURCE_ODYSSEY);
    EXPECT_EQ(panels[0].spectrum.point_count, 32);
    EXPECT_EQ(panels[0].spectrum.trap_voltage, 3.0);
    EXPECT_EQ(panels[0].spectrum.path, path);
    EXPECT_EQ(RecentFilePaths[0], path);

    programSettings.DragDropFileKind = DROP_ODYSSEY;
    // With Odyssey as the drop kind, the Quarn file is rejected with an error but the Odyssey file
    // still opens. It lands in slot 1 and slot 2 stays free, so the rejected file took no slot.
    OpenDroppedFiles({quarnFile("not_odyssey.dat"), path});
    EXPECT_TRUE(popups->shown("Open Odyssey File Error", "This is NOT an Odyssey Data File"));
    EXPECT_EQ(panels[1].in_use, 1);
    EXPECT_EQ(panels[1].spectrum.source_kind, SOURCE_ODYSSEY);
    EXPECT_EQ(panels[1].spectrum.path, path);
    EXPECT_EQ(panels[2].in_use, 0);
}

TEST_F(OpenClose, EveryDroppedFileOpensAndAFullTableWarnsForEachOther) {
    // All slots but the last are marked in use by hand. a.dat fills the last slot, and b.dat and
    // c.dat each bring one "Too many files open" message.
    for (int i = 0; i < kSlotCount - 1; ++i)
        panels[i].in_use = 1;
    OpenDroppedFiles({quarnFile("a.dat"), quarnFile("b.dat"), quarnFile("c.dat")});
    EXPECT_EQ(panels[kSlotCount - 1].in_use, 1);
    EXPECT_EQ(panels[kSlotCount - 1].spectrum.path, (dir / "a.dat").string());
    const auto messages = popups->ofKind("message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "Too many files open, close some files and reload.");
    EXPECT_EQ(CurrentSlotIndex, kSlotCount - 1) << "the last file opened stays current";
    // Clears the flags set by hand, leaving in use only the slot the drop filled.
    for (int i = 0; i < kSlotCount - 1; ++i)
        panels[i].in_use = 0;
}

// Dropped files take free slots in list order, and the last one becomes current. The recent list
// holds the newest first, so b comes before a.
TEST_F(OpenClose, DropEventOpensEachFile) {
    const std::string a = quarnFile("a.dat"), b = quarnFile("b.dat");
    OpenDroppedFiles({a, b});
    EXPECT_EQ(panels[0].spectrum.path, a);
    EXPECT_EQ(panels[1].spectrum.path, b);
    EXPECT_EQ(CurrentSlotIndex, 1);
    EXPECT_EQ(RecentFilePaths[0], b);
    EXPECT_EQ(RecentFilePaths[1], a);
}

TEST_F(OpenClose, RecentEntryReopensAndAMovedFileIsReported) {
    const std::string path = quarnFile("run.dat");
    chooseFile(path);
    menu(PARENTMENU_FILE_OPEN_QUARN);
    menu(PARENTMENU_FILE_CLOSE);
    ASSERT_EQ(CurrentSlotIndex, -1);
    ASSERT_EQ(RecentMenuItemCount, 1);

    // The recent entry reopens the closed file into slot 0 without adding a second entry for the
    // same path.
    ui::callMenuCallback(ParentMenuBarHandle, RecentMenuItemIds[0], ParentPanelHandle);
    EXPECT_EQ(CurrentSlotIndex, 0);
    EXPECT_EQ(panels[0].spectrum.path, path);
    EXPECT_EQ(RecentMenuItemCount, 1) << "no duplicate entry";

    // After the file is moved, the same entry reports "File Not Found" and leaves slot 1 free.
    std::filesystem::rename(path, dir / "moved.dat");
    ui::callMenuCallback(ParentMenuBarHandle, RecentMenuItemIds[0], ParentPanelHandle);
    EXPECT_TRUE(
        popups->shown("File Not Found", "File could not be found. Please check the file and try again."));
    EXPECT_EQ(panels[1].in_use, 0);
}

// A frequency data file holds a spectrum: reopened from the recent list it is drawn against
// m/z as when it was opened from the menu, not against the transient's time axis.
TEST_F(OpenClose, RecentFrequencyDataFileReopensAgainstMz) {
    // Reads a Quarn file, marks it as a frequency spectrum on m/z, and stores it as a .pfd file,
    // which is then opened through the Quarn menu item.
    SpectrumRecord r;
    ASSERT_EQ(Get_Quarn_Data(quarnFile("run.dat"), r), 0);
    r.domain = DOMAIN_FREQUENCY_MZ;
    const std::string path = (dir / "run.pfd").string();
    ASSERT_TRUE(StorePFDFile(r, path, 0).ok());
    chooseFile(path);
    menu(PARENTMENU_FILE_OPEN_QUARN);
    ASSERT_EQ(CurrentSlotIndex, 0);
    EXPECT_EQ(panels[0].x_unit, XUNIT_MZ);
    menu(PARENTMENU_FILE_CLOSE);

    ui::callMenuCallback(ParentMenuBarHandle, RecentMenuItemIds[0], ParentPanelHandle);
    ASSERT_EQ(CurrentSlotIndex, 0);
    EXPECT_EQ(panels[0].spectrum.domain, DOMAIN_FREQUENCY_MZ);
    EXPECT_EQ(panels[0].x_unit, XUNIT_MZ);
}

TEST_F(OpenClose, CloseFreesTheSlotAndTheHighestOpenSlotBecomesCurrent) {
    // With nothing open, Close is refused with "No Spectrum Chosen".
    menu(PARENTMENU_FILE_CLOSE);
    EXPECT_TRUE(popups->shown("Operator Error", "No Spectrum Chosen"));

    // Slots 0, 3 and 7 are filled by hand with 16 points each. Closing the current slot, 3, frees
    // its data and makes 7, the highest open slot, current; closing 7 moves to 0; closing 0 leaves
    // -1 and a null CurrentSpectrum.
    for (int i : {0, 3, 7}) {
        panels[i].in_use = 1;
        panels[i].spectrum.data.assign(16, 1.0f);
    }
    SetCurrentSlot(3);
    menu(PARENTMENU_FILE_CLOSE);
    EXPECT_EQ(panels[3].in_use, 0);
    EXPECT_TRUE(panels[3].spectrum.data.empty());
    EXPECT_EQ(CurrentSlotIndex, 7);
    CloseSlotCommand(7);
    EXPECT_EQ(CurrentSlotIndex, 0);
    CloseSlotCommand(0);
    EXPECT_EQ(CurrentSlotIndex, -1);
    EXPECT_EQ(CurrentSpectrum, nullptr);
    CloseSlotCommand(0); // a free slot is left alone
    EXPECT_EQ(CurrentSlotIndex, -1);
}

TEST_F(OpenClose, CommandsOnAClosedSpectrumAreRefused) {
    const std::string path = quarnFile("run.dat");
    chooseFile(path);
    menu(PARENTMENU_FILE_OPEN_QUARN);
    menu(PARENTMENU_FILE_CLOSE);
    menu(PARENTMENU_PROCESS_GO);
    menu(PARENTMENU_ANALYZE_PEAKS);
    // Process and Find Peaks each show one refusal, two messages in all, and at least one of them
    // reads "No Spectrum Chosen".
    EXPECT_EQ(popups->ofKind("message").size(), 2u);
    EXPECT_TRUE(popups->shown("Operator Error", "No Spectrum Chosen"));
}

} // namespace
