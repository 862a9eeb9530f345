// From assigned Kendrick arrays to the PETRO tables, the error plots with their CSV and the Ink
// Blot windows, through the panels' own callbacks.
#include "analysis/gui/petro/error_plot_callbacks.h"
#include "analysis/gui/petro/ink_blot_callbacks.h"
#include "analysis/gui/petro/kendrick_dividers.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/petro/petro_sources.h"
#include "analysis/gui/petro/petro_table_callbacks.h"
#include "analysis/panels/eyechart/eyechart.h"
#include "analysis/panels/petro/petro.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/petro/pplotpanel.h"
#include "analysis/petro/error_plots.h"
#include "platform/runtime/popups.h"
#include "platform/ui/control_access.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include "../../petro/petro_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTableView>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every test starts from the fixture's Kendrick arrays in a workspace installed as the global
// petro workspace, with a freshly loaded PETRO panel. The scripted responder records each popup
// and console line, and it answers confirm and file dialogs from the queued answers.
class PetroCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ws.arrays = petro_fixture::Arrays();
        SetPetroWorkspace(&ws);
        SetPetroFormulaSettings(nullptr);
        // MaxDBE is a global that processing and the Ink Blot read. It is restored to the settings
        // default for each test, so a test that lowers it cannot affect the next one.
        MaxDBE = FormulaSettings{}.maxDbe;
        ASSERT_GT(LoadPetroPanel(), 0);
    }
    // Plot and Ink Blot windows are separate panels with their own global handles, so they are
    // discarded here before the PETRO panel. isValidPanel skips those a test has already closed.
    void TearDown() override {
        for (int panel : {MassErrorPlotPanelHandle, SNErrorPlotPanelHandle, EyechartPanelHandle})
            if (ui::isValidPanel(panel))
                ui::discardPanel(panel);
        MassErrorPlotPanelHandle = SNErrorPlotPanelHandle = EyechartPanelHandle = -1;
        DiscardPetroPanel();
        SetPetroWorkspace(nullptr);
    }
    void process() {
        // Calls the Process button's callback directly, so a dimmed button does not stop a second
        // run.
        ASSERT_EQ(ProcessPetro_Callback(PetroPanelHandle, PETRO_PROCESS, ui::EVENT_COMMIT, nullptr, 0, 0), 0);
    }
    // The helpers start from 0 or an empty value, so a failed toolkit read shows up as a mismatch.
    // attr assumes the attribute is stored as an int, as dimmed does.
    static int rows(int panel, int table) {
        int n = 0;
        ui::getNumTableRows(panel, table, n);
        return n;
    }
    static ui::Value cell(int panel, int table, int row, int column) {
        ui::Value v;
        ui::getTableCellVal(panel, table, row, column, v);
        return v;
    }
    static int attr(int panel, int control, ui::Attr a) {
        ui::Value v;
        ui::getCtrlAttr(panel, control, a, v);
        return std::get<int>(v);
    }

    ui::ScopedScriptedResponder popups;
    FormulaWorkspace ws;
};

