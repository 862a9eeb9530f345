/*
 * Reads files built by writeQuarnFile through Get_Quarn_Data and checks the record along with the
 * globals the reader touches. The fixture sets things up as the open command would: slot 0 is free
 * and current, and rec is bound to its spectrum. The SED flag, the phased and dispersion indices,
 * batch silence, the unzip settings, the temp folder and the acquisition comment are reset before
 * each test, and some of them after it. Cases cover how the magic line's version steers key
 * reading, sample kinds and scaling, and padding to a power of two. They also cover the phase
 * block, comments, console questions for unversioned files, archives unpacked through a temp
 * folder, SED files that fill two slots, and a table of failures that each end in one File Input
 * Error.
 */
#include "analysis/batch/batch_globals.h"
#include "analysis/data/slot_table.h"
#include "analysis/data/zip_archive.h"
#include "analysis/gui/data/acquisition_comment.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/tools/archiver/archiver.h"
#include "analysis/workbench/settings/program_settings.h"
#include "platform/runtime/popups.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// The open command's situation: slot 0 is current and free, and the reader fills its record.
class QuarnReader : public ::testing::Test {
protected:
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    // A reference, so every read lands in slot 0's record just as the open command's would.
    SpectrumRecord& rec = panels[0].spectrum;

    void SetUp() override {
        for (auto& s : panels)
            s = SpectrumSlot{};
        SetCurrentSlot(0);
        SedDataFlag = 0;
        // Both indices start at -1 so the SED tests can see which slots the reader picks.
        phased_data = DispersionIndex = -1;
        BatchSilentFlag = 0;
        UnzipToolFlag = 0;
        TempFolderPath.clear();
        AcquisitionComment.clear();
    }
    void TearDown() override {
        for (auto& s : panels)
            s = SpectrumSlot{};
        SetCurrentSlot(-1);
        SedDataFlag = 0;
        UnzipToolFlag = 0;
        TempFolderPath.clear();
    }

    std::string write(const QuarnFileSpec& spec, const std::string& name = "run.dat") {
        return writeQuarnFile(dir / name, spec).string();
    }
    // Each read writes the spec to run.dat in the scratch folder, replacing the previous file.
    int read(const QuarnFileSpec& spec) { return Get_Quarn_Data(write(spec), rec); }
    bool shown(const std::string& title, const std::string& text) { return popups->shown(title, text); }
    std::vector<ui::PopupRecord> messages() { return popups->ofKind("message"); }
};

// Samples are i + 0.5, so four points give 0.5, 1.5, 2.5 and 3.5.
QuarnFileSpec floatFile(const std::string& magic, std::vector<std::string> extra = {}, int points = 4) {
    QuarnFileSpec s;
    s.magic = magic;
    s.header = dataParameterLines(points, "float");
    s.header.insert(s.header.end(), extra.begin(), extra.end());
    for (int i = 0; i < points; ++i)
        s.samples.push_back(i + 0.5);
    return s;
}

