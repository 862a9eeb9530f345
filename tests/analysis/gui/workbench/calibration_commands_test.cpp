/*
 * Drives the calibration commands of the peak-list panels through scripted popups. It covers
 * manual and automatic calibration filling the calibration table, fitting, Apply with standard and
 * walking laws, peak-list and table files, the HD helper, peak labels, recalibrated copies of
 * stored files and the site tolerance for automatic matching. Every test works on slot 0, whose
 * five peaks lie exactly on a known law while the record's A term is 0.5 ppm high, so a fit must
 * bring A and B back. Slots, peak-search settings, panel handles and label lists are globals,
 * reset in SetUp and TearDown. File and confirm dialogs take their answers in the order they were
 * queued.
 */
#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/apply_calibration.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/hd_helper_panel.h"
#include "analysis/gui/workbench/peak_list_commands.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/panels/vuvarazi/calibrate.h"
#include "analysis/panels/vuvarazi/hdhelper.h"
#include "analysis/panels/vuvarazi/peaklist.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/calibration/calibration_table.h"
#include "analysis/workbench/display/annotation_table.h"
#include "analysis/workbench/peaks/peak_list_file.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "analysis/workbench/settings/preferences.h"
#include "analysis/workbench/settings/program_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/control_access.h"
#include "platform/ui/panels.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The law the peaks follow is m = A/f + B/f²; trueFrequency solves it for f.
constexpr double kTrueA = 1.5e8, kTrueB = -1e9;
const std::vector<double> kMasses{301.14123, 402.2, 503.3, 604.4, 705.5}; // theoretical m/z

double trueFrequency(double m) {
    return (kTrueA + std::sqrt(kTrueA * kTrueA + 4 * m * kTrueB)) / (2 * m);
}

// Reads the whole file as text, for comparison with expected strings or their prefixes.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Slot 0: one point per hertz, a law a little off the true one, and five peaks found at the
// true frequencies of kMasses; the peak-list panels filled as a search leaves them.
class CalibrationCommands : public ::testing::Test {
protected:
    // Dialogs take their answers from fileAnswers, confirmAnswers and multiFileAnswers in queued
    // order; the popups shown are read back through records, ofKind and shown.
    ui::ScopedScriptedResponder popups;
    testsupport::ScratchDir scratch; // a folder of its own: test runs side by side never share it
    fs::path dir = scratch.path();

    SpectrumSlot& slot() { return panels[0]; }
    SpectrumRecord& record() { return panels[0].spectrum; }

