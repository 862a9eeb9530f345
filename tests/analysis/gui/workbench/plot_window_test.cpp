// Plot windows driven headlessly: drawing, focus and close, cursor read-outs, the zoom
// gestures and menus, pans, the Zoom Range dialog and the zoom to an m/z range.
#include "analysis/data/slot_table.h"
#include "analysis/gui/phase/zoom_exact.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/gui/workbench/plot_window_hooks.h"
#include "analysis/gui/workbench/plot_zoom_state.h"
#include "analysis/panels/plotting/float.h"
#include "analysis/panels/plotting/manualzoom.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/display/cursor_readouts.h"
#include "analysis/workbench/display/screen_view.h"
#include "analysis/workbench/display/trace_attributes.h"
#include "analysis/workbench/settings/preferences.h"
#include "platform/runtime/popups.h"
#include "platform/ui/control_access.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

// Counts how often the scripted chooser ran in place of a real popup menu; TearDown sets it back
// to 0.
int popupMenuOpened = 0;
// Installed with setPopupMenuChooser, so no interactive menu appears; it always returns 0 as its
// choice.
int choosePopup(int, int) {
    ++popupMenuOpened;
    return 0;
}

class PlotWindow : public ::testing::Test {
protected:
    void TearDown() override {
        for (int i = 0; i < kSlotCount; ++i)
            if (panels[i].in_use) {
                // A test may already have closed the window through EVENT_CLOSE, so the handle is
                // checked before the panel is discarded.
                if (panels[i].plot_panel > 0 && ui::isValidPanel(panels[i].plot_panel))
                    ui::discardPanel(panels[i].plot_panel);
                CloseSlot(i);
            }
        SetCurrentSlot(-1);
        // The chooser is removed so later tests do not count popups against this file's counter.
        ui::setPopupMenuChooser(nullptr);
        popupMenuOpened = 0;
    }
    // Opens slot `index` with n samples (a peak at n/3) of the given domain, as the open
    // commands do, and returns its window.
    int open(int index, int n, int domain, int detect = DETECT_DIRECT) {
        SpectrumSlot& s = panels[index];
        Set_Default_Parameters(s.spectrum);
        s.spectrum.point_count = n;
        s.spectrum.domain = domain;
        s.spectrum.detect_mode = detect;
        // Only heterodyne detection gets a reference frequency; direct detection leaves the
        // default.
        if (detect != DETECT_DIRECT)
            s.spectrum.reference_frequency = 400000;
        // At this bandwidth 1 ms spans 2 * 2e6 / 1000 = 4000 points, which the time-unit
        // expectations further down rely on.
        s.spectrum.bandwidth = 2e6;
        s.spectrum.data.resize(n);
        for (int i = 0; i < n; ++i)
            s.spectrum.data[i] = static_cast<float>(std::sin(i * 0.01) + 2);
        s.spectrum.data[n / 3] = 50;
        s.spectrum.path = "spectrum" + std::to_string(index) + ".dat";
        // new_panel = 1 marks the slot as just opened; ExactZoomMakesTheRangeHome expects
        // Zoomexact to set it back to 0.
        s.new_panel = 1;
        SetCurrentSlot(index);
        Initialize_Display(index, 0);
        Update_Display(index);
        return s.plot_panel;
    }
    static int menuBar(int panel) { return ui::getPanelMenuBar(panel); }
    static std::string text(int panel, int control) {
        std::string s;
        ui::getCtrlString(panel, control, s);
        return s;
    }
    static bool checked(int bar, int item) {
        ui::Value v = 0;
        ui::getMenuBarAttr(bar, item, ui::MenuAttr::Checked, v);
        return std::get<int>(v) != 0;
    }
    // Both zoom cursors are switched to free mode first, so they keep the exact x given here
    // instead of moving onto a trace point.
    static void setCursors(int panel, double x1, double x2) {
        ui::setCursorAttr(panel, PLOTPANEL_GRAPH, 1, ui::CursorAttr::Mode, ui::CURSOR_FREE);
        ui::setCursorAttr(panel, PLOTPANEL_GRAPH, 2, ui::CursorAttr::Mode, ui::CURSOR_FREE);
        ui::setGraphCursor(panel, PLOTPANEL_GRAPH, 1, x1, 0);
        ui::setGraphCursor(panel, PLOTPANEL_GRAPH, 2, x2, 0);
    }

