// The script viewer on small data files: which pages it keeps, what the rings and pages show
// for the selected event, the units, and closing.
#include "analysis/data/experiment_script.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/script_viewer.h"
#include "analysis/gui/data/script_viewer_fillers.h"
#include "analysis/panels/duvadev/acq.h"
#include "analysis/panels/duvadev/acqmenu.h"
#include "analysis/panels/duvadev/detection_pages.h"
#include "analysis/panels/duvadev/excitation.h"
#include "analysis/panels/duvadev/instrument.h"
#include "analysis/panels/duvadev/trigger.h"
#include "analysis/panels/duvadev/voltage.h"
#include "analysis/panels/duvadev_panels.h"
#include "platform/runtime/popups.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A version-4 script: one loop of two tables; the second table's middle event is disabled.
std::string script(const std::string& digitizer, const std::string& bits = "160") {
    // The loop line Main: 3 gives the loop count. Prep: 1 and Measure: 4 give the counts of the
    // two tables, in order. The first table holds Quench, and the second holds Sweep, Pause and
    // Acquire. The ninth voltage label and the seventeenth trigger label carry quoted names. An
    // empty digitizer leaves out the Digitizer line.
    return "Vantorix Data File v4.00\nBegin Experiment Sequence\nexpcount: 2\nexperiment: Viewer\nMain: 3\n"
           "endexperiment:\nloop:\nPrep: 1\nMeasure: 4\nendloop:\ntable:\nquench\nendtable:\ntable:\nsweep\n"
           "pause\nacquire\nendtable:\n"
           "label: Quench\ntime: 0.5\nvolt: 9 12.5\nendevent:\n"
           "label: Sweep\nexcite:\nlowfreq: 100000\nhighfreq: 1000000\nendevent:\n"
           "label: Pause\ntime: 0.25\ndisabled event\nendevent:\n"
           "label: Acquire\ndetect:\ndmode: dheterodyne\ndatacount: 65536\ndhpbandwidth: 2\ntrig: 20 "
           "1\nendevent:\n"
           "[Voltage Labels]\nA\nB\nC\nD\nE\nF\nG\nH\nVoltage 9: \"Quad\"\nJ\nK\nL\nM\nN\n[Trigger Labels]\n"
           "t1\nt2\nt3\nt4\nt5\nt6\nt7\nt8\nt9\nt10\nt11\nt12\nt13\nt14\nt15\nt16\nTrigger 17: \"Gate\"\n"
           "t18\nt19\nt20\nt21\nt22\nt23\nt24\n" +
           (digitizer.empty() ? "" : "Digitizer: " + digitizer + "\n") + "Number of Bits: " + bits +
           "\nData Points: 4\nData:\n";
}

class ScriptViewer : public ::testing::Test {
protected:
    // Writes the text as run.dat, makes slot 0 current with that path, and opens the viewer. The
    // positive AcqPanelHandle shows the ACQ panel was built.
    void open(const std::string& text) {
        path_ = (dir_ / "run.dat").string();
        std::ofstream(path_, std::ios::binary) << text;
        panels[0].in_use = 1;
        panels[0].spectrum.path = path_;
        SetCurrentSlot(0);
        ASSERT_EQ(ViewScriptCommand(), 0);
        ASSERT_GT(AcqPanelHandle, 0);
    }
    void SetUp() override { Set_Default_Parameters(panels[0].spectrum); }
    // The viewer is closed first so its panel handles are released before the record and the
    // sequencer-width flags are reset for the next test.
    void TearDown() override {
        CloseScriptViewer();
        Set_Default_Parameters(panels[0].spectrum);
        panels[0].in_use = 0;
        SetCurrentSlot(-1);
        Bits160Flag = Bits96Flag = Bits32Flag = 0;
    }
    // Lists the instrument tab's pages in tab order as panel ids, so a test checks both which
    // pages remain and their order.
    std::vector<int> pageIds() {
        std::vector<int> ids;
        int count = 0;
        ui::getNumTabPages(InstrumentPanelHandle, INSTRUMENT_TAB, count);
        for (int i = 0; i < count; ++i) {
            int page = 0;
            ui::getPanelHandleFromTabPage(InstrumentPanelHandle, INSTRUMENT_TAB, i, page);
            ids.push_back(ui::panelIdOf(page));
        }
        return ids;
    }
    void selectTable(int index) {
        // Setting the index and then sending the commit event by hand mimics a click. The events
        // list below reacts to a value-changed event instead.
        ui::setCtrlIndex(AcqPanelHandle, ACQ_TABLE, index);
        ui::callCtrlCallback(AcqPanelHandle, ACQ_TABLE, ui::EVENT_COMMIT);
    }
    void selectEvent(int index) {
        ui::setCtrlIndex(AcqPanelHandle, ACQ_EVENTS, index);
        ui::callCtrlCallback(AcqPanelHandle, ACQ_EVENTS, ui::EVENT_VAL_CHANGED);
    }
    bool dimmed(int panel, int control) {
        ui::Value v;
        ui::getCtrlAttr(panel, control, ui::Attr::Dimmed, v);
        // std::get throws if the attribute comes back as a type other than int, which would fail
        // the test loudly.
        return std::get<int>(v) != 0;
    }
    std::string label(int panel, int control) {
        ui::Value v;
        ui::getCtrlAttr(panel, control, ui::Attr::Label, v);
        return std::get<std::string>(v);
    }

