// The KENDRICK panel, the formula calculators and the PETRO panel's repair buttons, on a peak
// list of protonated ions: C19H30N + n CH2 (four odd entries), a lone odd C19H28NO and
// C20H33 + n CH2 (three even entries).
#include "analysis/data/slot_table.h"
#include "analysis/formula/kendrick_csv.h"
#include "analysis/formula/kendrick_list_rows.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/gui/formula/formula_panels.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/panels/formula_calculator_panels.h"
#include "analysis/panels/petro/petro.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/vuvarazi/calibrate.h"
#include "analysis/panels/vuvarazi/kendrick.h"
#include "analysis/panels/vuvarazi/peaklist.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Mass of CH2, the step between neighbouring members of both homologous series built in SetUp.
constexpr double kCh2 = 14.015650064;
constexpr double kA0 = 272.237276;   // C19H30N+
constexpr double kB0 = 273.257677;   // C20H33+
constexpr double kLone = 286.216541; // C19H28NO+
constexpr double kLawA = 1e8;        // m/z = A / f

// Reads a whole text file into a string; a path that cannot be opened yields an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test starts from slot 0 holding a record with eight found peaks, with both peak-list panels
// filled and the Kendrick button already pressed, so KENDRICK, KENDRICK2 and PETRO are open. The
// formula and calibration panels are opened by the tests themselves and discarded in TearDown.
class KendrickPanel : public ::testing::Test {
protected:
    ui::ScopedScriptedResponder popups;
    // The process id keeps concurrent runs of this suite out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("vantorix_kendrick_panel_" + std::to_string(::getpid()));

    SpectrumRecord& record() { return panels[0].spectrum; }
    int K() const { return KendrickPanelHandle; }

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Clearing every slot gives each test the same empty table, whatever an earlier test left
        // behind.
        for (SpectrumSlot& s : panels)
            s = SpectrumSlot{};
        PeakSearch = PeakSearchSettings{};
        // Four decimals make the list labels read 272.2373 for A0.
        PeakSearch.PeakMzDecimals = 4;
        PeakSearch.SearchLowMz = 200;
        PeakSearch.SearchHighMz = 1000;
        SpectrumSlot& slot = panels[0];
        slot.in_use = 1;
        slot.y_max = 1000;
        slot.x_unit = XUNIT_MZ;
        SpectrumRecord& r = record();
        r.path = (dir / "run1.dat").string();
        r.point_count = 1000000;
        r.bandwidth = 1000000;
        r.domain = DOMAIN_FREQUENCY_MZ;
        r.cal_a = kLawA;
        r.cal_b = 0;
        SetCurrentSlot(0);
        struct Peak {
            double mz, height;
        };
        std::vector<Peak> peaks;
        // Heights fall with each member: series A has 1000, 900, 800 and 700, series B has 600,
        // 500 and 400, and the lone peak has 50, so A is the most abundant series and B the next.
        for (int k = 0; k < 4; ++k)
            peaks.push_back({kA0 + k * kCh2, 1000.0 - 100 * k});
        for (int k = 0; k < 3; ++k)
            peaks.push_back({kB0 + k * kCh2, 600.0 - 100 * k});
        peaks.push_back({kLone, 50.0});
        std::sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.mz > b.mz; });
        std::vector<FoundPeak> found;
        for (const Peak& p : peaks) { // scan order: high m/z first
            FoundPeak f;
            f.frequency = kLawA / p.mz;
            f.entry.apex = f.frequency; // one point per hertz
            f.entry.height = p.height;
            // This width gives a resolving power of 200000 at every peak, for example 272.2373 /
            // 0.0013612; the saved report prints it as 200000.00.
            f.entry.fwhm = p.mz / 200000;
            f.entry.sn = 50;
            f.entry.mz = p.mz;
            found.push_back(f);
            r.peaks.push_back(f.entry);
        }
        r.peak_count = static_cast<int>(found.size());
        PeaklistPanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST);
        Peaklist2PanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST2);
        FillPeakLists(PeaklistPanelHandle, Peaklist2PanelHandle, found, slot.y_max, 1.0, 4, false);
        PeakListOrigin = PeakListSource{0, r.path, true};
        // Pressing the Kendrick button runs the Kendrick step on the eight peaks; every test needs
        // the panels it opens.
        ASSERT_EQ(press(Peaklist2PanelHandle, PEAKLIST2_KENDRICK), 0);
        ASSERT_GT(KendrickPanelHandle, 0);
        ASSERT_GT(Kendrick2PanelHandle, 0);
    }

    void TearDown() override {
        CloseKendrickWork();
        DiscardPanelHandle(MolecalPanelHandle);
        DiscardPanelHandle(MolecalunoPanelHandle);
        DiscardPetroPanel();
        DiscardPanelHandle(KendrickPanelHandle);
        for (int* h : {&PeaklistPanelHandle, &Peaklist2PanelHandle, &CalibratePanelHandle})
            DiscardPanelHandle(*h);
        // Only LabelsOnThePlotAndOff creates a plot panel, through Initialize_Display.
        if (panels[0].plot_panel > 0)
            ui::discardPanel(panels[0].plot_panel);
        KendrickWork = FormulaWorkspace{};
        SetCurrentSlot(-1);
        for (SpectrumSlot& s : panels)
            s = SpectrumSlot{};
        fs::remove_all(dir);
    }

    // Sends a commit event to the control, as a click would, and returns the callback's result,
    // which some commands set to -1 when their dialog is cancelled.
    static int press(int panel, int control) {
        return ui::callCtrlCallback(panel, control, ui::EVENT_COMMIT);
    }
    int rows() const {
        int n = 0;
        ui::getNumListItems(K(), KENDRICK_NUMBER, n);
        return n;
    }
    std::string label(int row) const {
        std::string s;
        ui::getLabelFromIndex(K(), KENDRICK_NUMBER, row, s);
        return s;
    }
    bool checked(int row) const {
        bool on = false;
        ui::isListItemChecked(K(), KENDRICK_NUMBER, row, on);
        return on;
    }
    // Lists the indices of all checked rows of KENDRICK_NUMBER, in row order.
    std::vector<int> checkedRows() const {
        std::vector<int> out;
        for (int r = 0; r < rows(); ++r)
            if (checked(r))
                out.push_back(r);
        return out;
    }
    bool peakChecked(int row) const {
        bool on = false;
        ui::isListItemChecked(Peaklist2PanelHandle, PEAKLIST2_NUMBER, row, on);
        return on;
    }
    // Selects the row first so the list callback sees it as the current row, then sends the event.
    void listEvent(int row, int event) {
        ui::setCtrlIndex(K(), KENDRICK_NUMBER, row);
        ui::callCtrlCallback(K(), KENDRICK_NUMBER, event);
    }
    // Returns the raw variant of a KENDRICK2_TABLE cell; tests read it as int, double or string
    // according to the column.
    ui::Value cell(int row, int column) const {
        ui::Value v;
        ui::getTableCellVal(Kendrick2PanelHandle, KENDRICK2_TABLE, row, column, v);
        return v;
    }
    static bool visible(int panel, int control) {
        ui::Value v = 0;
        ui::getCtrlAttr(panel, control, ui::Attr::Visible, v);
        return std::get<int>(v) != 0;
    }
    static bool dimmed(int panel, int control) {
        ui::Value v = 0;
        ui::getCtrlAttr(panel, control, ui::Attr::Dimmed, v);
        return std::get<int>(v) != 0;
    }
    // Runs the batch calculator's formula pass over every series.
    void assignAll() {
        ASSERT_GT(LoadMolecal(), 0);
        press(MolecalPanelHandle, MOLECAL_CALC_FORM);
    }
};

