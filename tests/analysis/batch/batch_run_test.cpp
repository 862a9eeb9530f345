/*
 * Runs RunBatch over a scratch folder of synthetic transients and checks what it produces: the
 * report, the per-file peak lists, the max-peak CSV, the group statistics and the calibration
 * summaries, plus the helpers that build those texts. The BatchRun fixture writes five files,
 * three readable, one that is not a data file and one whose header claims more samples than it
 * holds. It sorts them with SortByName, so a file's index in the report is fixed. BatchHooks set
 * the worker count, progress, stop, pause, idle and reader callbacks, so tests can compare
 * one-worker and many-worker runs. They also check that a stopped run leaves only finished
 * outputs.
 */
#include "analysis/batch/batch_run.h"
#include "analysis/batch/batch_summaries.h"
#include "analysis/data/peak_list_text.h"
#include "analysis/workbench/processing/apodisation.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "batch_test_files.h"
#include "support/file_bytes.h"
#include "support/foreign_file_writers.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace batchtest;
using testsupport::SampleKind;

namespace {

// Returns an empty vector when the file cannot be opened, because the first getline fails. getline
// drops the newline, so a blank separator line in a CSV comes back as "".
std::vector<std::string> linesOf(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class BatchRun : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    std::vector<std::string> files;

    // After sorting, the order is a_01, a_02, b_bad, c_cut, d_01, so the unreadable files sit at
    // indices 2 and 3 and readable files lie on both sides of them. a_02 uses 16-bit integer
    // samples and different amplitudes. d_01 repeats a_01's ions.
    void SetUp() override {
        const std::vector<Ion> ions{{400, 300}, {500, 1000}, {700, 500}};
        writeTransient(dir / "a_01.dat", ions);
        writeTransient(dir / "a_02.dat", {{400, 300}, {500, 800}, {700, 600}}, 8192, SampleKind::Int16);
        std::ofstream(dir / "b_bad.dat") << "this is not a data file\n";
        // The header promises 8192 samples; 100 are there.
        testsupport::QuarnFileSpec cut;
        cut.header = testsupport::dataParameterLines(8192, "float", kBandwidth);
        cut.samples.assign(100, 1.0);
        testsupport::writeQuarnFile(dir / "c_cut.dat", cut);
        writeTransient(dir / "d_01.dat", ions);
        // Takes every entry in the scratch folder, so the list holds exactly these five files only
        // while the folder holds nothing else.
        for (const auto& e : fs::directory_iterator(dir.path()))
            files.push_back(e.path().string());
        std::sort(files.begin(), files.end(), SortByName);
    }

    // The search range 350..800 covers all three synthetic ions (400, 500 and 700), so each
    // readable file's list is expected to have three rows.
    BatchRunSettings settings() const {
        BatchRunSettings s;
        s.apodization = APODIZE_HANNING;
        s.peaks.searchLowMz = 350;
        s.peaks.searchHighMz = 800;
        s.peaks.peakThreshold = 10;
        s.peaks.noiseThreshold = 2;
        s.decimals = 4;
        return s;
    }

    // Collects names containing ".part" or starting with a dot. Tests expect none after a run,
    // including a stopped one, so any file matching these patterns is treated as unfinished output
    // left behind.
    std::vector<fs::path> leftovers() const {
        std::vector<fs::path> v;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".part") != std::string::npos ||
                e.path().filename().string().rfind('.', 0) == 0)
                v.push_back(e.path());
        return v;
    }
};

} // namespace

// Expected order: A.dat, b.dat, c.DAT.
TEST(BatchFileOrder, SortsUpperCasedByteByByte) {
    std::vector<std::string> v{"/d/b.dat", "/d/A.dat", "/d/c.DAT"};
    std::sort(v.begin(), v.end(), SortByName);
    EXPECT_EQ(v, (std::vector<std::string>{"/d/A.dat", "/d/b.dat", "/d/c.DAT"}));
}

