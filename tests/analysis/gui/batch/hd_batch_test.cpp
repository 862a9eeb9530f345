#include "analysis/batch/hdx_target.h"
#include "analysis/batch/hdx_target_import.h"
#include "analysis/data/zip_archive.h"
#include "analysis/gui/batch/hd_batch_panel.h"
#include "analysis/gui/batch/hd_batch_run.h"
#include "analysis/gui/batch/hd_lookup.h"
#include "analysis/gui/batch/merge_csv_panel.h"
#include "analysis/panels/hd/batch_hd.h"
#include "analysis/panels/hd/lookup.h"
#include "analysis/panels/hd/results.h"
#include "analysis/panels/hd_panels.h"
#include "analysis/panels/mergecsv/mergecsv.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"
#include "support/file_bytes.h"
#include "support/hdx_targets_workbook.h"
#include "support/python_script.h"
#include "support/quarn_writer.h"
#include "support/unpack_settings.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>

#include <cmath>
#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// A transient of one decaying sine at 200 kHz (samples at twice the bandwidth): one peak near
// m/z 237.6 under the default calibration.
QuarnFileSpec transient(double amplitude) {
    QuarnFileSpec spec;
    spec.header = dataParameterLines(4096, "float", 2000000.0);
    for (int i = 0; i < 4096; ++i)
        spec.samples.push_back(amplitude * std::sin(2 * M_PI * 200000.0 * i / 4000000.0) *
                               std::exp(-i / 3000.0));
    return spec;
}

class HdBatch : public ::testing::Test {
protected:
    ui::ScopedScriptedResponder popups;
    UnpackSettingsReset unpack;
    ScratchDir dir;
    fs::path top;

    void SetUp() override {
        UnzipToolFlag = 1;
        TempFolderPath = (dir / "tmp").string();
        fs::create_directories(TempFolderPath);
        HdBatchPanelHandle = ui::loadPanel(0, kHdUir, BATCH_HD);
        HdLookupPanelHandle = ui::loadPanel(0, kHdUir, LOOKUP);
        HdLookupTempPanelHandle = ui::loadPanel(0, kHdUir, LOOKUP_2);
        // Three time points, two replicates each, scans 1 to 12 packed as ".Z" archives.
        top = dir / "hdx";
        for (const char* time : {"T0030", "T0005", "T0010"})
            for (const char* rep : {"rep2", "rep1"}) {
                const fs::path folder = top / time / rep;
                fs::create_directories(folder);
                for (int scan = 1; scan <= 12; ++scan) {
                    const fs::path plain = folder / ("pep_scan" + std::to_string(scan) + ".dat");
                    writeQuarnFile(plain, transient(100.0 + scan));
                    ASSERT_EQ(zip1(plain.string(), folder.string()), 0);
                    fs::remove(plain);
                    fs::rename(folder / (plain.filename().string() + ".Z"),
                               folder / ("pep_scan" + std::to_string(scan) + ".Z"));
                }
            }
    }

    void TearDown() override {
        for (int* h : {&HdBatchPanelHandle, &HdLookupPanelHandle, &HdLookupTempPanelHandle,
                       &HdResultsPanelHandle, &HdAddLookupPanelHandle}) {
            if (ui::isValidPanel(*h))
                ui::discardPanel(*h);
            *h = -1;
        }
    }

    int targets() {
        int n = 0;
        ui::getNumListItems(HdLookupPanelHandle, LOOKUP_LIST, n);
        return n;
    }

    std::string target(int i) {
        std::string label;
        ui::getLabelFromIndex(HdLookupPanelHandle, LOOKUP_LIST, i, label);
        return label;
    }
};