// Peak-list rows by m/z: A0 0, B0 1, lone 2, A1 3, B1 4, A2 5, B2 6, A3 7.
// Kendrick list rows: 0-3 odd series A, 4 blank, 5 the lone odd peak, 6 asterisks, 7 blank,
// 8-10 even series B. Results table: A 1-4, lone 5, divider 6, B 7-9.
TEST_F(KendrickPanel, StepFillsTheListAndTheResultsTable) {
    ASSERT_EQ(rows(), 11);
    EXPECT_EQ(KendrickRowInt(label(0), kKendrickRowNumber), 1);
    EXPECT_EQ(KendrickRowInt(label(0), kKendrickRowOdd), 1);
    EXPECT_NE(label(0).find("272.2373"), std::string::npos);
    EXPECT_TRUE(label(4).empty());
    // The lone peak is the second odd series, numbered 1.
    EXPECT_EQ(KendrickRowInt(label(5), kKendrickRowSeries), 1);
    EXPECT_NE(label(6).find(std::string(107, '*')), std::string::npos);
    EXPECT_TRUE(label(7).empty());
    EXPECT_EQ(KendrickRowInt(label(10), kKendrickRowNumber), 3);
    EXPECT_FALSE(visible(K(), KENDRICK_FORMLA_CALCULATOR));

    int tableRows = 0;
    ui::getNumTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, tableRows);
    ASSERT_EQ(tableRows, 9); // five odd rows, the divider, three even rows
    EXPECT_EQ(std::get<int>(cell(1, 1)), 1);
    EXPECT_NEAR(std::get<double>(cell(1, 2)), kA0, 1e-6);
    EXPECT_EQ(std::get<int>(cell(1, 6)), 272); // "Nom Kendrick": the nominal Kendrick mass
    // The expected -8 is 272 mod 14, which is 6, minus 14.
    EXPECT_EQ(std::get<int>(cell(1, 8)), -8);  // "Nom Z": Z*
    EXPECT_EQ(std::get<int>(cell(1, 14)), 1);  // first row of the peak list
    EXPECT_EQ(std::get<int>(cell(5, 10)), 1);
    // The divider row holds an empty string where the other rows hold numbers.
    EXPECT_EQ(std::get<std::string>(cell(6, 1)), "");
    EXPECT_EQ(std::get<int>(cell(7, 1)), 1);
    EXPECT_EQ(std::get<int>(cell(7, 7)), 0);
    ui::Value pageVisible = 1;
    ui::getPanelAttr(ProcessedPanelHandle, ui::Attr::Visible, pageVisible);
    // The Kendrick step leaves the PETRO panel's processed page hidden.
    EXPECT_EQ(std::get<int>(pageVisible), 0);
}

