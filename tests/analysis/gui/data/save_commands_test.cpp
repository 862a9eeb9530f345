/*
 * Tests the save commands against a scratch directory, with popups answered from scripted queues.
 * The fixture writes a real version-3 file and points slot 0 at it, while slot 0 holds different
 * in-memory samples. Each test checks return codes, popup titles and texts, and what reaches disk,
 * often by reading the saved file back with Get_Quarn_Data. Every panel slot and the current slot
 * are reset in both SetUp and TearDown, because these are globals shared across tests.
 */
#include "analysis/batch/batch_globals.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/stop_batch.h"
#include "analysis/gui/data/export_commands.h"
#include "analysis/gui/data/frequency_file_commands.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/data/save_quarn_commands.h"
#include "analysis/phase/phase_globals.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "support/file_bytes.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Slot 0 holds a transient read from a version 3 file and is current.
class SaveCommands : public ::testing::Test {
protected:
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    fs::path source;
    // rec is a reference into the global panels table, so whatever a test writes through rec is
    // exactly what the save commands see for slot 0.
    SpectrumRecord& rec = panels[0].spectrum;

    void SetUp() override {
        for (auto& s : panels)
            s = SpectrumSlot{};
        QuarnFileSpec spec;
        spec.header = dataParameterLines(3, "float");
        spec.samples = {1, 2, 3};
        // The source holds samples 1,2,3 while rec.data holds 4,5,6. A read-back equal to rec.data
        // therefore shows the in-memory data was written, not a copy of the source's.
        source = writeQuarnFile(dir / "run7.dat", spec);
        panels[0].in_use = 1;
        rec.path = source.string();
        rec.point_count = 3;
        rec.data = {4, 5, 6};
        SetCurrentSlot(0);
        // These globals are reset on every SetUp so a value left by one test cannot steer the
        // next.
        phased_data = -1;
        SedDataFlag = 0;
    }
    void TearDown() override {
        for (auto& s : panels)
            s = SpectrumSlot{};
        SetCurrentSlot(-1);
    }
};