TEST_F(QuarnReader, Version3FloatFileFillsTheRecord) {
    auto spec = floatFile("QUARN Data File v3.0",
                          {"Source Coeff0: 1000.5", "Source Coeff1: -20.25", "Calibration Type: 3",
                           "Trap Voltage: 2.5", "Reference Frequency: 1234.5", "Parent Mass: 500.25",
                           "Data Storage Mode: 1",
                           // A script line that merely holds the key further in, and a value the
                           // reader passes over (at most 1), leave the header's bandwidth.
                           "msms_bandwidth: 0", "Bandwidth: 0.5"});
    // Leading blank lines do not stop the read.
    spec.leadingLines = {"", ""};
    // A different law is set first, so the check shows that the header's calibration type sets it.
    rec.cal_law = CAL_NONE;
    ASSERT_EQ(read(spec), 0);
    EXPECT_EQ(rec.point_count, 4);
    // Four points is already a power of two, so nothing is padded and no stored count is kept.
    EXPECT_EQ(rec.stored_points, 0);
    EXPECT_EQ(rec.bandwidth, 2000000.0);
    EXPECT_EQ(rec.cal_a, 1000.5);
    EXPECT_EQ(rec.cal_b, -20.25);
    EXPECT_EQ(rec.cal_law, CAL_STANDARD);
    EXPECT_EQ(rec.trap_voltage, 2.5);
    EXPECT_EQ(rec.reference_frequency, 1234.5);
    EXPECT_EQ(rec.parent_mass, 500.25);
    EXPECT_EQ(rec.storage_mode, 1);
    EXPECT_EQ(rec.data, (std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(rec.path, (dir / "run.dat").string());
    EXPECT_TRUE(messages().empty());
}

TEST_F(QuarnReader, Version3WithoutStorageTypeReadsScaledInt16) {
    QuarnFileSpec s;
    // Without a Storage Type the samples are 16-bit integers times the voltage scale: -4, 2 and
    // 32767 become -2, 1 and 16383.5.
    s.header = {"Data Points: 3", "Voltage Scale: 0.5"};
    s.kind = SampleKind::Int16;
    s.samples = {-4, 2, 32767};
    ASSERT_EQ(read(s), 0);
    EXPECT_EQ(rec.data, (std::vector<float>{-2.0f, 1.0f, 16383.5f}));
}

TEST_F(QuarnReader, ZeroVoltageScaleWarnsAndReadsUnscaled) {
    QuarnFileSpec s;
    s.header = {"Data Points: 2", "Storage Type: int", "Voltage Scale: 0"};
    s.kind = SampleKind::Int16;
    s.samples = {3, -3};
    ASSERT_EQ(read(s), 0);
    // After the message the zero scale is replaced by 1.0, so 3 and -3 are kept as they are.
    EXPECT_TRUE(shown("error", "Experiment script error voltage scale was set to zero. Reset to 1.0."));
    EXPECT_EQ(rec.data, (std::vector<float>{3.0f, -3.0f}));
}

TEST_F(QuarnReader, LongTransientIsPaddedToAPowerOfTwoWithAZeroTail) {
    QuarnFileSpec s;
    s.header = {"Data Points: 32000000", "Storage Type: float"};
    s.samples.assign(32000000, 0.0);
    s.samples.front() = 1.25;
    s.samples.back() = -7.5;
    ASSERT_EQ(read(s), 0);
    // 32000000 points are padded to the next power of two, 2^25 = 33554432; stored_points keeps
    // the file's count, and the padding is zeros.
    EXPECT_EQ(rec.point_count, 33554432);
    EXPECT_EQ(rec.stored_points, 32000000);
    ASSERT_EQ(rec.data.size(), 33554432u);
    EXPECT_EQ(rec.data[0], 1.25f);
    EXPECT_EQ(rec.data[31999999], -7.5f);
    EXPECT_TRUE(std::all_of(rec.data.begin() + 32000000, rec.data.end(), [](float v) { return v == 0; }));
}

TEST_F(QuarnReader, Int16TransientWithStoredPointsHasAZeroTail) {
    QuarnFileSpec s;
    s.magic = "Vantorix Data File v4.00";
    s.header = {"Data Points: 16000000", "Storage Type: int", "Voltage Scale: 2"};
    s.kind = SampleKind::Int16;
    s.samples.assign(16000000, 1.0);
    ASSERT_EQ(read(s), 0);
    // 16000000 int16 samples pad to 2^24 = 16777216. Each sample of 1 times the scale of 2 gives
    // 2.0 up to the last stored point, and zeros follow.
    ASSERT_EQ(rec.data.size(), 16777216u);
    EXPECT_EQ(rec.stored_points, 16000000);
    EXPECT_EQ(rec.data[15999999], 2.0f);
    EXPECT_EQ(rec.data[16000000], 0.0f);
    EXPECT_EQ(rec.data.back(), 0.0f);
}

TEST_F(QuarnReader, Float64SamplesOutsideSedDataFillBothArrays) {
    QuarnFileSpec s;
    s.header = {"Data Points: 2", "Storage Type: double"};
    s.kind = SampleKind::Float64;
    s.samples = {0.1, 1e300};
    ASSERT_EQ(read(s), 0);
    // Doubles are kept in data64 and also narrowed into data: 0.1 rounds to the nearest float and
    // 1e300 overflows to infinity.
    EXPECT_EQ(rec.data64, (std::vector<double>{0.1, 1e300}));
    EXPECT_EQ(rec.data[0], 0.1f);
    EXPECT_TRUE(std::isinf(rec.data[1]));
}

// The version from the magic line decides how keys are read.
struct MagicCase {
    const char* magic;
    int detectMode;   // read from "Detect Mode: 3"
    bool unversioned; // asks on the console
};

void PrintTo(const MagicCase& c, std::ostream* os) {
    *os << c.magic;
}

class QuarnMagic : public QuarnReader, public ::testing::WithParamInterface<MagicCase> {};

TEST_P(QuarnMagic, VersionDecidesTheDetectModeRule) {
    const MagicCase& c = GetParam();
    auto s = floatFile(c.magic, {"Detect Mode: 3"});
    // A console answer is queued for the unversioned cases, which ask once; the other cases leave
    // it unused.
    popups->consoleAnswers = {"D"};
    ASSERT_EQ(read(s), 0);
    EXPECT_EQ(rec.detect_mode, c.detectMode);
    EXPECT_EQ(popups->ofKind("consoleread").size(), c.unversioned ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, QuarnMagic,
    ::testing::Values(MagicCase{"QUARN Data File v3.0", 3, false}, MagicCase{"QUARN Data File v3", 3, false},
                      MagicCase{"QUARN Data File v4", 0, false},
                      MagicCase{"Vantorix Data File v4.00", 0, false},
                      MagicCase{"QUARN SWIFT File", 3, false}, MagicCase{"QUARN Data File v2.0", 0, false},
                      // family test ignores case, version test does not
                      MagicCase{"quarn data file v3.0", 0, true}, MagicCase{"Vantorix Data File", 0, true}));

TEST_F(QuarnReader, Version2KeepsHeterodyneModesAndReadsFloat32) {
    QuarnFileSpec s;
    s.magic = "QUARN Data File v2.0";
    s.header = {"Data Points: 2",
                "Storage Type: int",
                "Detect Mode: 2",
                "expcount: 6",
                "Data Detected at (seconds): 0.25",
                "Phased_Zero=1.0"};
    // The samples are written as 32-bit floats although the header says int; version 2.0 reads
    // them as floats and keeps Detect Mode 2.
    s.samples = {1.5, 2.5};
    ASSERT_EQ(read(s), 0);
    EXPECT_EQ(rec.detect_mode, 2);
    EXPECT_EQ(rec.exp_count, 6) << "version 2.0 keeps the scan count at the delay line";
    EXPECT_EQ(rec.detection_delay, 0.25);
    EXPECT_EQ(rec.phase_c, 0) << "version 2.0 has no phase keys";
    EXPECT_EQ(rec.data, (std::vector<float>{1.5f, 2.5f}));
}

TEST_F(QuarnReader, RealDataLineEndsAVersion3HeaderButNotAVersion4One) {
    // Version 3: "Real Data:" is the marker, so the samples start after it.
    QuarnFileSpec v3 = floatFile("QUARN Data File v3.0", {}, 2);
    v3.marker = "Real Data:";
    ASSERT_EQ(read(v3), 0);
    EXPECT_EQ(rec.data, (std::vector<float>{0.5f, 1.5f}));

    // Version 4: only a line beginning with "Data:" ends the header.
    QuarnFileSpec v4 = floatFile("Vantorix Data File v4.00", {"Real Data:", "Trap Voltage: 3"}, 2);
    ASSERT_EQ(read(v4), 0);
    EXPECT_EQ(rec.trap_voltage, 3.0) << "lines after \"Real Data:\" are still header";
    EXPECT_EQ(rec.data, (std::vector<float>{0.5f, 1.5f}));
}

TEST_F(QuarnReader, DelayLineResetsAnEarlierScanCount) {
    for (const char* magic : {"QUARN Data File v3.0", "Vantorix Data File v4.00"}) {
        SCOPED_TRACE(magic);
        // With the delay line after expcount the count goes back to 1; with the delay line first,
        // the later expcount of 4 stands.
        ASSERT_EQ(read(floatFile(magic, {"expcount: 4", "Data Detected at (seconds): 0.002"})), 0);
        EXPECT_EQ(rec.exp_count, 1);
        EXPECT_EQ(rec.detection_delay, 0.002);
        ASSERT_EQ(read(floatFile(magic, {"Data Detected at (seconds): 0.002", "expcount: 4"})), 0);
        EXPECT_EQ(rec.exp_count, 4);
    }
}

TEST_F(QuarnReader, PhaseBlockKeysActOnlyAfterTheBlockStarts) {
    // Optimized Constant and Detection BW appear once before Phase Parameters:, where they are
    // ignored, and again after it, where they count.
    const std::vector<std::string> block = {"Optimized Constant: 0.5",   "Detection BW: 7000",
                                            "Phase Parameters:",         "Optimized Sweep Rate: 12.5",
                                            "Optimized Delay: 0.001",    "Final Frequency: 900000",
                                            "Initial Frequency: 100000", "Initial Constant: 0.25",
                                            "Optimized Constant: 0.5",   "Detection BW:   650000.9",
                                            "Use Phase Delay F: 0"};
    ASSERT_EQ(read(floatFile("QUARN Data File v3.0", block)), 0);
    EXPECT_EQ(rec.has_phase_block, 1);
    EXPECT_EQ(rec.sweep_rate, 12.5);
    EXPECT_EQ(rec.phase_a, 12.5);
    EXPECT_EQ(rec.total_delay, 0.001);
    EXPECT_EQ(rec.phase_b, 0.001);
    EXPECT_EQ(rec.final_frequency, 900000);
    EXPECT_EQ(rec.initial_frequency, 100000);
    EXPECT_EQ(rec.initial_constant, 0.25);
    EXPECT_EQ(rec.optimized_constant, 0.5);
    EXPECT_EQ(rec.phase_c, 0.5) << "version 3 takes the optimized constant as the zero-order term";
    // 0.5 rad is about 28.65 degrees, stored rounded as 29. In version 4 the sum of 0.75 rad is
    // about 42.97, giving 43.
    EXPECT_EQ(rec.phase_degrees, 29);
    EXPECT_EQ(rec.detection_bw, 650000) << "the integer part only";
    EXPECT_EQ(rec.use_delay_f, 0);

    ASSERT_EQ(read(floatFile("Vantorix Data File v4.00", block)), 0);
    EXPECT_DOUBLE_EQ(rec.phase_c, 0.75) << "version 4 adds both constants";
    EXPECT_EQ(rec.phase_degrees, 43);
    EXPECT_EQ(rec.detection_bw, 650000);

    // Without the block the same two keys leave the defaults: no constant, and a detection
    // bandwidth of -1.
    ASSERT_EQ(read(floatFile("QUARN Data File v3.0", {"Optimized Constant: 0.5", "Detection BW: 7"})), 0);
    EXPECT_EQ(rec.has_phase_block, 0);
    EXPECT_EQ(rec.optimized_constant, 0);
    EXPECT_EQ(rec.phase_c, 0);
    EXPECT_EQ(rec.detection_bw, -1);
}

TEST_F(QuarnReader, Version4ReadsProvenanceCutToItsFieldsAndCaseSensitiveKeys) {
    // The 150 characters are cut to 99 for the collected-on field, and the project code keeps 9 of
    // its 13 letters.
    const std::string longName(150, 'x');
    auto s = floatFile("Vantorix Data File v4.00",
                       {"Data Collected on " + longName, "Project Code = ABCDEFGHIJKLM",
                        "Data Collected by Dr. Who", "Date: 20240131", "RelativeX: 0.003", "bandwidth: 5",
                        "Phased_Zero=3.14159265358979", "Phased_Intercept=12.9", "Phased_Datacount=3",
                        "DOMAIN=1"});
    s.samples = {1, 2, 3, 4};
    ASSERT_EQ(read(s), 0);
    EXPECT_EQ(rec.collected_on, std::string(99, 'x'));
    EXPECT_EQ(rec.project_code, "ABCDEFGHI");
    EXPECT_EQ(rec.collected_by, "Dr. Who");
    EXPECT_EQ(rec.date, 20240131);
    EXPECT_EQ(rec.relative_x, 0.003);
    EXPECT_EQ(rec.bandwidth, 2000000.0) << "\"Bandwidth:\" is case-sensitive in version 4";
    // Phased_Zero near pi gives 180 degrees, and the intercept keeps the integer 12.
    // Phased_Datacount of 3 overrides the header's 4 points, so only three samples are kept.
    EXPECT_EQ(rec.phase_degrees, 180);
    EXPECT_EQ(rec.phase_intercept, 12);
    EXPECT_EQ(rec.phased_count, 3);
    EXPECT_EQ(rec.point_count, 3);
    EXPECT_EQ(rec.domain, 1);
    EXPECT_EQ(rec.data.size(), 3u);
}

TEST_F(QuarnReader, CommentBlockIsJoinedWithoutSeparators) {
    // Comment lines are joined as they stand and blank ones add nothing, so ab, a blank line and
    // cd become abcd.
    ASSERT_EQ(read(floatFile("QUARN Data File v3.0", {"Comment :", "ab", "", "cd", "End of Comment"})), 0);
    EXPECT_EQ(AcquisitionComment, "abcd");

    std::vector<std::string> longComment{"Comment :"};
    for (int i = 0; i < 6; ++i)
        longComment.push_back(std::string(200, static_cast<char>('a' + i)));
    longComment.push_back("End of Comment");
    ASSERT_EQ(read(floatFile("Vantorix Data File v4.00", longComment)), 0);
    // Six lines of 200 characters make 1200, cut to 1023.
    EXPECT_EQ(AcquisitionComment.size(), 1023u);
}

TEST_F(QuarnReader, UnversionedFileAsksForTheDetectModeOnTheConsole) {
    QuarnFileSpec s;
    // The magic line itself carries the point count and bandwidth keys, which the reader picks up.
    s.magic = "QUARN Data File Data Points: 3 dbandwidth: 500000";
    s.header = {"Source Coeff0: 11.5"};
    s.kind = SampleKind::Float32;
    s.samples = {1, 2, 3};
    // The first answer picks the mode and the second the reference frequency: - gives negative
    // heterodyne at 150000.
    popups->consoleAnswers = {"-", "150000"};
    ASSERT_EQ(read(s), 0);
    EXPECT_EQ(rec.point_count, 3) << "keys are read from the magic line too";
    EXPECT_EQ(rec.bandwidth, 500000);
    EXPECT_EQ(rec.cal_a, 11.5);
    EXPECT_EQ(rec.detect_mode, DETECT_NEGATIVE_HETERODYNE);
    EXPECT_EQ(rec.reference_frequency, 150000);
    EXPECT_NE(popups->consoleOutput.find("Negative Heterodyne Mode"), std::string::npos);

    // Spaces around + are accepted, and 2e5 is read as 200000.
    popups->consoleAnswers = {" + ", "2e5"};
    ASSERT_EQ(read(s), 0);
    EXPECT_EQ(rec.detect_mode, DETECT_POSITIVE_HETERODYNE);
    EXPECT_EQ(rec.reference_frequency, 200000);

    // An empty answer gives direct mode.
    popups->consoleAnswers = {""};
    ASSERT_EQ(read(s), 0);
    EXPECT_EQ(rec.detect_mode, DETECT_DIRECT);
    EXPECT_NE(popups->consoleOutput.find("\nDirect Mode\n"), std::string::npos);
}

TEST_F(QuarnReader, ArchiveIsReadThroughAUniqueTemporaryFileThatIsRemoved) {
    auto spec = floatFile("Vantorix Data File v4.00");
    const std::string plain = write(spec, "run7.dat");
    fs::create_directory(dir / "packed");
    ScratchDir temp;
    // a user's file of the entry's name in TEMP must survive
    std::ofstream(temp / "run7.dat") << "mine";

    // zip1 writes packed/run7.dat.Z, the archive read below.
    ASSERT_EQ(zip1(plain, (dir / "packed").string()), 0);
    UnzipToolFlag = 1;
    TempFolderPath = temp.path().string();
    const std::string archive = (dir / "packed/run7.dat.Z").string();
    ASSERT_EQ(Get_Quarn_Data(archive, rec), 0);
    EXPECT_EQ(rec.path, archive);
    EXPECT_EQ(rec.data, (std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f}));
    // Only the user's file remains, still holding mine, so the extracted copy went under another
    // name and was removed.
    std::vector<fs::path> left(fs::directory_iterator(temp.path()), fs::directory_iterator{});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].filename(), "run7.dat");
    std::ifstream kept(temp / "run7.dat");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "mine");
}