TEST_F(KendrickPanel, DoubleClicksSelectAndDeselectASeriesAndBlankRowsStayUnchecked) {
    // Double-clicking any member checks its whole run of rows, which is bounded by the blank row
    // 4.
    listEvent(2, ui::EVENT_LEFT_DOUBLE_CLICK);
    EXPECT_EQ(checkedRows(), (std::vector<int>{0, 1, 2, 3}));
    listEvent(9, ui::EVENT_LEFT_DOUBLE_CLICK);
    EXPECT_EQ(checkedRows(), (std::vector<int>{0, 1, 2, 3, 8, 9, 10}));
    // A right double-click unchecks series A and leaves series B checked.
    listEvent(3, ui::EVENT_RIGHT_DOUBLE_CLICK);
    EXPECT_EQ(checkedRows(), (std::vector<int>{8, 9, 10}));
    listEvent(5, ui::EVENT_LEFT_DOUBLE_CLICK); // a series of one, between a blank and the asterisks
    EXPECT_EQ(checkedRows(), (std::vector<int>{5, 8, 9, 10}));
    // A blank row checked by hand is unchecked again by the list's commit handling.
    ui::checkListItem(K(), KENDRICK_NUMBER, 4, true);
    listEvent(4, ui::EVENT_COMMIT);
    EXPECT_FALSE(checked(4));
    // Double-clicking a blank row changes nothing.
    listEvent(7, ui::EVENT_LEFT_DOUBLE_CLICK);
    EXPECT_EQ(checkedRows(), (std::vector<int>{5, 8, 9, 10}));
}

TEST_F(KendrickPanel, FindAndNextAbundantSeries) {
    // The Next button stays dimmed until a first Find has picked a series.
    EXPECT_TRUE(dimmed(K(), KENDRICK_NEXTMAX));
    // A minimum of three admits series A and B but not the one-peak series.
    ui::setCtrlVal(K(), KENDRICK_MINSERIES, 3);
    press(K(), KENDRICK_FINDMAX);
    EXPECT_EQ(checkedRows(), (std::vector<int>{0, 1, 2, 3}));
    // The abundance is the sum of the members' heights, each taken as a percent of y_max 1000: 100
    // + 90 + 80 + 70 = 340 for A, and 60 + 50 + 40 = 150 for B below.
    EXPECT_NEAR(ui::ctrlDouble(K(), KENDRICK_CURR_K_ABUN), 340, 1e-9);
    EXPECT_FALSE(dimmed(K(), KENDRICK_NEXTMAX));
    press(K(), KENDRICK_NEXTMAX);
    EXPECT_EQ(checkedRows(), (std::vector<int>{8, 9, 10}));
    EXPECT_EQ(ui::ctrlIndex(K(), KENDRICK_NUMBER), 8);
    EXPECT_NEAR(ui::ctrlDouble(K(), KENDRICK_CURR_K_ABUN), 150, 1e-9);
    // Only series of four count: the three-member series is passed over.
    ui::setCtrlVal(K(), KENDRICK_MINSERIES, 4);
    press(K(), KENDRICK_NEXTMAX);
    // No series after B reaches four members, so the index and the abundance fall back to 0.
    EXPECT_EQ(ui::ctrlIndex(K(), KENDRICK_NUMBER), 0);
    EXPECT_EQ(ui::ctrlDouble(K(), KENDRICK_CURR_K_ABUN), 0);
}

TEST_F(KendrickPanel, LocateAndTableSearch) {
    ui::setCtrlIndex(K(), KENDRICK_NUMBER, 9); // second even entry, fifth peak
    press(K(), KENDRICK_LOCATE);
    // Row 9 is B1, which is row 4 of the peak list in m/z order.
    EXPECT_EQ(ui::ctrlIndex(Peaklist2PanelHandle, PEAKLIST2_NUMBER), 4);
    ui::setCtrlIndex(K(), KENDRICK_NUMBER, 6);
    press(K(), KENDRICK_LOCATE); // the asterisk row locates nothing
    EXPECT_EQ(ui::ctrlIndex(Peaklist2PanelHandle, PEAKLIST2_NUMBER), 4);

    ui::setCtrlVal(K(), KENDRICK_STRING, std::string("286.25"));
    ui::callCtrlCallback(K(), KENDRICK_STRING, ui::EVENT_COMMIT);
    // Searching for 286.25 lands on A1 at 286.2529, row 1, rather than on the lone peak at
    // 286.2165.
    press(K(), KENDRICK_K_SEARCH);
    EXPECT_EQ(ui::ctrlInt(K(), KENDRICK_SEARCHED), 1);
    EXPECT_EQ(ui::ctrlIndex(K(), KENDRICK_NUMBER), 1);
    press(K(), KENDRICK_K_SEARCH);
    // After a second search with the same text, the search button is dimmed.
    EXPECT_TRUE(dimmed(K(), KENDRICK_K_SEARCH));
    ui::setCtrlVal(K(), KENDRICK_STRING, std::string("273.25"));
    // Committing new text resets KENDRICK_SEARCHED to -1 and enables the search again; 273.25 then
    // finds B0 at row 8.
    ui::callCtrlCallback(K(), KENDRICK_STRING, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlInt(K(), KENDRICK_SEARCHED), -1);
    EXPECT_FALSE(dimmed(K(), KENDRICK_K_SEARCH));
    press(K(), KENDRICK_K_SEARCH);
    EXPECT_EQ(ui::ctrlInt(K(), KENDRICK_SEARCHED), 8);
}

