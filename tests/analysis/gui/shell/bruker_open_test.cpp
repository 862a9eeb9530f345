// Opening a Bruker acquisition folder from the File menu.
#include "shell_fixture.h"

#include "analysis/data/bruker_reader.h"
#include "analysis/panels/vuvarazi/parentmenu.h"

#include <filesystem>

namespace {

// Starts the workbench, accepts the consent panel, and builds acquisition folders that each hold a
// "fid" of a chosen byte size. The test puts a folder path in the directory prompt's answers and
// runs File > Open Bruker: a short fid is refused with a "File Input Error" and no slot is used,
// while a fid of four bytes per point opens into slot 0.
class BrukerOpen : public StartedWorkbench {
protected:
    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
    }
    // The fid is created empty and then resized, so only its length differs between folders.
    std::string fidFolder(const std::string& name, std::uintmax_t bytes) {
        std::filesystem::create_directories(dir / name);
        std::ofstream(dir / name / "fid").close();
        std::filesystem::resize_file(dir / name / "fid", bytes);
        return (dir / name).string();
    }
};

TEST_F(BrukerOpen, ShortFidIsRefusedAndAFullOneOpensAsABrukerSpectrum) {
    popups->directoryAnswers.push_back(fidFolder("short", 1000));
    menu(PARENTMENU_FILE_OPEN_BRUKER);
    auto messages = popups->ofKind("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "File Input Error");
    EXPECT_EQ(CurrentSlotIndex, -1);
    EXPECT_EQ(panels[0].in_use, 0);

    // At four bytes per point, this size yields exactly kBrukerFidPoints points, matching
    // point_count below.
    const std::string full = fidFolder("full", std::uintmax_t(kBrukerFidPoints) * 4);
    popups->directoryAnswers.push_back(full);
    menu(PARENTMENU_FILE_OPEN_BRUKER);
    // The count stays at one, the earlier refusal, so the full folder opens without any message.
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
    ASSERT_EQ(CurrentSlotIndex, 0);
    EXPECT_EQ(panels[0].spectrum.source_kind, SOURCE_BRUKER);
    EXPECT_EQ(panels[0].spectrum.point_count, kBrukerFidPoints);
    EXPECT_EQ(panels[0].spectrum.path, full);
    EXPECT_EQ(popups->ofKind("directory")[0].title, "Select Directory");
}

} // namespace