TEST_F(PetroCommands, ProcessPetroFillsTheFourTables) {
    process();
    // Processed table: row 1 holds mass 300.1 in column 2 and class ",N1 " in column 15. Column 13
    // is bold and row 3 is 45 high.
    EXPECT_EQ(rows(ProcessedPanelHandle, PROCESSED_TABLE), 11);
    EXPECT_EQ(cell(ProcessedPanelHandle, PROCESSED_TABLE, 1, 2), ui::Value(300.1));
    EXPECT_EQ(cell(ProcessedPanelHandle, PROCESSED_TABLE, 1, 15), ui::Value(std::string(",N1 ")));
    int bold = 0, height = 0;
    ui::getTableCellAttr(ProcessedPanelHandle, PROCESSED_TABLE, 1, 13, ui::CellAttr::TextBold, bold);
    EXPECT_EQ(bold, 1);
    ui::getTableRowHeight(ProcessedPanelHandle, PROCESSED_TABLE, 3, height);
    EXPECT_EQ(height, 45);

    // The class table interleaves divider rows. Row 2 has empty text in a grey 0xC0C0C0
    // background, and the S2 class follows in row 3.
    EXPECT_EQ(rows(ClassPanelHandle, CLASS_TABLE), 6);
    EXPECT_EQ(cell(ClassPanelHandle, CLASS_TABLE, 2, 2), ui::Value(std::string()))
        << "a divider of text cells";
    int grey = 0;
    ui::getTableCellAttr(ClassPanelHandle, CLASS_TABLE, 2, 1, ui::CellAttr::BackColor, grey);
    EXPECT_EQ(grey, 0xC0C0C0);
    EXPECT_EQ(cell(ClassPanelHandle, CLASS_TABLE, 3, 1), ui::Value(std::string(",S2 ")));
    EXPECT_EQ(rows(DbeNumPanelHandle, DBENUM_TABLE), 7);
    EXPECT_EQ(cell(DbeNumPanelHandle, DBENUM_TABLE, 1, 7), ui::Value(std::string(",N1 13C1 ")));
    EXPECT_EQ(rows(CarbonNumPanelHandle, CARBONNUM_TABLE), 8);
    // Shown, each row of the distribution tables is drawn one line high.
    ui::displayPanel(PetroPanelHandle);
    // Row heights only settle once the panel is shown and Qt has handled its pending layout
    // events, hence processEvents before measuring. Toolkit rows are 1-based and view rows are
    // 0-based, so row r is checked against r + 1. A row with no height of its own must fit within
    // 25.
    for (const auto& [page, table] : {std::pair<int, int>{DbeNumPanelHandle, DBENUM_TABLE}, std::pair<int, int>{ClassPanelHandle, CLASS_TABLE},
                                      std::pair<int, int>{CarbonNumPanelHandle, CARBONNUM_TABLE}}) {
        auto* view = qobject_cast<QTableView*>(ui::detail::controlWidget(page, table));
        ASSERT_NE(view, nullptr);
        QCoreApplication::processEvents();
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            int given = 0;
            ui::getTableRowHeight(page, table, r + 1, given);
            EXPECT_LE(view->rowHeight(r), given > 0 ? given : 25) << "table " << table << " row " << r + 1;
        }
    }

    // Processing must make all four result pages visible.
    for (int page : {CarbonNumPanelHandle, ClassPanelHandle, DbeNumPanelHandle, ProcessedPanelHandle}) {
        ui::Value v;
        ui::getPanelAttr(page, ui::Attr::Visible, v);
        EXPECT_EQ(v, ui::Value(1));
    }
    // After a run, Process is dimmed, the Ink Blot button is shown and Save is enabled.
    EXPECT_EQ(attr(PetroPanelHandle, PETRO_PROCESS, ui::Attr::Dimmed), 1);
    EXPECT_EQ(attr(PetroPanelHandle, PETRO_MAKEEYECHART, ui::Attr::Visible), 1);
    EXPECT_EQ(attr(PetroPanelHandle, PETRO_SAVE, ui::Attr::Dimmed), 0);
    EXPECT_NE(popups->consoleOutput.find("Processing done.\n"), std::string::npos);
    // Save... has no command behind it: it says so.
    ui::callCtrlCallback(PetroPanelHandle, PETRO_SAVE, ui::EVENT_COMMIT);
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_NE(popups->ofKind("message")[0].text.find("not available here"), std::string::npos);

    // Processing again (after a no-hit repair made the button usable) replaces the tables.
    process();
    EXPECT_EQ(rows(ProcessedPanelHandle, PROCESSED_TABLE), 11);
    EXPECT_EQ(rows(ClassPanelHandle, CLASS_TABLE), 6);
    EXPECT_EQ(rows(DbeNumPanelHandle, DBENUM_TABLE), 7);
    EXPECT_EQ(rows(CarbonNumPanelHandle, CARBONNUM_TABLE), 8);
}