TEST_F(HdBatch, ImportTargetsThenRunOverTheTreeWithAScanRangeAndAutoSave) {
    // Targets written by openpyxl: L/M m/z window, N tolerance, O charge, G sequence.
    const std::string xlsx = (dir / "targets.xlsx").string();
    ASSERT_TRUE(runPython(R"(
import openpyxl
wb = openpyxl.Workbook(); ws = wb.active
for r, (l, m, n, o, g) in enumerate([(237.5, 238.5, 0.5, 1, "PEPA"), (400.12345, 402, 1.25, 2.7, "PEPB")], start=3):
    ws.cell(r, 12, l); ws.cell(r, 13, m); ws.cell(r, 14, n); ws.cell(r, 15, o); ws.cell(r, 7, g)
wb.save(")" + xlsx + R"(")
)")
                    .ok);
    const int p = HdBatchPanelHandle;
    ui::setCtrlVal(p, BATCH_HD_SCANTABLE, 1);
    ui::callCtrlCallback(p, BATCH_HD_SCANTABLE, ui::EVENT_COMMIT);
    popups->fileAnswers.push_back({ui::FILE_EXISTING, xlsx});
    ui::callCtrlCallback(HdLookupPanelHandle, LOOKUP_IMPORTFILE, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("file").at(0).title, "Import Excel Worksheet");
    // The import says how many rows it read.
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message").at(0).title, "Import Excel Worksheet");
    EXPECT_EQ(popups->ofKind("message").at(0).text,
              "2 rows were read from the worksheet \"Sheet\" (rows 3 to 4): 2 targets.");
    ASSERT_EQ(targets(), 2);
    // Each target shows what its row holds: column G as its label; the worksheet has no
    // terminal counts, so those fields stay blank.
    EXPECT_EQ(target(0),
              "            237.5000,             238.5000,                1,                1,       "
              "          0.50,                   ,               ,                      PEPA");
    EXPECT_NE(target(1).find("400.1230,"), std::string::npos) << target(1);
    HdxTarget second;
    ASSERT_TRUE(ParseHdxTargetLine(target(1), second));
    EXPECT_EQ(second.label, "PEPB");
    EXPECT_FALSE(second.nTerm.has_value());
    EXPECT_FALSE(second.cTerm.has_value());
    ui::callCtrlCallback(HdLookupPanelHandle, LOOKUP_DONE, ui::EVENT_COMMIT);

    popups->directoryAnswers.push_back(top.string());
    ui::callCtrlCallback(p, BATCH_HD_LOAD, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlInt(p, BATCH_HD_NUMDIRS), 3);
    ui::setCtrlVal(p, BATCH_HD_SELECTED, 1);
    ui::callCtrlCallback(p, BATCH_HD_SELECTED, ui::EVENT_COMMIT);
    ui::setCtrlVal(p, BATCH_HD_FIRST, 9);
    ui::setCtrlVal(p, BATCH_HD_LAST, 10);
    ui::setCtrlVal(p, BATCH_HD_FPSTART, 50.0);
    ui::setCtrlVal(p, BATCH_HD_FPEND, 5000.0);
    const std::string report = (dir / "report.csv").string();
    ui::setCtrlVal(p, BATCH_HD_AUTOSAVE, 1);
    popups->fileAnswers.push_back({ui::FILE_NEW, report});
    ui::callCtrlCallback(p, BATCH_HD_AUTOSAVE, ui::EVENT_COMMIT);
    ui::callCtrlCallback(p, BATCH_HD_OK, ui::EVENT_COMMIT);

    // Scans 9 and 10 of every replicate, time points and replicates in key order, and scan10
    // before scan9 ("10.Z" sorts before "n9.Z").
    std::vector<std::string> expected;
    for (const char* time : {"T0005", "T0010", "T0030"})
        for (const char* rep : {"rep1", "rep2"})
            for (const char* scan : {"pep_scan10.Z", "pep_scan9.Z"})
                expected.push_back((top / time / rep / scan).string());
    EXPECT_EQ(HdFileList, expected);
    for (const auto& f : expected) {
        const fs::path pks = fs::path(f).parent_path() / (fs::path(f).stem().string() + "_Z.pks");
        ASSERT_TRUE(fs::exists(pks)) << pks;
        const std::string list = fileBytes(pks);
        EXPECT_NE(list.find("There were 1 Peaks found from m/z=    50.00"), std::string::npos) << list;
        EXPECT_NE(list.find("  237.59"), std::string::npos) << list;
    }
    EXPECT_FALSE(fs::exists(top / "T0005" / "rep1" / "pep_scan8_Z.pks"));
    EXPECT_FALSE(fs::exists(top / "T0005" / "rep1" / "pep_scan11_Z.pks"));
    EXPECT_EQ(fileBytes(report),
              "QUARN HDX Report v 3.20\n\n"
              "Peaklist were analyzed from 237.50 m/z to 238.50 m/z with a charge state of 1 to 1.\n\n"
              "Mass tolerance selected for this calculation was +/- 0.50% of (1.006174922/Z) m/z for each "
              "occurence of Z\n\n"
              "Filename,Time,Scans Searched,HDX1,HDX2,HDX3,Average HDX,SD,Charge,Neutral Mass\n\n\n");
    EXPECT_TRUE(ui::isValidPanel(HdResultsPanelHandle));
    EXPECT_EQ(ui::ctrlInt(p, BATCH_HD_FINISHED), 12);
    // The run says what it made, and that the Results panel stays empty.
    ASSERT_EQ(popups->ofKind("message").size(), 2u);
    EXPECT_EQ(popups->ofKind("message").at(1).title, "HDX Batch File Processing");
    EXPECT_EQ(popups->ofKind("message").at(1).text,
              "12 of 12 files were processed; their peak lists (\".pks\") are beside the data files.\n"
              "No exchange figures were computed: the Results panel has no rows.");
}

