// What a user meets first: opened spectra stand wholly inside the main window, and the first
// Find Peaks searches the range the Peak Search Options panel shows.
#include "shell_fixture.h"

#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/vuvarazi/analyze.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/ui/control_access.h"
#include "platform/ui/graph.h"
#include "platform/ui/list_label.h"
#include "platform/ui/panels.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cmath>

namespace {

class FirstSteps : public StartedWorkbench {
protected:
    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
    }
    void open(const std::string& path) {
        popups->fileAnswers.push_back({ui::FILE_EXISTING, path});
        menu(PARENTMENU_FILE_OPEN_QUARN);
    }
    // A transient of two lines whose m/z under the default calibration lie inside 200 to 2000.
    std::string twoLineTransient(const std::string& name) {
        constexpr int points = 8192;
        testsupport::QuarnFileSpec s;
        s.header = testsupport::dataParameterLines(points, "float");
        for (int i = 0; i < points; ++i)
            s.samples.push_back(std::exp(-i / 600.0) *
                                (std::cos(2 * M_PI * 0.05 * i) + 0.5 * std::cos(2 * M_PI * 0.03 * i)));
        return testsupport::writeQuarnFile(dir / name, s).string();
    }
};

TEST_F(FirstSteps, ThreeOpenedSpectraStandWhollyInsideTheMainWindow) {
    QWidget* main = ui::detail::panelWidget(ParentPanelHandle);
    ASSERT_TRUE(main && main->isVisible());
    auto* area = main->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    for (const char* name : {"a.dat", "b.dat", "c.dat"})
        open(quarnFile(name));
    QCoreApplication::processEvents();
    const QRect room = area->viewport()->rect();
    ASSERT_GT(room.height(), 0);
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_EQ(panels[slot].in_use, 1);
        auto* frame =
            qobject_cast<QMdiSubWindow*>(ui::detail::panelWidget(panels[slot].plot_panel)->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible()) << "slot " << slot;
        EXPECT_TRUE(room.contains(frame->geometry()))
            << "slot " << slot << " at " << frame->geometry().top() << "+" << frame->geometry().height()
            << " in an area " << room.height() << " tall";
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(frame);
        ASSERT_NE(seen, nullptr);
        EXPECT_FALSE(seen->state().invisible) << "slot " << slot;
    }
    // Each still stands apart from the one before it.
    for (int slot = 1; slot < 3; ++slot)
        EXPECT_NE(ui::detail::panelWidget(panels[slot].plot_panel)->parentWidget()->geometry().topLeft(),
                  ui::detail::panelWidget(panels[slot - 1].plot_panel)->parentWidget()->geometry().topLeft());
}

// The first Process draws the spectrum on an m/z axis a user can read: every line of it in
// sight and the cursors' read-outs on the axis, not an axis reaching the m/z of the points next
// to zero frequency with the spectrum squeezed against its end; the whole is one zoom-out away.
TEST_F(FirstSteps, FirstProcessShowsTheLinesOnAReadableMzAxis) {
    constexpr int points = 8192;
    testsupport::QuarnFileSpec spec;
    spec.header = testsupport::dataParameterLines(points, "float");
    unsigned seed = 11;
    for (int i = 0; i < points; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double noise = 0.1 * (static_cast<double>((seed >> 16) & 0x7fff) / 32768.0 - 0.5);
        spec.samples.push_back(std::exp(-i / 600.0) * (std::cos(2 * M_PI * 0.05 * i) +
                                                       0.5 * std::cos(2 * M_PI * 0.03 * i)) +
                               noise);
    }
    open(testsupport::writeQuarnFile(dir / "noisy.dat", spec).string());
    menu(PARENTMENU_PROCESS_GO);
    ASSERT_EQ(panels[0].spectrum.domain, DOMAIN_FREQUENCY_MZ);
    const int plot = panels[0].plot_panel;
    const SpectrumRecord& r = panels[0].spectrum;
    ui::AxisScaling scaling;
    double lo = 0, hi = 0;
    ui::getAxisRange(plot, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, lo, hi);
    EXPECT_LT(hi, 25 * lo) << "axis " << lo << " to " << hi;
    // Each point of a line (a fifth of the tallest point or more, away from zero frequency).
    const int n = r.point_count;
    const float tallest = *std::max_element(r.data.begin() + n / 50, r.data.begin() + n);
    for (int i = n / 50; i < n - 1; ++i)
        if (r.data[i] >= 0.2f * tallest) {
            const double mz = SPt_tomass(i, r);
            EXPECT_TRUE(mz >= lo && mz <= hi) << "a line at m/z " << mz << " off the axis " << lo << " to " << hi;
        }
    for (int cursor : {1, 2}) {
        double x = 0, y = 0;
        ui::getGraphCursor(plot, PLOTPANEL_GRAPH, cursor, x, y);
        EXPECT_TRUE(x >= lo && x <= hi) << "cursor " << cursor << " at " << x;
    }
    // Zoom Full shows the whole spectrum.
    ui::callMenuCallback(ui::getPanelMenuBar(plot), PLOTMENU_ZOOM_FULL_DISPLAY, plot);
    double wholeLo = 0, wholeHi = 0;
    ui::getAxisRange(plot, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, wholeLo, wholeHi);
    EXPECT_NEAR(wholeLo, lo, 1e-6 * lo);
    EXPECT_GT(wholeHi, 100 * hi);
}

TEST_F(FirstSteps, FirstFindPeaksSearchesTheRangeTheOptionsPanelShows) {
    EXPECT_EQ(PeakSearch.SearchLowMz, 200);
    EXPECT_EQ(PeakSearch.SearchHighMz, 2000);
    EXPECT_EQ(PeakSearch.RelativeThresholdFlag, ui::ctrlInt(AnalyzePanelHandle, ANALYZE_FPRELATIVE));
    open(twoLineTransient("lines.dat"));
    menu(PARENTMENU_PROCESS_GO);
    ASSERT_EQ(panels[0].spectrum.domain, DOMAIN_FREQUENCY_MZ);
    menu(PARENTMENU_ANALYZE_PEAKS);
    EXPECT_FALSE(popups->shown("Operator Error", "Incorrect Mass Range"));
    EXPECT_GE(panels[0].spectrum.peak_count, 2);
    // The "Peaks Found" list shows the m/z with the decimals the options panel shows, not as
    // whole numbers.
    std::string row;
    ASSERT_EQ(ui::getLabelFromIndex(Peaklist2PanelHandle, PEAKLIST2_NUMBER, 0, row), ui::UIE_OK);
    const std::vector<std::string> columns = ui::listLabelColumns(row);
    ASSERT_GE(columns.size(), 2u);
    const std::string mz = columns[1];
    const std::size_t point = mz.find('.');
    ASSERT_NE(point, std::string::npos) << mz;
    EXPECT_EQ(static_cast<int>(mz.size() - point - 1), ui::ctrlInt(AnalyzePanelHandle, ANALYZE_PRECISION))
        << mz;
}

} // namespace
