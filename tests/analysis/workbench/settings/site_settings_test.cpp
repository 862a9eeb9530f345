/*
 * Checks the site settings. ParseSiteSettings reads KEY=value lines into a ProgramSettings and
 * resolves a program name against a given folder. ReadINI finds the file in the settings folder,
 * or else in the program folder, and parses it. It then settles a blank highest mass and a missing
 * temporary folder through the SiteSettingsQuestions callbacks. ReadINI returns 0 to go on and -1
 * when the program is to end, and puts messages for the user in a ReadReport; empty callbacks
 * stand for nobody to ask.
 */
#include "analysis/workbench/settings/site_settings.h"

#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testsupport::ScratchDir;

// Parses text as the site file of `folder`, handing back the parser's notes only when asked.
ProgramSettings parse(const std::string& text, SiteFileNotes* notes = nullptr,
                      const std::string& folder = "/opt/vantorix") {
    std::istringstream in(text);
    ProgramSettings s;
    const SiteFileNotes n = ParseSiteSettings(in, folder, s);
    if (notes)
        *notes = n;
    return s;
}

TEST(SiteSettings, KeysSetTheirValuesAndJunkOrMissingKeysKeepTheStartValues) {
    const ProgramSettings start;
    // Lines without '=', a section line, a blank line, an unknown key, an empty key and a bare key
    // change nothing, so every value checked below is the start value.
    const ProgramSettings junk = parse("garbage without equals\n[Section]\n\nUNKNOWN=5\n=\nTEMP\n");
    EXPECT_EQ(junk.TempFolderPath, start.TempFolderPath);
    EXPECT_EQ(junk.ThrashWindowFlag, 1);
    EXPECT_EQ(junk.QuickZoomFlag, 1);
    EXPECT_EQ(junk.AutoCalMassErrorLimit, 1.0);
    EXPECT_EQ(junk.UnzipToolFlag, 0);

    // The lines end in CRLF, and the values come out without the carriage return.
    const ProgramSettings s =
        parse("TRACEPAD=tp\r\nTEMP=/tmp/x\r\nHIGHMASS=1500.5\r\nAUTOCALMASSERRORLIMIT=2.5\r\n"
              "AUTOCALUNITS=0\r\nTHRASHWINDOW=off\r\nQUICKZOOM=OFF\r\nFFTSPEED=yes\r\n"
              "TEMP=/tmp/last\r\n");
    EXPECT_EQ(s.TracepadSitePath, "tp");
    EXPECT_EQ(s.TempFolderPath, "/tmp/last") << "a key given twice takes its last value";
    EXPECT_DOUBLE_EQ(s.HighMass, 1500.5);
    EXPECT_DOUBLE_EQ(s.AutoCalMassErrorLimit, 2.5);
    EXPECT_EQ(s.AutoCalUnits, 0);
    EXPECT_EQ(s.ThrashWindowFlag, 0);
    EXPECT_EQ(s.QuickZoomFlag, 0);
    EXPECT_EQ(s.FftTimingFlag, 1) << "anything but OFF/off switches on";
}

TEST(SiteSettings, ArchiverIsResolvedAgainstTheProgramFolderAndEmptySwitchesItOff) {
    // A relative name is joined to the program folder with one slash and an absolute one is kept;
    // a later empty WINZIP switches the archiver off.
    ProgramSettings s = parse("WINZIP=vantorix-zip\n");
    EXPECT_EQ(s.UnzipToolFlag, 1);
    EXPECT_EQ(s.UnzipToolPath, "/opt/vantorix/vantorix-zip");
    s = parse("WINZIP=/usr/bin/zipper\n");
    EXPECT_EQ(s.UnzipToolPath, "/usr/bin/zipper");
    s = parse("WINZIP=vantorix-zip\nWINZIP=\n");
    EXPECT_EQ(s.UnzipToolFlag, 0);
}

TEST(SiteSettings, DropKindTakesOnlyTheUpperCaseNames) {
    struct Case {
        const char* value;
        int start, expected;
    };
    // Traced: the three upper-case names give 0, 1 and 2, an empty value gives 0 from a start of
    // 2, and lower- or mixed-case names leave the start value.
    for (const Case c : {Case{"QUARN", 2, 0}, Case{"ODYSSEY", 0, 1}, Case{"BRUKER", 0, 2}, Case{"", 2, 0},
                         Case{"bruker", 1, 1}, Case{"Odyssey", 2, 2}}) {
        std::istringstream in(std::string("DRAGNDROPFTYPE=") + c.value + "\n");
        ProgramSettings s;
        s.DragDropFileKind = c.start;
        ParseSiteSettings(in, "", s);
        EXPECT_EQ(s.DragDropFileKind, c.expected) << c.value;
    }
}