TEST_F(HdBatch, ATreeWithoutArchivesSaysThatNoFileWasFound) {
    // Plain ".dat" transients two levels down: the Quarn kind takes ".Z" archives only.
    const fs::path plain = dir / "plain";
    fs::create_directories(plain / "T0005" / "rep1");
    writeQuarnFile(plain / "T0005" / "rep1" / "pep_scan1.dat", transient(100));
    const int p = HdBatchPanelHandle;
    ui::setCtrlVal(p, BATCH_HD_TOPDIR, plain.string());
    ui::callCtrlCallback(p, BATCH_HD_OK, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->shown("HDX Batch File Processing",
                              "No files matching \"*.Z\" were found two folder levels below " +
                                  plain.string() + "."));
    EXPECT_TRUE(HdFileList.empty());
}

TEST_F(HdBatch, RefusalsAndTheSwitchesOfThePanel) {
    const int p = HdBatchPanelHandle;
    // No subfolders.
    ui::setCtrlVal(p, BATCH_HD_TOPDIR, (dir / "tmp").string());
    ui::callCtrlCallback(p, BATCH_HD_OK, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->shown("Invalid Directory Chosen",
                              "The Current directory has no subdirectories.\n Please pick a new directory."));
    // A cancelled auto-save dialog leaves the switch off and the name empty and dimmed.
    ui::setCtrlVal(p, BATCH_HD_AUTOSAVE, 1);
    ui::callCtrlCallback(p, BATCH_HD_AUTOSAVE, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlInt(p, BATCH_HD_AUTOSAVE), 0);
    ui::Value dimmed = 0;
    ui::getCtrlAttr(p, BATCH_HD_SAVEFILE, ui::Attr::Dimmed, dimmed);
    EXPECT_EQ(std::get<int>(dimmed), 1);
    // The file kinds exclude each other.
    ui::callCtrlCallback(p, BATCH_HD_XCAL, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlInt(p, BATCH_HD_QUARN), 0);
    EXPECT_EQ(ui::ctrlInt(p, BATCH_HD_XCAL), 1);
    ui::callCtrlCallback(p, BATCH_HD_QUARN, ui::EVENT_COMMIT);
    // Table lookup with an empty list is refused; a file without a scan number is named once,
    // and without peak picking the run only lists.
    ui::setCtrlVal(p, BATCH_HD_SCANTABLE, 1);
    ui::setCtrlVal(p, BATCH_HD_TOPDIR, top.string());
    ui::callCtrlCallback(p, BATCH_HD_OK, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("message").back().title, "File Processing error");
    ui::setCtrlVal(p, BATCH_HD_SCANTABLE, 0);
    std::ofstream(top / "T0005" / "rep1" / "blank.Z") << "x";
    ui::setCtrlVal(p, BATCH_HD_SELECTED, 1);
    ui::setCtrlVal(p, BATCH_HD_FIRST, 1);
    ui::setCtrlVal(p, BATCH_HD_LAST, 12);
    ui::setCtrlVal(p, BATCH_HD_PICK, 0);
    ui::callCtrlCallback(p, BATCH_HD_OK, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->shown("Wrong File Type.", "Could not find scan number."));
    EXPECT_EQ(HdFileList.size(), 72u);
    EXPECT_FALSE(fs::exists(top / "T0005" / "rep1" / "pep_scan1_Z.pks"));

    // A silent run shows its progress panel while it works and leaves no trace of it after.
    ui::setCtrlVal(p, BATCH_HD_PICK, 1);
    ui::setCtrlVal(p, BATCH_HD_SILENT, 1);
    ui::setCtrlVal(p, BATCH_HD_FIRST, 12);
    ui::setCtrlVal(p, BATCH_HD_FPSTART, 50.0);
    ui::setCtrlVal(p, BATCH_HD_FPEND, 5000.0);
    ui::callCtrlCallback(p, BATCH_HD_OK, ui::EVENT_COMMIT);
    EXPECT_EQ(HdFileList.size(), 6u);
    EXPECT_EQ(HdSilentFlag, 0);
    EXPECT_EQ(HdQuietPanelHandle, -1);
    EXPECT_TRUE(fs::exists(top / "T0030" / "rep2" / "pep_scan12_Z.pks"));

    // Targets typed in ADDLOOKUP; checked ones are deleted.
    ui::callCtrlCallback(HdLookupPanelHandle, LOOKUP_ADDLINE, ui::EVENT_COMMIT);
    ASSERT_TRUE(ui::isValidPanel(HdAddLookupPanelHandle));
    ui::callCtrlCallback(HdAddLookupPanelHandle, ADDLOOKUP_ADD, ui::EVENT_COMMIT);
    ui::setCtrlVal(HdAddLookupPanelHandle, ADDLOOKUP_LABEL, std::string("second"));
    ui::callCtrlCallback(HdAddLookupPanelHandle, ADDLOOKUP_ADD, ui::EVENT_COMMIT);
    ASSERT_EQ(targets(), 2);
    ui::checkListItem(HdLookupPanelHandle, LOOKUP_LIST, 0, true);
    ui::callCtrlCallback(HdLookupPanelHandle, LOOKUP_DELLINE, ui::EVENT_COMMIT);
    ASSERT_EQ(targets(), 1);
    EXPECT_NE(target(0).find("second"), std::string::npos);
    ui::callCtrlCallback(HdAddLookupPanelHandle, ADDLOOKUP_DONE, ui::EVENT_COMMIT);
    EXPECT_FALSE(ui::isValidPanel(HdAddLookupPanelHandle));

    // A damaged workbook is named in the message; the list is rebuilt from the temporary lists.
    const fs::path bad = dir / "bad.xlsx";
    std::ofstream(bad) << "PK\x03\x04 not really";
    popups->fileAnswers.push_back({ui::FILE_EXISTING, bad.string()});
    ui::callCtrlCallback(HdLookupPanelHandle, LOOKUP_IMPORTFILE, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("message").back().title, "Import Excel Worksheet");
    EXPECT_NE(popups->ofKind("message").back().text.find("bad.xlsx"), std::string::npos);
    EXPECT_EQ(targets(), 0);
}

