/*
 * Tests the plot preference file, which holds key=value lines under a "[Preference File]" header,
 * and preference.ini, which names that file and holds the auto-load, auto-save, drag-and-drop and
 * tool settings. Writing, reading, defaults and refusals are checked through the global
 * preferences and programSettings, which the fixture resets around each test, and through messages
 * in a ReadReport. Start-up settling is checked to create missing files and to fall back to
 * default.txt when the FILE line is stale or absent. It must also find tracepad in the program
 * folder.
 */
#include "analysis/workbench/settings/preferences.h"

#include "analysis/workbench/settings/program_settings.h"
#include "analysis/workbench/settings/site_settings.h"
#include "analysis/workbench/settings/startup_defaults.h"
#include "support/quarn_writer.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using testsupport::ScratchDir;

class PreferenceFiles : public ::testing::Test {
protected:
    // dir is declared before folder, so it exists when folder is initialised from its path.
    ScratchDir dir;
    ReadReport report;
    std::string folder = dir.path().string();
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Both objects are globals shared by every test, so they are reset on entry and on exit.
    static void reset() {
        preferences = Preferences{};
        programSettings = ProgramSettings{};
    }
};

TEST_F(PreferenceFiles, DefaultFileReadsBackWithEveryDefault) {
    // The default file is written as default.txt in the given folder.
    ASSERT_EQ(CreatePreferenceFile(folder, report), 0);
    const std::string text = testsupport::fileBytes(dir / "default.txt");
    EXPECT_EQ(text.substr(0, text.find('\n')), "[Preference File]");
    EXPECT_NE(text.find("\n[DO NOT attempt"), std::string::npos);
    EXPECT_NE(text.find("\nLEFTRANGE=0.000000\n"), std::string::npos);

    // Changing values first means the load has to overwrite them to pass.
    preferences.values.COLOR = 5;
    preferences.values.TEXTSIZE = 0;
    // A successful load returns 1.
    ASSERT_EQ(LoadPreferenceFile((dir / "default.txt").string(), report), 1);
    EXPECT_EQ(preferences.values, PreferenceValues{});
    EXPECT_EQ(preferences.values.TEXTSIZE, 3);
    EXPECT_EQ(preferences.restore.COLOR, 0xFF0000) << "the restore copies follow a load";
}

TEST_F(PreferenceFiles, SavedValuesRoundTripInKeyOrder) {
    PreferenceValues v;
    v.COLOR = 0x00FF00;
    v.LINESTYLE = 2;
    v.GRID = 0;
    v.DOMASSRANGE = 1;
    v.LEFTRANGE = 200.25;
    v.RIGHTRANGE = 1200.5;
    v.PEAKMZ = 4;
    ASSERT_EQ(WritePreferenceFile((dir / "mine.txt").string(), v, report), 0);
    const std::string text = testsupport::fileBytes(dir / "mine.txt");
    EXPECT_NE(text.find("\n[Warning! DO NOT"), std::string::npos);
    // Keys are written in a fixed order.
    EXPECT_LT(text.find("DOMASSRANGE="), text.find("LEFTRANGE="));
    EXPECT_LT(text.find("RIGHTRANGE="), text.find("TEXTFONT="));
    EXPECT_LT(text.find("PEAKMZ="), text.find("PEAKABUN="));
    // No leftover .part file may remain beside the written file.
    EXPECT_FALSE(fs::exists(dir / "mine.txt.part"));

    std::istringstream in(text);
    PreferenceValues back;
    ASSERT_EQ(ReadPreferenceValues(in, back), PreferenceRead::Loaded);
    EXPECT_EQ(back, v);
}

TEST_F(PreferenceFiles, LargeRangesAreWrittenInFull) {
    PreferenceValues v;
    // Values like these only survive if written at full precision rather than with six decimals.
    v.LEFTRANGE = -1e300;
    v.RIGHTRANGE = 1.2088888888888889e150;
    std::ostringstream out;
    WritePreferenceValues(out, v, true);
    std::istringstream in(out.str());
    PreferenceValues back;
    ASSERT_EQ(ReadPreferenceValues(in, back), PreferenceRead::Loaded);
    EXPECT_EQ(back.LEFTRANGE, v.LEFTRANGE);
    EXPECT_EQ(back.RIGHTRANGE, v.RIGHTRANGE);
}