TEST_F(KendrickPanel, SaveWritesTheReportAndReportsAFileItCannotWrite) {
    const fs::path relative = dir / "k.csv";
    popups->fileAnswers.push_back({ui::FILE_NEW, relative.string()});
    press(K(), KENDRICK_SAVE);
    const std::string text = readFile(relative);
    // The report opens with the peak count and the search range from PeakSearch; A0's line shows
    // its abundance as 100 percent and its resolving power.
    EXPECT_EQ(text.rfind("There were 8 Peaks found from m/z=   200.00    to m/z=  1000.00.\n", 0), 0u);
    EXPECT_NE(text.find("There were ,5 odd peaks, and ,3 even peaks"), std::string::npos);
    EXPECT_NE(text.find("\n       1,   272.2373,100.0000,  200000.00,"), std::string::npos);

    const fs::path full = dir / "full.csv";
    popups->fileAnswers.push_back({ui::FILE_NEW, full.string()});
    press(K(), KENDRICK_SAVE3);
    EXPECT_NE(readFile(full).find("Peak Number, Calibrant, Mass,"), std::string::npos);

    popups->fileAnswers.push_back({ui::FILE_NEW, (dir / "missing" / "k.csv").string()});
    // The folder named missing is never created, so the write fails with a message and no file is
    // written.
    press(K(), KENDRICK_SAVE2);
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].title, "File Output Error");

    std::string out;
    // Called with 2 and the data path, SaveKendrick writes the full report beside the data file
    // under the data file's name with _processed.csv, and returns that name through out.
    EXPECT_EQ(SaveKendrick(2, (dir / "run1.dat").string(), record(), &out, KENDRICK_CSV_FULL), 0);
    EXPECT_EQ(out, (dir / "run1_processed.csv").string());
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(SaveKendrick(0, "", record(), nullptr, KENDRICK_CSV_RELATIVE), -1); // cancelled
}

TEST_F(KendrickPanel, CalibrateHandsTheCheckedSeriesToTheCalibrationTable) {
    ui::checkListItem(Peaklist2PanelHandle, PEAKLIST2_NUMBER, 1, true); // replaced by the Kendrick checks
    listEvent(0, ui::EVENT_LEFT_DOUBLE_CLICK);
    press(K(), KENDRICK_CALIBRATE);
    // KENDRICK_CALIBRATE checks exactly A's peak-list rows 0, 3, 5 and 7 and clears the rest.
    for (int row : {0, 3, 5, 7})
        EXPECT_TRUE(peakChecked(row)) << row;
    for (int row : {1, 2, 4, 6})
        EXPECT_FALSE(peakChecked(row)) << row;
    const std::vector<CalibrantRow> table = ReadCalibrationTable(CalibratePanelHandle);
    ASSERT_EQ(table.size(), 4u);
    // Each calibrant starts with its theoretical mass equal to its measured one.
    EXPECT_EQ(table[0].theoretical, table[0].measured);
    EXPECT_NEAR(table[0].measured, kA0, 1e-6);
}

TEST_F(KendrickPanel, ReferenceCalibrationKeepsOnlyAssignedCalibrants) {
    listEvent(0, ui::EVENT_LEFT_DOUBLE_CLICK);
    listEvent(8, ui::EVENT_LEFT_DOUBLE_CLICK);
    const fs::path refs = dir / "series.ref";
    // The reference list holds A0, A1 and A3 but not A2 or any mass of B, so only three of the
    // seven checked peaks are matched.
    std::ofstream(refs) << std::setprecision(12) << kA0 << "\n"
                        << kA0 + kCh2 << "\n"
                        << kA0 + 3 * kCh2 << "\n";
    popups->fileAnswers.push_back({ui::FILE_EXISTING, refs.string()});
    EXPECT_EQ(press(K(), KENDRICK_ACALIBRATE), 0);
    const std::vector<CalibrantRow> table = ReadCalibrationTable(CalibratePanelHandle);
    ASSERT_EQ(table.size(), 3u);
    for (const CalibrantRow& r : table)
        EXPECT_GT(r.theoretical, 0);
    EXPECT_EQ(ui::ctrlInt(CalibratePanelHandle, CALIBRATE_POINTS), 3);
    EXPECT_LT(ui::ctrlDouble(CalibratePanelHandle, CALIBRATE_RMS), 0.01);
    // A cancelled reference list ends the command.
    EXPECT_EQ(press(K(), KENDRICK_ACALIBRATE), -1);
}

TEST_F(KendrickPanel, QuickCalibrationBuildsTheCh2LadderFromTheChosenFormula) {
    // Double-clicking A1 checks series A; the quick calibration then opens the single calculator
    // on the series' first member, A0, marked odd.
    listEvent(1, ui::EVENT_LEFT_DOUBLE_CLICK);
    press(K(), KENDRICK_QUICKCAL);
    const int uno = MolecalunoPanelHandle;
    ASSERT_GT(uno, 0);
    EXPECT_NEAR(ui::ctrlDouble(uno, MOLECALUNO_MZ), kA0, 1e-6);
    EXPECT_EQ(ui::ctrlInt(uno, MOLECALUNO_QUICK), 1);
    EXPECT_EQ(ui::ctrlInt(uno, MOLECALUNO_ODDEVEN), 1);
    EXPECT_TRUE(visible(uno, MOLECALUNO_RECAL));
    int candidates = 0;
    ui::getNumListItems(uno, MOLECALUNO_FORMULA, candidates);
    ASSERT_GE(candidates, 1);
    int c20 = -1;
    for (int i = 0; i < candidates; ++i) {
        std::string s;
        ui::getLabelFromIndex(uno, MOLECALUNO_FORMULA, i, s);
        // Candidate labels spell formulas as comma-separated pairs of element and count.
        if (s.find("C,19,H,30,N,1,") != std::string::npos)
            c20 = i;
    }
    ASSERT_GE(c20, 0);
    ui::setCtrlIndex(uno, MOLECALUNO_FORMULA, c20);
    // An upper mass of 300 keeps A0 and A1 (286.25) but cuts off A2 at 300.27.
    ui::setCtrlVal(uno, MOLECALUNO_UPMASS, 300.0);
    press(uno, MOLECALUNO_RECAL);
    EXPECT_NEAR(ui::ctrlDouble(uno, MOLECALUNO_THEORMASS), kA0, 1e-5);
    const std::vector<CalibrantRow> table = ReadCalibrationTable(CalibratePanelHandle);
    ASSERT_EQ(table.size(), 2u); // the ladder stops at the upper mass
    EXPECT_NEAR(table[1].theoretical, table[0].theoretical + kCh2, 1e-9);
}

