/*
 * Checks the ANALYZE panel's peak search on a synthetic spectrum held in slot 0, and the two peak
 * list panels that the search fills. Also covers the commands reached from those lists:
 * calibration, Kendrick, Recalibrate Special, the noise-report reply parser and the batch panel's
 * include/exclude switches. The panels array, the panel handle globals, PeakSearch and the current
 * slot are shared process-wide. That is why the fixture rebuilds the slots in SetUp, and why
 * TearDown discards any peak panel still open and resets the slots. Dialogs go to a scripted
 * responder, and the tests read back what was shown from it.
 */
#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/unattended_steps.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/noise_report.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/gui/workbench/recalibrate_special.h"
#include "analysis/panels/batch/batch.h"
#include "analysis/panels/batch_panels.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/vuvarazi/analyze.h"
#include "analysis/panels/vuvarazi/calibrate.h"
#include "analysis/panels/vuvarazi/kendrick.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi/peaklist.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/panels/vuvarazi/recalspec.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/control_access.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A higher point means a lower m/z: point 300 gives 3333.3, 500 gives 2000 and 700 gives 1428.6.
constexpr double kA = 1e6; // m/z = kA / point

// Writes samples to consecutive points from at upward; callers pass peak point - 2 so a
// five-sample shape peaks on the given point.
void put(SpectrumRecord& r, int at, std::initializer_list<float> samples) {
    for (float v : samples)
        r.data[static_cast<std::size_t>(at++)] = v;
}

// Slot 0 holds a spectrum shown against m/z with peaks at points 300, 500 and 700 (m/z 3333,
// 2000 and 1429) on a floor of 1; the ANALYZE panel is loaded with an absolute threshold of 5.
class PeakPanels : public ::testing::Test {
protected:
    // Records each dialog raised during a test, which the tests query with shown and ofKind.
    ui::ScopedScriptedResponder popups;

    // Every slot is cleared first, so nothing from an earlier test is left in panels.
    void SetUp() override {
        for (SpectrumSlot& s : panels)
            s = SpectrumSlot{};
        SpectrumSlot& slot = panels[0];
        slot.in_use = 1;
        slot.x_unit = XUNIT_MZ;
        slot.y_max = 10;
        SpectrumRecord& r = slot.spectrum;
        r.point_count = 1000;
        r.bandwidth = 1000;
        r.domain = DOMAIN_FREQUENCY_MZ;
        r.source_kind = SOURCE_BRUKER;
        r.cal_a = kA;
        r.cal_b = 0;
        r.cal_c = 0;
        r.data.assign(1000, 1.0f);
        // Each peak reads 2, 6, 10, 8, 3 around its point, giving a height of 10 over the floor of
        // 1.
        for (int at : {300, 500, 700})
            put(r, at - 2, {2, 6, 10, 8, 3});
        SetCurrentSlot(0);
        // PeakSearch is global; resetting it keeps an earlier test's search settings from leaking
        // in.
        PeakSearch = PeakSearchSettings{};
        // The bounds set next, kA/900.5 ≈ 1110 and kA/100.5 ≈ 9950 m/z, span points 100.5 to 900.5
        // and so cover all three peaks.
        AnalyzePanelHandle = ui::loadPanel(0, kVuvaraziUir, ANALYZE);
        ASSERT_GT(AnalyzePanelHandle, 0);
        set(ANALYZE_FPSTART, kA / 900.5);
        set(ANALYZE_FPEND, kA / 100.5);
        set(ANALYZE_FPRELATIVE, 0);
        set(ANALYZE_FPRELTHRESD, 5.0);
        set(ANALYZE_FPNOISETHRESD, 2.0);
        set(ANALYZE_PRECISION, 3);
    }

    // Only handles above 0 are discarded; the tests use 0 for panels never created and -1 for
    // discarded ones.
    void TearDown() override {
        for (int* handle : {&AnalyzePanelHandle, &PeaklistPanelHandle, &Peaklist2PanelHandle})
            if (*handle > 0) {
                ui::discardPanel(*handle);
                *handle = -1;
            }
        SetCurrentSlot(-1);
        for (SpectrumSlot& s : panels)
            s = SpectrumSlot{};
    }