TEST_F(PreferenceFiles, NewPlotsTakeTheFileOnlyWithAutomaticLoading) {
    std::ofstream(dir / "mine.txt") << "[Preference File]\nCOLOR=7\n";
    preferences.PreferenceFilePath = (dir / "mine.txt").string();
    // Without automatic loading no file is read: the call returns null and the values stay at
    // their defaults.
    EXPECT_EQ(PreferencesForNewPlot(report), nullptr);
    EXPECT_EQ(preferences.values.COLOR, 0xFF0000);
    preferences.AutoLoadFlag = 1;
    ASSERT_NE(PreferencesForNewPlot(report), nullptr);
    EXPECT_EQ(preferences.values.COLOR, 7);
}

// The THRASH display switch of a preference file is the switch the THRASH run reads: the site
// file's THRASHWINDOW holds only until a preference file is loaded (every new plot with automatic
// loading, the opening of the Preference dialog), which then shows and runs with the file's own
// value either way. A refused file leaves the switch as it was.
TEST_F(PreferenceFiles, TheFilesThrashWindowIsTheSwitchTheRunReads) {
    // Both directions are run so the result cannot come from the starting value alone.
    for (const int inFile : {1, 0}) {
        std::ofstream(dir / "lab.txt") << "[Preference File]\nTHRASHWINDOW=" << inFile << "\n";
        programSettings.ThrashWindowFlag = 1 - inFile; // as the site file set it
        preferences.values.THRASHWINDOW = 1 - inFile;
        preferences.PreferenceFilePath = (dir / "lab.txt").string();
        preferences.AutoLoadFlag = 1;
        ASSERT_NE(PreferencesForNewPlot(report), nullptr);
        EXPECT_EQ(preferences.values.THRASHWINDOW, inFile);
        EXPECT_EQ(programSettings.ThrashWindowFlag, inFile);
    }
    // The space after the header makes the file invalid.
    std::ofstream(dir / "bad.txt") << "[Preference File] \nTHRASHWINDOW=1\n";
    EXPECT_EQ(LoadPreferenceFile((dir / "bad.txt").string(), report), 0);
    // A refused load leaves the switch at 0, as set by the last pass.
    EXPECT_EQ(programSettings.ThrashWindowFlag, 0);
}

TEST_F(PreferenceFiles, RefusedFilesChangeNothing) {
    // A trailing space after the header makes this file invalid, while the second file does not
    // exist; each refusal gets its own message.
    std::ofstream(dir / "blank.txt") << "[Preference File] \nCOLOR=1\n";
    preferences.values.COLOR = 42;
    EXPECT_EQ(LoadPreferenceFile((dir / "blank.txt").string(), report), 0);
    EXPECT_EQ(LoadPreferenceFile((dir / "absent.txt").string(), report), 0);
    ASSERT_EQ(report.messages.size(), 2u);
    EXPECT_EQ(report.messages[0].title, "Invalid File");
    EXPECT_EQ(report.messages[0].text, "Sorry! Invalid preference file.");
    EXPECT_EQ(report.messages[1].title, "ERROR!");
    EXPECT_EQ(report.messages[1].text, "Sorry! Error occurs when loading preference file.");
    EXPECT_EQ(preferences.values.COLOR, 42);
}

TEST_F(PreferenceFiles, AFileThatCannotBeWrittenIsReported) {
    const std::string path = (dir / "no-such-folder" / "mine.txt").string();
    EXPECT_EQ(WritePreferenceFile(path, PreferenceValues{}, report), -1);
    // With the folder missing, both calls fail and each names the path it tried.
    EXPECT_EQ(CreatePreferenceFile((dir / "no-such-folder").string(), report), -1);
    ASSERT_EQ(report.messages.size(), 2u);
    EXPECT_EQ(report.messages[0].title, "ERROR!");
    EXPECT_EQ(report.messages[0].text, "Sorry! The preference file could not be written:\n" + path);
    EXPECT_EQ(report.messages[1].text, "Sorry! The preference file could not be written:\n" +
                                           (dir / "no-such-folder" / "default.txt").string());
}