// With one worker, fileDone fires once per listed file in list order, skipped files included, so
// done goes 1..5 against a total of 5. Skips still leave the overall status at 0.
TEST_F(BatchRun, UnreadableFilesInTheMiddleAreListedWithTheirReasonsAndSkipped) {
    BatchHooks hooks;
    hooks.workers = 1;
    std::vector<int> seen;
    hooks.fileDone = [&](const BatchFileOutcome&, const BatchProgress& p) {
        seen.push_back(p.done);
        EXPECT_EQ(p.total, 5);
    };
    const BatchReport report = RunBatch(files, settings(), hooks);
    ASSERT_EQ(report.status, 0);
    ASSERT_EQ(report.files.size(), 5u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(report.skippedCount(), 2);
    EXPECT_TRUE(report.files[2].skipped); // b_bad.dat
    EXPECT_FALSE(report.files[2].reason.empty());
    EXPECT_TRUE(report.files[3].skipped); // c_cut.dat
    // The reason for the truncated file must name the file itself.
    EXPECT_NE(report.files[3].reason.find("c_cut.dat"), std::string::npos) << report.files[3].reason;
    // Lists are named from the input's file name with its dot turned into an underscore plus
    // ".pks", for example a_01.dat gives a_01_dat.pks. Row 1 is the middle of the three ions.
    for (const char* name : {"a_01_dat.pks", "a_02_dat.pks", "d_01_dat.pks"}) {
        PeakFileContents c;
        ReadReport r;
        ASSERT_EQ(ReadPeakFileContents((dir / name).string(), c, r), 0) << name;
        ASSERT_EQ(c.rows.size(), 3u) << name;
        EXPECT_NEAR(c.rows[1].mz, 500, 0.05);
    }
    // A skipped file gets no list at all.
    EXPECT_FALSE(fs::exists(dir / "b_bad_dat.pks"));
    EXPECT_FALSE(fs::exists(dir / "c_cut_dat.pks"));
    EXPECT_TRUE(leftovers().empty());
}

// The three include windows become three column groups in max.csv. The window at 900..950 lies
// past every ion, and stats adds the group block after a blank line. Only max.csv is reported in
// outputs.
TEST_F(BatchRun, MaxPeakCsvAndGroupStatisticsAreWrittenInListOrder) {
    BatchRunSettings s = settings();
    s.peaks.useInclude = true;
    s.peaks.include = {{480, 520}, {650, 750}, {900, 950}};
    s.peaks.snMode = true;
    s.peaks.peakThreshold = 5;
    s.stats = true;
    s.maxPeakPath = (dir / "max.csv").string();
    BatchHooks hooks;
    hooks.workers = 1;
    const BatchReport report = RunBatch(files, s, hooks);
    ASSERT_EQ(report.outputs, std::vector<std::string>{s.maxPeakPath});
    const auto lines = linesOf(s.maxPeakPath);
    // 1 header + 5 file rows + blank + group header + 4 groups = 12 lines.
    ASSERT_EQ(lines.size(), 1u + 5 + 1 + 1 + 4); // header, rows, empty, group header, groups
    EXPECT_EQ(lines[0], "Filename, , Max Mass 1, Max Amp 1, S/N 1, , Max Mass 2, Max Amp 2, S/N 2, , "
                        "Max Mass 3, Max Amp 3, S/N 3");
    EXPECT_EQ(lines[1].rfind(files[0] + ", , 500.", 0), 0u) << lines[1];
    // The window 900..950 holds no peak; the unreadable file's windows hold none either.
    EXPECT_NE(lines[1].find(", , 0.000000, -1.000000, 0.000000"), std::string::npos);
    // A skipped file still gets its row. Each window holds the empty entry: mass 0, amplitude -1,
    // S/N 0.
    EXPECT_EQ(lines[3], files[2] + ", , 0.000000, -1.000000, 0.000000, , 0.000000, -1.000000, 0.000000, , "
                                   "0.000000, -1.000000, 0.000000");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(
        lines[7].rfind(
            "Filegroup, Number of members, Average mz 1, Sdev mz1, Average sn 1, Sdev sn 1,Average mz 2", 0),
        0u);
    // Groups in order of first occurrence: ".../a" (2), ".../b" (1), ".../c" (1), ".../d" (1).
    EXPECT_EQ(lines[8].rfind((dir / "a").string() + ", 2, 500.", 0), 0u) << lines[8];
    // Group b's only member is the unreadable file, so its averages and deviations are zeros.
    EXPECT_EQ(lines[9].rfind((dir / "b").string() + ", 1, 0.000000, 0.000000", 0), 0u) << lines[9];
}

// Worked numbers for mz: 500, 503 and 0 have mean 334.333333, and squared deviations 27445.4 +
// 28448.4 + 111778.8 = 167672.7; divided by 2 and rooted this gives 289.545045. S/N values 10, 10
// and 0 give mean 6.666667 and SD sqrt(66.667 / 2) = 5.773503.
TEST(BatchGroups, MembersThatWereNotProcessedCountAsZerosAndTheSdIsTheSampleForm) {
    const std::vector<std::string> files{"/d/blank.dat", "/d/run_01.dat", "/d/run_02.dat", "/d/run_03.dat"};
    // "blank.dat" has no underscore and keeps its whole path as the group name, while the run_
    // files fall into one group named "/d/run".
    auto groups = MakeFileGroups(files, 1);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "/d/blank.dat");
    EXPECT_EQ(groups[1].name, "/d/run");
    EXPECT_EQ(groups[1].members, 3);
    std::vector<MaxPeakEntry> w(1);
    w[0].mz = 500;
    w[0].sn = 10;
    AddGroupMember(groups[1], w);
    w[0].mz = 503;
    // Only two members are added to a three-member group, so the third enters the statistics as
    // zeros.
    AddGroupMember(groups[1], w); // the third member's file could not be read
    const std::string block = FileGroupBlock(groups, 1, false);
    // mean (500 + 503 + 0) / 3 = 334.333333; sample SD over n − 1.
    EXPECT_NE(block.find("/d/run, 3, 334.333333, 289.545045, 6.666667, 5.773503\n"), std::string::npos)
        << block;
    EXPECT_NE(block.find("/d/blank.dat, 1, 0.000000, 0.000000, 0.000000, 0.000000\n"), std::string::npos);
}