TEST_F(HdBatch, PicksWithItsOwnSettingsAndLeavesThePeakSearchOptionsAlone) {
    // The user's Peak Search Options, as the interactive search and Find Peaks use them.
    const PeakSearchSettings saved = PeakSearch;
    PeakSearch.SearchLowMz = 200;
    PeakSearch.SearchHighMz = 2000;
    PeakSearch.MinPeakWidth = 4;
    PeakSearch.PeakThreshold = 20;
    PeakSearch.NoiseThreshold = 5;
    PeakSearch.RelativeThresholdFlag = 1;
    const PeakSearchSettings user = PeakSearch;

    const int p = HdBatchPanelHandle;
    ui::setCtrlVal(p, BATCH_HD_TOPDIR, top.string());
    ui::setCtrlVal(p, BATCH_HD_SELECTED, 1);
    ui::setCtrlVal(p, BATCH_HD_FIRST, 12);
    ui::setCtrlVal(p, BATCH_HD_LAST, 12);
    ui::setCtrlVal(p, BATCH_HD_FPSTART, 50.0);
    ui::setCtrlVal(p, BATCH_HD_FPEND, 5000.0);
    ui::setCtrlVal(p, BATCH_HD_FPTHRESD, 7.0);
    ui::setCtrlVal(p, BATCH_HD_FPNOISETHRESD, 2.0);
    ui::callCtrlCallback(p, BATCH_HD_OK, ui::EVENT_COMMIT);
    const PeakSearchSettings after = PeakSearch;
    PeakSearch = saved;

    // The lists are picked with the HDX panel's range and thresholds ...
    ASSERT_EQ(HdFileList.size(), 6u);
    const std::string list = fileBytes(top / "T0005" / "rep1" / "pep_scan12_Z.pks");
    EXPECT_NE(list.find("There were 1 Peaks found from m/z=    50.00    to m/z=  5000.00."), std::string::npos)
        << list;
    EXPECT_NE(list.find("Noise threshold: 2.000000        Peak threshold: 7.000000"), std::string::npos) << list;
    // ... and Find Peaks afterwards still searches with what the options panel shows.
    EXPECT_EQ(after.SearchLowMz, user.SearchLowMz);
    EXPECT_EQ(after.SearchHighMz, user.SearchHighMz);
    EXPECT_EQ(after.MinPeakWidth, user.MinPeakWidth);
    EXPECT_EQ(after.PeakThreshold, user.PeakThreshold);
    EXPECT_EQ(after.NoiseThreshold, user.NoiseThreshold);
    EXPECT_EQ(after.RelativeThresholdFlag, user.RelativeThresholdFlag);
}