TEST_F(KendrickPanel, QuickCalibrationCanFitAndApply) {
    listEvent(0, ui::EVENT_LEFT_DOUBLE_CLICK);
    record().cal_a = kLawA * (1 + 0.5e-6); // half a ppm off, within the matching tolerance
    press(K(), KENDRICK_QUICKCAL);
    const int uno = MolecalunoPanelHandle;
    ASSERT_GT(uno, 0);
    ui::setCtrlIndex(uno, MOLECALUNO_FORMULA, 0);
    // An upper mass of 330 lies above A3 at 314.28, so all four measured members of A can enter
    // the table.
    ui::setCtrlVal(uno, MOLECALUNO_UPMASS, 330.0);
    press(uno, MOLECALUNO_RECAL_2);
    const std::vector<CalibrantRow> table = ReadCalibrationTable(CalibratePanelHandle);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_LT(ui::ctrlDouble(CalibratePanelHandle, CALIBRATE_RMS), 0.01);
    // The fit is applied, which brings cal_a back within 0.1 ppm of the true law.
    EXPECT_NEAR(record().cal_a, kLawA, kLawA * 1e-7); // applied to the spectrum
}

TEST_F(KendrickPanel, LabelsOnThePlotAndOff) {
    // Every point gets a flat value so that slot 0 has data to draw.
    record().data.assign(static_cast<std::size_t>(record().point_count), 1.0f);
    Initialize_Display(0, 0);
    const int plot = panels[0].plot_panel;
    ASSERT_GT(plot, 0);
    const auto annotations = [&] {
        int n = 0;
        for (const ui::PlotInfo& p : ui::graphPlots(plot, PLOTPANEL_GRAPH))
            n += p.kind == ui::PlotKind::Annotation;
        return n;
    };
    press(K(), KENDRICK_LABEL);
    // Eight annotations are expected, one per peak in the Kendrick arrays.
    EXPECT_EQ(annotations(), 8);
    EXPECT_FALSE(visible(K(), KENDRICK_LABEL));
    EXPECT_TRUE(visible(K(), KENDRICK_KILL_LABEL));
    // Each labelled entry keeps a positive annotation id.
    EXPECT_GT(KendrickWork.arrays.odd[0].label_id, 0);
    press(K(), KENDRICK_KILL_LABEL);
    EXPECT_EQ(annotations(), 0);
    EXPECT_TRUE(visible(K(), KENDRICK_LABEL));
}

TEST_F(KendrickPanel, BatchAssignmentShowsFormulasAndFigures) {
    assignAll();
    // Only the first row of series A carries the formula escape; row 1 shows no formula in its
    // label.
    EXPECT_NE(label(0).find(std::string(kKendrickFormulaEscape)), std::string::npos);
    EXPECT_NE(label(0).find("C,19,H,30,N,1,"), std::string::npos);
    EXPECT_NE(label(8).find("C,20,H,33,"), std::string::npos);
    EXPECT_EQ(label(1).find(kKendrickFormulaEscape), std::string::npos);
    EXPECT_GT(KendrickWork.arrays.odd[0].dbe, 0);
    EXPECT_DOUBLE_EQ(std::get<double>(cell(1, 11)), KendrickWork.arrays.odd[0].dbe);
    // Row 2 of the table, A1, is assigned C20H32N, one CH2 above A0's C19H30N.
    EXPECT_NE(std::get<std::string>(cell(2, 13)).find("C,20,H,32,N,1,"), std::string::npos);
    EXPECT_NE(std::get<std::string>(cell(7, 13)).find("C,20,H,33,"), std::string::npos);
    EXPECT_LT(std::fabs(std::get<double>(cell(2, 16))), 0.01);
    EXPECT_TRUE(visible(K(), KENDRICK_RMS));
    // Assignment makes the RMS figure and the PETRO manual repair button visible.
    EXPECT_TRUE(visible(PetroPanelHandle, PETRO_FIXNOHITMAN));
    EXPECT_GT(ui::ctrlDouble(K(), KENDRICK_PERCENT2), 99.0);
}