    // Slots and PeakSearch are globals, so they are cleared first. point_count equal to bandwidth
    // gives one point per hertz.
    void SetUp() override {
        for (SpectrumSlot& s : panels)
            s = SpectrumSlot{};
        PeakSearch = PeakSearchSettings{};
        PeakSearch.PeakMzDecimals = 4;
        slot().in_use = 1;
        slot().y_max = 1000;
        slot().x_unit = XUNIT_MZ;
        SpectrumRecord& r = record();
        r.path = (dir / "run1.dat").string();
        r.point_count = 1000000;
        r.bandwidth = 1000000;
        r.domain = DOMAIN_FREQUENCY_MZ;
        // With A 0.5 ppm high and m ≈ A/f, each measured m/z comes out about 0.5 ppm above its
        // true mass: 402.2 reads about 402.200201.
        r.cal_a = kTrueA * (1 + 0.5e-6);
        r.cal_b = kTrueB;
        SetCurrentSlot(0);
        std::vector<FoundPeak> found;
        // The peaks are stored from 705.5 down to 301.14123 with heights 100 to 500, so peaks[4]
        // is 301.14123 and 402.2 has height 400. The lists show them the other way up: list row 0
        // is 301.14123 and row 4 is 705.5.
        for (auto it = kMasses.rbegin(); it != kMasses.rend(); ++it) { // scan order: high m/z first
            FoundPeak p;
            p.frequency = trueFrequency(*it);
            p.entry.apex = p.frequency;
            p.entry.height = 100.0 * (found.size() + 1);
            p.entry.fwhm = 0.002;
            p.entry.sn = 10;
            p.entry.mz = *it;
            found.push_back(p);
            r.peaks.push_back(p.entry);
        }
        r.peak_count = static_cast<int>(found.size());
        PeaklistPanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST);
        Peaklist2PanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST2);
        // Relative abundance is taken against y_max 1000, so height 400 shows as 40.
        FillPeakLists(PeaklistPanelHandle, Peaklist2PanelHandle, found, slot().y_max, 1.0, 4, false);
        // Ties the lists to slot 0 and its path; commands refuse once that slot is closed.
        PeakListOrigin = PeakListSource{0, r.path, true};
        // The calibration panel's handle, which every test uses to read the table and the
        // constants.
        cal = CalibrationPanel();
    }

    // Undoes what SetUp and the tests leave in globals, so each test starts with no panels, no
    // labels and no current slot.
    void TearDown() override {
        for (int* h :
             {&PeaklistPanelHandle, &Peaklist2PanelHandle, &CalibratePanelHandle, &HdHelperPanelHandle})
            if (*h > 0) {
                ui::discardPanel(*h);
                *h = -1;
            }
        PeakTextPlots.clear();
        SetCurrentSlot(-1);
        for (SpectrumSlot& s : panels)
            s = SpectrumSlot{};
    }

    int press(int panel, int control) { return ui::callCtrlCallback(panel, control, ui::EVENT_COMMIT); }
    // List rows count from 0. Ticks add to those already set, so a second call keeps the earlier
    // rows ticked.
    void check(std::initializer_list<int> rows) {
        for (int r : rows)
            ui::checkListItem(Peaklist2PanelHandle, PEAKLIST2_NUMBER, r, true);
    }
    int listRows(int panel, int control) {
        int n = 0;
        ui::getNumListItems(panel, control, n);
        return n;
    }
    bool checked(int row) {
        bool on = false;
        ui::isListItemChecked(Peaklist2PanelHandle, PEAKLIST2_NUMBER, row, on);
        return on;
    }
    // Writes the reference list and queues its path as the answer to the next file dialog, which
    // the automatic calibration opens.
    fs::path writeReferences(const std::string& text) {
        const fs::path p = dir / "lock.ref";
        std::ofstream(p) << text;
        popups->fileAnswers.push_back({1, p.string()});
        return p;
    }

    // Stays -1 until SetUp opens the calibration panel.
    int cal = -1;
};

// A single tick is refused with the operator message. Rows 1 and 3 then join row 0, giving three
// calibrants.
TEST_F(CalibrationCommands, CalibrateFillsTheTableFromCheckedPeaks) {
    check({0});
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE);
    EXPECT_TRUE(popups->shown("Operator Error", "Must check at least 2 \n peaks for calibration"));
    check({1, 3});
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE);
    const std::vector<CalibrantRow> rows = ReadCalibrationTable(cal);
    ASSERT_EQ(rows.size(), 3u);
    // Index 1 is 402.2. Its frequency is the true one, and until a mass is typed, theoretical
    // equals measured: 402.2 × (1 + 0.5e-6) ≈ 402.200201.
    EXPECT_EQ(rows[1].number, 2);
    EXPECT_NEAR(rows[1].frequency, trueFrequency(402.2), 1e-6);
    EXPECT_EQ(rows[1].theoretical, rows[1].measured);
    EXPECT_NEAR(rows[1].measured, 402.2 * (1 + 0.5e-6), 1e-4);
    EXPECT_DOUBLE_EQ(rows[1].relativeAbundance, 400 * 100.0 / 1000); // second-lowest m/z: height 400
    // CALIBRATE_POINTS counts the rows, and ATERM starts from the record's stored A.
    EXPECT_EQ(ui::ctrlInt(cal, CALIBRATE_POINTS), 3);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(cal, CALIBRATE_ATERM), record().cal_a);
}