// With both flags off, each window has mass and amplitude columns. With both on, frequency and S/N
// columns are added and windows are separated by an extra empty column. An untouched window prints
// mass 0, frequency 0, amplitude -1 and S/N 0.
TEST(BatchMaxPeaks, HeadersAndRowsForEachOptionSet) {
    std::vector<MaxPeakEntry> w = EmptyMaxPeaks({{1, 2}, {3, 4}});
    w[0].mz = 1.5;
    w[0].height = 7;
    w[0].sn = 3;
    w[0].frequency = 9;
    EXPECT_EQ(MaxPeakHeader(2, false, false), "Filename, , Max Mass 1, Max Amp 1, Max Mass 2, Max Amp 2\n");
    EXPECT_EQ(MaxPeakRow("f", w, false, false), "f, , 1.500000, 7.000000, 0.000000, -1.000000\n");
    EXPECT_EQ(MaxPeakHeader(2, true, true),
              "Filename, , Max Mass 1, Max Frequency 1, Max Amp 1, S/N 1, , , Max Mass "
              "2, Max Frequency 2, Max Amp 2, S/N 2\n");
    EXPECT_EQ(MaxPeakRow("f", w, true, true), "f, , 1.500000, 9.000000, 7.000000, 3.000000, , , 0.000000, "
                                              "0.000000, -1.000000, 0.000000\n");
    // The first of the highest peaks in a window, bounds included.
    std::vector<BatchPickedPeak> peaks(3);
    peaks[0].mz = 1;
    peaks[0].height = 5;
    peaks[1].mz = 2;
    peaks[1].height = 5;
    peaks[2].mz = 3.5;
    peaks[2].height = 2;
    std::vector<MaxPeakEntry> v = EmptyMaxPeaks({{1, 2}, {3, 4}});
    FindMaxPeaks(v, peaks);
    EXPECT_EQ(v[0].mz, 1);
    EXPECT_EQ(v[1].mz, 3.5);
}

