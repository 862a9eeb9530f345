// Labels on the plot windows and their list, the displayed-data export and the panel pictures.
#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/annotations.h"
#include "analysis/gui/workbench/displayed_data_save.h"
#include "analysis/gui/workbench/panel_pictures.h"
#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_zoom_state.h"
#include "analysis/panels/plotting/float.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/printsave_panels.h"
#include "analysis/panels/text/plottext.h"
#include "analysis/panels/text/textlist.h"
#include "analysis/workbench/display/annotation_table.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class PlotLabels : public ::testing::Test {
protected:
    void SetUp() override {
        // Slot 0 is filled directly rather than read from a file: 5000 points of 1.0 with one
        // point of 9 at index 2500, so (2500, 9) is a known spot on the trace and 9 is a known raw
        // value.
        SpectrumSlot& s = panels[0];
        Set_Default_Parameters(s.spectrum);
        s.spectrum.point_count = 5000;
        s.spectrum.data.assign(5000, 1.0f);
        s.spectrum.data[2500] = 9;
        SetCurrentSlot(0);
        // Initialize_Display creates the slot's plot window and Update_Display draws it; panel_ is
        // read only after these two calls.
        Initialize_Display(0, 0);
        Update_Display(0);
        panel_ = s.plot_panel;
        // Cursor 3 is the cross cursor that label placement reads; free mode lets crossAt put it
        // at any x, y rather than on a trace point.
        ui::setCursorAttr(panel_, PLOTPANEL_GRAPH, 3, ui::CursorAttr::Mode, ui::CURSOR_FREE);
        // The process id in the folder name keeps test processes that run at the same time from
        // sharing or deleting each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("plot_labels_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // Labels live in the shared Annotations table, so they are cleared through the menu while
        // the window still exists, leaving the table empty for the next test.
        FloatMenuCallback(FloatMenuHandle, FLOAT_MENU_REMOVE_ALL_TEXT, nullptr, 0);
        ui::discardPanel(panel_);
        CloseSlot(0);
        SetCurrentSlot(-1);
        std::filesystem::remove_all(dir_);
    }
    void crossAt(double x, double y) { ui::setGraphCursor(panel_, PLOTPANEL_GRAPH, 3, x, y); }
    // Follows the user's path: the float menu opens the plot-text dialog, the text is typed, and
    // OK commits it at the cross cursor's position.
    void addText(const std::string& text) {
        FloatMenuCallback(FloatMenuHandle, FLOAT_MENU_ADD_TEXT_PLOT, nullptr, 0);
        ui::setCtrlVal(PlotTextPanelHandle, PLOTTEXT_TEXT, text);
        plottingTextCB(PlotTextPanelHandle, PLOTTEXT_OK, ui::EVENT_COMMIT, nullptr, 0, 0);
    }
    // Counts only the text plots on the graph, leaving out the trace, so drawn labels can be
    // checked apart from the table and the list.
    int labelsOnGraph() const {
        int n = 0;
        for (const ui::PlotInfo& p : ui::graphPlots(panel_, PLOTPANEL_GRAPH))
            n += p.kind == ui::PlotKind::Text;
        return n;
    }
    // Reads the number of rows in the label list panel, which is counted separately from the table
    // and the graph.
    int listed() const {
        int n = 0;
        ui::getNumListItems(TextListPanelHandle, TEXTLIST_LIST, n);
        return n;
    }

    int panel_ = 0;
    std::filesystem::path dir_;
    // Answers popups from queued answers and records each one shown; a test queues answers through
    // popups_-> before the call that raises them.
    ui::ScopedScriptedResponder popups_;
};

} // namespace

TEST_F(PlotLabels, SameTextAtTheSamePlaceIsKeptOnce) {
    crossAt(2500, 9);
    addText("peak");
    addText("peak");
    EXPECT_EQ(Annotations.count(), 1);
    EXPECT_EQ(labelsOnGraph(), 1);
    EXPECT_EQ(listed(), 1);
    std::string label;
    ui::getLabelFromIndex(TextListPanelHandle, TEXTLIST_LIST, 0, label);
    EXPECT_NE(label.find("peak"), std::string::npos);
    // The arrow goes in at the same cross position, but its text differs from "peak", so it
    // becomes a second label rather than a duplicate.
    FloatMenuCallback(FloatMenuHandle, FLOAT_MENU_INSERTARROW_UPARROW, nullptr, 0);
    EXPECT_EQ(Annotations.rows().back().text, "Up Arrow");
    EXPECT_EQ(labelsOnGraph(), 2);
}