    ui::ScopedScriptedResponder popups_;
    testsupport::ScratchDir dir_;
    std::string path_;
};

TEST_F(ScriptViewer, KeepsTheDetectionPageOfTheDigitizerAndTheOtherPages) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {"HP", script("HP_DIGITIZER"), {DETECT_HP, EXCITATION, TRIGGER, VOLTAGE}},
        {"Tek", script("TEK_DIGITIZER"), {DETECT_TEK, EXCITATION, TRIGGER, VOLTAGE}},
        {"NI", script("NI_DIGITIZER"), {DETECT_NI, EXCITATION, TRIGGER, VOLTAGE}},
        {"version 3",
         "QUARN Data File v3\nBegin Experiment Sequence\nexpcount: 1\nexperiment: x\nendexperiment:\nData:\n",
         {DETECTION, EXCITATION, TRIGGER, VOLTAGE}},
        // Both the HP and the Tek rule hold without a digitizer line: no detection page is left,
        // but the other pages are.
        {"no digitizer line", script(""), {EXCITATION, TRIGGER, VOLTAGE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.text);
        EXPECT_EQ(pageIds(), c.pages);
        EXPECT_TRUE(popups_->records.empty());
        // Closing between cases makes the next open build its pages afresh instead of reusing the
        // last case's tabs.
        CloseScriptViewer();
    }
}