TEST_F(PetroCommands, ErrorPlotWindowsAndTheirCsv) {
    ASSERT_EQ(MassError_Callback(PetroPanelHandle, PETRO_MASSERROR, ui::EVENT_COMMIT, nullptr, 0, 0), 0);
    const int first = MassErrorPlotPanelHandle;
    ASSERT_TRUE(ui::isValidPanel(first));
    const std::vector<ui::PlotInfo> plots = ui::graphPlots(first, PPLOTPANEL_GRAPH);
    ASSERT_EQ(plots.size(), 1u);
    // Every peak with a formula is plotted, isotope peaks included, as one blue trace. Only the
    // m/z save button is visible, and the S/N window later shows its own.
    EXPECT_EQ(plots[0].pointCount, 8) << "every peak with a formula, isotope peaks included";
    EXPECT_EQ(plots[0].color, 0x0000FF);
    ui::Value title;
    ui::getPanelAttr(first, ui::Attr::Title, title);
    EXPECT_EQ(title, ui::Value(std::string("Mass to Charge Ratio vs.PPM Error")));
    EXPECT_EQ(attr(first, PPLOTPANEL_SAVEMZ, ui::Attr::Visible), 1);
    EXPECT_EQ(attr(first, PPLOTPANEL_SAVESN, ui::Attr::Visible), 0);

    // Each press opens a new window and the global handle follows the newest. Closing the newest
    // window resets the handle; closing an older one leaves it alone.
    MassError_Callback(PetroPanelHandle, PETRO_MASSERROR, ui::EVENT_COMMIT, nullptr, 0, 0);
    const int second = MassErrorPlotPanelHandle;
    EXPECT_NE(second, first);
    ui::callPanelCallback(first, ui::EVENT_CLOSE);
    EXPECT_FALSE(ui::isValidPanel(first));
    EXPECT_TRUE(ui::isValidPanel(second)) << "closing one window leaves the other";
    ui::callPanelCallback(second, ui::EVENT_CLOSE);
    EXPECT_EQ(MassErrorPlotPanelHandle, -1) << "the handle of a discarded window is reset";

    SNError_Callback(PetroPanelHandle, PETRO_SNERROR, ui::EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(attr(SNErrorPlotPanelHandle, PPLOTPANEL_SAVESN, ui::Attr::Visible), 1);

    // The process id keeps the temporary directory of concurrent test runs apart.
    const fs::path dir = fs::temp_directory_path() / ("petro_gui_csv_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "sn.csv";
    // The queued file answer supplies the save dialog's path. The written file must match, byte
    // for byte, what ErrorCsvText builds from the same S/N points.
    popups->fileAnswers.push_back({2, file.string()});
    EXPECT_EQ(ui::callCtrlCallback(SNErrorPlotPanelHandle, PPLOTPANEL_SAVESN, ui::EVENT_COMMIT), 0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), ErrorCsvText(CollectErrorPoints(ws.arrays, ErrorPlotKind::SignalToNoise),
                                       ErrorPlotKind::SignalToNoise));
    // Cancelled: nothing written; an unwritable place: told, not silent.
    EXPECT_EQ(ui::callCtrlCallback(SNErrorPlotPanelHandle, PPLOTPANEL_SAVESN, ui::EVENT_COMMIT), 0);
    // The directory "none" is never created, so the write fails. This File Output Error must be
    // the only message recorded in the test.
    popups->fileAnswers.push_back({2, (dir / "none" / "x.csv").string()});
    ui::callCtrlCallback(SNErrorPlotPanelHandle, PPLOTPANEL_SAVESN, ui::EVENT_COMMIT);
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].title, "File Output Error");
    fs::remove_all(dir);
}