    ui::ScopedScriptedResponder popups_;
};

} // namespace

TEST_F(PlotWindow, OpenDrawsTheDecimatedTraceAndKeepsItAsTheScreenView) {
    const int panel = open(0, 1 << 20, DOMAIN_TRANSIENT);
    ASSERT_GT(panel, 0);
    ui::Value width;
    ui::getCtrlAttr(panel, PLOTPANEL_GRAPH, ui::Attr::Width, width);
    const int w = std::get<int>(width);
    // The trace is reduced to two points per pixel of graph width, and that reduced trace is kept
    // as the screen view.
    EXPECT_EQ(ScreenViewCount, 2 * w);
    std::vector<double> x, y;
    // getPlotData returns 0 on success; the drawn x values must be the same as ScreenViewX.
    ASSERT_EQ(ui::getPlotData(panel, PLOTPANEL_GRAPH, panels[0].plot_handle, x, y), 0);
    EXPECT_EQ(static_cast<int>(x.size()), ScreenViewCount);
    EXPECT_EQ(x, ScreenViewX);
    EXPECT_EQ(*std::max_element(y.begin(), y.end()), 50); // the peak survives
    // The first view runs from point 1 to n − 2, so for 2^20 points shown_last is 1048574.
    EXPECT_EQ(panels[0].shown_last, (1 << 20) - 2);
    // DPS shows the total point count, and NUMBER shows the slot index, here 0.
    EXPECT_EQ(text(panel, PLOTPANEL_DPS), "1048576");
    EXPECT_EQ(text(panel, PLOTPANEL_NUMBER), "0");

    // Relative display: the screen view holds percentages.
    PlotMenuCallback(menuBar(panel), PLOTMENU_ATTRIB_YUNITS_RELATIVE, nullptr, panel);
    // In relative units the largest point, 50, reads as 100 percent.
    EXPECT_FLOAT_EQ(*std::max_element(ScreenViewY.begin(), ScreenViewY.end()), 100);
    EXPECT_TRUE(checked(menuBar(panel), PLOTMENU_ATTRIB_YUNITS_RELATIVE));
    EXPECT_FALSE(checked(menuBar(panel), PLOTMENU_ATTRIB_YUNITS_ABSOLUTE));
}

TEST_F(PlotWindow, FocusMakesTheSlotCurrentAndCloseGoesThroughTheHook) {
    const int a = open(0, 1000, DOMAIN_TRANSIENT);
    open(1, 1000, DOMAIN_TRANSIENT);
    // The window opened last makes its slot current; focus on the first window makes slot 0
    // current again.
    EXPECT_EQ(CurrentSlotIndex, 1);
    Plot_Panel_Callback(a, ui::EVENT_GOT_FOCUS, nullptr, 0, 0);
    EXPECT_EQ(CurrentSlotIndex, 0);

    // A resized window gives the graph the room above the three rows of read-outs.
    ui::setPanelAttr(a, ui::Attr::Height, 700);
    Plot_Panel_Callback(a, ui::EVENT_PANEL_SIZE, nullptr, 0, 0);
    ui::Value graphHeight, zoomTop;
    ui::getCtrlAttr(a, PLOTPANEL_GRAPH, ui::Attr::Height, graphHeight);
    ui::getCtrlAttr(a, PLOTPANEL_ZOOM, ui::Attr::Top, zoomTop);
    // The zoom read-out must sit 6 pixels below the graph, and the graph must leave at least
    // kPlotReadoutSpace of the 700-pixel height to the read-outs.
    EXPECT_EQ(std::get<int>(zoomTop), std::get<int>(graphHeight) + 6);
    EXPECT_LT(std::get<int>(graphHeight), 700 - kPlotReadoutSpace);

    int closed = -1;
    // The saved hook is put back before the second close, so that close runs the default path.
    auto saved = PlotWindowCloseHook;
    PlotWindowCloseHook = [&](int slot) { closed = slot; };
    Plot_Panel_Callback(a, ui::EVENT_CLOSE, nullptr, 0, 0);
    EXPECT_EQ(closed, 0);
    PlotWindowCloseHook = saved;
    // The default close frees the slot and discards its window.
    Plot_Panel_Callback(a, ui::EVENT_CLOSE, nullptr, 0, 0); // the default frees the slot
    EXPECT_EQ(panels[0].in_use, 0);
    EXPECT_FALSE(ui::isValidPanel(a));
}