// The one-worker bytes are the reference. d_01's list is deleted first, so equality proves the
// four-worker run rewrote it. The CSV must match byte for byte, which means rows follow list
// order, not the order in which files finish.
TEST_F(BatchRun, AllCoresGiveTheSameOutputsAsOneAndStopLeavesCompleteOutputs) {
    BatchRunSettings s = settings();
    s.peaks.useInclude = true;
    s.peaks.include = {{480, 520}};
    s.maxPeakPath = (dir / "max.csv").string();
    BatchHooks one;
    one.workers = 1;
    RunBatch(files, s, one);
    const std::string csv = testsupport::fileBytes(dir / "max.csv");
    const std::string list = testsupport::fileBytes(dir / "d_01_dat.pks");
    fs::remove(dir / "d_01_dat.pks");
    BatchHooks many;
    many.workers = 4;
    const BatchReport report = RunBatch(files, s, many);
    EXPECT_EQ(report.files.size(), 5u);
    EXPECT_EQ(testsupport::fileBytes(dir / "max.csv"), csv);
    EXPECT_EQ(testsupport::fileBytes(dir / "d_01_dat.pks"), list);

    // Stop asked after the first file: the run ends there, its outputs complete.
    for (int workers : {1, 4}) {
        fs::remove(dir / "a_02_dat.pks");
        fs::remove(dir / "d_01_dat.pks");
        BatchHooks stopping;
        stopping.workers = workers;
        int done = 0;
        stopping.fileDone = [&](const BatchFileOutcome&, const BatchProgress&) { ++done; };
        stopping.stopRequested = [&] { return done >= 1; };
        const BatchReport stopped = RunBatch(files, s, stopping);
        EXPECT_TRUE(stopped.stopped);
        ASSERT_GE(stopped.files.size(), 1u);
        if (workers == 1) {
            EXPECT_EQ(stopped.files.size(), 1u);
            EXPECT_FALSE(fs::exists(dir / "a_02_dat.pks"));
        }
        const auto rows = linesOf(dir / "max.csv");
        // Stats are off, so max.csv holds only the header and one row per handled file.
        EXPECT_EQ(rows.size(), 1 + stopped.files.size()); // a row for every file handled
        EXPECT_TRUE(leftovers().empty());
    }
}

// Two files are each written with A raised by 20 ppm and read back under the standard law, with
// references at the three ion masses. Calibration must pull every reference error below 5 ppm.
TEST_F(BatchRun, AutoCalibrationRecoversTheLawAndWritesTheFiveSummaries) {
    // The transients follow A 20 ppm above the law they are read with.
    const double trueA = kA * (1 + 20e-6);
    const std::vector<double> refs{400, 500, 700};
    testsupport::ScratchDir cal;
    std::vector<std::string> list;
    for (const char* name : {"x_1.dat", "x_2.dat"})
        list.push_back(writeTransient(cal / name, {{400, 300}, {500, 1000}, {700, 500}}, 16384,
                                      SampleKind::Float32, trueA)
                           .string());
    BatchRunSettings s = settings();
    s.autoCalibrate = true;
    s.autoCal.references = refs;
    s.autoCal.tolerance = {100, true};
    BatchHooks hooks;
    hooks.workers = 2;
    const BatchReport report = RunBatch(list, s, hooks);
    ASSERT_EQ(report.status, 0);
    EXPECT_EQ(report.outputs.size(), 5u);
    for (const auto& f : report.files)
        EXPECT_TRUE(f.messages.empty()) << f.messages.front().text;
    const auto a = linesOf(cal / "A_Term.csv");
    // One A_Term row per file, starting with the file's stem plus ", ".
    ASSERT_EQ(a.size(), 2u);
    const std::string stem = (cal / "x_1_dat").string();
    ASSERT_EQ(a[0].rfind(stem + ", ", 0), 0u);
    // Read 20 ppm off; the fit brings A to within the peaks' interpolation error.
    EXPECT_NEAR(std::stod(a[0].substr(stem.size() + 2)), trueA, trueA * 10e-6);
    const auto acc = linesOf(cal / "Mass_Accuracy.csv");
    // Four lines per file in Mass_Accuracy.csv: a header line, then one line for each of the three
    // references.
    ASSERT_EQ(acc.size(), 2u * 4);
    EXPECT_EQ(acc[0], stem + ", m/z, Error (ppm)");
    for (int i = 1; i <= 3; ++i) {
        const std::string& row = acc[static_cast<std::size_t>(i)];
        const double error = std::stod(row.substr(row.rfind(", ") + 2));
        EXPECT_LT(std::fabs(error), 5.0) << row;
    }
    const auto total = linesOf(cal / "Total_Abundance.csv");
    const auto part = linesOf(cal / "Abundance.csv");
    ASSERT_EQ(total.size(), 2u);
    EXPECT_EQ(total[0], part[0]); // every peak is a calibrant
    PeakFileContents c;
    ReadReport r;
    ASSERT_EQ(ReadPeakFileContents((cal / "x_2_dat.pks").string(), c, r), 0);
    ASSERT_EQ(c.rows.size(), 3u);
    EXPECT_NEAR(c.rows[1].mz, 500, 500 * 5e-6);
}