TEST_F(PreferenceFiles, JunkLinesAndMissingKeysKeepTheirValues) {
    // This input uses CRLF endings and includes junk, a blank line, an unknown key, a bracketed
    // line and an empty value. Only the known keys change.
    std::istringstream in("[Preference File]\r\njunk\r\n\r\nGRID=0\r\nNOSUCHKEY=9\r\n[x=1]\r\nPEAKMZ=\r\n");
    PreferenceValues v;
    ASSERT_EQ(ReadPreferenceValues(in, v), PreferenceRead::Loaded);
    EXPECT_EQ(v.GRID, 0);
    EXPECT_EQ(v.PEAKMZ, 0) << "an empty value reads as 0";
    EXPECT_EQ(v.COLOR, 0xFF0000);
}

TEST_F(PreferenceFiles, AnIniThatCannotBeOpenedIsNotWrittenOver) {
    // This link points at a target that does not exist.
    std::filesystem::create_symlink("elsewhere/preference.ini", dir / "preference.ini");
    int drop = 2;
    // The ini cannot be opened, so 0 comes back, the path falls back to default.txt, and nothing
    // is created through the link.
    EXPECT_EQ(OpenPreference(folder, drop), 0);
    EXPECT_EQ(preferences.PreferenceFilePath, (dir / "default.txt").string());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "preference.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

TEST_F(PreferenceFiles, MissingIniIsCreatedButItsSwitchesApplyFromTheNextStart) {
    int drop = 2;
    // A missing ini is created and 1 returned, but this run keeps AutoLoadFlag 0 and leaves the
    // drop kind unchanged.
    EXPECT_EQ(OpenPreference(folder, drop), 1);
    EXPECT_EQ(preferences.AutoLoadFlag, 0);
    EXPECT_EQ(drop, 2);
    EXPECT_EQ(preferences.PreferenceFilePath, (dir / "default.txt").string());
    EXPECT_EQ(preferences.PlotProgramPath, (dir / "tracepad").string());
    const std::string text = testsupport::fileBytes(dir / "preference.ini");
    EXPECT_EQ(text,
              "[Preference. DO NOT attempt to change this file manually. Changes made here could result "
              "error(s) in Quarn Analysis.]\nAUTOLOAD=1\nAUTOSAVE=1\nDRAGNDROPTYPE=0\nFILE=" +
                  (dir / "default.txt").string() + "\nTOOL=" + (dir / "tracepad").string() + "\n");

    preferences.AutoSaveFlag = 0;
    // The second argument is written as the drop kind, and reopening reads back 1.
    CreatePreference(folder, 1);
    preferences = Preferences{};
    drop = 0;
    OpenPreference(folder, drop);
    EXPECT_EQ(preferences.AutoLoadFlag, 0);
    EXPECT_EQ(preferences.AutoSaveFlag, 0);
    EXPECT_EQ(drop, 1);
    EXPECT_EQ(preferences.PreferenceFilePath, (dir / "default.txt").string());
}

TEST_F(PreferenceFiles, StartUpWithNeitherFileCreatesBothAndSwitchesOn) {
    // With neither file present, both are created and automatic loading and saving are switched
    // on.
    SettlePreferenceFiles(folder, report);
    EXPECT_TRUE(fs::exists(dir / "default.txt"));
    EXPECT_EQ(preferences.AutoLoadFlag, 1);
    EXPECT_EQ(preferences.AutoSaveFlag, 1);
    EXPECT_NE(testsupport::fileBytes(dir / "preference.ini").find("AUTOLOAD=1"), std::string::npos);
}

TEST_F(PreferenceFiles, StaleFileLineFallsBackToDefaultWithoutOverwritingIt) {
    std::ofstream(dir / "preference.ini")
        << "[h]\nAUTOLOAD=0\nAUTOSAVE=0\nDRAGNDROPTYPE=2\nFILE=" << (dir / "gone.txt").string()
        << "\nTOOL=/bin/tp\n";
    std::ofstream(dir / "default.txt") << "[Preference File]\nCOLOR=7\n";
    SettlePreferenceFiles(folder, report);
    // The FILE line names a file that does not exist, so default.txt is used instead. The tool
    // path also goes back to tracepad in the folder.
    EXPECT_EQ(preferences.PreferenceFilePath, (dir / "default.txt").string());
    EXPECT_EQ(preferences.PlotProgramPath, (dir / "tracepad").string());
    EXPECT_EQ(preferences.AutoLoadFlag, 1);
    EXPECT_EQ(programSettings.DragDropFileKind, 0);
    EXPECT_EQ(testsupport::fileBytes(dir / "default.txt"), "[Preference File]\nCOLOR=7\n") << "an existing file is kept";
    // The ini is rewritten to point at default.txt.
    EXPECT_NE(testsupport::fileBytes(dir / "preference.ini").find("FILE=" + (dir / "default.txt").string()),
              std::string::npos);
}

TEST_F(PreferenceFiles, IniWithoutFileLineLeavesThePathEmptyUntilStartUpSettlesIt) {
    std::ofstream(dir / "preference.ini") << "[h]\nAUTOLOAD=0\n";
    int drop = 0;
    OpenPreference(folder, drop);
    // With no FILE line the path stays empty until settling fills it.
    EXPECT_EQ(preferences.PreferenceFilePath, "");
    SettlePreferenceFiles(folder, report);
    EXPECT_EQ(preferences.PreferenceFilePath, (dir / "default.txt").string());
    EXPECT_TRUE(fs::exists(dir / "default.txt"));
}

TEST_F(PreferenceFiles, ExistingPreferenceFileIsUsedAsItIs) {
    std::ofstream(dir / "mine.txt") << "[Preference File]\nCOLOR=7\n";
    std::ofstream(dir / "preference.ini")
        << "[h]\nAUTOLOAD=0\nAUTOSAVE=0\nDRAGNDROPTYPE=1\nFILE=" << (dir / "mine.txt").string()
        << "\nTOOL=/bin/tp\n";
    // A valid FILE line is used as it stands, its switches and tool are kept, and no default.txt
    // is created.
    SettlePreferenceFiles(folder, report);
    EXPECT_EQ(preferences.AutoLoadFlag, 0);
    EXPECT_EQ(programSettings.DragDropFileKind, 1);
    EXPECT_EQ(preferences.PlotProgramPath, "/bin/tp");
    EXPECT_FALSE(fs::exists(dir / "default.txt"));
}

} // namespace