TEST_F(PlotWindow, ResizingTheWindowResizesTheGraph) {
    const int a = open(0, 1000, DOMAIN_TRANSIENT);
    QWidget* window = ui::detail::panelWidget(a);
    ASSERT_NE(window, nullptr);
    auto graph = [&](ui::Attr attr) {
        ui::Value v = 0;
        ui::getCtrlAttr(a, PLOTPANEL_GRAPH, attr, v);
        return std::get<int>(v);
    };
    const int heightBefore = graph(ui::Attr::Height);
    // The Qt widget is resized directly, not through the panel callback, so this checks that a
    // resize the window system delivers also reaches the graph.
    window->resize(1300, 900); // as the window manager or a maximised child window does
    // processEvents delivers the queued resize event before the graph's size is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(graph(ui::Attr::Width), 1300);
    // Width follows the window exactly, and height changes by the same number of pixels the window
    // gained above 560.
    EXPECT_EQ(graph(ui::Attr::Height), heightBefore + 900 - 560);
}

// A new window shows its zoom and cross cursors inside the drawn range, and the read-outs say
// where they stand.
TEST_F(PlotWindow, NewWindowCursorsStandInsideTheShownRange) {
    const int panel = open(0, 10000, DOMAIN_TRANSIENT);
    ui::AxisScaling scaling;
    double xMin = 0, xMax = 0;
    ui::getAxisRange(panel, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, xMin, xMax);
    double x[4] = {}, y[4] = {};
    for (int k = 1; k <= 3; ++k) {
        ui::getGraphCursor(panel, PLOTPANEL_GRAPH, k, x[k], y[k]);
        // Each of the three cursors must lie strictly inside the x-axis range, not on its ends.
        EXPECT_GT(x[k], xMin) << "cursor " << k;
        EXPECT_LT(x[k], xMax) << "cursor " << k;
    }
    EXPECT_LT(x[1], x[2]);
    EXPECT_EQ(text(panel, PLOTPANEL_CROSS), FormatCross(x[3], y[3]));
    // The cross read-out must not show the 0, 0 default, which would mean the cursor was never
    // placed.
    EXPECT_NE(text(panel, PLOTPANEL_CROSS), FormatCross(0, 0));
    EXPECT_EQ(text(panel, PLOTPANEL_ZOOM), FormatCursorReadouts(x[1], x[2], x[3], y[3], 0).zoom);

    // Cursors the user placed in view stay where they are across a redraw.
    setCursors(panel, x[1] + 1, x[2] - 1);
    Update_Display(0);
    double after = 0, unused = 0;
    ui::getGraphCursor(panel, PLOTPANEL_GRAPH, 1, after, unused);
    EXPECT_EQ(after, x[1] + 1);
}

TEST_F(PlotWindow, MouseTrackingFollowsTheFocus) {
    const int a = open(0, 1000, DOMAIN_TRANSIENT);
    const int b = open(1, 1000, DOMAIN_TRANSIENT);
    auto tracking = [](int panel) {
        ui::Value v = -1;
        ui::getGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::ExtendedMouseEvents, v);
        return std::get<int>(v);
    };
    Plot_Panel_Callback(a, ui::EVENT_GOT_FOCUS, nullptr, 0, 0);
    EXPECT_EQ(tracking(a), 1);
    EXPECT_EQ(tracking(b), 0) << "only the window with the focus follows the mouse";
    // Losing the focus turns off mouse tracking in every plot window.
    Plot_Panel_Callback(a, ui::EVENT_LOST_FOCUS, nullptr, 0, 0);
    EXPECT_EQ(tracking(a) + tracking(b), 0);
    // The main window taking the focus gives it back to every plot window.
    EXPECT_EQ(ParentCallback(ParentPanelHandle, ui::EVENT_GOT_FOCUS, nullptr, 0, 0), 0);
    EXPECT_EQ(tracking(a) + tracking(b), 2);
}