TEST_F(ScriptViewer, ShowsTheRingsTimingAndPagesOfTheSelectedEvent) {
    open(script("HP_DIGITIZER"));
    std::string title;
    ui::Value v;
    ui::getPanelAttr(AcqPanelHandle, ui::Attr::Title, v);
    EXPECT_EQ(std::get<std::string>(v), "QUARN:  run.dat");
    int count = 0;
    ui::getNumListItems(AcqPanelHandle, ACQ_TABLE, count);
    EXPECT_EQ(count, 2);
    // expcount: 2 and Main: 3 give these values. The first table shows Prep's count of 1.
    EXPECT_EQ(ui::ctrlInt(AcqPanelHandle, ACQ_EXPCOUNT), 2);
    EXPECT_EQ(ui::ctrlInt(AcqPanelHandle, ACQ_LOOPCOUNT), 3);
    EXPECT_EQ(ui::ctrlInt(AcqPanelHandle, ACQ_TABLECOUNT), 1);

    // Labels from the script sit on the controls that show their values; the wide sequencer
    // undims voltage 9 and trigger 17.
    EXPECT_EQ(label(VoltagePageHandle, VoltControlOf(1)), "A");
    EXPECT_EQ(label(VoltagePageHandle, VoltControlOf(9)), "Quad");
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(VoltagePageHandle, VoltControlOf(9)), 12.5);
    EXPECT_FALSE(dimmed(VoltagePageHandle, VoltControlOf(9)));
    EXPECT_EQ(label(TriggerPageHandle, TriggerControlOf(17)), "Gate");
    EXPECT_FALSE(dimmed(TriggerPageHandle, TriggerControlOf(17)));

    selectTable(1);
    // Selecting the second table shows Measure's count of 4 and lists its three events.
    EXPECT_EQ(ui::ctrlInt(AcqPanelHandle, ACQ_TABLECOUNT), 4);
    ui::getNumListItems(AcqPanelHandle, ACQ_EVENTS, count);
    ASSERT_EQ(count, 3);
    // Sweep is the first event of the table: it is an excitation that starts at 0.
    EXPECT_EQ(ui::ctrlInt(AcqPanelHandle, ACQ_EXCITATION), 1);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(AcqPanelHandle, ACQ_START), 0);
    EXPECT_EQ(ui::ctrlInt(ExcitePageHandle, EXCITATION_WAVES_AVAIL), 15);
    EXPECT_EQ(ui::ctrlInt(ExcitePageHandle, EXCITATION_LOOPS), 1);

    // The disabled event dims the pages and lights the LED; it adds nothing to later starts.
    selectEvent(1);
    EXPECT_EQ(ui::ctrlInt(AcqPanelHandle, ACQ_LED), 1);
    EXPECT_TRUE(dimmed(AcqPanelHandle, ACQ_DETECTION));
    EXPECT_EQ(ui::ctrlInt(InstrumentPanelHandle, INSTRUMENT_DISABLE), 1);
    // Pause starts at 0.0005. Its own 0.25 time is not added, so Acquire below starts at the same
    // 0.0005.
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(AcqPanelHandle, ACQ_START), 0.0005);

    selectEvent(2);
    EXPECT_EQ(ui::ctrlInt(AcqPanelHandle, ACQ_LED), 0);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(AcqPanelHandle, ACQ_START), 0.0005);
    EXPECT_EQ(ui::ctrlInt(AcqPanelHandle, ACQ_DETECTION), 1);
    EXPECT_EQ(ui::ctrlInt(DetectPageHandle, DETECT_HP_BW), 2);
    EXPECT_EQ(ui::ctrlInt(DetectPageHandle, DETECT_HP_DATACOUNT), 65536);
    // dmode dheterodyne enables the plus/minus control and relabels the reference as a center
    // frequency.
    EXPECT_FALSE(dimmed(DetectPageHandle, DETECT_HP_PLUS_MINUS)); // centred heterodyne
    EXPECT_EQ(label(DetectPageHandle, DETECT_HP_REFFREQ), "Center (Hz)");
    // The line trig: 20 1 sets trigger 20 to 1.
    EXPECT_EQ(ui::ctrlInt(TriggerPageHandle, TriggerControlOf(20)), 1);
    EXPECT_FALSE(dimmed(VoltagePageHandle, VoltSetControlOf(1)));
    EXPECT_TRUE(popups_->records.empty());
}