TEST(MergeCsvPanel, AddFilesTargetAndMerge) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    std::vector<std::string> files;
    for (const char* name : {"b.csv", "a.csv", "c.csv"}) {
        files.push_back((dir / name).string());
        std::ofstream(files.back()) << "Name,Value\n" << name << ",1.5\n";
    }
    const int panel = runCSVPanel();
    ASSERT_TRUE(ui::isValidPanel(panel));
    popups->multiFileAnswers.push_back(files);
    ui::callCtrlCallback(panel, MERGECSV_ADDFILES, ui::EVENT_COMMIT);
    popups->fileAnswers.push_back({ui::FILE_NEW, (dir / "merged").string()});
    ui::callCtrlCallback(panel, MERGECSV_SELECTTARGETFILE, ui::EVENT_COMMIT);
    std::string out;
    ui::getCtrlString(panel, MERGECSV_OUTFILE, out);
    EXPECT_EQ(out, (dir / "merged.xlsx").string());
    ui::callCtrlCallback(panel, MERGECSV_MERGEFILES, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->shown("Merge CSV Files", "3 files merged into \"" + out + "\"."));
    EXPECT_EQ(ui::ctrlInt(panel, MERGECSV_FILESADDED), 3);
    const PythonRun r = runPython("import openpyxl; print(openpyxl.load_workbook('" + out + "').sheetnames)");
    EXPECT_EQ(r.output, "['b', 'a', 'c']\n");
    ui::discardPanel(panel);
    MergeCsvPanelHandle = -1;
}

} // namespace