TEST_F(PlotWindow, CursorsZoomAndReadOut) {
    const int panel = open(0, 100000, DOMAIN_TRANSIENT);
    PlotMenuCallback(menuBar(panel), PLOTMENU_ATTRIB_XUNITS_POINT, nullptr, panel);
    setCursors(panel, 3000, 1000); // reversed cursors zoom the same interval
    // VAL_CHANGED refreshes the read-outs: the zoom read-out lists the smaller value first, and
    // the difference is 3000 − 1000 = 2000.
    GraphCallback(panel, PLOTPANEL_GRAPH, ui::EVENT_VAL_CHANGED, nullptr, 0, 0);
    EXPECT_EQ(text(panel, PLOTPANEL_ZOOM), "1000.000000 - 3000.000000");
    EXPECT_EQ(text(panel, PLOTPANEL_ZOOM_DIFFERENCE), "2000.000000");
    EXPECT_EQ(text(panel, PLOTPANEL_RP), "1");

    double x = 0;
    // GetPlotCursorX returns 0 on success and gives cursor 1's raw x, 3000, not sorted.
    ASSERT_EQ(GetPlotCursorX(0, 1, x), 0);
    EXPECT_EQ(x, 3000);
    // Zoom In uses the sorted interval 1000 to 3000, and the screen view then starts at point
    // 1000.
    PlotMenuCallback(menuBar(panel), PLOTMENU_ZOOM_IN, nullptr, panel);
    EXPECT_EQ(panels[0].shown_first, 1000);
    EXPECT_EQ(panels[0].shown_last, 3000);
    EXPECT_EQ(ScreenViewX.front(), 1000);
    // Zoom Last goes back to the previous view, whose first point is 1.
    PlotMenuCallback(menuBar(panel), PLOTMENU_ZOOM_LAST, nullptr, panel);
    EXPECT_EQ(panels[0].shown_first, 1);
    // ResetSlotView restores the full view for 100000 points: from 1 to 99998.
    ResetSlotView(0);
    EXPECT_EQ(panels[0].shown_first, 1);
    EXPECT_EQ(panels[0].shown_last, 99998);
    EXPECT_EQ(GetPlotCursorX(5, 1, x), -1); // no window
}

TEST_F(PlotWindow, RightDragZoomsFromTwentyPixelsElseOpensThePopup) {
    const int panel = open(0, 100000, DOMAIN_TRANSIENT);
    PlotMenuCallback(menuBar(panel), PLOTMENU_ATTRIB_XUNITS_POINT, nullptr, panel);
    ui::setPopupMenuChooser(choosePopup);
    // The flag turns on zooming by right-drag; the test then checks where a drag turns into a
    // zoom.
    QuickZoomFlag = 1;
    int left = 0, top = 0, width = 0, height = 0;
    ui::getPlotArea(panel, PLOTPANEL_GRAPH, left, top, width, height);
    // Drags run across the middle of the plot area. The event data passes y first, then x in
    // pixels.
    const int y = top + height / 2;

    GraphCallback(panel, PLOTPANEL_GRAPH, ui::EVENT_RIGHT_CLICK, nullptr, y, left + 100);
    GraphCallback(panel, PLOTPANEL_GRAPH, ui::EVENT_RIGHT_CLICK_UP, nullptr, y, left + 119);
    // A drag of 19 pixels is too short, so the chooser runs as the popup menu and the view stays.
    EXPECT_EQ(popupMenuOpened, 1);
    EXPECT_EQ(panels[0].shown_first, 1);

    GraphCallback(panel, PLOTPANEL_GRAPH, ui::EVENT_RIGHT_CLICK, nullptr, y, left + 100);
    GraphCallback(panel, PLOTPANEL_GRAPH, ui::EVENT_RIGHT_CLICK_UP, nullptr, y, left + 120);
    // A drag of 20 pixels zooms without opening the popup and leaves no drag pending.
    EXPECT_EQ(popupMenuOpened, 1);
    EXPECT_GT(panels[0].shown_first, 1);
    EXPECT_LT(panels[0].shown_last, 99998);
    EXPECT_EQ(RightDragPending, 0);
}