// The same blank HIGHMASS is read twice. With the callback, its answer of 2000 replaces 77; with
// no callbacks, the value is 0. The callback runs once in all, and neither round reports anything.
TEST(SiteSettings, EmptyHighMassTakesTheAnswerAndNobodyToAskGivesZero) {
    ScratchDir dir;
    std::ofstream(dir / "vuvarazi.ini") << "HIGHMASS=\n";
    int asked = 0;
    SiteSettingsQuestions ask;
    ask.highestMass = [&] {
        ++asked;
        return 2000.0;
    };
    for (const auto& [questions, expected] :
         {std::pair<SiteSettingsQuestions, double>{ask, 2000.0}, {SiteSettingsQuestions{}, 0.0}}) {
        ProgramSettings s;
        s.HighMass = 77;
        ReadReport report;
        EXPECT_EQ(ReadINI(dir.path().string(), s, questions, report), 0);
        EXPECT_DOUBLE_EQ(s.HighMass, expected);
        EXPECT_TRUE(report.messages.empty());
    }
    EXPECT_EQ(asked, 1);
}

// Without the site file, ReadINI still returns 0, adds one message and leaves the settings as they
// were.
TEST(SiteSettings, MissingFileIsReportedAndChangesNothing) {
    ScratchDir dir;
    ProgramSettings s;
    s.TempFolderPath = "/keep";
    ReadReport report;
    EXPECT_EQ(ReadINI(dir.path().string(), s, {}, report), 0);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].title, "Vuvarazi.ini not found.");
    EXPECT_EQ(report.messages[0].text, "Unable to locate vuvarazi.ini.");
    EXPECT_EQ(s.TempFolderPath, "/keep");
}

// When the temporary folder is missing, a No, or no callback to ask, returns -1 without creating
// the folder or reporting anything; a Yes creates it and checks it with a probe file named test.
TEST(SiteSettings, MissingTempFolderIsCreatedOnYesAndEndsTheProgramOnNo) {
    ScratchDir dir;
    const std::string temp = (dir / "scratch").string();
    std::ofstream(dir / "vuvarazi.ini") << "TEMP=" << temp << "\n";
    std::vector<std::string> asked;
    bool create = false;
    SiteSettingsQuestions ask;
    ask.createTempFolder = [&](const std::string& folder) {
        asked.push_back(folder);
        return create;
    };
    ProgramSettings s;
    ReadReport report;
    EXPECT_EQ(ReadINI(dir.path().string(), s, ask, report), -1) << "No ends the program";
    EXPECT_EQ(asked, std::vector<std::string>{temp});
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(ReadINI(dir.path().string(), s, {}, report), -1) << "nobody to ask: No";
    EXPECT_TRUE(report.messages.empty());

    create = true;
    EXPECT_EQ(ReadINI(dir.path().string(), s, ask, report), 0);
    EXPECT_TRUE(std::filesystem::is_directory(temp));
    EXPECT_FALSE(std::filesystem::exists(temp + "/test")) << "the probe file is removed";
    EXPECT_TRUE(report.messages.empty());

    // The probe never touches a file of the user's that happens to bear its name.
    std::ofstream(temp + "/test") << "the user's notes";
    // A file of that name already in the folder keeps its text, and no other file is left beside
    // it.
    EXPECT_EQ(ReadINI(dir.path().string(), s, ask, report), 0);
    std::ifstream in(temp + "/test");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "the user's notes");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp), std::filesystem::directory_iterator()),
              1);
}

TEST(SiteSettings, AFolderThatCannotBeCreatedIsReportedAndEndsTheProgram) {
    ScratchDir dir;
    // A plain file stands where the folder's parent should be, so creating the folder fails even
    // after a Yes; the failure gives one message with an empty title.
    std::ofstream(dir / "blocker") << "a file where the folder's parent would be";
    std::ofstream(dir / "vuvarazi.ini") << "TEMP=" << (dir / "blocker" / "temp").string() << "\n";
    SiteSettingsQuestions ask;
    ask.createTempFolder = [](const std::string&) { return true; };
    ProgramSettings s;
    ReadReport report;
    EXPECT_EQ(ReadINI(dir.path().string(), s, ask, report), -1);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].title, "");
    EXPECT_EQ(report.messages[0].text, "Create Temp Folder Failed.");
}

} // namespace

namespace {

// The program writes its settings into the user's settings folder; the program folder keeps
// what it ships and the programs it starts.
TEST(SiteSettings, SettingsFolderWithoutItsOwnFileReadsTheShippedOneAndProgramsStayBesideTheProgram) {
    // The settings folder has no site file, so the program folder's file is read, and its relative
    // archiver name is joined to the program folder rather than the settings folder.
    ScratchDir program, settings;
    std::ofstream(program / "vuvarazi.ini") << "[s]\nWINZIP=vantorix-zip\nHIGHMASS=500\n";
    ProgramFolderPath = program.path().string();
    ProgramSettings s;
    ReadReport report;
    EXPECT_EQ(ReadINI(settings.path().string(), s, {}, report), 0);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(s.HighMass, 500);
    EXPECT_EQ(s.UnzipToolPath, (program / "vantorix-zip").string());

    // A file of the user's own comes first.
    std::ofstream(settings / "vuvarazi.ini") << "[s]\nHIGHMASS=700\n";
    EXPECT_EQ(ReadINI(settings.path().string(), s, {}, report), 0);
    EXPECT_EQ(s.HighMass, 700);
    // ProgramFolderPath is a variable of the whole process, cleared so that later reads in other
    // tests do not find this folder.
    ProgramFolderPath.clear();
}

} // namespace