TEST_F(ScriptViewer, DisplayUnitsSwitchesLabelsAndValues) {
    open(script("HP_DIGITIZER"));
    selectTable(1);
    const double hzLow = 100000;
    ui::callMenuCallback(AcqMenuHandle, ACQMENU_EDIT_UNITS_FREQ, AcqPanelHandle);
    // The frequency menu item sets ScriptUnitsFlag to 0 and shows the excitation's lowfreq of
    // 100000 unchanged, in Hz.
    EXPECT_EQ(ScriptUnitsFlag, 0);
    EXPECT_EQ(label(ExcitePageHandle, EXCITATION_STARTFREQ), "Start Frequency");
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(ExcitePageHandle, EXCITATION_STARTFREQ), hzLow);
    EXPECT_EQ(label(DetectPageHandle, DETECT_HP_BW), "Bandwidth for HP");
    std::string item;
    ui::getLabelFromIndex(DetectPageHandle, DETECT_HP_BW, 0, item);
    EXPECT_EQ(item, "10.24 MHz");

    ui::callMenuCallback(AcqMenuHandle, ACQMENU_EDIT_UNITS_MASS, AcqPanelHandle);
    EXPECT_EQ(ScriptUnitsFlag, 1);
    EXPECT_EQ(label(ExcitePageHandle, EXCITATION_STARTFREQ), "Start m/z");
    // Mass units convert the same Hz value through ScriptMz and relabel the bandwidth ring items
    // in m/z.
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(ExcitePageHandle, EXCITATION_STARTFREQ), ScriptMz(hzLow));
    EXPECT_EQ(label(DetectPageHandle, DETECT_HP_BW), "Low m/z for HP");
    ui::getLabelFromIndex(DetectPageHandle, DETECT_HP_BW, 0, item);
    EXPECT_EQ(item, "5 m/z");
    ui::getLabelFromIndex(DetectPageHandle, DETECT_HP_BW, 24, item); // 0.6 Hz: far beyond 10000
    EXPECT_EQ(item, "Not Used");
    ui::Value checked;
    // Choosing mass units unchecks the frequency menu item.
    ui::getMenuBarAttr(AcqMenuHandle, ACQMENU_EDIT_UNITS_FREQ, ui::MenuAttr::Checked, checked);
    EXPECT_EQ(std::get<int>(checked), 0);

    // A spectrum whose law gives no m/z shows none, not whatever the item held.
    panels[0].spectrum.cal_law = CAL_NONE;
    open(script("HP_DIGITIZER"));
    ui::getLabelFromIndex(DetectPageHandle, DETECT_HP_BW, 0, item);
    EXPECT_EQ(item, "Not Used");
}

TEST_F(ScriptViewer, AMissingScriptMayBeReplacedByOneTheUserBrowsesFor) {
    const std::string other = (dir_ / "other.dat").string();
    std::ofstream(other, std::ios::binary) << script("HP_DIGITIZER");
    panels[0].in_use = 1;
    panels[0].spectrum.path = (dir_ / "missing.dat").string();
    SetCurrentSlot(0);
    // Asked once for the version pass and once for the full pass.
    popups_->confirmAnswers = {true, true};
    // Both browse dialogs return other.dat, so both passes read the same replacement script.
    popups_->fileAnswers = {{ui::FILE_EXISTING, other}, {ui::FILE_EXISTING, other}};
    ASSERT_EQ(ViewScriptCommand(), 0);
    const auto confirms = popups_->ofKind("confirm");
    ASSERT_EQ(confirms.size(), 2u);
    EXPECT_EQ(confirms[0].title, "Can't find old experiment!");
    EXPECT_EQ(confirms[0].text, "Would you like to browse for an existing file?");
    EXPECT_EQ(popups_->ofKind("file").at(0).title, "Select Experiment File");
    int count = -1;
    ui::getNumListItems(AcqPanelHandle, ACQ_LOOP, count);
    EXPECT_EQ(count, 1) << "the chosen file's loop is listed";
}

TEST_F(ScriptViewer, RefusalsFailuresAndClosing) {
    SetCurrentSlot(-1);
    // With no current slot the command fails before any panel is created, which leaves the handle
    // at -1.
    EXPECT_EQ(ViewScriptCommand(), -1);
    EXPECT_TRUE(popups_->shown("Operator Error", "No current spectrum chosen"));
    EXPECT_EQ(AcqPanelHandle, -1);

    // A failed parse leaves ACQ open and empty.
    open(script("HP_DIGITIZER").substr(0, 200));
    EXPECT_TRUE(popups_->shown("Experiment Input Error", "Found end of file"));
    int count = -1;
    ui::getNumListItems(AcqPanelHandle, ACQ_LOOP, count);
    EXPECT_EQ(count, 0);

    // The handle is saved before exiting because the exit resets AcqPanelHandle to -1. The saved
    // value is then used to confirm the panel itself was discarded.
    const int acq = AcqPanelHandle;
    ui::callMenuCallback(AcqMenuHandle, ACQMENU_FILE_EXIT, acq);
    EXPECT_EQ(AcqPanelHandle, -1);
    EXPECT_FALSE(ui::isValidPanel(acq));
}

} // namespace