// Reference list, matches, table, fit: A and B come back to the true law; APPLY moves the
// record and relabels the lists.
TEST_F(CalibrationCommands, AutoCalibrateThenApply) {
    // 999.0 matches no peak, so three of the four references tick list rows 0, 2 and 4 (301.14123,
    // 503.3 and 705.5) and become the table rows.
    writeReferences("; lock masses\n301.14123\n503.3\n705.5\n999.0\n");
    ASSERT_EQ(press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE_AUTO), 0);
    EXPECT_TRUE(checked(0));
    EXPECT_FALSE(checked(1));
    EXPECT_TRUE(checked(2));
    EXPECT_TRUE(checked(4));
    const std::vector<CalibrantRow> rows = ReadCalibrationTable(cal);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[2].theoretical, 705.5);
    // Three exact points on the true law: the fit returns A within 1e-9 and B within 1e-6
    // relative, with an RMS near 0.
    EXPECT_NEAR(ui::ctrlDouble(cal, CALIBRATE_ATERM), kTrueA, 1e-9 * kTrueA);
    EXPECT_NEAR(ui::ctrlDouble(cal, CALIBRATE_BTERM), kTrueB, 1e-6 * std::fabs(kTrueB));
    EXPECT_LT(ui::ctrlDouble(cal, CALIBRATE_RMS), 1e-6);
    // The error column holds text, which is parsed here to check that row 3's error is about 0
    // ppm.
    EXPECT_NEAR(std::strtod(std::get<std::string>([&] {
                                ui::Value v;
                                ui::getTableCellVal(cal, CALIBRATE_TABLE, 2, CALCOL_ERROR, v);
                                return v;
                            }())
                                .c_str(),
                            nullptr),
                0, 1e-3);

    // Apply writes the fitted constants into the record under the standard law and recomputes peak
    // m/z. It relabels PEAKLIST with six decimals and PEAKLIST2 with PeakMzDecimals = 4.
    press(cal, CALIBRATE_APPLY);
    EXPECT_NEAR(record().cal_a, kTrueA, 1e-9 * kTrueA);
    EXPECT_EQ(record().cal_law, CAL_STANDARD);
    EXPECT_NEAR(record().peaks[4].mz, 301.14123, 1e-6);
    std::string label;
    ui::getLabelFromIndex(PeaklistPanelHandle, PEAKLIST_MZ, 1, label);
    EXPECT_EQ(label, "402.200000");
    ui::getLabelFromIndex(Peaklist2PanelHandle, PEAKLIST2_NUMBER, 0, label);
    EXPECT_EQ(ui::listLabelColumns(label).at(1), "301.1412");
    // Relabelling keeps all five list rows.
    EXPECT_EQ(listRows(Peaklist2PanelHandle, PEAKLIST2_NUMBER), 5);
}

// A calibration moves the masses, not the peaks: the ticked rows and the theoretical masses typed
// for them are there again for a second (walking) calibration after Apply and Close.
TEST_F(CalibrationCommands, TicksAndTypedMassesOutliveApplyAndClose) {
    // All five peaks are ticked. Table rows count from 1, and the table ascends in m/z, so row r
    // takes kMasses[r − 1] through the INPUT box.
    check({0, 1, 2, 3, 4});
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE);
    for (int row = 1; row <= 5; ++row) {
        ui::setActiveTableCell(cal, CALIBRATE_TABLE, row, CALCOL_THEORETICAL);
        ui::setCtrlVal(cal, CALIBRATE_INPUT, kMasses[row - 1]);
        press(cal, CALIBRATE_INPUT);
    }
    press(cal, CALIBRATE_CALCULATE);
    press(cal, CALIBRATE_APPLY);
    press(cal, CALIBRATE_CLOSE);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(checked(i)) << i;

    // Exact masses on five peaks fit the true law, so after Apply each measured m/z lands within 1
    // ppm of its typed mass.
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE);
    const std::vector<CalibrantRow> rows = ReadCalibrationTable(cal);
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_DOUBLE_EQ(rows[i].theoretical, kMasses[i]);
        EXPECT_NEAR(rows[i].measured, kMasses[i], 1e-6 * kMasses[i]);
    }
}

// A cell edited as the user edits it: the text typed into the cell's editor, committed.
void typeIntoCalibrationCell(int panel, int row, int column, const QString& text) {
    // Edits through the view's model as a cell editor would commit. Rows and columns count from 1
    // here and from 0 in the model. The assertion also passes when setData refuses text the cell
    // already shows.
    auto* view = qobject_cast<QAbstractItemView*>(ui::detail::controlWidget(panel, CALIBRATE_TABLE));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->model()->setData(view->model()->index(row - 1, column - 1), text, Qt::EditRole) ||
                text == view->model()->index(row - 1, column - 1).data().toString());
}

