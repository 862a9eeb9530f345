/*
 * Drives ConvertQuarnToXmassCommand through a scripted responder. One multi-file dialog supplies
 * the paths. Each readable QUARN file is written out as an XMASS folder named after it, and every
 * problem is reported as a message before a closing Conversion Complete message. The first test
 * mixes a good file, a file that is not QUARN, and two files whose target folders already exist;
 * the second test gives an empty answer.
 */
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/xmass_commands.h"
#include "platform/runtime/popups.h"
#include "support/file_bytes.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Writes a QUARN file whose header states the sample count and float storage, and returns its path
// as a string ready to use as a dialog answer.
std::string quarnFile(const fs::path& path, std::vector<double> samples) {
    QuarnFileSpec s;
    s.header = dataParameterLines(static_cast<int>(samples.size()), "float");
    s.samples = std::move(samples);
    return writeQuarnFile(path, s).string();
}

TEST(XmassCommands, ConvertsEachReadableFileInNameOrderAndLeavesTheSlotsAlone) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    const std::string a = quarnFile(dir / "A.dat", {1, -2});
    const std::string b = quarnFile(dir / "b.dat", {1});
    const std::string c = quarnFile(dir / "c.DAT", {1});
    std::ofstream(dir / "junk.dat") << "not a data file\n";
    for (const char* taken : {"b", "c"}) {
        fs::create_directory(dir / taken);
        std::ofstream(dir / taken / "notes.txt") << "mine";
    }
    // The answers are listed out of order, yet the messages come as b, c, then junk.dat, which is
    // the name order the test title claims.
    popups->multiFileAnswers.push_back({c, (dir / "junk.dat").string(), b, a});

    ConvertQuarnToXmassCommand();

    EXPECT_EQ(fileBytes(dir / "A/1/fid"), std::string("\x00\x08\x00\x00\xff\xf0\x00\x00", 8));
    const auto dialogs = popups->ofKind("multifile");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Convert Multiple QUARN --> XMASS");
    const auto messages = popups->ofKind("message");
    ASSERT_EQ(messages.size(), 4u);
    for (int i : {0, 1}) {
        EXPECT_EQ(messages[i].title, "Dir creation error");
        EXPECT_NE(messages[i].text.find((dir / (i == 0 ? "b" : "c")).string() + " already exists"),
                  std::string::npos)
            << messages[i].text;
    }
    EXPECT_EQ(messages[2].text, "Not Valid QUARN Data File Format");
    EXPECT_EQ(messages[3].title, "Conversion Complete");
    EXPECT_EQ(messages[3].text, "QUARN files converted to XMASS data structures");
    EXPECT_EQ(CurrentSlotIndex, -1);
    EXPECT_EQ(panels[0].in_use, 0);
}

TEST(XmassCommands, CancelledDialogStillEndsWithConversionComplete) {
    ui::ScopedScriptedResponder popups;
    popups->multiFileAnswers.push_back({});
    ConvertQuarnToXmassCommand();
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_TRUE(popups->shown("Conversion Complete", "QUARN files converted to XMASS data structures"));
}

} // namespace