TEST_F(PlotWindow, PreferenceFileLooksDrawTheNewTraces) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("plot-prefs-" + std::to_string(::getpid()) + ".txt");
    PreferenceValues v;
    v.COLOR = 0x0000FF;
    v.LINETHICK = 3;
    v.BGCOLOR = 0xC0C0C0;
    ReadReport report;
    ASSERT_EQ(WritePreferenceFile(file.string(), v, report), 0);
    // Preferences and TraceAttributes are global, so both are saved or cleared here and restored
    // at the end; otherwise the file's colours would carry into later tests.
    const PreferenceValues before = preferences.values;
    TraceAttributes = TraceAttributeSet{};
    // LoadPreferenceFile returns 1 here after reading the file just written, which is then
    // removed.
    ASSERT_EQ(LoadPreferenceFile(file.string(), report), 1);
    std::filesystem::remove(file);

    const int panel = open(0, 65536, DOMAIN_FREQUENCY);
    PlotMenuCallback(menuBar(panel), PLOTMENU_ATTRIB_XUNITS_MZ, nullptr, panel);
    int color = 0, thickness = 0;
    ui::getPlotAttr(panel, PLOTPANEL_GRAPH, panels[0].plot_handle, ui::PlotAttr::Color, color);
    ui::getPlotAttr(panel, PLOTPANEL_GRAPH, panels[0].plot_handle, ui::PlotAttr::Thickness, thickness);
    ui::Value area;
    ui::getGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::PlotAreaColor, area);
    EXPECT_EQ(color, 0x0000FF);
    EXPECT_EQ(thickness, 3);
    EXPECT_EQ(std::get<int>(area), 0xC0C0C0);
    preferences.values = before;
    TraceAttributes = TraceAttributeSet{};
}