// The summary files go into the input's folder, which does not exist, so the run fails with status
// -1 and processes no file.
TEST_F(BatchRun, ASummaryThatCannotBeCreatedStopsTheRunBeforeTheFirstFile) {
    BatchRunSettings s = settings();
    s.autoCalibrate = true;
    s.autoCal.references = {500, 700};
    const BatchReport report = RunBatch({(dir / "no-such-folder" / "a.dat").string()}, s, {});
    EXPECT_EQ(report.status, -1);
    EXPECT_TRUE(report.files.empty());
    ASSERT_FALSE(report.messages.empty());
    EXPECT_EQ(report.messages[0].title, "File Output Error");
}

// Each fileDone sleeps 300 ms and then requests a stop. The bound 1 + 2 * 2 allows the first file
// plus two files per worker already taken before the stop is seen.
TEST_F(BatchRun, WorkersStayAFewFilesAheadSoStopEndsTheRunSoon) {
    std::vector<std::string> many;
    for (int k = 0; k < 16; ++k)
        many.push_back(
            writeTransient(dir / ("m_" + std::to_string(100 + k) + ".dat"), {{500, 1000}}).string());
    BatchHooks hooks;
    hooks.workers = 2;
    bool stopAsked = false;
    hooks.fileDone = [&](const BatchFileOutcome&, const BatchProgress&) {
        // A question on the screen: the workers must wait instead of running through the list.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stopAsked = true;
    };
    hooks.stopRequested = [&] { return stopAsked; };
    const BatchReport report = RunBatch(many, settings(), hooks);
    EXPECT_TRUE(report.stopped);
    EXPECT_LE(report.files.size(), 1u + 2 * 2);
    int lists = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        lists += e.path().extension() == ".pks" ? 1 : 0;
    // Compares the count of .pks files in the folder with the number of files in the report.
    EXPECT_EQ(lists, static_cast<int>(report.files.size())); // every file handled has its list, no other
    EXPECT_TRUE(leftovers().empty());
}

// Pause is set from the start. The replacement reader counts starts and makes each file slow.
// After 300 ms the idle hook records how many files have started and clears the pause. Zero starts
// proves no worker began while paused. Stop turns on with the first finished file after the pause
// is answered.
TEST_F(BatchRun, NoFileStartsWhileTheStopQuestionIsOpenAndAStoppedRunNamesTheFilesLeft) {
    std::vector<std::string> many;
    for (int k = 0; k < 12; ++k)
        many.push_back(
            writeTransient(dir / ("q_" + std::to_string(100 + k) + ".dat"), {{500, 1000}}).string());
    BatchHooks hooks;
    hooks.workers = 4;
    std::atomic<bool> question{true}; // the question is on the screen from the start
    hooks.paused = &question;
    std::atomic<int> started{0};
    // The hook wraps the standard Quarn reader, so files are still read normally while starts are
    // counted.
    const BatchReader standard = StandardBatchReader(BATCH_KIND_QUARN);
    hooks.read = [&](const std::string& path, int scan, SpectrumRecord& record, ReadReport& report) {
        ++started;
        std::this_thread::sleep_for(std::chrono::milliseconds(40)); // a file takes a while
        return standard(path, scan, record, report);
    };
    const auto opened = std::chrono::steady_clock::now();
    int startedWhileAsked = -1;
    bool stop = false;
    hooks.idle = [&] {
        if (startedWhileAsked < 0 &&
            std::chrono::steady_clock::now() - opened > std::chrono::milliseconds(300)) {
            startedWhileAsked = started.load();
            question = false; // answered
        }
    };
    // ... and Stop confirmed when the first file is in: however fast the files then come in
    // (the calling thread may never wait long enough to go idle again), the rest are not started.
    hooks.fileDone = [&](const BatchFileOutcome&, const BatchProgress&) { stop = startedWhileAsked >= 0; };
    hooks.stopRequested = [&] { return stop; };
    const BatchReport report = RunBatch(many, settings(), hooks);
    EXPECT_EQ(startedWhileAsked, 0);
    EXPECT_TRUE(report.stopped);
    ASSERT_LT(report.files.size(), many.size());
    // The finished text reports how many of the 12 files were left, names the unprocessed files
    // (so the last file appears) and leaves out files that were handled. An empty report gives
    // only the first sentence.
    const std::string text = BatchFinishedText(report, many);
    EXPECT_EQ(text.rfind("Batch File Processing Finished.\nThe run was stopped: ", 0), 0u) << text;
    const std::size_t left = many.size() - report.files.size();
    EXPECT_NE(text.find(std::to_string(left) + " of 12 files were not processed."), std::string::npos)
        << text;
    EXPECT_NE(text.find(many.back()), std::string::npos) << text;
    EXPECT_EQ(text.find(report.files.front().path), std::string::npos) << text;
    EXPECT_EQ(BatchFinishedText(BatchReport{}, many), "Batch File Processing Finished.");
}