// Masses typed straight into the Theoretical cells come back for a second calibration with one
// more peak ticked; so do masses typed in the Theoretical box after the user opened a row's
// Frequency cell (its editor holds the rounded frequency) and left it as it was.
TEST_F(CalibrationCommands, TypedMassesComeBackForAWalkingCalibrationWithOneMorePeak) {
    // Typed to five decimals, as a user types them: no calibration law meets all four exactly.
    std::vector<double> typed;
    // Alternating ±2 ppm, rounded to five decimals: 301.14123 becomes 301.14063 and 402.2 becomes
    // 402.20080. With the 0.5 ppm offset, every error stays well above 0.1 ppm.
    for (int i = 0; i < 4; ++i)
        typed.push_back(std::round(kMasses[i] * (1 + (i % 2 ? 2e-6 : -2e-6)) * 1e5) / 1e5);
    check({0, 1, 2, 3});
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE);
    for (int row = 1; row <= 2; ++row)
        typeIntoCalibrationCell(cal, row, CALCOL_THEORETICAL, QString::number(typed[row - 1], 'f', 5));
    for (int row = 3; row <= 4; ++row) {
        // In rows 3 and 4 the Frequency cell gets back its own text rounded to two decimals, then
        // the mass goes in through the INPUT box. The table must keep the unrounded frequency.
        const QString shown = QString::number(ReadCalibrationTable(cal)[row - 1].frequency, 'f', 2);
        typeIntoCalibrationCell(cal, row, CALCOL_FREQUENCY, shown);
        ui::setActiveTableCell(cal, CALIBRATE_TABLE, row, CALCOL_THEORETICAL);
        ui::setCtrlVal(cal, CALIBRATE_INPUT, typed[row - 1]);
        press(cal, CALIBRATE_INPUT);
    }
    std::vector<CalibrantRow> rows = ReadCalibrationTable(cal);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].frequency, trueFrequency(kMasses[2])) << "an unchanged edit keeps the full value";
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_TRUE(rows[i].errorPpm.has_value() && std::fabs(*rows[i].errorPpm) > 0.1) << i;
    press(cal, CALIBRATE_CALCULATE);
    press(cal, CALIBRATE_APPLY);
    press(cal, CALIBRATE_CLOSE);

    // Adds 705.5 to the four ticks kept from before; no mass was typed for its row.
    check({4});
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE);
    rows = ReadCalibrationTable(cal);
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].theoretical, typed[i]) << i;
        // The fit could not meet all four typed masses, so each row keeps more than 0.1 ppm
        // between theoretical and measured. This shows the typed values were kept and not reset to
        // the measured ones.
        EXPECT_GT(std::fabs(rows[i].theoretical - rows[i].measured), 1e-7 * typed[i]) << i;
    }
    EXPECT_EQ(rows[4].theoretical, rows[4].measured) << "the new peak starts from its measured m/z";
}

TEST_F(CalibrationCommands, AutoCalibrateStopsWhenTooFewPeaksMatch) {
    // One reference matches one peak. It is refused like a manual calibration with one tick: ATERM
    // is untouched and exactly one message is shown.
    writeReferences("301.14123\n");
    ui::setCtrlVal(cal, CALIBRATE_ATERM, 123.0);
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE_AUTO);
    EXPECT_TRUE(popups->shown("Operator Error", "Must check at least 2 \n peaks for calibration"));
    EXPECT_EQ(ui::ctrlDouble(cal, CALIBRATE_ATERM), 123.0);
    EXPECT_TRUE(popups->ofKind("message").size() == 1);

    // A cancelled dialog and an unopenable file both return -1, and the second also shows an
    // error. No peak stays ticked through any of the three attempts.
    popups->fileAnswers.push_back({0, ""});
    EXPECT_EQ(press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE_AUTO), -1);
    popups->fileAnswers.push_back({1, (dir / "missing.ref").string()});
    EXPECT_EQ(press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE_AUTO), -1);
    EXPECT_TRUE(popups->shown("Calibration error", "Could not open calibration data file"));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(checked(i));
}