namespace {

TEST(PreferenceFolders, FilesAreWrittenInTheSettingsFolderAndTracepadIsFoundBesideTheProgram) {
    testsupport::ScratchDir program, settings;
    // ProgramFolderPath is global and is cleared at the end. Only EXPECT checks come first, so the
    // clearing is always reached.
    ProgramFolderPath = program.path().string();
    preferences = Preferences{};
    ReadReport report;
    SettlePreferenceFiles(settings.path().string(), report);
    EXPECT_TRUE(std::filesystem::exists(settings / "preference.ini"));
    EXPECT_TRUE(std::filesystem::exists(settings / "default.txt"));
    EXPECT_FALSE(std::filesystem::exists(program / "preference.ini"));
    EXPECT_EQ(preferences.PlotProgramPath, (program / "tracepad").string());
    EXPECT_EQ(preferences.PreferenceFilePath, (settings / "default.txt").string());
    ProgramFolderPath.clear();
    preferences = Preferences{};
}

TEST(PreferenceFolders, UnreadablePreferenceIniStillFindsTracepadBesideTheProgram) {
    testsupport::ScratchDir program, settings;
    ProgramFolderPath = program.path().string();
    preferences = Preferences{};
    // A dangling link makes preference.ini unreadable. It must produce one "Settings File Error"
    // message and be left in place.
    std::filesystem::create_symlink(settings / "missing-target", settings / "preference.ini");
    ReadReport report;
    SettlePreferenceFiles(settings.path().string(), report);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].title, "Settings File Error");
    EXPECT_TRUE(std::filesystem::is_symlink(settings / "preference.ini")) << "and left as it was";
    EXPECT_EQ(preferences.PlotProgramPath, (program / "tracepad").string());
    EXPECT_EQ(preferences.PreferenceFilePath, (settings / "default.txt").string());
    ProgramFolderPath.clear();
    preferences = Preferences{};
}

} // namespace