    void set(int control, const ui::Value& v) { ui::setCtrlVal(AnalyzePanelHandle, control, v); }
    // Returns the callback's result; the tests read 0 as a search that ran and -1 as an abort.
    int press(int control) { return ui::callCtrlCallback(AnalyzePanelHandle, control, ui::EVENT_COMMIT); }

    // Collects every item label of a list control, in list order.
    static std::vector<std::string> labels(int panel, int control) {
        int n = 0;
        ui::getNumListItems(panel, control, n);
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            std::string label;
            ui::getLabelFromIndex(panel, control, i, label);
            out.push_back(label);
        }
        return out;
    }
    static std::vector<double> values(int panel, int control) {
        int n = 0;
        ui::getNumListItems(panel, control, n);
        std::vector<double> out;
        for (int i = 0; i < n; ++i) {
            ui::Value v;
            ui::getValueFromIndex(panel, control, i, v);
            // List item values are stored as either int or double, so both are read back as
            // double.
            out.push_back(std::holds_alternative<int>(v) ? std::get<int>(v) : std::get<double>(v));
        }
        return out;
    }
    SpectrumRecord& record() { return panels[0].spectrum; }
};

} // namespace

TEST_F(PeakPanels, AbundanceSearchFillsTheRecordAndListsLowestMzFirst) {
    EXPECT_EQ(press(ANALYZE_FIND), 0);
    EXPECT_EQ(PeakSearch.SnModeFlag, 0);
    EXPECT_FLOAT_EQ(PeakSearch.PeakThreshold, 5);
    ASSERT_EQ(record().peak_count, 3);
    // The record keeps scan order: highest m/z (point 300) first.
    EXPECT_NEAR(record().peaks[0].apex, 300 + 1.0 / 6, 1e-12);
    EXPECT_NEAR(record().peaks[2].apex, 700 + 1.0 / 6, 1e-12);
    ASSERT_GT(Peaklist2PanelHandle, 0);
    // Rows and hidden lists run from the lowest m/z; row number 1 carries the peak count.
    const auto rows = labels(Peaklist2PanelHandle, PEAKLIST2_NUMBER);
    ASSERT_EQ(rows.size(), 3u);
    const auto columns = ui::listLabelColumns(rows[0]);
    ASSERT_EQ(columns.size(), 7u);
    EXPECT_EQ(columns[0], "1");
    char mz[32];
    // The first row is record peak 2 (point 700, the lowest m/z), printed with the 3 decimals set
    // by ANALYZE_PRECISION.
    std::snprintf(mz, sizeof mz, "%.3f", record().peaks[2].mz);
    EXPECT_EQ(columns[1], mz);
    EXPECT_EQ(values(Peaklist2PanelHandle, PEAKLIST2_NUMBER), (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(labels(PeaklistPanelHandle, PEAKLIST_NUMBER), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(values(PeaklistPanelHandle, PEAKLIST_NUMBER), (std::vector<double>{3, 2, 1}));
    // The hidden MZ list holds the peak's apex point, not its m/z.
    EXPECT_EQ(values(PeaklistPanelHandle, PEAKLIST_MZ)[0], record().peaks[2].apex);
    EXPECT_EQ(values(PeaklistPanelHandle, PEAKLIST_RP)[2], record().peaks[0].fwhm);
    // Relative abundance: 100 x height / the slot's maximum of 10.
    EXPECT_EQ(labels(PeaklistPanelHandle, PEAKLIST_ABUNDANCE)[0],
              std::to_string(100 * record().peaks[2].height / 10));
    EXPECT_EQ(labels(PeaklistPanelHandle, PEAKLIST_SN).size(), 3u);
}

// What the user's File > Close would do to the current spectrum.
int g_closes = 0;
// Frees slot 0's samples and marks the slot unused; the counter shows whether Close actually ran.
void closeFirstSlot(int, int, void*, int) {
    ++g_closes;
    panels[0].spectrum.data.clear();
    panels[0].spectrum.data.shrink_to_fit();
    panels[0].in_use = 0;
}

TEST_F(PeakPanels, ClosingTheSpectrumWhileTheSearchRunsIsRefused) {
    // The main window's menu, with File > Close freeing the searched spectrum.
    const int main = ui::loadPanel(0, kVuvaraziUir, PARENT);
    const int bar = ui::getPanelMenuBar(main);
    ui::installMenuCallback(bar, PARENTMENU_FILE_CLOSE, closeFirstSlot, nullptr);
    auto* window = qobject_cast<QMainWindow*>(ui::detail::panelWidget(main));
    QAction* close = nullptr;
    // The Close action is found by the menu item id stored in its data.
    for (QAction* action : window->menuWidget()->findChildren<QAction*>())
        if (action->data().toInt() == PARENTMENU_FILE_CLOSE)
            close = action;
    ASSERT_NE(close, nullptr);
    const auto before = record().data;
    g_closes = 0;
    bool chosen = false;
    // The user chooses Close while the search lets the interface run.
    QTimer::singleShot(0, [&] {
        close->trigger();
        chosen = true;
    });
    EXPECT_EQ(press(ANALYZE_FIND), 0);
    EXPECT_TRUE(chosen) << "the search let the interface run";
    // Close was chosen during the search but did not run, so the searched samples were never
    // freed.
    EXPECT_EQ(g_closes, 0);
    EXPECT_EQ(panels[0].in_use, 1);
    EXPECT_EQ(record().data, before);
    EXPECT_EQ(record().peak_count, 3) << "the search finished";
    // Once the search is over, Close acts.
    close->trigger();
    EXPECT_EQ(g_closes, 1);
    ui::discardPanel(main);
}

TEST_F(PeakPanels, NoPeaksInTheRangeLeavesNoPanels) {
    set(ANALYZE_FPRELTHRESD, 50.0);
    press(ANALYZE_FIND);
    EXPECT_TRUE(popups->shown("Peak Find Results", "No Peaks Found in Search Region"));
    // 0 rather than -1: no peak panel was created.
    EXPECT_EQ(PeaklistPanelHandle, 0);
    EXPECT_EQ(Peaklist2PanelHandle, 0);
    EXPECT_EQ(record().peak_count, 0);
}

TEST_F(PeakPanels, RangeOutsideTheDataIsRefused) {
    set(ANALYZE_FPSTART, 100.0); // points 5000 .. 10000
    set(ANALYZE_FPEND, 200.0);
    press(ANALYZE_FIND);
    EXPECT_TRUE(popups->shown("Operator Error", "Incorrect Mass Range"));
    EXPECT_EQ(record().peak_count, 0);
    // The refused bounds are still stored in PeakSearch.
    EXPECT_EQ(PeakSearch.SearchLowMz, 100.0); // the user's bounds stay
    EXPECT_EQ(PeakSearch.SearchHighMz, 200.0);
}

TEST_F(PeakPanels, NotchesAreSortedAndExcludedAndAFirstNotchBelowTheRangeAborts) {
    set(ANALYZE_USEEXCLUDE, 1);
    ui::callCtrlCallback(AnalyzePanelHandle, ANALYZE_USEEXCLUDE, ui::EVENT_COMMIT);
    set(ANALYZE_NOTCHNUM, 2);
    ui::callCtrlCallback(AnalyzePanelHandle, ANALYZE_NOTCHNUM, ui::EVENT_COMMIT);
    int rows = 0;
    ui::getNumTableRows(AnalyzePanelHandle, ANALYZE_TABLE, rows);
    ASSERT_EQ(rows, 2);
    // Row 1 (1990 to 2010) covers the peak at m/z 2000; row 2 (1200 to 1300) lies below the 1428.6
    // peak, so only that one peak is dropped.
    ui::setTableCellVal(AnalyzePanelHandle, ANALYZE_TABLE, 1, 1, 1990.0); // given high m/z first
    ui::setTableCellVal(AnalyzePanelHandle, ANALYZE_TABLE, 1, 2, 2010.0);
    ui::setTableCellVal(AnalyzePanelHandle, ANALYZE_TABLE, 2, 1, 1200.0);
    ui::setTableCellVal(AnalyzePanelHandle, ANALYZE_TABLE, 2, 2, 1300.0);
    EXPECT_EQ(press(ANALYZE_FIND), 0);
    ui::Value first;
    ui::getTableCellVal(AnalyzePanelHandle, ANALYZE_TABLE, 1, 1, first);
    // The search first sorts the notches by start, so the 1200 row moves to row 1.
    EXPECT_EQ(std::get<double>(first), 1200.0);
    ASSERT_EQ(record().peak_count, 2); // the peak at m/z 2000 lies in a notch
    EXPECT_EQ(std::round(record().peaks[0].apex), 300);
    EXPECT_EQ(std::round(record().peaks[1].apex), 700);

    // Row 1 now starts below the search start of kA/900.5 ≈ 1110.
    ui::setTableCellVal(AnalyzePanelHandle, ANALYZE_TABLE, 1, 1, 1000.0); // below FPSTART (1110)
    // The comma expression discards the panel and stores -1, so a handle still at -1 afterwards
    // shows that no search refilled the panel.
    Peaklist2PanelHandle = (ui::discardPanel(Peaklist2PanelHandle), -1);
    EXPECT_EQ(press(ANALYZE_FIND), -1);
    EXPECT_TRUE(popups->shown("Exclude Notch Value Out of Range",
                              "Exclude Notch must be within the primary search range. Aborting."));
    EXPECT_EQ(Peaklist2PanelHandle, -1); // no search ran

    set(ANALYZE_USEEXCLUDE, 0);
    ui::callCtrlCallback(AnalyzePanelHandle, ANALYZE_USEEXCLUDE, ui::EVENT_COMMIT);
    ui::getNumTableRows(AnalyzePanelHandle, ANALYZE_TABLE, rows);
    // Turning exclusion off empties the notch table, and the panel shrinks back to a width of 340.
    EXPECT_EQ(rows, 0);
    ui::Value width;
    ui::getPanelAttr(AnalyzePanelHandle, ui::Attr::Width, width);
    EXPECT_EQ(std::get<int>(width), 340);
}

TEST_F(PeakPanels, NoiseAboveTheThresholdKeepsThePreviousPeaksAndSaysWhy) {
    press(ANALYZE_FIND);
    ASSERT_EQ(record().peak_count, 3);
    const std::vector<PeakEntry> before = record().peaks;
    set(ANALYZE_FULLWIDTH, 1);
    // With full width on, the S/N width becomes the whole search span (FPEND - FPSTART) and its
    // control is dimmed.
    ui::callCtrlCallback(AnalyzePanelHandle, ANALYZE_FULLWIDTH, ui::EVENT_COMMIT);
    ui::Value snWidth, dimmed;
    ui::getCtrlVal(AnalyzePanelHandle, ANALYZE_SNWIDTH, snWidth);
    EXPECT_DOUBLE_EQ(std::get<double>(snWidth), kA / 100.5 - kA / 900.5);
    ui::getCtrlAttr(AnalyzePanelHandle, ANALYZE_SNWIDTH, ui::Attr::Dimmed, dimmed);
    EXPECT_EQ(std::get<int>(dimmed), 1);
    set(ANALYZE_FPRELTHRESD, 0.5); // the noise floor lies at 1
    // The noise floor of 1 exceeds a threshold of 0.5, so the search is refused with one message
    // and the earlier peaks are kept.
    press(ANALYZE_FIND);
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(record().peak_count, 3);
    ASSERT_EQ(record().peaks.size(), 3u);
    EXPECT_EQ(record().peaks[1].apex, before[1].apex);
}

// A search that finds thousands of peaks lists every one, and the commands on the list work on
// all of them: ticking the last row labels and calibrates that peak; Kendrick takes every peak,
// and its table and list go in whole.
TEST_F(PeakPanels, EveryPeakOfALargeSearchIsListedAndReachesTheCommands) {
    SpectrumRecord& r = record();
    constexpr int kPoints = 300000, kSpacing = 40;
    r.point_count = kPoints;
    r.data.assign(kPoints, 1.0f);
    // A linear congruential generator: state >> 8 keeps 24 bits, and dividing by 2^24 gives [0,
    // 1), so each sample moves by at most ±0.4.
    unsigned state = 7;
    for (float& v : r.data) { // a noise floor of 1 +- 0.4
        state = state * 1664525u + 1013904223u;
        v += 0.8f * (static_cast<float>(state >> 8) / 16777216.0f - 0.5f);
    }
    int planted = 0;
    // Peaks every 40 points from 1000 to 298960, 7450 in all, with heights cycling from 20 to 32.
    for (int at = 1000; at < kPoints - 1000; at += kSpacing, ++planted) {
        const float top = 20.0f + static_cast<float>(planted % 13);
        put(r, at - 2, {top * 0.3f, top * 0.7f, top, top * 0.6f, top * 0.25f});
    }
    ASSERT_GT(planted, 7000);
    set(ANALYZE_FPSTART, kA / (kPoints - 500.5));
    set(ANALYZE_FPEND, kA / 500.5);
    set(ANALYZE_FPRELTHRESD, 12.0);
    set(ANALYZE_FPNOISETHRESD, 5.0);
    ASSERT_EQ(press(ANALYZE_FIND), 0);
    // At least 3000 peaks must pass the thresholds of 12 and 5; from here on planted holds the
    // number actually found, not the number written.
    const int found = record().peak_count;
    ASSERT_GT(found, 3000);
    planted = found;
    int rows = 0;
    ui::getNumListItems(Peaklist2PanelHandle, PEAKLIST2_NUMBER, rows);
    EXPECT_EQ(rows, planted);
    for (int list : {PEAKLIST_NUMBER, PEAKLIST_MZ, PEAKLIST_FREQUENCY, PEAKLIST_ABUNDANCE,
                     PEAKLIST_SCALED_ABUNDANCE, PEAKLIST_RP, PEAKLIST_SN}) {
        ui::getNumListItems(PeaklistPanelHandle, list, rows);
        EXPECT_EQ(rows, planted) << list;
    }
    // The last row is the peak at the highest m/z: the first found.
    const auto last = ui::listLabelColumns(labels(Peaklist2PanelHandle, PEAKLIST2_NUMBER).back());
    EXPECT_EQ(last[0], std::to_string(planted));
    char mz[32];
    std::snprintf(mz, sizeof mz, "%.3f", record().peaks[0].mz);
    EXPECT_EQ(last[1], mz);

    // Ticks the first and last rows; the last row is record peak 0, and it lands in row 2 of the
    // calibration table.
    ui::checkListItem(Peaklist2PanelHandle, PEAKLIST2_NUMBER, 0, true);
    ui::checkListItem(Peaklist2PanelHandle, PEAKLIST2_NUMBER, planted - 1, true);
    ui::callCtrlCallback(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE, ui::EVENT_COMMIT);
    const int calibrate = CalibrationPanel();
    EXPECT_EQ(ui::ctrlInt(calibrate, CALIBRATE_POINTS), 2);
    EXPECT_NEAR(ui::tableCellDouble(calibrate, CALIBRATE_TABLE, 2, CALCOL_MEASURED), record().peaks[0].mz, 1e-3);

    // Kendrick splits the peaks into odd and even arrays, which together must hold every found
    // peak.
    ui::callCtrlCallback(Peaklist2PanelHandle, PEAKLIST2_KENDRICK, ui::EVENT_COMMIT);
    EXPECT_EQ(KendrickWork.arrays.odd.size() + KendrickWork.arrays.even.size(), static_cast<std::size_t>(planted));
    int tableRows = 0, listRows = 0;
    ui::getNumTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, tableRows);
    ui::getNumListItems(KendrickPanelHandle, KENDRICK_NUMBER, listRows);
    EXPECT_GE(tableRows, planted);
    EXPECT_GE(listRows, planted);
    // The calibrate panel and the Kendrick workspace are globals that TearDown does not touch, so
    // they are released here.
    ui::discardPanel(calibrate);
    CalibratePanelHandle = -1;
    CloseKendrickWork();
    KendrickWork = FormulaWorkspace{};
}

TEST_F(PeakPanels, MassListSearchListsRowsInScanOrderWithoutSn) {
    SpectrumSlot& slot = panels[0];
    slot.x_unit = XUNIT_MASS_LIST_MZ;
    slot.spectrum.domain = DOMAIN_MASS_LIST;
    slot.spectrum.x_data.resize(1000);
    for (int i = 0; i < 1000; ++i)
        slot.spectrum.x_data[i] = 100 + 0.01 * i; // peaks at m/z 103, 105, 107
    set(ANALYZE_FPSTART, 100.0);
    set(ANALYZE_FPEND, 109.0);
    press(ANALYZE_FIND);
    ASSERT_EQ(record().peak_count, 3);
    const auto rows = labels(Peaklist2PanelHandle, PEAKLIST2_NUMBER);
    ASSERT_EQ(rows.size(), 3u);
    const auto columns = ui::listLabelColumns(rows[0]);
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(columns[1], "103.0017");
    // Here x rises with the point index, so scan order is also lowest m/z first.
    EXPECT_EQ(values(Peaklist2PanelHandle, PEAKLIST2_NUMBER), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(values(PeaklistPanelHandle, PEAKLIST_MZ)[0], record().peaks[0].mz);
    EXPECT_TRUE(labels(PeaklistPanelHandle, PEAKLIST_SN).empty());
}

TEST_F(PeakPanels, PeakListSpectraShowTheirStoredPeaks) {
    SpectrumSlot& slot = panels[0];
    slot.x_unit = XUNIT_PEAK_LIST;
    // A peak list spectrum already holds its peaks, so FIND lists them without searching.
    slot.spectrum.peaks = {PeakEntry{50, 301.25, 0, 0.01, -1, 0, 0}, PeakEntry{20, 402.5, 0, 0, -1, 0, 0}};
    slot.spectrum.peak_count = 2;
    ui::callCtrlCallback(AnalyzePanelHandle, ANALYZE_FIND, ui::EVENT_COMMIT);
    const auto rows = labels(Peaklist2PanelHandle, PEAKLIST2_NUMBER);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ui::listLabelColumns(rows[0])[1], "301.2500");
    EXPECT_EQ(ui::listLabelColumns(rows[1])[5], "0"); // no width: no resolving power
    EXPECT_EQ(values(Peaklist2PanelHandle, PEAKLIST2_NUMBER), (std::vector<double>{0, 1}));
    EXPECT_EQ(values(PeaklistPanelHandle, PEAKLIST_SN), (std::vector<double>{12, 12}));

    slot.spectrum.peaks.clear();
    slot.spectrum.peak_count = 0;
    // With no stored peaks the panels are not created, and both handles stay 0.
    FillInPeakPanel(slot.spectrum);
    EXPECT_TRUE(popups->shown("Peak Find Results", "No Peaks Found in Search Region"));
    EXPECT_EQ(PeaklistPanelHandle, 0);
    EXPECT_EQ(Peaklist2PanelHandle, 0);
}

// Each refusal is tried in turn: no current slot, a transient, then frequency-domain units.
TEST_F(PeakPanels, CommandsNeedAMassSpectrum) {
    SetCurrentSlot(-1);
    FindPeaksCommand();
    EXPECT_TRUE(popups->shown("Operator Error", "No Spectrum Chosen"));
    SetCurrentSlot(0);
    record().domain = DOMAIN_TRANSIENT;
    FindPeaksCommand();
    EXPECT_TRUE(popups->shown("Operator Error", "Not in Mass/Frequency Domain\n Peak Finding Not Allowed"));
    record().domain = DOMAIN_FREQUENCY;
    panels[0].x_unit = XUNIT_FREQUENCY_KHZ;
    FindPeaksCommand();
    EXPECT_TRUE(popups->shown("Error Message", "Frequency domain peak finding not available now."));
}

TEST_F(PeakPanels, TheUnattendedJobsSearchRefusesAsTheCommandDoes) {
    SetCurrentSlot(-1);
    // The menu command returns 0 even when it refuses.
    EXPECT_EQ(MenuCallback2(0, PARENTMENU_ANALYZE_PEAKS, nullptr, 0), 0);
    EXPECT_TRUE(popups->shown("Operator Error", "No Spectrum Chosen"));
    SetCurrentSlot(0);
    record().domain = DOMAIN_TRANSIENT;
    EXPECT_EQ(MenuCallback2(0, PARENTMENU_ANALYZE_PEAKS, nullptr, 0), 0);
    EXPECT_TRUE(popups->shown("Operator Error", "Not in Mass/Frequency Domain\n Peak Finding Not Allowed"));
    EXPECT_FALSE(ui::isValidPanel(PeaklistPanelHandle)) << "no peak panels for a refused search";
    // A mass spectrum is searched with the panel's settings and its peaks counted on the record.
    record().domain = DOMAIN_FREQUENCY_MZ;
    // With the domain restored, the parallel search runs on the panel's settings and finds the
    // same three peaks.
    EXPECT_EQ(PeakParallelAbs(), 0);
    EXPECT_EQ(record().peak_count, 3);
}

TEST_F(PeakPanels, PeakOptionsBringTheSearchStartInsideTheSpectrum) {
    panels[0].home_first = 1;
    panels[0].home_last = 800;
    set(ANALYZE_FPSTART, kA / 950.0); // beyond the shown range's last point
    set(ANALYZE_SCALE, 3.0);
    ShowPeakSearchOptions();
    ui::Value start, scale;
    ui::getCtrlVal(AnalyzePanelHandle, ANALYZE_FPSTART, start);
    ui::getCtrlVal(AnalyzePanelHandle, ANALYZE_SCALE, scale);
    EXPECT_NEAR(std::get<double>(start), kA / 800, 1e-9);
    EXPECT_EQ(std::get<double>(scale), 1.0);
}

TEST_F(PeakPanels, RecalibrateSpecialCopiesTheCalibrationBetweenOpenSlots) {
    panels[3].in_use = 1;
    panels[3].spectrum.cal_a = 123;
    panels[3].spectrum.cal_b = -4;
    panels[3].spectrum.cal_law = CAL_THREE_TERM;
    const int panel = ui::loadPanel(0, kVuvaraziUir, RECALSPEC);
    auto apply = [&](int source, int target) {
        ui::setCtrlVal(panel, RECALSPEC_SOURCE, source);
        ui::setCtrlVal(panel, RECALSPEC_TARGET, target);
        return ui::callCtrlCallback(panel, RECALSPEC_APPLY, ui::EVENT_COMMIT);
    };
    // Copies slot 3's calibration into slot 0, leaving slot 0 current.
    EXPECT_EQ(apply(3, 0), 0);
    EXPECT_EQ(record().cal_a, 123);
    EXPECT_EQ(record().cal_b, -4);
    EXPECT_EQ(record().cal_law, CAL_THREE_TERM);
    EXPECT_EQ(CurrentSlotIndex, 0);
    // Target 32 is refused as too large, and source 5 is refused because that slot is not in use;
    // both calls return -1.
    EXPECT_EQ(apply(3, 32), -1);
    EXPECT_TRUE(popups->shown("Panel not Available", "Panel choice is too large"));
    EXPECT_EQ(apply(5, 0), -1);
    EXPECT_TRUE(popups->shown("Panel not available.", "Specified panel is not active."));
    ui::discardPanel(panel);
}

TEST(NoiseReport, RepliesOfThreeOrMoreSigmaPushAThreshold) {
    // A numeric reply r gives 10 + r × 2: 6 gives 22, and 3.5 gives 17 with trailing text ignored.
    // A reply of 2, a word or an empty string gives no threshold.
    EXPECT_DOUBLE_EQ(*ThresholdFromReply("6", 10, 2), 22);
    EXPECT_DOUBLE_EQ(*ThresholdFromReply("3.5 sigma", 10, 2), 17);
    EXPECT_FALSE(ThresholdFromReply("2", 10, 2));
    EXPECT_FALSE(ThresholdFromReply("six", 10, 2));
    EXPECT_FALSE(ThresholdFromReply("", 10, 2));
}

TEST(BatchPeakCallbacks, IncludeAndExcludeTablesAndSummarySwitches) {
    const int panel = ui::loadPanel(0, kBatchUir, BATCH);
    ASSERT_GT(panel, 0);
    auto commit = [&](int control) { ui::callCtrlCallback(panel, control, ui::EVENT_COMMIT); };
    auto get = [&](int control, ui::Attr attr) {
        ui::Value v;
        ui::getCtrlAttr(panel, control, attr, v);
        return std::get<int>(v);
    };
    auto value = [&](int control) {
        ui::Value v;
        ui::getCtrlVal(panel, control, v);
        return std::holds_alternative<int>(v) ? double(std::get<int>(v)) : std::get<double>(v);
    };

    // Turning include on shows the include table, dims the search start and enables the max
    // switch.
    ui::setCtrlVal(panel, BATCH_USEINCLUDE, 1);
    commit(BATCH_USEINCLUDE);
    EXPECT_EQ(get(BATCH_INC_TABLE, ui::Attr::Visible), 1);
    EXPECT_EQ(get(BATCH_EXC_TABLE, ui::Attr::Visible), 0);
    EXPECT_EQ(get(BATCH_FPSTART, ui::Attr::Dimmed), 1);
    EXPECT_EQ(get(BATCH_MAX, ui::Attr::Dimmed), 0);
    ui::setCtrlVal(panel, BATCH_INC_NOTCHNUM, 3);
    commit(BATCH_INC_NOTCHNUM);
    ui::setTableCellVal(panel, BATCH_INC_TABLE, 1, 1, 500.0);
    ui::setTableCellVal(panel, BATCH_INC_TABLE, 1, 2, 400.0); // reversed: swapped
    ui::setTableCellVal(panel, BATCH_INC_TABLE, 2, 1, 800.0);
    ui::setTableCellVal(panel, BATCH_INC_TABLE, 2, 2, 900.0);
    // Row 1's 500/400 is swapped to 400/500; row 3 holds zeros, so only rows 1 and 2 count, and
    // the search bounds become 400 to 900.
    commit(BATCH_INC_TABLE); // row 3 holds zeros: the scan stops there
    ui::Value swapped;
    ui::getTableCellVal(panel, BATCH_INC_TABLE, 1, 1, swapped);
    EXPECT_EQ(std::get<double>(swapped), 400.0);
    EXPECT_EQ(value(BATCH_FPSTART), 400.0);
    EXPECT_EQ(value(BATCH_FPEND), 900.0);

    ui::setCtrlVal(panel, BATCH_MAX, 1);
    // Each switch enables the next one: MAX enables SIGNOISE, and SIGNOISE enables STATS.
    commit(BATCH_MAX);
    EXPECT_EQ(get(BATCH_SIGNOISE, ui::Attr::Dimmed), 0);
    ui::setCtrlVal(panel, BATCH_SIGNOISE, 1);
    commit(BATCH_SIGNOISE);
    EXPECT_EQ(get(BATCH_STATS, ui::Attr::Dimmed), 0);

    ui::setCtrlVal(panel, BATCH_USEEXCLUDE, 1);
    // Exclude turns include and max off, swaps which table is visible, re-enables the search start
    // and widens the panel to 700.
    commit(BATCH_USEEXCLUDE);
    EXPECT_EQ(value(BATCH_USEINCLUDE), 0);
    EXPECT_EQ(value(BATCH_MAX), 0);
    EXPECT_EQ(get(BATCH_EXC_TABLE, ui::Attr::Visible), 1);
    EXPECT_EQ(get(BATCH_INC_TABLE, ui::Attr::Visible), 0);
    EXPECT_EQ(get(BATCH_FPSTART, ui::Attr::Dimmed), 0);
    ui::Value width;
    ui::getPanelAttr(panel, ui::Attr::Width, width);
    EXPECT_EQ(std::get<int>(width), 700);
    ui::setCtrlVal(panel, BATCH_USEEXCLUDE, 0);
    commit(BATCH_USEEXCLUDE);
    EXPECT_EQ(get(BATCH_EXC_TABLE, ui::Attr::Visible), 0);
    ui::discardPanel(panel);
}