// Five calibrants, two a segment: four segments, and the peak at calibrant 3's frequency gets
// calibrant 3's theoretical m/z.
TEST_F(CalibrationCommands, WalkingCalibrationOnApply) {
    check({0, 1, 2, 3, 4});
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE);
    // The rows take the exact masses in order, and WriteCalibrationTable puts them back on the
    // panel for Apply to read.
    std::vector<CalibrantRow> rows = ReadCalibrationTable(cal);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].theoretical = kMasses[i];
    // Segments run from high to low frequency: the table is listed upwards in m/z already.
    WriteCalibrationTable(cal, rows);
    ui::setCtrlVal(cal, CALIBRATE_WALKING, 1);
    ui::setCtrlVal(cal, CALIBRATE_WALKPTS, 2);
    press(cal, CALIBRATE_APPLY);
    EXPECT_EQ(record().cal_law, CAL_WALKING);
    EXPECT_EQ(record().segment_count, 4);
    std::string label;
    ui::getLabelFromIndex(PeaklistPanelHandle, PEAKLIST_MZ, 2, label);
    EXPECT_EQ(label, "503.300000");

    Get_New_Panel(panels); // a new spectrum switches the walking calibration off
    EXPECT_EQ(ui::ctrlInt(cal, CALIBRATE_WALKING), 0);
    ui::setCtrlVal(cal, CALIBRATE_WALKING, 1);
    ui::setCtrlVal(cal, CALIBRATE_WALKPTS, 1); // fewer than two: nothing applied
    record().cal_law = CAL_STANDARD;
    press(cal, CALIBRATE_APPLY);
    EXPECT_EQ(record().cal_law, CAL_STANDARD);
}

// SAVE_2 asks for a path and writes FormatPeakListFile with its last argument true. SAVE2 asks
// nothing and writes run1.pks beside the spectrum with it false. s mirrors what the command uses:
// four m/z decimals, scale 1, percent base 10 and PeakSearch's thresholds.
TEST_F(CalibrationCommands, PeakListFiles) {
    const fs::path chosen = dir / "chosen.pks";
    popups->fileAnswers.push_back({2, chosen.string()});
    press(Peaklist2PanelHandle, PEAKLIST2_SAVE_2);
    PeakListFileSettings s;
    s.mzDecimals = 4;
    s.scale = 1;
    s.percentBase = 10;
    s.noiseThreshold = PeakSearch.NoiseThreshold;
    s.peakThreshold = PeakSearch.PeakThreshold;
    EXPECT_EQ(readFile(chosen), FormatPeakListFile(record(), s, true));

    press(Peaklist2PanelHandle, PEAKLIST2_SAVE2);
    EXPECT_EQ(readFile(dir / "run1.pks"), FormatPeakListFile(record(), s, false));

    popups->fileAnswers.push_back({0, ""}); // cancelled: nothing
    press(Peaklist2PanelHandle, PEAKLIST2_SAVE);
    // A folder that does not exist gives one File Output Error; the cancelled save before it
    // showed nothing.
    popups->fileAnswers.push_back({2, (dir / "no" / "such.pks").string()});
    press(Peaklist2PanelHandle, PEAKLIST2_SAVE);
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].title, "File Output Error");
}

// Commands act on the spectrum the list was made from; once it is closed they say so.
TEST_F(CalibrationCommands, ClosedSpectrumIsRefused) {
    // Closing slot 0 leaves the lists in place but removes their origin, so neither the save
    // beside the spectrum nor the calibration may run.
    CloseSlot(0);
    check({0, 1});
    press(Peaklist2PanelHandle, PEAKLIST2_SAVE2);
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE);
    EXPECT_TRUE(
        popups->shown("Operator Error", "The spectrum this peak list was made from has been closed."));
    EXPECT_FALSE(fs::exists(dir / "run1.pks"));
    EXPECT_EQ(ReadCalibrationTable(cal).size(), 0u);
}