TEST_F(QuarnReader, ArchiveFailures) {
    const std::string fake = write(floatFile("QUARN Data File v3.0"), "fake.dat.z");
    // Without an archiver the path is read as it is, and a real archive fails the magic test.
    ASSERT_EQ(Get_Quarn_Data(fake, rec), 0) << "a plain data file named .z is read directly";
    std::string error;
    // archiverAdd makes a real archive named x.z; read without unzipping, it fails the magic test.
    ASSERT_EQ(archiverAdd((dir / "x.z").string(), fake, error), 0) << error;
    EXPECT_EQ(Get_Quarn_Data((dir / "x.z").string(), rec), -1);
    EXPECT_TRUE(shown("File Input Error", "Not Valid QUARN Data File Format"));

    UnzipToolFlag = 1;
    ScratchDir temp;
    TempFolderPath = temp.path().string();
    // With unzipping on, the plain file fails to unpack, and nothing is left in the temp folder.
    EXPECT_EQ(Get_Quarn_Data(fake, rec), -1) << "not a zip archive";
    EXPECT_TRUE(shown("Error", "Cannot unzip file!"));
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST_F(QuarnReader, SedFileFillsTwoSlots) {
    QuarnFileSpec s;
    s.magic = "Vantorix Data File v4.00";
    s.header = {"lowfreq: 100000",      "highfreq: 1000000",  "Data Points: 3",     "Storage Type: double",
                "Collection Mode: SED", "Bandwidth: 4000000", "Source Coeff0: 1e8", "Phased_Zero=0.5"};
    s.marker = "Data:";
    s.kind = SampleKind::Float64;
    s.samples = {1, 2, 3};
    s.sed = true;
    s.secondMarker = "Data: imaginary";
    s.second = {-1, -2, -3};
    panels[1].in_use = 1; // slot 2 is the first free one besides the current slot 0
    // A leftover value in slot 2 shows that the second slot is reset to defaults before it is
    // filled.
    panels[2].spectrum.collected_by = "left over";
    ASSERT_EQ(read(s), 0);
    // phased_data and DispersionIndex name the real slot and the second slot.
    EXPECT_EQ(phased_data, 0);
    EXPECT_EQ(DispersionIndex, 2);
    EXPECT_EQ(CurrentSlotIndex, 0);
    EXPECT_EQ(SedDataFlag, 0) << "cleared once the display is set up";
    EXPECT_EQ(panels[0].in_use, 1);
    EXPECT_EQ(panels[2].in_use, 1);
    EXPECT_EQ(rec.sed, 1);
    EXPECT_EQ(rec.data64, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(rec.imag64, (std::vector<double>{-1, -2, -3}));
    const SpectrumRecord& r2 = panels[2].spectrum;
    // The manual phase panel's recalculation ran with the header's zero-order term 0.5: the real
    // block rotated into absorption, the second slot showing the local slope of the phase.
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(rec.data[k], (k + 1) * (std::cos(0.5) + std::sin(0.5)), 1e-5) << k;
    EXPECT_EQ(r2.data, (std::vector<float>{0, 0.5, 0.5}));
    EXPECT_EQ(r2.sed, 1);
    EXPECT_EQ(r2.bandwidth, 4000000);
    EXPECT_EQ(r2.cal_a, 1e8);
    EXPECT_EQ(r2.phase_c, 0);
    EXPECT_EQ(r2.path, rec.path);
    EXPECT_EQ(r2.collected_by, "Unknown") << "the second slot starts from the defaults";
    EXPECT_EQ(panels[2].new_panel, 0) << "zoomed to the excitation range";
}

TEST_F(QuarnReader, SedFileOfInt16FillsTwoSlots) {
    QuarnFileSpec s;
    s.header = {"Data Points: 2", "Storage Type: int", "Collection Mode: SED", "Voltage Scale: 3"};
    s.kind = SampleKind::Int16;
    s.samples = {1, 2};
    s.sed = true;
    s.secondMarker = "Imaginary Data:";
    s.second = {5, 6};
    ASSERT_EQ(read(s), 0);
    EXPECT_EQ(DispersionIndex, 1);
    // Int16 SED samples are scaled by 3: 1 and 2 become 3 and 6 in slot 0, while 5 and 6 become 15
    // and 18 in slot 1, the first free one. No imaginary doubles are kept.
    EXPECT_EQ(panels[1].spectrum.data, (std::vector<float>{15, 18}));
    EXPECT_EQ(rec.data, (std::vector<float>{3, 6}));
    EXPECT_TRUE(rec.imag64.empty());
    EXPECT_EQ(CurrentSlotIndex, 0);
    EXPECT_EQ(SedDataFlag, 0);
}

TEST_F(QuarnReader, SedFileReadOutsideTheSlotTableKeepsTheRealBlockAndClearsTheFlag) {
    QuarnFileSpec s;
    s.header = {"Data Points: 2", "Storage Type: float", "Collection Mode: SED"};
    s.samples = {1, 2};
    s.sed = true;
    s.second = {3, 4};
    // A record outside the slot table gets only the real block, and no slots are taken.
    SpectrumRecord batch;
    ASSERT_EQ(Get_Quarn_Data(write(s), batch), 0);
    EXPECT_EQ(batch.sed, 1);
    EXPECT_EQ(batch.data, (std::vector<float>{1, 2}));
    EXPECT_EQ(SedDataFlag, 0) << "a raised flag would send Process to the phasing panel";
    EXPECT_EQ(panels[0].in_use, 0);
    EXPECT_EQ(panels[1].in_use, 0);
}

TEST_F(QuarnReader, SedFileWithoutAFreeSecondSlotOpensNothing) {
    QuarnFileSpec s;
    s.header = {"Data Points: 2", "Storage Type: float", "Collection Mode: SED"};
    s.samples = {1, 2};
    s.sed = true;
    s.second = {3, 4};
    // Every slot but the current one is taken, so no second slot can hold the imaginary block.
    for (int i = 1; i < kSlotCount; ++i)
        panels[i].in_use = 1;
    EXPECT_EQ(read(s), -1);
    EXPECT_TRUE(shown("Warning", "Too many files open, close some files and reload."));
    // Slot 0 is not claimed, and the flag and the current slot are left as they were.
    EXPECT_EQ(panels[0].in_use, 0);
    EXPECT_EQ(SedDataFlag, 0);
    EXPECT_EQ(CurrentSlotIndex, 0);
}

// Every failure ends in its message and -1, with no samples in the record.
struct FailureCase {
    const char* name;
    QuarnFileSpec spec;
    const char* text; // message text, or the start of it when `prefix`
    bool prefix;
    const char* names = nullptr; // a header key the message must name
};

// Builds a spec from the given header and samples only; everything else stays at the writer's
// defaults.
QuarnFileSpec withHeader(std::vector<std::string> header, std::vector<double> samples = {1, 2}) {
    QuarnFileSpec s;
    s.header = std::move(header);
    s.samples = std::move(samples);
    return s;
}

std::vector<FailureCase> failureCases() {
    // The header is ended by End instead of the data marker.
    QuarnFileSpec noMarker = withHeader({"Data Points: 2", "Storage Type: float"});
    noMarker.marker = "End";
    QuarnFileSpec badMagic = withHeader({"Data Points: 2"});
    badMagic.magic = "Some Other File v3";
    // A header line of 300 characters.
    QuarnFileSpec longLine = withHeader({"Data Points: 2", std::string(300, 'a')});
    QuarnFileSpec shortSed = withHeader({"Data Points: 2", "Storage Type: float", "Collection Mode: SED"});
    shortSed.sed = true;
    // The imaginary block has one sample for a two-point file.
    shortSed.second = {1};
    QuarnFileSpec noSecondMarker =
        withHeader({"Data Points: 2", "Storage Type: float", "Collection Mode: SED"});
    // HugeCount is beyond the range of a 32-bit int. ShortBlock and ShortInt16 claim more samples
    // than are written. The last five cases have a header key that the message must name.
    return {
        {"NoMarker", noMarker, "No Data Marker Found", false},
        {"NoCount", withHeader({"Storage Type: float", "Data Points: 0"}), "No Data Count Specified", false},
        {"NegativeCount", withHeader({"Storage Type: float", "Data Points: -5"}), "No Data Count Specified",
         false},
        {"HugeCount", withHeader({"Storage Type: float", "Data Points: 99999999999"}), "The file ", true},
        {"ShortBlock", withHeader({"Storage Type: float", "Data Points: 3"}), "The file ", true},
        {"ShortInt16", withHeader({"Data Points: 5"}), "The file ", true},
        {"BadMagic", badMagic, "Not Valid QUARN Data File Format", false},
        {"LongLine", longLine, "The file ", true},
        {"ShortSecondBlock", shortSed, "The file ", true},
        {"NoSecondMarker", noSecondMarker, "No Data Marker Found", false},
        // A header that names no known sample kind or no usable bandwidth is not read as a
        // float file at 1 MHz.
        {"UnknownStorageType", withHeader({"Data Points: 2", "Storage Type: quux"}), "The file ", true,
         "Storage Type:"},
        {"NegativeBandwidth", withHeader({"Data Points: 2", "Storage Type: float", "Bandwidth: -5"}),
         "The file ", true, "Bandwidth:"},
        {"ZeroBandwidth", withHeader({"Data Points: 2", "Storage Type: float", "dbandwidth: 0"}), "The file ",
         true, "dbandwidth:"},
        {"InfiniteBandwidth", withHeader({"Data Points: 2", "Storage Type: float", "Bandwidth: inf"}),
         "The file ", true, "Bandwidth:"},
        {"OverflowingBandwidth", withHeader({"Data Points: 2", "Storage Type: float", "Bandwidth: 1e999"}),
         "The file ", true, "Bandwidth:"},
    };
}

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class QuarnFailure : public QuarnReader, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(QuarnFailure, EndsInItsMessageWithoutSamples) {
    const FailureCase& c = GetParam();
    EXPECT_EQ(read(c.spec), -1);
    auto shownMessages = messages();
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].title, "File Input Error");
    if (c.prefix) {
        // rfind at position 0 serves as a starts-with test.
        EXPECT_EQ(shownMessages[0].text.rfind(c.text, 0), 0u) << shownMessages[0].text;
        EXPECT_NE(shownMessages[0].text.find("run.dat"), std::string::npos) << "names the file";
    } else {
        EXPECT_EQ(shownMessages[0].text, c.text);
    }
    if (c.names) {
        EXPECT_NE(shownMessages[0].text.find(c.names), std::string::npos) << shownMessages[0].text;
    }
    // Whatever failed, the record has no samples, the SED flag is down and slot 1 stays free.
    EXPECT_TRUE(rec.data.empty());
    EXPECT_EQ(SedDataFlag, 0);
    EXPECT_EQ(panels[1].in_use, 0);
}

// Each case is named after its name field, so a failure reports which case it was.
INSTANTIATE_TEST_SUITE_P(Cases, QuarnFailure, ::testing::ValuesIn(failureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuarnReader, UnreadableFilesAreInvalidAndEndASilentBatchRun) {
    BatchSilentFlag = 1;
    // In a silent batch run, a missing file still shows its message and clears BatchSilentFlag.
    EXPECT_EQ(Get_Quarn_Data((dir / "missing.dat").string(), rec), -1);
    EXPECT_TRUE(shown("File Input Error", "Not Valid QUARN Data File Format"));
    EXPECT_EQ(BatchSilentFlag, 0);

    std::ofstream(dir / "empty.dat").close();
    EXPECT_EQ(Get_Quarn_Data((dir / "empty.dat").string(), rec), -1);
    // An empty file and 100000 bytes of 0x01 are refused too, for three messages in all.
    std::ofstream(dir / "binary.dat") << std::string(100000, '\x01');
    EXPECT_EQ(Get_Quarn_Data((dir / "binary.dat").string(), rec), -1);
    EXPECT_EQ(messages().size(), 3u);
}

} // namespace