// 8192 float samples of a single sine at m/z 500, in the Odyssey layout. The list takes the same
// stem-and-extension name as a Quarn input.
TEST_F(BatchRun, OdysseyFilesGetListsNamedLikeQuarnFilesAndXcaliburFilesAreListedAsUnreadableHere) {
    testsupport::OdysseyFileSpec spec;
    for (int k = 0; k < 8192; ++k)
        spec.samples.push_back(
            static_cast<float>(1000 * std::sin(2 * M_PI * frequencyOf(500) * k / (2 * kBandwidth))));
    const auto odyssey =
        testsupport::writeBytes(dir / "ody_1.dat", testsupport::odysseyFileBytes(spec).bytes);
    BatchRunSettings s = settings();
    s.kind = BATCH_KIND_ODYSSEY;
    const BatchReport report = RunBatch({odyssey.string()}, s, {});
    ASSERT_EQ(report.files.size(), 1u);
    EXPECT_FALSE(report.files[0].skipped) << report.files[0].reason;
    EXPECT_TRUE(fs::exists(dir / "ody_1_dat.pks"));

    // A .raw file that holds only the text "raw" is reported as skipped with a reason.
    std::ofstream(dir / "run.raw") << "raw";
    s.kind = BATCH_KIND_XCALIBUR;
    const BatchReport raw = RunBatch({(dir / "run.raw").string()}, s, {});
    ASSERT_EQ(raw.files.size(), 1u);
    EXPECT_TRUE(raw.files[0].skipped);
    EXPECT_FALSE(raw.files[0].reason.empty());
}

// Restore saves the global processingSettings and puts them back when the test ends, even if an
// assertion fails. Window points 7 and 9 with the window flag off must survive a four-worker run
// untouched.
TEST_F(BatchRun, WorkersProcessWithTheirOwnCopiesOfTheSettings) {
    // Without a window the chain sets the window points to the whole data; workers running
    // side by side must not write them into the settings they all read.
    struct Restore {
        ProcessingSettings kept = processingSettings;
        ~Restore() { processingSettings = kept; }
    } restore;
    processingSettings.UseWindowFlag = 0;
    processingSettings.WindowStartPoint = 7;
    processingSettings.WindowEndPoint = 9;
    BatchHooks hooks;
    hooks.workers = 4;
    const BatchReport report = RunBatch(files, settings(), hooks);
    EXPECT_EQ(report.files.size(), files.size());
    EXPECT_TRUE(fs::exists(dir / "d_01_dat.pks"));
    EXPECT_EQ(processingSettings.WindowStartPoint, 7);
    EXPECT_EQ(processingSettings.WindowEndPoint, 9);
}

// The loop removes e_dat.pks before each run, so the contents checked come from that run. The
// second file's reason must name the first file, whose list it would have replaced.
TEST_F(BatchRun, AFileWhoseListWouldReplaceAnEarlierFilesListIsSkippedWithItsReason) {
    // "e.dat" and "e_dat" both give "e_dat.pks".
    writeTransient(dir / "e.dat", {{500, 1000}});
    writeTransient(dir / "e_dat", {{700, 1000}});
    const std::vector<std::string> pair{(dir / "e.dat").string(), (dir / "e_dat").string()};
    for (int workers : {1, 2}) {
        SCOPED_TRACE(workers);
        fs::remove(dir / "e_dat.pks");
        BatchHooks hooks;
        hooks.workers = workers;
        const BatchReport report = RunBatch(pair, settings(), hooks);
        ASSERT_EQ(report.files.size(), 2u);
        EXPECT_FALSE(report.files[0].skipped) << report.files[0].reason;
        EXPECT_TRUE(report.files[1].skipped);
        EXPECT_NE(report.files[1].reason.find(pair[0]), std::string::npos) << report.files[1].reason;
        // The list is the first file's: its tallest line is at m/z 500.
        const std::string list = testsupport::fileBytes(dir / "e_dat.pks");
        EXPECT_NE(list.find("500.0"), std::string::npos) << list.substr(0, 400);
        EXPECT_EQ(list.find("700.0"), std::string::npos);
    }
}