TEST_F(CalibrationCommands, PanelConstants) {
    check({0, 1});
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE);
    // The B box sets ATERM to B / 6.512114795548e-8, so 7 gives about 1.0749e8.
    ui::setCtrlVal(cal, CALIBRATE_B, 7.0);
    press(cal, CALIBRATE_B);
    EXPECT_NEAR(ui::ctrlDouble(cal, CALIBRATE_ATERM), 7.0 / 6.512114795548e-8, 1e-3);
    // A trap voltage of zero is refused and the record keeps 1.0; a negative value such as −2 is
    // accepted.
    ui::setCtrlVal(cal, CALIBRATE_TRAPS, 0.0);
    press(cal, CALIBRATE_TRAPS);
    EXPECT_TRUE(popups->shown("Error : Trap Plates must be non zero",
                              "Trap plates will not be set to zero. Command aborted"));
    EXPECT_EQ(record().trap_voltage, 1.0);
    ui::setCtrlVal(cal, CALIBRATE_TRAPS, -2.0);
    press(cal, CALIBRATE_TRAPS);
    EXPECT_EQ(record().trap_voltage, -2.0);

    // INPUT changes the active row's theoretical m/z and its error.
    SetCalibrationColumnPrecisions(6, 4, true);
    // Active row 2 is calibrant index 1, and the INPUT box sets its theoretical m/z.
    ui::setActiveTableCell(cal, CALIBRATE_TABLE, 2, 1);
    ui::setCtrlVal(cal, CALIBRATE_INPUT, 402.0);
    press(cal, CALIBRATE_INPUT);
    EXPECT_EQ(ReadCalibrationTable(cal)[1].theoretical, 402.0);
    // The table shows the error rounded to the precision setting but keeps its full value.
    const double measured = ReadCalibrationTable(cal)[1].measured;
    EXPECT_EQ(*ReadCalibrationTable(cal)[1].errorPpm, *CalibrationErrorPpm(measured, 402.0));
    ui::Value shown;
    ui::getTableCellVal(cal, CALIBRATE_TABLE, 2, CALCOL_ERROR, shown);
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.4f", *CalibrationErrorPpm(measured, 402.0));
    EXPECT_EQ(std::get<std::string>(shown), rounded);

    // The confirm names the active row, Peak Number 2. Deleting it leaves one row, too few for
    // Calculate's fit.
    popups->confirmAnswers.push_back(true);
    press(cal, CALIBRATE_DELETE);
    ASSERT_EQ(popups->ofKind("confirm").size(), 1u);
    EXPECT_EQ(popups->ofKind("confirm")[0].text, "Delete Peak Number 2 ?");
    EXPECT_EQ(ReadCalibrationTable(cal).size(), 1u);
    press(cal, CALIBRATE_CALCULATE); // one calibrant left: refused, constants unchanged
    EXPECT_TRUE(popups->shown("Calibration Error", "Linear Fit Failed"));
}

// An existing CSV is overwritten only when the confirm is answered yes; answering no keeps "keep".
// Saving the .ref file to a new path asks nothing, and the file starts with the 37-character
// header line.
TEST_F(CalibrationCommands, TableFilesAskBeforeOverwriting) {
    check({0, 1});
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE);
    const fs::path csv = dir / "table.csv";
    std::ofstream(csv) << "keep";
    popups->fileAnswers.push_back({1, csv.string()});
    popups->confirmAnswers.push_back(false);
    press(cal, CALIBRATE_SAVECSV);
    EXPECT_EQ(readFile(csv), "keep");
    popups->fileAnswers.push_back({1, csv.string()});
    popups->confirmAnswers.push_back(true);
    press(cal, CALIBRATE_SAVECSV);
    EXPECT_EQ(readFile(csv).rfind("Calibration results from Quarn analysis\n", 0), 0u);
    popups->fileAnswers.push_back({2, (dir / "t.ref").string()});
    press(cal, CALIBRATE_SAVE);
    EXPECT_EQ(readFile(dir / "t.ref").substr(0, 37), "; Calibration file for Quarn analysis");
}