TEST_F(PetroCommands, InkBlotWindowsDrawTheirOwnSelection) {
    process();
    CallEyePanel_Callback(PetroPanelHandle, PETRO_MAKEEYECHART, ui::EVENT_COMMIT, nullptr, 0, 0);
    const int first = EyechartPanelHandle;
    ASSERT_TRUE(ui::isValidPanel(first));
    std::vector<ui::PlotInfo> plots = ui::graphPlots(first, EYECHART_GRAPH);
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].kind, ui::PlotKind::Intensity);
    // The first window draws the first class, N1, giving max carbon number 21 and max DBE 7.
    // Refresh must reproduce the same values.
    EXPECT_EQ(ui::ctrlInt(first, EYECHART_MAXCN), 21) << "the first class: N1";
    EXPECT_EQ(ui::ctrlInt(first, EYECHART_MAXDBE), 7);
    EXPECT_EQ(ui::ctrlDouble(first, EYECHART_ORIGIN), 0);
    // The switch that is on names the class drawn, and Refresh draws the same map again.
    EXPECT_EQ(ui::ctrlInt(first, EYECHART_N1), 1);
    EXPECT_EQ(ui::ctrlInt(first, EYECHART_HC), 0);
    EXPECT_EQ(ui::callCtrlCallback(first, EYECHART_REDRAW, ui::EVENT_COMMIT), 0);
    EXPECT_EQ(ui::ctrlInt(first, EYECHART_MAXCN), 21);
    EXPECT_EQ(ui::ctrlInt(first, EYECHART_MAXDBE), 7);

    // A second window opens while the first stays valid. The later steps check that the two
    // windows keep their own switches and drawings apart.
    CallEyePanel_Callback(PetroPanelHandle, PETRO_MAKEEYECHART, ui::EVENT_COMMIT, nullptr, 0, 0);
    const int second = EyechartPanelHandle;
    ASSERT_NE(second, first);

    // Switches: one on at a time, and pressing the active one leaves it on.
    ui::setCtrlVal(first, EYECHART_ALL, 1);
    ui::callCtrlCallback(first, EYECHART_ALL, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlInt(first, EYECHART_HC), 0);
    ui::setCtrlVal(first, EYECHART_ALL, 0);
    ui::callCtrlCallback(first, EYECHART_ALL, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlInt(first, EYECHART_ALL), 1);

    // Refresh draws into the window whose Refresh was pressed.
    EXPECT_EQ(ui::callCtrlCallback(first, EYECHART_REDRAW, ui::EVENT_COMMIT), 0);
    // Only the first window is redrawn. With every class it reaches max carbon 25 (the S2 row),
    // while the second window keeps the 21 from N1.
    EXPECT_EQ(ui::ctrlInt(first, EYECHART_MAXCN), 25) << "every class: up to the S2 row";
    EXPECT_EQ(ui::ctrlInt(second, EYECHART_MAXCN), 21);
    EXPECT_EQ(ui::graphPlots(first, EYECHART_GRAPH).size(), 1u);

    // A class with no row in the table.
    ui::setCtrlVal(second, EYECHART_O1, 1);
    ui::callCtrlCallback(second, EYECHART_O1, ui::EVENT_COMMIT);
    // With no O1 row in the table, Refresh returns -1 and shows the no-match popup. Switching to
    // HC then draws again, with max carbon 22.
    EXPECT_EQ(ui::callCtrlCallback(second, EYECHART_REDRAW, ui::EVENT_COMMIT), -1);
    EXPECT_TRUE(popups->shown("No matching class found.", "Please try a different class."));
    ui::setCtrlVal(second, EYECHART_HC, 1);
    ui::callCtrlCallback(second, EYECHART_HC, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::callCtrlCallback(second, EYECHART_REDRAW, ui::EVENT_COMMIT), 0);
    EXPECT_EQ(ui::ctrlInt(second, EYECHART_MAXCN), 22);

    // The double-click coordinates 12 and 34 are passed as event data and written into the origin
    // control's label.
    ui::callCtrlCallback(second, EYECHART_GRAPH, ui::EVENT_LEFT_DOUBLE_CLICK, 12, 34);
    ui::Value label;
    ui::getCtrlAttr(second, EYECHART_ORIGIN, ui::Attr::Label, label);
    EXPECT_EQ(label, ui::Value(std::string("Value at 12, 34")));

    // Closing the newest window resets the global handle, and the older window stays open.
    ui::callPanelCallback(second, ui::EVENT_CLOSE);
    EXPECT_EQ(EyechartPanelHandle, -1);
    EXPECT_TRUE(ui::isValidPanel(first));
}