TEST_F(KendrickPanel, SortedCandidateListUpdatesWithTheRowTheUserChose) {
    assignAll();
    ASSERT_GT(LoadMolecaluno(), 0);
    const int uno = MolecalunoPanelHandle;
    // On the single calculator the ion-mode switches exclude each other; on the batch calculator
    // they do not, as the PETRO button test shows.
    press(uno, FORMCALC_NEG);
    EXPECT_EQ(ui::ctrlInt(uno, FORMCALC_NEG), 1);
    EXPECT_EQ(ui::ctrlInt(uno, FORMCALC_POS), 0);
    press(uno, FORMCALC_POS);
    EXPECT_EQ(ui::ctrlInt(uno, FORMCALC_NEG), 0);
    EXPECT_EQ(ui::ctrlInt(uno, FORMCALC_POS), 1);
    ui::setCtrlVal(uno, MOLECALUNO_SORT, 1);
    ui::setCtrlVal(uno, FORMCALC_MASS_ACCURACY, 50.0);
    // Asks for B1, given as even series index 1, with the candidates sorted and a mass accuracy of
    // 50.
    ui::setCtrlVal(uno, MOLECALUNO_MZ, kB0 + kCh2);
    ui::setCtrlVal(uno, MOLECALUNO_ODDEVEN, 0);
    ui::setCtrlVal(uno, MOLECALUNO_KENINDEX, 1);
    press(uno, MOLECALUNO_CALC_FORM);
    EXPECT_TRUE(visible(uno, MOLECALUNO_UPDATE_KENDRICK));
    EXPECT_TRUE(visible(uno, MOLECALUNO_ASSIGN_NOHIT));
    int n = 0;
    ui::getNumListItems(uno, MOLECALUNO_FORMULA, n);
    ASSERT_GE(n, 2);
    // Choose a candidate other than the best: the last row of the sorted list.
    std::string chosen;
    ui::getLabelFromIndex(uno, MOLECALUNO_FORMULA, n - 1, chosen);
    const std::vector<std::string> columns = ui::listLabelColumns(chosen);
    ASSERT_GE(columns.size(), 3u);
    ui::setCtrlIndex(uno, MOLECALUNO_FORMULA, n - 1);
    // Cleared here so that the update setting it to 1 can be seen.
    SingleCalcDoneFlag = 0;
    press(uno, MOLECALUNO_UPDATE_KENDRICK);
    EXPECT_EQ(SingleCalcDoneFlag, 1);
    // The third column of the chosen label is the formula text written into B1's entry.
    EXPECT_NE(KendrickWork.arrays.even[1].formula.find(columns[2]), std::string::npos)
        << KendrickWork.arrays.even[1].formula << " / " << columns[2];
}

TEST_F(KendrickPanel, AssignNoHitClearsTheSeriesAndTheManualRepairEndsWhenTheCalculatorCloses) {
    assignAll();
    ASSERT_GT(LoadMolecaluno(), 0);
    // Odd index 2 is A2, and the no-hit is applied to all four members of its series.
    ui::setCtrlVal(MolecalunoPanelHandle, MOLECALUNO_ODDEVEN, 1);
    ui::setCtrlVal(MolecalunoPanelHandle, MOLECALUNO_KENINDEX, 2);
    press(MolecalunoPanelHandle, MOLECALUNO_ASSIGN_NOHIT);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(KendrickWork.arrays.odd[static_cast<std::size_t>(i)].formula, "No Hit");
    EXPECT_NE(KendrickWork.arrays.odd[4].formula, "No Hit"); // the lone peak is a series of its own
    EXPECT_TRUE(std::isnan(std::get<double>(cell(1, 11))));
    // A no-hit row shows NaN in the double-bond column and an empty formula.
    EXPECT_EQ(std::get<std::string>(cell(1, 13)), "");

    // The repair opens the calculator on the no-hit series and waits; closing the calculator by
    // its frame ends the repair, and nothing could close the Kendrick work meanwhile.
    bool busyDuringRepair = false, kendrickSurvived = false;
    double offeredMz = 0;
    QObject context; // the timer dies with the test
    // The timer fires while the PETRO press is still inside the repair's wait, so its checks see
    // the repair in progress.
    QTimer::singleShot(50, &context, [&] {
        busyDuringRepair = ui::isBusy();
        // Closing the Kendrick work is tried during the repair, and the Kendrick panel must come
        // through it.
        CloseKendrickWork();
        kendrickSurvived = ui::isValidPanel(KendrickPanelHandle);
        offeredMz = ui::ctrlDouble(MolecalunoPanelHandle, MOLECALUNO_MZ);
        ui::callPanelCallback(MolecalunoPanelHandle, ui::EVENT_CLOSE);
    });
    press(PetroPanelHandle, PETRO_FIXNOHITMAN);
    EXPECT_TRUE(busyDuringRepair);
    EXPECT_TRUE(kendrickSurvived);
    EXPECT_NEAR(offeredMz, kA0 + kCh2, 1e-6); // the row where the run reached two members
    EXPECT_FALSE(ui::isBusy());
    EXPECT_EQ(MolecalunoPanelHandle, -1);
    // Closing the calculator by its frame sets FixNoHitStopFlag.
    EXPECT_EQ(FixNoHitStopFlag, 1);
}