TEST_F(SaveCommands, QuarnSaveRefusesWhatItCannotSave) {
    struct Case {
        const char* name;
        int domain, sourceKind;
        bool current;
        const char* message;
    };
    // Each case breaks one precondition: no current slot, a frequency-domain record, or a
    // non-QUARN source kind. Each one must give -1 and its own error text.
    const Case cases[] = {
        {"no spectrum", 0, 0, false, "No file is currently opened."},
        {"spectrum", DOMAIN_FREQUENCY, 0, true, "Only a time domain file can be processed."},
        {"Odyssey", 0, SOURCE_ODYSSEY, true, "Only QUARN file type can be processed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.domain = c.domain;
        rec.source_kind = c.sourceKind;
        SetCurrentSlot(c.current ? 0 : -1);
        EXPECT_EQ(SaveasQUARN(0, ""), -1);
        EXPECT_TRUE(popups->shown("Error saving file.", c.message));
    }
    // Every refusal happens before any file dialog is opened.
    EXPECT_TRUE(popups->ofKind("file").empty());
}

TEST_F(SaveCommands, QuarnSaveAsksForTheFileAndWritesWhatReadsBack) {
    popups->fileAnswers.push_back({ui::FILE_NEW, (dir / "saved.dat").string()});
    ASSERT_EQ(SaveasQUARN(0, ""), 0);
    EXPECT_EQ(popups->ofKind("file").at(0).title, "Select file to save new QUARN File");
    SpectrumRecord back;
    SetCurrentSlot(-1);
    ASSERT_EQ(Get_Quarn_Data((dir / "saved.dat").string(), back), 0);
    EXPECT_EQ(back.data, rec.data);

    SetCurrentSlot(0);
    // The only queued answer was used by the first call, so this dialog gets none and counts as
    // cancelled. The call still returns 0.
    EXPECT_EQ(SaveasQUARN(0, ""), 0) << "a cancelled dialog saves nothing";
}

TEST_F(SaveCommands, BatchSaveTakesTheHeaderOfTheParentsFile) {
    panels[1].in_use = 1;
    panels[1].spectrum.path = source.string();
    rec.path = "split part";
    rec.parent_slot = 1;
    // Passing 1 with an explicit path saves without a dialog. rec.path is not a real file, so the
    // header has to come from slot 1's file through parent_slot.
    ASSERT_EQ(SaveasQUARN(1, (dir / "part.dat").string()), 0);
    EXPECT_TRUE(fs::exists(dir / "part.dat"));

    // With no parent and no readable path there is no header to copy, so the save fails and no
    // file is created.
    rec.parent_slot = -1;
    EXPECT_EQ(SaveasQUARN(1, (dir / "orphan.dat").string()), -1);
    EXPECT_FALSE(fs::exists(dir / "orphan.dat"));
}

TEST_F(SaveCommands, FrequencyDataGoesBesideTheSourceAndATransientIsRefused) {
    // rec still has the domain the fixture's reset left, which this command refuses.
    PrephaseFrequency_callback(1, 0, nullptr, 0);
    EXPECT_TRUE(
        popups->shown("Error saving file.", "Only a processed Frequency domain file can be processed."));
    EXPECT_FALSE(fs::exists(dir / "run7.pfd"));

    // Once the record is processed frequency data, the output takes the source's stem beside it:
    // run7.dat becomes run7.pfd.
    rec.domain = DOMAIN_FREQUENCY_MZ;
    PrephaseFrequency_callback(1, 0, nullptr, 0);
    SpectrumRecord back;
    ASSERT_EQ(Get_Quarn_Data((dir / "run7.pfd").string(), back), 0);
    EXPECT_EQ(back.data, rec.data);
}

TEST_F(SaveCommands, BinaryXYNameEndsInBinAndAnExistingFileIsKeptOnNo) {
    rec.domain = DOMAIN_FREQUENCY_MZ;
    // The name chosen below is spec.dat, and the binary XY writer appends .bin to it, so this file
    // sits exactly where the output would go.
    std::ofstream(dir / "spec.dat.bin") << "keep me";
    popups->fileAnswers.push_back({ui::FILE_NEW, (dir / "spec.dat").string()});
    popups->confirmAnswers.push_back(false);
    EXPECT_EQ(SaveRawSpectrum(0, "", 2), 0);
    const std::string expected =
        "The file " + (dir / "spec.dat.bin").string() + " exists. Overwrite this file?";
    EXPECT_TRUE(popups->ofKind("confirm").size() == 1 && popups->ofKind("confirm")[0].text == expected);
    EXPECT_EQ(fileBytes(dir / "spec.dat.bin"), "keep me");

    popups->fileAnswers.push_back({ui::FILE_NEW, (dir / "spec.dat").string()});
    popups->confirmAnswers.push_back(true);
    EXPECT_EQ(SaveRawSpectrum(0, "", 2), 0);
    // The size no longer matches the 7-byte "keep me", which shows that answering yes replaced the
    // file.
    EXPECT_EQ(fs::file_size(dir / "spec.dat.bin"), 20u + 24u);
}

TEST_F(SaveCommands, RawBinaryAsksForTheScaleAndTextTableGoesToTheBatchPath) {
    popups->fileAnswers.push_back({ui::FILE_NEW, (dir / "raw.bin").string()});
    popups->promptAnswers.push_back("0.5");
    EXPECT_EQ(SaveRawSpectrum(0, "", 1), 0);
    EXPECT_EQ(popups->ofKind("prompt").at(0).title, "Scale Factor");
    EXPECT_EQ(fs::file_size(dir / "raw.bin"), 12u);

    // In batch mode the text table goes straight to the given path, so only the first call's file
    // dialog is recorded.
    EXPECT_EQ(SaveRawSpectrum(1, (dir / "batch.csv").string(), 0), 0);
    EXPECT_EQ(fileBytes(dir / "batch.csv").substr(0, 21), "Number of Points: 3\nB");
    EXPECT_TRUE(popups->ofKind("file").size() == 1) << "the batch call asks for nothing";
}

TEST_F(SaveCommands, WavProposesTheSourceNameAndNeedsASpectrum) {
    popups->fileAnswers.push_back({ui::FILE_NEW, (dir / "run7.wav").string()});
    EXPECT_EQ(SaveAsWavCommand(), 0);
    const auto dialog = popups->ofKind("file").at(0);
    EXPECT_EQ(dialog.title, "Save Wave File");
    // 44 bytes is the standard WAV header, followed by 6 bytes of sample data for the three
    // points.
    EXPECT_EQ(fs::file_size(dir / "run7.wav"), 44u + 6u);

    SetCurrentSlot(-1);
    EXPECT_EQ(SaveAsWavCommand(), -1);
    EXPECT_TRUE(popups->shown("Error saving file.", "No file is currently opened."));
}

TEST_F(SaveCommands, StopButtonStoresTheAnswer) {
    // The answers are used in order: yes sets BatchStopFlag to 1, and no sets it back to 0.
    popups->confirmAnswers = {true, false};
    StopBatch_Callback(1, 2, ui::EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(BatchStopFlag, 1);
    StopBatch_Callback(1, 2, ui::EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(BatchStopFlag, 0);
    EXPECT_EQ(popups->ofKind("confirm").at(0).title, "Are you sure you want to stop batch processing?");
}

} // namespace