// Rows 1 and 2 (m/z 402.2 and 503.3) are deleted: the same row index is looked at again.
TEST_F(CalibrationCommands, HdHelperDeletesCheckedPeaks) {
    // HDHELP opens a helper that lists the same five peaks in the lists' order.
    press(Peaklist2PanelHandle, PEAKLIST2_HDHELP);
    ASSERT_GT(HdHelperPanelHandle, 0);
    EXPECT_EQ(listRows(HdHelperPanelHandle, HDHELPER_NUMBER), 5);
    ui::checkListItem(HdHelperPanelHandle, HDHELPER_NUMBER, 1, true);
    ui::checkListItem(HdHelperPanelHandle, HDHELPER_NUMBER, 2, true);
    press(HdHelperPanelHandle, HDHELPER_DELETE);
    // The three peaks left keep record order (705.5, 604.4, 301.14123), and all three lists drop
    // to three rows.
    ASSERT_EQ(record().peak_count, 3);
    EXPECT_NEAR(record().peaks[0].mz, 705.5, 1e-9);
    EXPECT_NEAR(record().peaks[1].mz, 604.4, 1e-9);
    EXPECT_NEAR(record().peaks[2].mz, 301.14123, 1e-9);
    EXPECT_EQ(listRows(HdHelperPanelHandle, HDHELPER_NUMBER), 3);
    EXPECT_EQ(listRows(PeaklistPanelHandle, PEAKLIST_FREQUENCY), 3);
    EXPECT_EQ(listRows(Peaklist2PanelHandle, PEAKLIST2_NUMBER), 3);
    const fs::path saved = dir / "hd.pks";
    popups->fileAnswers.push_back({2, saved.string()});
    press(HdHelperPanelHandle, HDHELPER_SAVE);
    EXPECT_EQ(readFile(saved).substr(0, 13), "There were 3 ");
}

// Labels go to the peak list's graph and the text list once: a second LABEL adds only newly
// checked peaks; the decimals come from the graph preferences.
TEST_F(CalibrationCommands, LabelsAreNotRepeated) {
    // Filling the data with 1.0 per point lets Initialize_Display and Update_Display give slot 0 a
    // plot panel, where LABEL draws.
    record().data.assign(static_cast<std::size_t>(record().point_count), 1.0f);
    Initialize_Display(0, 0);
    Update_Display(0);
    const int plot = slot().plot_panel;
    ASSERT_GT(plot, 0);
    const PreferenceValues saved = preferences.values;
    // With nothing ticked, no label is made.
    press(Peaklist2PanelHandle, PEAKLIST2_LABEL);
    EXPECT_TRUE(PeakTextPlots.empty());
    check({0, 2});
    // Two presses with rows 0 and 2 ticked make two labels, not four.
    press(Peaklist2PanelHandle, PEAKLIST2_LABEL);
    press(Peaklist2PanelHandle, PEAKLIST2_LABEL);
    ASSERT_EQ(PeakTextPlots.size(), 2u);
    EXPECT_EQ(Annotations.count(), 2);
    preferences.values.PEAKMZ = 0;
    check({3});
    press(Peaklist2PanelHandle, PEAKLIST2_LABEL);
    ASSERT_EQ(PeakTextPlots.size(), 5u); // rounded to whole m/z every label is a new one
    // Row 3 is 604.4 with height 200; the text still shows six decimals of the rounded 604.
    EXPECT_EQ(PeakTextPlots[4].text, "604.000000, 200.000000");
    EXPECT_EQ(Annotations.rows().back().text, "604.000000, 200.000000");
    EXPECT_EQ(Annotations.rows().back().slot, 0);
    // preferences and Annotations are globals that TearDown leaves alone, so they are restored and
    // cleared here.
    preferences.values = saved;
    Annotations.clear();
    ui::discardPanel(plot);
}

} // namespace