TEST_F(PlotWindow, UnitSwitchesAndPansOfAFrequencySpectrum) {
    const int panel = open(0, 65536, DOMAIN_FREQUENCY);
    HighMass = 0;
    PlotMenuCallback(menuBar(panel), PLOTMENU_ATTRIB_XUNITS_MZ, nullptr, panel);
    EXPECT_EQ(panels[0].x_unit, XUNIT_MZ);
    EXPECT_TRUE(checked(menuBar(panel), PLOTMENU_ATTRIB_XUNITS_MZ));
    EXPECT_FALSE(checked(menuBar(panel), PLOTMENU_ATTRIB_XUNITS_TIME));
    // In m/z the screen view holds 4000 points, sorted by ascending x.
    EXPECT_EQ(ScreenViewCount, 4000);
    EXPECT_TRUE(std::is_sorted(ScreenViewX.begin(), ScreenViewX.end()));

    PlotMenuCallback(menuBar(panel), PLOTMENU_ATTRIB_XUNITS_TIME, nullptr, panel);
    // Time units are refused for frequency-domain data with a popup, and the x unit stays m/z.
    EXPECT_TRUE(popups_->shown("Plotting Error", "TIME not allowed for Frequency Domain Data"));
    EXPECT_EQ(panels[0].x_unit, XUNIT_MZ);

    // Zoom to a small m/z window in the middle and pan right by its width.
    const SpectrumRecord& r = panels[0].spectrum;
    // Mass falls as the point index rises, so m2, at point 29000, is the higher of the two masses.
    const double m1 = SPt_tomass(30000, r), m2 = SPt_tomass(29000, r);
    setCursors(panel, m1, m2);
    PlotMenuCallback(menuBar(panel), PLOTMENU_ZOOM_IN, nullptr, panel);
    // Zoom In starts the view at point 29000, the point of the higher mass.
    EXPECT_NEAR(panels[0].shown_first, 29000, 1e-6);
    EXPECT_EQ(ScreenViewCount, 1001); // few enough points to draw one by one
    const double before = panels[0].shown_first;
    // Panning right by one view width moves toward higher m/z and so toward lower point indices;
    // the pan step stays positive.
    MoveGraph(panel, PLOTPANEL_MOVE_RIGHT, ui::EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_LT(panels[0].shown_first, before); // higher m/z lies at lower points
    EXPECT_GT(panels[0].pan_step, 0);

    PlotMenuCallback(menuBar(panel), PLOTMENU_ATTRIB_XUNITS_POINT, nullptr, panel);
    // In point units panning is refused with a popup.
    MoveGraph(panel, PLOTPANEL_MOVE_LEFT, ui::EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_TRUE(popups_->shown("Zoom Error", "Panning function only for Mass and Frequency at this time"));
}

TEST_F(PlotWindow, HeterodyneResetAndReadoutsInFrequency) {
    const int panel = open(0, 8192, DOMAIN_FREQUENCY, DETECT_POSITIVE_HETERODYNE);
    PlotMenuCallback(menuBar(panel), PLOTMENU_ATTRIB_XUNITS_FREQUENCY, nullptr, panel);
    // Full Reset of a heterodyne spectrum starts the view at point 0, while home_first stays at 1.
    PlotMenuCallback(menuBar(panel), PLOTMENU_ZOOM_FULL_RESET, nullptr, panel);
    EXPECT_EQ(panels[0].shown_first, 0);
    EXPECT_EQ(panels[0].home_first, 1);
    double pts[2] = {100, 300}, hz[2];
    Pt_tofreq(pts, hz, 2, panels[0].spectrum);
    // The cursors are set in kHz, the frequencies of points 100 and 300 divided by 1000.
    setCursors(panel, hz[0] / 1000, hz[1] / 1000);
    PlotMenuCallback(menuBar(panel), PLOTMENU_ZOOM_IN, nullptr, panel);
    // Frequency may run opposite to the point index, so only the lower end of the view is checked
    // to be point 100.
    EXPECT_NEAR(std::min(panels[0].shown_first, panels[0].shown_last), 100, 1e-6);
    GraphCallback(panel, PLOTPANEL_GRAPH, ui::EVENT_VAL_CHANGED, nullptr, 0, 0);
    // The zoom read-out must begin with the lower cursor's kHz value, compared on its first six
    // characters.
    EXPECT_EQ(text(panel, PLOTPANEL_ZOOM).find(std::to_string(std::min(hz[0], hz[1]) / 1000).substr(0, 6)),
              0u);
}

TEST_F(PlotWindow, ZoomRangeDialogTakesBoundsInsideTheDataAndZoomInAllUsesEachUnit) {
    const int a = open(0, 50000, DOMAIN_TRANSIENT);
    const int b = open(1, 50000, DOMAIN_TRANSIENT);
    PlotMenuCallback(menuBar(b), PLOTMENU_ATTRIB_XUNITS_POINT, nullptr, b);
    SetCurrentSlot(1);
    // LoadPlotPanels loads the panels this test then reaches through ManualZoomPanelHandle.
    LoadPlotPanels(0);
    // Types the two bounds into the dialog and presses Zoom; this acts on the current slot, slot
    // 1, shown in points.
    const auto typeAndZoom = [&](double left, double right) {
        ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_LEFT_CURSOR, left);
        ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_RIGHT_CURSOR, right);
        ManualZoomCallback(ManualZoomPanelHandle, MANUALZOOM_ZOOM, ui::EVENT_COMMIT, nullptr, 0, 0);
    };
    // Zoomed in to 20000-20100, bounds far wider than the view but inside the data are taken.
    typeAndZoom(20000, 20100);
    EXPECT_EQ(panels[1].shown_first, 20000);
    typeAndZoom(4000, 45000);
    EXPECT_EQ(panels[1].shown_first, 4000);
    EXPECT_EQ(panels[1].shown_last, 45000);
    EXPECT_EQ(ui::ctrlDouble(ManualZoomPanelHandle, MANUALZOOM_LEFT_CURSOR), 4000);
    EXPECT_EQ(ui::ctrlDouble(ManualZoomPanelHandle, MANUALZOOM_RIGHT_CURSOR), 45000);
    EXPECT_TRUE(popups_->ofKind("message").empty());
    // A bound outside the data is refused with the data's range named, and nothing changes.
    typeAndZoom(4000, 1e9);
    EXPECT_TRUE(popups_->shown("Zoom Error",
                               "Left and Right must lie within the spectrum's range, 1.0000 to 49999.0000."));
    EXPECT_EQ(panels[1].shown_first, 4000);
    EXPECT_EQ(panels[1].shown_last, 45000);
    // The refused bound stays in the field as typed; only the view is left unchanged.
    EXPECT_EQ(ui::ctrlDouble(ManualZoomPanelHandle, MANUALZOOM_RIGHT_CURSOR), 1e9); // as typed

    // Zoom In All: slot 0 shows time (ms), slot 1 points; both read the same numbers.
    setCursors(b, 2, 5);
    CurrentZoom_callback(ManualZoomPanelHandle, MANUALZOOM_CURRENT, ui::EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(CurrentSlotIndex, 1);
    EXPECT_DOUBLE_EQ(panels[0].shown_first, 2 * 2 * 2e6 / 1000);
    EXPECT_DOUBLE_EQ(panels[1].shown_first, 2);
    (void)a;
}

// Zoom > Exact... on a window zoomed in to a few m/z: typed bounds wider than the view (but
// inside the spectrum) stand in the dialog and the Zoom button shows them.
TEST_F(PlotWindow, ZoomRangeDialogWidensAZoomedMassView) {
    const int panel = open(0, 65536, DOMAIN_FREQUENCY);
    // The slot is switched to m/z, so the dialog's bounds are read as masses.
    ShowSlotInMz(0);
    const SpectrumRecord& r = panels[0].spectrum;
    // Mass falls as the point index rises, so the higher mass of each pair comes from the lower
    // point.
    const double narrowHigh = SPt_tomass(30000, r), narrowLow = SPt_tomass(30100, r);
    const double wideHigh = SPt_tomass(20000, r), wideLow = SPt_tomass(40000, r);
    LoadPlotPanels(0);
    ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_LEFT_CURSOR, narrowLow);
    ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_RIGHT_CURSOR, narrowHigh);
    ManualZoomCallback(ManualZoomPanelHandle, MANUALZOOM_ZOOM, ui::EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_NEAR(panels[0].shown_first, 30000, 1);

    ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_LEFT_CURSOR, wideLow);
    ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_RIGHT_CURSOR, wideHigh);
    // OK keeps the wider typed bounds in the dialog; the later Zoom press then applies them.
    ManualZoomCallback(ManualZoomPanelHandle, MANUALZOOM_OK, ui::EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(ManualZoomPanelHandle, MANUALZOOM_LEFT_CURSOR), wideLow);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(ManualZoomPanelHandle, MANUALZOOM_RIGHT_CURSOR), wideHigh);
    ManualZoomCallback(ManualZoomPanelHandle, MANUALZOOM_ZOOM, ui::EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_NEAR(panels[0].shown_first, 20000, 1);
    EXPECT_NEAR(panels[0].shown_last, 40000, 1);
    ui::AxisScaling scaling;
    double x0 = 0, x1 = 0;
    ui::getAxisRange(panel, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, x0, x1);
    // min and max are compared, so the test does not depend on which end of the axis holds the
    // higher mass.
    EXPECT_NEAR(std::min(x0, x1), wideLow, 0.01);
    EXPECT_NEAR(std::max(x0, x1), wideHigh, 0.01);
    EXPECT_TRUE(popups_->ofKind("message").empty());
}