TEST_F(KendrickPanel, ManualRepairMovesPastASeriesLeftWithoutFormula) {
    assignAll();
    // Series A (odd index 0) and series B (even index 0) are both set to No Hit before the repair.
    for (const bool odd : {true, false}) {
        ASSERT_GT(LoadMolecaluno(), 0);
        ui::setCtrlVal(MolecalunoPanelHandle, MOLECALUNO_ODDEVEN, odd ? 1 : 0);
        ui::setCtrlVal(MolecalunoPanelHandle, MOLECALUNO_KENINDEX, 0);
        press(MolecalunoPanelHandle, MOLECALUNO_ASSIGN_NOHIT);
    }
    // Each offered series is answered "No Hit" again; the repair then goes on to the next one
    // and ends after the last.
    std::vector<double> offered;
    QObject context;
    // Answers only while the calculator is open and SingleCalcDoneFlag is still 0, then re-arms
    // itself every 20 ms as long as the repair keeps the interface busy.
    std::function<void()> answer = [&] {
        if (MolecalunoPanelHandle > 0 && ui::isValidPanel(MolecalunoPanelHandle) && SingleCalcDoneFlag == 0) {
            offered.push_back(ui::ctrlDouble(MolecalunoPanelHandle, MOLECALUNO_MZ));
            press(MolecalunoPanelHandle, MOLECALUNO_ASSIGN_NOHIT);
        }
        if (ui::isBusy())
            QTimer::singleShot(20, &context, answer);
    };
    QTimer::singleShot(20, &context, answer);
    press(PetroPanelHandle, PETRO_FIXNOHITMAN);
    // The repair offers each no-hit series once, at its second member: A1, then B1.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_NEAR(offered[0], kA0 + kCh2, 1e-6);
    EXPECT_NEAR(offered[1], kB0 + kCh2, 1e-6);
    EXPECT_FALSE(ui::isBusy());
}

TEST_F(KendrickPanel, PetroFormulaCalculatorButtonOpensTheBatchCalculator) {
    // A negative trap voltage opens the batch calculator in negative ion mode.
    record().trap_voltage = -1;
    press(PetroPanelHandle, PETRO_FORMLA_CALCULATOR);
    ASSERT_GT(MolecalPanelHandle, 0);
    EXPECT_EQ(ui::ctrlInt(MolecalPanelHandle, FORMCALC_NEG), 1);
    EXPECT_EQ(ui::ctrlInt(MolecalPanelHandle, FORMCALC_POS), 0);
    // Its ion-mode switches are independent of each other.
    ui::setCtrlVal(MolecalPanelHandle, FORMCALC_POS, 1);
    press(MolecalPanelHandle, FORMCALC_POS);
    EXPECT_EQ(ui::ctrlInt(MolecalPanelHandle, FORMCALC_NEG), 1);
}

TEST_F(KendrickPanel, AutomaticRepairShowsTheNoHitPass) {
    assignAll();
    ASSERT_GT(LoadMolecaluno(), 0);
    ui::setCtrlVal(MolecalunoPanelHandle, MOLECALUNO_ODDEVEN, 1);
    ui::setCtrlVal(MolecalunoPanelHandle, MOLECALUNO_KENINDEX, 0);
    // Series A is set to No Hit and the calculator is closed, which leaves one series for the
    // automatic pass.
    press(MolecalunoPanelHandle, MOLECALUNO_ASSIGN_NOHIT);
    ASSERT_EQ(KendrickWork.arrays.odd[0].formula, "No Hit");
    press(MolecalunoPanelHandle, MOLECALUNO_CLOSE);
    EXPECT_EQ(MolecalunoPanelHandle, -1);

    press(PetroPanelHandle, PETRO_FIXNOHITAUTO);
    ASSERT_GT(MolecalPanelHandle, 0);
    // During the automatic repair only the no-hit pass button is shown; running it brings back the
    // normal buttons.
    EXPECT_FALSE(visible(MolecalPanelHandle, MOLECAL_CALC_FORM));
    EXPECT_FALSE(visible(MolecalPanelHandle, MOLECAL_CONTINUE));
    EXPECT_TRUE(visible(MolecalPanelHandle, MOLECAL_CALC_NOHITS));
    press(MolecalPanelHandle, MOLECAL_CALC_NOHITS);
    EXPECT_TRUE(visible(MolecalPanelHandle, MOLECAL_CALC_FORM));
    EXPECT_FALSE(visible(MolecalPanelHandle, MOLECAL_CALC_NOHITS));
    // The no-hit pass gave the cleared series its formula again.
    EXPECT_NE(KendrickWork.arrays.odd[0].formula.find("C,19,H,30,N,1,"), std::string::npos);
    EXPECT_NE(label(0).find("C,19,H,30,N,1,"), std::string::npos);
}

TEST_F(KendrickPanel, ClosingFreesTheArraysOnlyAfterTheBatchCalculator) {
    // Closing KENDRICK also discards PETRO but keeps the arrays; they are cleared only when the
    // Kendrick work itself is closed.
    press(K(), KENDRICK_CLOSE);
    EXPECT_EQ(KendrickPanelHandle, -1);
    EXPECT_EQ(PetroPanelHandle, -1);
    EXPECT_EQ(KendrickWork.arrays.odd.size(), 5u);

    press(Peaklist2PanelHandle, PEAKLIST2_KENDRICK);
    ASSERT_GT(LoadMolecal(), 0);
    // Declining the quit confirmation keeps the batch calculator open.
    popups->confirmAnswers.push_back(false);
    press(MolecalPanelHandle, MOLECAL_QUIT);
    EXPECT_GT(MolecalPanelHandle, 0);
    ui::callPanelCallback(PetroPanelHandle, ui::EVENT_CLOSE); // the PETRO frame closes the Kendrick work
    EXPECT_EQ(KendrickPanelHandle, -1);
    EXPECT_EQ(MolecalPanelHandle, -1);
    // Closing the work also discards the batch calculator and clears the arrays.
    EXPECT_TRUE(KendrickWork.arrays.odd.empty());

    press(Peaklist2PanelHandle, PEAKLIST2_KENDRICK);
    ASSERT_GT(LoadMolecal(), 0);
    popups->confirmAnswers.push_back(true);
    press(MolecalPanelHandle, MOLECAL_QUIT);
    // There are two confirmations so far: the declined quit and this accepted one.
    ASSERT_EQ(popups->ofKind("confirm").size(), 2u);
    EXPECT_EQ(popups->ofKind("confirm")[1].title, "Quit QUARN Analysis");
    EXPECT_EQ(popups->ofKind("confirm")[1].text, "Are you sure to quit QUARN Formula Calculator?");
    EXPECT_EQ(MolecalPanelHandle, -1); // a discarded panel's handle is reset
}