// RECAL_SINGLE and RECAL_MULTIPLE: usable only after a fitted law was applied; they write
// "<file>.new" beside each file with the panel's constants and leave the files unchanged.
TEST_F(CalibrationCommands, RecalibrationWritesCopiesOfStoredFiles) {
    // Reads the Dimmed attribute as an int: 1 means dimmed, 0 means usable.
    auto dimmed = [&](int control) {
        ui::Value v;
        ui::getCtrlAttr(cal, control, ui::Attr::Dimmed, v);
        return std::get<int>(v);
    };
    // Two stored files, the spectrum's own and run2.dat, get the same header with Source Coeff0
    // and Coeff1 lines.
    testsupport::QuarnFileSpec spec;
    spec.header = testsupport::dataParameterLines(4, "");
    spec.header.insert(spec.header.end(), {"Source Coeff0: 1", "Source Coeff1: 2"});
    spec.samples = {1, 2, 3, 4};
    testsupport::writeQuarnFile(record().path, spec);
    testsupport::writeQuarnFile(dir / "run2.dat", spec);
    const std::string original = readFile(record().path);
    // Before any fit, the recalibration buttons are dimmed.
    EXPECT_EQ(dimmed(CALIBRATE_RECAL_SINGLE), 1);

    writeReferences("301.14123\n503.3\n705.5\n");
    ASSERT_EQ(press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE_AUTO), 0);
    EXPECT_EQ(dimmed(CALIBRATE_RECAL_SINGLE), 0);
    EXPECT_EQ(dimmed(CALIBRATE_RECAL_MULTIPLE), 0);

    press(cal, CALIBRATE_RECAL_SINGLE); // answered no: nothing written
    EXPECT_FALSE(fs::exists(record().path + ".new"));
    popups->confirmAnswers.push_back(true);
    press(cal, CALIBRATE_RECAL_SINGLE);
    // The unanswered first press still showed a confirm, so two confirms were shown by now.
    ASSERT_EQ(popups->ofKind("confirm").size(), 2u);
    EXPECT_EQ(popups->ofKind("confirm")[1].text, "Do you want to recalibrate the current file?");
    const std::string copy = readFile(record().path + ".new");
    const std::size_t at = copy.find("Source Coeff0:");
    ASSERT_NE(at, std::string::npos);
    // "Source Coeff0:" is 14 characters long, and the number after it is the fitted A.
    EXPECT_NEAR(std::strtod(copy.c_str() + at + 14, nullptr), kTrueA, 1e-6 * kTrueA);
    EXPECT_EQ(readFile(record().path), original);

    fs::remove(record().path + ".new");
    popups->confirmAnswers.push_back(false);
    // With the queued confirm answered no, only the file picked in the multi-file dialog gets a
    // .new copy.
    popups->multiFileAnswers.push_back({(dir / "run2.dat").string()});
    press(cal, CALIBRATE_RECAL_MULTIPLE);
    EXPECT_EQ(popups->ofKind("multifile").at(0).title, "Select Quarn / Vantorix files to recalibrate.");
    EXPECT_FALSE(fs::exists(record().path + ".new"));
    EXPECT_TRUE(fs::exists(dir / "run2.dat.new"));

    press(cal, CALIBRATE_CALCULATE); // a new fit must be applied before files are rewritten
    EXPECT_EQ(dimmed(CALIBRATE_RECAL_SINGLE), 1);
    EXPECT_EQ(dimmed(CALIBRATE_RECAL_MULTIPLE), 1);
}

// The matching tolerance comes from the site settings: the peaks sit 0.5 ppm from their
// references, so 0.1 ppm matches none of them and 0.001 m/z all of them.
TEST_F(CalibrationCommands, AutoCalibrationToleranceFromSiteSettings) {
    const ProgramSettings saved = programSettings;
    // Units 1 reads the limit in ppm, and 0.1 ppm is below the 0.5 ppm offset, so no peak matches.
    programSettings.AutoCalMassErrorLimit = 0.1;
    programSettings.AutoCalUnits = 1;
    writeReferences("301.14123\n503.3\n705.5\n");
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE_AUTO);
    EXPECT_TRUE(popups->shown("Operator Error", "Must check at least 2 \n peaks for calibration"));
    // Units 0 reads the limit in m/z: 0.001 exceeds 705.5 × 0.5e-6 ≈ 0.00035, so all three
    // references match.
    programSettings.AutoCalMassErrorLimit = 0.001;
    programSettings.AutoCalUnits = 0;
    writeReferences("301.14123\n503.3\n705.5\n");
    press(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE_AUTO);
    EXPECT_EQ(ReadCalibrationTable(cal).size(), 3u);
    // programSettings is global and is restored for the tests that follow.
    programSettings = saved;
}
