// Reading the site settings at start-up: the questions put to the user and the messages shown
// between them, in the order they arise.
#include "analysis/gui/shell/site_settings_questions.h"
#include "platform/runtime/popups.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using testsupport::ScratchDir;

// With no vuvarazi.ini in the folder, exactly one message is shown and no question is asked.
TEST(SiteSettingsQuestions, MissingFileIsShown) {
    ScratchDir dir;
    ui::ScopedScriptedResponder popups;
    ProgramSettings s;
    EXPECT_EQ(ReadSiteSettingsAskingTheUser(dir.path().string(), s), 0);
    ASSERT_EQ(popups->records.size(), 1u);
    EXPECT_TRUE(popups->shown("Vuvarazi.ini not found.", "Unable to locate vuvarazi.ini."));
}

TEST(SiteSettingsQuestions, TempFolderThenHighMassWithTheFailureShownBetween) {
    ScratchDir dir;
    // A plain file sits where the temp folder's parent should be, so creating the folder fails
    // even after the user agrees.
    std::ofstream(dir / "blocker") << "a file where the folder's parent would be";
    const std::string temp = (dir / "blocker" / "temp").string();
    std::ofstream(dir / "vuvarazi.ini") << "TEMP=" << temp << "\nHIGHMASS=\n";
    ui::ScopedScriptedResponder popups;
    popups->confirmAnswers = {true};
    popups->promptAnswers = {"2500"};
    ProgramSettings s;
    // The result is -1 although the later HIGHMASS prompt was answered and stored. The empty
    // HIGHMASS value is what raises that prompt.
    EXPECT_EQ(ReadSiteSettingsAskingTheUser(dir.path().string(), s), -1);
    EXPECT_DOUBLE_EQ(s.HighMass, 2500.0);
    const auto& r = popups->records;
    // There are three records in this order: the confirm about the folder, the failure message,
    // then the highest-mass prompt.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, "confirm");
    EXPECT_EQ(r[0].title, "Error in vuvarazi.INI file");
    EXPECT_EQ(r[0].text,
              "Temp Folder '" + temp +
                  "' not found.\nPlease create the folder -OR-\nChange the folder setting by editting "
                  "vuvarazi.INI file.\n\nDo you want to create this folder ('" +
                  temp + "')?");
    EXPECT_EQ(r[1].kind, "message");
    EXPECT_EQ(r[1].text, "Create Temp Folder Failed.");
    EXPECT_EQ(r[2].kind, "prompt");
    EXPECT_EQ(r[2].title, "There was no Highest Mass value found in your VUVARAZI.INI file ");
    EXPECT_EQ(r[2].text, "Do you want to select a highest mass to be viewed when opening the mass domain");
}

} // namespace