namespace {

// A target typed in ADDLOOKUP stands in the target list as its target line (label and value the
// same), shown field by field under the headings: each value centred in its heading's column.
// The temporary lists keep every import. Five imports of a list of 1000 rows that all name one
// label of 32767 characters: the lists take what the first brings, the later ones are refused
// saying what the lists already hold, and the rows show the start of the label, not all of it.
TEST_F(HdBatch, ImportsAddUpToABoundOverTheWholeList) {
    const fs::path book = dir / "targets.xlsx";
    ASSERT_TRUE(writeSharedLabelTargets(book.string(), 1000));
    for (int i = 0; i < 5; ++i) {
        popups->fileAnswers.push_back({ui::FILE_EXISTING, book.string()});
        ui::callCtrlCallback(HdLookupPanelHandle, LOOKUP_IMPORTFILE, ui::EVENT_COMMIT);
    }
    const auto messages = popups->ofKind("message");
    ASSERT_EQ(messages.size(), 5u);
    // Each row keeps its long label four times (the temporary entry's text and value, the
    // target line's text and value) beside its seven entries: as many imports as fit that.
    EXPECT_GE(HdxTargetListRowBytes(0), 7 * sizeof(ui::detail::ListItem));
    const std::size_t fit = kHdxTargetListBytes / (1000 * HdxTargetListRowBytes(32767));
    ASSERT_GE(fit, 1u);
    ASSERT_LT(fit, 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        if (i < fit)
            EXPECT_EQ(messages[i].text,
                      "1000 rows were read from the worksheet \"T\" (rows 3 to 1002): 1000 targets.");
        else
            EXPECT_NE(messages[i].text.find("cannot be imported: the target list holds "), std::string::npos)
                << messages[i].text;
    }
    int kept = 0;
    ui::getNumListItems(HdLookupTempPanelHandle, LOOKUP_2_SEQUENCE, kept);
    EXPECT_EQ(kept, static_cast<int>(1000 * fit));
    ASSERT_EQ(targets(), static_cast<int>(1000 * fit));
    EXPECT_EQ(target(999).substr(target(999).size() - 7), "PEPTIDE");

    // The list widget shows the row's start; the list keeps the whole target line.
    const ui::detail::Control* list = ui::detail::findControl(HdLookupPanelHandle, LOOKUP_LIST);
    ASSERT_NE(list, nullptr);
    auto* view = qobject_cast<QAbstractItemView*>(list->widget.data());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(), static_cast<int>(1000 * fit));
    const QModelIndex first = view->model()->index(0, 0);
    EXPECT_LT(first.data(Qt::DisplayRole).toString().size(), 5000);
    EXPECT_LT(first.data(Qt::ToolTipRole).toString().size(), 5000);
    EXPECT_GT(target(0).size(), 32767u);
}

TEST(HdLookupList, EachFieldStandsUnderItsHeading) {
    ui::ScopedScriptedResponder popups;
    HdLookupPanelHandle = ui::loadPanel(0, kHdUir, LOOKUP);
    ui::callCtrlCallback(HdLookupPanelHandle, LOOKUP_ADDLINE, ui::EVENT_COMMIT);
    ui::setCtrlVal(HdAddLookupPanelHandle, ADDLOOKUP_LABEL, std::string("PEP, A"));
    ui::callCtrlCallback(HdAddLookupPanelHandle, ADDLOOKUP_ADD, ui::EVENT_COMMIT);
    std::string label, value;
    ASSERT_EQ(ui::getLabelFromIndex(HdLookupPanelHandle, LOOKUP_LIST, 0, label), 0);
    ui::Value v;
    ASSERT_EQ(ui::getValueFromIndex(HdLookupPanelHandle, LOOKUP_LIST, 0, v), 0);
    EXPECT_EQ(std::get<std::string>(v), label);
    HdxTarget t;
    ASSERT_TRUE(ParseHdxTargetLine(label, t));
    EXPECT_EQ(label, HdxTargetLine(t));

    const ui::detail::Control* list = ui::detail::findControl(HdLookupPanelHandle, LOOKUP_LIST);
    ASSERT_NE(list, nullptr);
    const std::vector<ui::detail::LabelColumn> row = ui::detail::listRowColumns(*list, label);
    const std::vector<std::string> shown = {"400.0000", "410.0000", "1", "1", "0.50", "1", "1", "PEP, A"};
    ASSERT_EQ(row.size(), shown.size());
    const auto& headings = list->def.columns;
    std::vector<std::string> titles;
    for (const ui::ColumnDef& h : headings)
        titles.push_back(h.label);
    EXPECT_EQ(titles, (std::vector<std::string>{"", "Min m/z", "Max m/z", "Min Z", "Max Z", "Tolerance (%)",
                                                "N term.", "C term.", "Label"}))
        << "a first column for the check marks";
    int left = headings[0].width;
    for (std::size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(row[i].text, shown[i]);
        EXPECT_EQ(row[i].align, 'c') << headings[i + 1].label;
        EXPECT_EQ(row[i].pixel, left) << headings[i + 1].label;
        left += headings[i + 1].width;
        EXPECT_EQ(row[i].end, left) << headings[i + 1].label;
    }
    ui::callCtrlCallback(HdAddLookupPanelHandle, ADDLOOKUP_DONE, ui::EVENT_COMMIT);
    ui::discardPanel(HdLookupPanelHandle);
    HdLookupPanelHandle = -1;
}

} // namespace