TEST_F(PetroCommands, SulfurOxygenSwitchFindsTheClassAsWritten) {
    process();
    // A row of the class the assignment writes for one S and two O atoms.
    ui::insertTableRows(CarbonNumPanelHandle, CARBONNUM_TABLE, -1, 1);
    int row = 0;
    ui::getNumTableRows(CarbonNumPanelHandle, CARBONNUM_TABLE, row);
    ui::setTableCellVal(CarbonNumPanelHandle, CARBONNUM_TABLE, row, 3, 12.5);
    ui::setTableCellVal(CarbonNumPanelHandle, CARBONNUM_TABLE, row, 4, 3.0);
    ui::setTableCellVal(CarbonNumPanelHandle, CARBONNUM_TABLE, row, 7, std::string(",O2 S1 "));
    ui::setTableCellVal(CarbonNumPanelHandle, CARBONNUM_TABLE, row, 9, 17);
    CallEyePanel_Callback(PetroPanelHandle, PETRO_MAKEEYECHART, ui::EVENT_COMMIT, nullptr, 0, 0);
    ui::setCtrlVal(EyechartPanelHandle, EYECHART_SO2, 1);
    ui::callCtrlCallback(EyechartPanelHandle, EYECHART_SO2, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::callCtrlCallback(EyechartPanelHandle, EYECHART_REDRAW, ui::EVENT_COMMIT), 0);
    EXPECT_EQ(ui::ctrlInt(EyechartPanelHandle, EYECHART_MAXCN), 17);
    EXPECT_EQ(ui::ctrlInt(EyechartPanelHandle, EYECHART_MAXDBE), 3);
}

TEST_F(PetroCommands, InkBlotNotesRowsOutsideTheMap) {
    // With Max DBE lowered to 5 before processing, three N1 rows fall outside the map and are
    // counted in the note instead of drawn.
    MaxDBE = 5;
    process();
    CallEyePanel_Callback(PetroPanelHandle, PETRO_MAKEEYECHART, ui::EVENT_COMMIT, nullptr, 0, 0);
    std::string note;
    ui::getCtrlString(EyechartPanelHandle, EYECHART_NOTE, note);
    EXPECT_EQ(note, "3 rows outside the map not drawn") << "N1 rows at DBE 6 and 7 lie above Max DBE 5";
    MaxDBE = FormulaSettings{}.maxDbe;
}

TEST_F(PetroCommands, KendrickTableDividerComesOutAndGoesBackIn) {
    const int odd = static_cast<int>(ws.arrays.odd.size()), even = static_cast<int>(ws.arrays.even.size());
    // The rows leave room for the odd entries, one divider row at odd + 1 and then the even
    // entries. Row odd + 2, the first even entry, is marked with 1 so its move can be seen.
    ui::insertTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, 1, odd + even + 1);
    ui::setTableCellVal(Kendrick2PanelHandle, KENDRICK2_TABLE, odd + 2, 1, 1);
    int unused = -1, row = -1;
    // RemoveDividers deletes the divider and reports its row (odd + 1) through the last pointer.
    // InsertDividers then puts it back at that row, 12 high with a black background in column 5.
    RemoveDividers(nullptr, &unused, &row);
    EXPECT_EQ(row, odd + 1);
    EXPECT_EQ(rows(Kendrick2PanelHandle, KENDRICK2_TABLE), odd + even);
    EXPECT_EQ(cell(Kendrick2PanelHandle, KENDRICK2_TABLE, odd + 1, 1), ui::Value(1))
        << "the first even row moved up";
    ASSERT_EQ(InsertDividers(0, unused, row, Kendrick2PanelHandle, KENDRICK2_TABLE, 0), 0);
    int height = 0, color = -1;
    ui::getTableRowHeight(Kendrick2PanelHandle, KENDRICK2_TABLE, odd + 1, height);
    ui::getTableCellAttr(Kendrick2PanelHandle, KENDRICK2_TABLE, odd + 1, 5, ui::CellAttr::BackColor, color);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(color, 0);

    // With only even entries there is no divider, and no entry row is taken for one.
    ws.arrays.odd.clear();
    // With the odd entries gone the table holds only even rows. RemoveDividers reports row 0 and
    // removes none of them.
    ui::deleteTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, 1, -1);
    ui::insertTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, 1, even);
    RemoveDividers(nullptr, &unused, &row);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(rows(Kendrick2PanelHandle, KENDRICK2_TABLE), even);
}

} // namespace