// Labels a to d go at x = 1000, 1100, 1200, 1300. Ticking list rows 1 and 2 (b and c) and pressing
// Remove must leave a and d in their order.
TEST_F(PlotLabels, RemovingMarkedItemsRemovesExactlyThoseLabels) {
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        crossAt(1000 + 100 * i, 1);
        addText(names[i]);
    }
    ui::checkListItem(TextListPanelHandle, TEXTLIST_LIST, 1, true);
    ui::checkListItem(TextListPanelHandle, TEXTLIST_LIST, 2, true);
    textListingCB(TextListPanelHandle, TEXTLIST_REMOVE, ui::EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_EQ(Annotations.count(), 2);
    EXPECT_EQ(Annotations.rows()[0].text, "a");
    EXPECT_EQ(Annotations.rows()[1].text, "d");
    EXPECT_EQ(labelsOnGraph(), 2);
    EXPECT_EQ(listed(), 2);

    // Remove Text Plot takes the most recent label: of a and d, d goes, so a is now last.
    FloatMenuCallback(FloatMenuHandle, FLOAT_MENU_REMOVE_TEXT_PLOT, nullptr, 0);
    EXPECT_EQ(Annotations.rows().back().text, "a");
    FloatMenuCallback(FloatMenuHandle, FLOAT_MENU_REMOVE_ALL_TEXT, nullptr, 0);
    FloatMenuCallback(FloatMenuHandle, FLOAT_MENU_REMOVE_TEXT_PLOT, nullptr, 0); // empty: nothing
    EXPECT_EQ(Annotations.count(), 0);
    EXPECT_EQ(labelsOnGraph(), 0);
}

TEST_F(PlotLabels, DisplayedDataExportWritesRawLines) {
    const std::string path = (dir_ / "shown.csv").string();
    popups_->fileAnswers.push_back({2, path});
    // The window shows percentages, where the peak of 9 reads 100, but the export must hold the
    // stored values.
    panels[0].y_relative = 1;
    Save_Data(0);
    // Exactly one popup of kind "xygraph" is recorded for the single completed save.
    ASSERT_EQ(popups_->ofKind("xygraph").size(), 1u);
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    EXPECT_NE(text.find(",9.000000\n"), std::string::npos); // raw, not percent
    EXPECT_EQ(text.find("100.000000\n"), std::string::npos);

    // No file answer is left in the queue, so the save dialog gets none; the test then checks that
    // no ".part" file was left in the folder.
    Save_Data(0); // cancelled: nothing more written
    EXPECT_FALSE(std::filesystem::exists(dir_ / "shown.csv.part"));
}

TEST_F(PlotLabels, JpegControlSavesTheChosenWindowOrTheTitle) {
    // With the board closed the title panel is asked for, loaded for the picture alone.
    popups_->fileAnswers.push_back({2, (dir_ / "title.bmp").string()});
    Jpeg_callback(panel_, PLOTPANEL_NUMBER, ui::EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "title.bmp"));

    // The board names the plot window's button by the file its title shows.
    ui::setPanelAttr(panel_, ui::Attr::Title, std::string("/data/crude 2p21.dat"));
    // Opening the board names its PRINT_MAIN button after the plot window's title with the folder
    // dropped: "/data/crude 2p21.dat" gives "Plot crude 2p21.dat".
    OpenPrintsave_Callback(0, 0, nullptr, 0);
    ASSERT_GT(PrintPanelHandle, 0);
    ui::Value label;
    ui::getCtrlAttr(PrintPanelHandle, PRINT_MAIN, ui::Attr::Label, label);
    EXPECT_EQ(label, ui::Value(std::string("Plot crude 2p21.dat")));
    ui::setCtrlVal(PrintPanelHandle, PRINT_AUTO, 6); // button 7: the current plot window
    // Both a bitmap and a JPEG are written; each must load in QImage and be wider than 100 pixels,
    // so each is a real capture of the window.
    for (const char* name : {"main.bmp", "main.jpg"}) {
        const auto file = dir_ / name;
        popups_->fileAnswers.push_back({2, file.string()});
        Jpeg_callback(panel_, PLOTPANEL_NUMBER, ui::EVENT_COMMIT, nullptr, 0, 0);
        QImage image(QString::fromStdString(file.string()));
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_GT(image.width(), 100);
    }
    // Closing through the board's own callback must set PrintPanelHandle back to -1.
    PRINT_CALLBACK(PrintPanelHandle, ui::EVENT_CLOSE, nullptr, 0, 0);
    EXPECT_EQ(PrintPanelHandle, -1);
}
