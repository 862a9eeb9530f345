/*
 * Tests the file-dialog wrappers against a scripted responder that answers the dialogs in queued
 * order and records each popup shown. FileSelectPopupinThread returns 0, 1 or 2 for a cancelled,
 * existing or new file, and writes the chosen path or an empty string.
 * MultiFileSelectPopupinThread returns 1 with the count and the paths, or -1 with a count of 0 and
 * an empty list. A path longer than kMaxDialogPathLength is refused with a message rather than cut
 * short.
 */
#include "analysis/gui/shell/file_dialogs.h"

#include "platform/runtime/popups.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialogs, SingleFileStatusesAndPaths) {
    ui::ScopedScriptedResponder popups;
    // The three answers are taken in turn by the three calls below, so the statuses come back as
    // 0, then 1, then 2.
    popups->fileAnswers = {{ui::FILE_CANCELLED, ""},
                           {ui::FILE_EXISTING, "/data/run1.dat"},
                           {ui::FILE_NEW, "/data/out/new_name.csv"}};
    // Seeding the path with "stale" shows that a cancel clears it rather than leaving the old
    // value.
    std::string path = "stale";
    EXPECT_EQ(FileSelectPopupinThread(path, "Open Quarn Data File", "*.dat", "*.dat;*.Z", ui::BUTTON_LOAD),
              0);
    EXPECT_EQ(path, "");
    EXPECT_EQ(FileSelectPopupinThread(path, "Open Quarn Data File", "*.dat", "*.dat;*.Z", ui::BUTTON_LOAD),
              1);
    EXPECT_EQ(path, "/data/run1.dat");
    EXPECT_EQ(FileSelectPopupinThread(path, "Save Spectrum", "*.csv", "*.csv", ui::BUTTON_SAVE), 2);
    EXPECT_EQ(path, "/data/out/new_name.csv");

    // The recorded text is the fourth argument, the filter list "*.dat;*.Z", not the default
    // filter "*.dat".
    const auto asked = popups->ofKind("file");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].title, "Open Quarn Data File");
    EXPECT_EQ(asked[0].text, "*.dat;*.Z");
    EXPECT_EQ(asked[2].title, "Save Spectrum");
    EXPECT_TRUE(popups->ofKind("message").empty());
}

TEST(FileDialogs, OverlongPathIsRefusedNotCut) {
    ui::ScopedScriptedResponder popups;
    // This path has 1 + (kMaxDialogPathLength - 1) characters, exactly the limit, so it is
    // accepted; the second answer adds one more character and must be refused.
    const std::string longest = "/" + std::string(kMaxDialogPathLength - 1, 'a');
    popups->fileAnswers = {{ui::FILE_EXISTING, longest}, {ui::FILE_EXISTING, longest + "b"}};
    std::string path;
    EXPECT_EQ(FileSelectPopupinThread(path, "Open", "*.*", "", ui::BUTTON_OK), 1);
    EXPECT_EQ(path, longest);
    EXPECT_EQ(FileSelectPopupinThread(path, "Open", "*.*", "", ui::BUTTON_OK), 0);
    EXPECT_EQ(path, "");
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
}

TEST(FileDialogs, MultiFileResults) {
    ui::ScopedScriptedResponder popups;
    // This path has kMaxDialogPathLength + 1 characters, one over the limit.
    const std::string tooLong = "/" + std::string(kMaxDialogPathLength, 'z');
    popups->multiFileAnswers = {{"/data/a.dat"}, {}, {"/data/a.dat", tooLong, "/data/c.dat"}, {tooLong}};
    // The count and the list are seeded with wrong values so that every call is seen to overwrite
    // both.
    int count = -5;
    std::vector<std::string> paths{"stale"};

    EXPECT_EQ(MultiFileSelectPopupinThread("*.dat", "*.dat", "Choose Files", count, paths), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(paths, std::vector<std::string>{"/data/a.dat"});

    // An empty selection gives -1 and clears the outputs left by the call before.
    EXPECT_EQ(MultiFileSelectPopupinThread("*.dat", "*.dat", "Choose Files", count, paths), -1);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(paths.empty());

    // An overlong path is left out with a message; the others are kept in order.
    EXPECT_EQ(MultiFileSelectPopupinThread("*.dat", "*.dat", "Choose Files", count, paths), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(paths, (std::vector<std::string>{"/data/a.dat", "/data/c.dat"}));
    EXPECT_EQ(popups->ofKind("message").size(), 1u);

    // A selection whose only path is too long ends up the same as an empty one.
    EXPECT_EQ(MultiFileSelectPopupinThread("*.dat", "*.dat", "Choose Files", count, paths), -1);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(popups->ofKind("multifile").front().title, "Choose Files");
}

} // namespace
