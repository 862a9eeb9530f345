// Start-up with damaged settings files: whatever "quarn.ini", "vuvarazi.ini" or
// "preference.ini" holds, the main window comes up behind the consent panel, and a file that
// cannot be read is named to the user and left as it was.
#include "shell_fixture.h"
#include "support/file_bytes.h"

#include <cctype>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace {

std::string binaryText() {
    std::string s;
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b)
            s.push_back(static_cast<char>((b * 37 + round) & 0xFF));
    return s;
}

struct DamagedFile {
    const char* name;              // what the case shows
    const char* file;              // the settings file written before the start
    std::string (*contents)();     // its bytes, or with `link` the target of a dangling link
    int recentItems;               // File-menu recent items expected; -1: not checked
    bool link = false;             // the file is a symbolic link to `contents`, which is missing
    const char* message = nullptr; // the title of the one message expected
};

void PrintTo(const DamagedFile& c, std::ostream* os) {
    *os << c.name;
}

// The contents are made when a case runs, so the large ones take no memory before.
const DamagedFile kDamagedFiles[] = {
    {"relative path", "quarn.ini",
     [] { return std::string("NUMFILE=1\nFILE1=aaaaaaaaaaaaaaaaaaaaaaaaaaa/b/c"); }, 1},
    {"zero length", "quarn.ini", [] { return std::string(); }, 0},
    {"binary", "quarn.ini", binaryText, -1},
    {"one line of 1 MB", "quarn.ini", [] { return std::string(1 << 20, 'a') + std::string(10, '/'); }, 0},
    {"path of 1 MB", "quarn.ini", [] { return "NUMFILE=1\nFILE1=" + std::string(1 << 20, '/') + "x\n"; }, 1},
    {"empty block first", "quarn.ini",
     [] { return std::string("NUMFILE=0\nFILE1=\nNUMFILE=2\nFILE1=/d/a.dat\nFILE2=/d/b.dat\n"); }, 2},
    {"binary site settings", "vuvarazi.ini", binaryText, 0},
    {"binary preference.ini", "preference.ini", binaryText, 0},
    {"preference.ini of 1 MB", "preference.ini", [] { return "FILE=" + std::string(1 << 20, 'p'); }, 0},
    {"unreadable list", "quarn.ini", [] { return std::string("missing-target"); }, 0, true},
    {"unreadable preference.ini", "preference.ini", [] { return std::string("missing-target"); }, 0, true,
     "Settings File Error"},
};

class DamagedSettingsStart : public StartedWorkbench, public ::testing::WithParamInterface<DamagedFile> {
protected:
    void SetUp() override {
        std::ofstream(dir / "vuvarazi.ini")
            << "[site]\nTEMP=" << folder << "\nHIGHMASS=0\nDRAGNDROPFTYPE=QUARN\n";
        contents = GetParam().contents();
        if (GetParam().link)
            std::filesystem::create_symlink(contents, dir / GetParam().file);
        else
            std::ofstream(dir / GetParam().file, std::ios::binary | std::ios::trunc) << contents;
        StartWorkbench(folder, 0);
    }
    std::string contents;
};

TEST_P(DamagedSettingsStart, ReachesTheMainWindow) {
    const DamagedFile& c = GetParam();
    ASSERT_GT(ParentPanelHandle, 0);
    EXPECT_EQ(intPanelAttr(ParentPanelHandle, ui::Attr::Visible), 1);
    EXPECT_EQ(intPanelAttr(CopyrightPanelHandle, ui::Attr::Visible), 1);
    agree();
    EXPECT_EQ(intPanelAttr(ParentPanelHandle, ui::Attr::Dimmed), 0);
    if (c.recentItems >= 0) {
        EXPECT_EQ(RecentMenuItemCount, c.recentItems);
    }
    const auto messages = popups->ofKind("message");
    if (c.message) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, c.message);
        EXPECT_NE(messages[0].text.find((dir / c.file).string()), std::string::npos) << messages[0].text;
    } else {
        for (const auto& m : messages)
            ADD_FAILURE() << m.title << ": " << m.text;
    }
    // A file that cannot be read is not written over; the recent-file list and the site settings
    // are only read at start-up.
    if (c.link) {
        EXPECT_TRUE(std::filesystem::is_symlink(dir / c.file));
        EXPECT_EQ(std::filesystem::read_symlink(dir / c.file), contents);
    } else if (std::string(c.file) != "preference.ini") {
        EXPECT_EQ(testsupport::fileBytes(dir / c.file), contents);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "default.txt"));
    EXPECT_EQ(preferences.PreferenceFilePath, (dir / "default.txt").string());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettingsStart, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// A responder whose prompts fail: the site settings' question for an empty HIGHMASS throws
// from inside the reading of "vuvarazi.ini".
class FailingPrompts : public ui::ScriptedResponder {
public:
    bool prompt(const std::string&, const std::string&, std::string&, int) override {
        throw std::runtime_error("the dialog could not be shown");
    }
};

class SettingsReadFailure : public StartedWorkbench {
protected:
    void SetUp() override {}
};

TEST_F(SettingsReadFailure, IsNamedTheDefaultsAreUsedAndTheFileIsKept) {
    const std::string site = "[site]\nHIGHMASS=\nQUICKZOOM=OFF\nAUTOCALUNITS=7\n";
    std::ofstream(dir / "vuvarazi.ini") << site;
    auto owned = std::make_unique<FailingPrompts>();
    FailingPrompts* failing = owned.get();
    auto previous = ui::setPopupResponder(std::move(owned));
    StartWorkbench(folder, 0);
    const auto messages = failing->ofKind("message");
    ui::setPopupResponder(std::move(previous));

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Settings File Error");
    EXPECT_NE(messages[0].text.find((dir / "vuvarazi.ini").string()), std::string::npos) << messages[0].text;
    EXPECT_NE(messages[0].text.find("the dialog could not be shown"), std::string::npos);
    EXPECT_EQ(programSettings.QuickZoomFlag, ProgramSettings{}.QuickZoomFlag) << "the defaults are used";
    EXPECT_EQ(programSettings.AutoCalUnits, ProgramSettings{}.AutoCalUnits);
    EXPECT_EQ(testsupport::fileBytes(dir / "vuvarazi.ini"), site);
    ASSERT_GT(ParentPanelHandle, 0);
    EXPECT_EQ(intPanelAttr(CopyrightPanelHandle, ui::Attr::Visible), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "quarn.ini")) << "the rest of start-up ran";
}

} // namespace