TEST_F(PlotWindow, ExactZoomMakesTheRangeHome) {
    open(0, 65536, DOMAIN_FREQUENCY);
    ShowSlotInMz(0);
    const SpectrumRecord& r = panels[0].spectrum;
    const double high = SPt_tomass(20000, r), low = SPt_tomass(40000, r);
    // Zoomexact takes the higher mass first; it makes points 20000 to 40000 the home range and
    // clears new_panel.
    Zoomexact(high, low, panels[0], 0);
    EXPECT_NEAR(panels[0].home_first, 20000, 1);
    EXPECT_NEAR(panels[0].home_last, 40000, 1);
    EXPECT_EQ(panels[0].new_panel, 0);

    open(1, 20000, DOMAIN_TRANSIENT); // time units: the range 1 .. 2 ms
    Zoomexact(high, low, panels[1], 1);
    // On the transient slot the expected home_first is 1 ms in points: 1 * 2 * 2e6 / 1000 = 4000.
    EXPECT_DOUBLE_EQ(panels[1].home_first, 1 * 2 * 2e6 / 1000);
}

// The cursors read in the unit that is drawn: a switch of x unit carries each cursor to the
// same data point in the new unit, and a window whose transient became a spectrum places them
// afresh inside the spectrum, so no read-out shows milliseconds against m/z.
TEST_F(PlotWindow, CursorsFollowTheDrawnUnitAndData) {
    const int panel = open(0, 65536, DOMAIN_FREQUENCY);
    HighMass = 0;
    ShowSlotInMz(0);
    const SpectrumRecord& r = panels[0].spectrum;
    // The cursors are set at the masses of points 30000 and 20000. Switching to frequency must
    // carry each one to the kHz value of the same point, that is Hz / 1000.
    setCursors(panel, SPt_tomass(30000, r), SPt_tomass(20000, r));
    ShowSlotInFrequency(0);
    double x1 = 0, x2 = 0, y = 0;
    ui::getGraphCursor(panel, PLOTPANEL_GRAPH, 1, x1, y);
    ui::getGraphCursor(panel, PLOTPANEL_GRAPH, 2, x2, y);
    double points[2] = {30000, 20000}, hz[2] = {};
    Pt_tofreq(points, hz, 2, r);
    EXPECT_NEAR(x1, hz[0] / 1000, 1e-6);
    EXPECT_NEAR(x2, hz[1] / 1000, 1e-6);
    EXPECT_EQ(text(panel, PLOTPANEL_ZOOM),
              FormatCursorReadouts(x1, x2, 0, 0, 0).zoom); // the read-out follows
    ShowSlotInMz(0);
    ui::getGraphCursor(panel, PLOTPANEL_GRAPH, 1, x1, y);
    // Switching back to m/z must return cursor 1 to its mass, within a relative error of 1e-6.
    EXPECT_NEAR(x1, SPt_tomass(30000, r), 1e-6 * SPt_tomass(30000, r));

    // A transient drawn in ms, its cursors at 1.0 and 1.5 ms, processed into a spectrum of
    // other points that is then shown in kHz, where 1.0 and 1.5 would also lie in view.
    const int t = open(1, 8192, DOMAIN_TRANSIENT);
    setCursors(t, 1.0, 1.5);
    GraphCallback(t, PLOTPANEL_GRAPH, ui::EVENT_VAL_CHANGED, nullptr, 0, 0);
    const std::string before = text(t, PLOTPANEL_ZOOM);
    // In ms the zoom read-out shows the cursors as placed, the smaller first.
    EXPECT_EQ(before, "1.000000 - 1.500000");
    SpectrumRecord& s = panels[1].spectrum;
    s.domain = DOMAIN_FREQUENCY;
    s.point_count = 4096;
    s.data.resize(4096);
    // The slot is turned into a 4096-point frequency spectrum and its view is reset before it is
    // shown in kHz.
    ResetSlotView(1);
    ShowSlotInFrequency(1);
    ui::AxisScaling scaling;
    double xMin = 0, xMax = 0;
    ui::getAxisRange(t, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, xMin, xMax);
    // These checks make sure the old values 1.0 and 1.5 would still be in view, so kept cursors
    // could not be told apart from cursors placed afresh.
    ASSERT_LT(xMin, 1.0);
    ASSERT_GT(xMax, 1.5);
    ui::getGraphCursor(t, PLOTPANEL_GRAPH, 1, x1, y);
    ui::getGraphCursor(t, PLOTPANEL_GRAPH, 2, x2, y);
    // Placed at a quarter and three quarters of the spectrum (as first drawn in ms, then
    // carried to the same points in kHz).
    EXPECT_NEAR(x1, xMin + (xMax - xMin) / 4, 0.01 * (xMax - xMin));
    EXPECT_NEAR(x2, xMax - (xMax - xMin) / 4, 0.01 * (xMax - xMin));
    EXPECT_EQ(text(t, PLOTPANEL_ZOOM), FormatCursorReadouts(x1, x2, 0, 0, 0).zoom);
}