TEST_F(KendrickPanel, SingleCalculatorReopensWhereTheUserMovedIt) {
    ASSERT_GT(LoadMolecaluno(), 0);
    ui::setPanelAttr(MolecalunoPanelHandle, ui::Attr::Top, 140);
    ui::setPanelAttr(MolecalunoPanelHandle, ui::Attr::Left, 220);
    // The move event stores the panel position, which the next LoadMolecaluno reuses.
    ui::callPanelCallback(MolecalunoPanelHandle, ui::EVENT_PANEL_MOVE);
    ASSERT_GT(LoadMolecaluno(), 0);
    ui::Value top = 0, left = 0;
    ui::getPanelAttr(MolecalunoPanelHandle, ui::Attr::Top, top);
    ui::getPanelAttr(MolecalunoPanelHandle, ui::Attr::Left, left);
    EXPECT_EQ(std::get<int>(top), 140);
    EXPECT_EQ(std::get<int>(left), 220);
    // Puts back 60 and 100 so the stored position does not carry into later tests.
    MolecalunoPanelTop = 60;
    MolecalunoPanelLeft = 100;
}

TEST_F(KendrickPanel, PanelsKeepTheirLayoutWhenResized) {
    // Lower than its resource the Petro panel lays its tab pages and commands out to the window,
    // down to its least height; its width stays.
    const struct {
        int asked, kept;
    } heights[] = {{665, 665}, {500, 500}, {300, kPetroPanelLeastHeight}};
    ui::Value w = 0, h = 0, top = 0;
    for (const auto& c : heights) {
        SCOPED_TRACE(c.asked);
        ui::setPanelAttr(PetroPanelHandle, ui::Attr::Height, c.asked);
        // A width of 900 is asked for too, but the panel keeps kPetroPanelWidth.
        ui::setPanelAttr(PetroPanelHandle, ui::Attr::Width, 900);
        ui::callPanelCallback(PetroPanelHandle, ui::EVENT_PANEL_SIZE);
        ui::getPanelAttr(PetroPanelHandle, ui::Attr::Width, w);
        ui::getPanelAttr(PetroPanelHandle, ui::Attr::Height, h);
        EXPECT_EQ(std::get<int>(w), kPetroPanelWidth);
        EXPECT_EQ(std::get<int>(h), c.kept);
        ui::getCtrlAttr(PetroPanelHandle, PETRO_CLOSE, ui::Attr::Top, top);
        // The close button sits 35 above the bottom, for example at 465 for a height of 500.
        EXPECT_EQ(std::get<int>(top), c.kept - 35);
        // The tab control ends above the commands, and its tables inside it.
        ui::Value tabTop = 0, tabHeight = 0, tableHeight = 0, resultsTop = 0;
        ui::getCtrlAttr(PetroPanelHandle, PETRO_TAB, ui::Attr::Top, tabTop);
        ui::getCtrlAttr(PetroPanelHandle, PETRO_TAB, ui::Attr::Height, tabHeight);
        ui::getCtrlAttr(PetroPanelHandle, PETRO_RMS, ui::Attr::Top, resultsTop);
        // The tab control ends at least 16 above the top of PETRO_RMS.
        EXPECT_LE(std::get<int>(tabTop) + std::get<int>(tabHeight), std::get<int>(resultsTop) - 16);
        ui::getCtrlAttr(ProcessedPanelHandle, PROCESSED_TABLE, ui::Attr::Height, tableHeight);
        EXPECT_LT(std::get<int>(tableHeight), std::get<int>(tabHeight));
        EXPECT_GE(std::get<int>(tableHeight), 12 * 19);
    }
    // Restores the full height of 665 after the smaller cases.
    ui::setPanelAttr(PetroPanelHandle, ui::Attr::Height, 665);
    ui::callPanelCallback(PetroPanelHandle, ui::EVENT_PANEL_SIZE);

    // KENDRICK is clamped the same way, to its own minimum height and fixed width.
    ui::setPanelAttr(K(), ui::Attr::Height, 300);
    ui::callPanelCallback(K(), ui::EVENT_PANEL_SIZE);
    ui::getPanelAttr(K(), ui::Attr::Height, h);
    ui::getPanelAttr(K(), ui::Attr::Width, w);
    EXPECT_EQ(std::get<int>(h), kKendrickPanelMinHeight);
    EXPECT_EQ(std::get<int>(w), kKendrickPanelWidth);
    ui::getCtrlAttr(K(), KENDRICK_CLOSE, ui::Attr::Top, top);
    EXPECT_EQ(std::get<int>(top), 462);
}

} // namespace
