// The plot window's spectrum tools on a synthetic cluster spectrum: background, centroid and
// area, saving the trace, Charge & Mass, the deconvolution and its mass-domain window.
#include "analysis/data/slot_table.h"
#include "analysis/gui/thrash/sequence_fragments.h"
#include "analysis/gui/thrash/thrash_handles.h"
#include "analysis/gui/thrash/thrash_state.h"
#include "analysis/gui/workbench/deconvolution_progress.h"
#include "analysis/gui/workbench/mass_domain_window.h"
#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_spectrum_tools.h"
#include "analysis/panels/deconv_panels.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/tools/plotwindow/displayed_points.h"
#include "analysis/tools/plotwindow/peak_report.h"
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "analysis/workbench/display/axis_conversions.h"
#include "platform/runtime/popups.h"
#include "platform/ui/graph.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

constexpr double kMonoMass = 4000.0;
constexpr int kCharge = 4;

class PlotSpectrumTools : public ::testing::Test {
protected:
    void SetUp() override {
        ClusterSpectrumSpec spec;
        spec.points = 1 << 15;
        spec.lowMz = 900;
        spec.highMz = 1100;
        SpectrumSlot& s = panels[0];
        s.spectrum = MakeClusterSpectrum(spec, {{kMonoMass, kCharge, 2000}}, ShippedAveragineTable());
        SetCurrentSlot(0);
        Initialize_Display(0, 0);
        panel_ = s.plot_panel;
        PlotMenuCallback(ui::getPanelMenuBar(panel_), PLOTMENU_ATTRIB_XUNITS_MZ, nullptr, panel_);
        zoomTo(995, 1008);
        BackgroundLevel = 0;
        dir_ = std::filesystem::temp_directory_path() / ("plot_tools_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (MassDomainPanelHandle > 0)
            MainMenuCallback(0, MAINMENU_FILE_EXIT, nullptr, MassDomainPanelHandle);
        ui::discardPanel(panel_);
        CloseSlot(0);
        SetCurrentSlot(-1);
        std::filesystem::remove_all(dir_);
    }
    void zoomTo(double mzHigh, double mzLow) {
        SpectrumSlot& s = panels[0];
        s.shown_first = std::floor(MassToPoint(mzLow, s.spectrum));
        s.shown_last = std::floor(MassToPoint(mzHigh, s.spectrum));
        if (s.shown_first > s.shown_last)
            std::swap(s.shown_first, s.shown_last);
        Update_Display(0);
    }
    void cursors(double x1, double x2) {
        ui::setGraphCursor(panel_, PLOTPANEL_GRAPH, 1, x1, 0);
        ui::setGraphCursor(panel_, PLOTPANEL_GRAPH, 2, x2, 0);
    }
    std::vector<ui::PlotInfo> texts() const {
        std::vector<ui::PlotInfo> out;
        for (const ui::PlotInfo& p : ui::graphPlots(panel_, PLOTPANEL_GRAPH))
            if (p.kind == ui::PlotKind::Text)
                out.push_back(p);
        return out;
    }
    int lines() const {
        int n = 0;
        for (const ui::PlotInfo& p : ui::graphPlots(panel_, PLOTPANEL_GRAPH))
            n += p.kind == ui::PlotKind::Line;
        return n;
    }
    DisplayedPoints shown() const {
        const SpectrumSlot& s = panels[0];
        return BuildDisplayedPoints(s.spectrum, s.shown_first, s.shown_last);
    }
    void menu(int item) {
        // The menu of the window, with no slot current: the item acts on its own window.
        SetCurrentSlot(-1);
        const int bar = ui::getPanelMenuBar(panel_);
        switch (item) {
        case PLOTMENU_SPECTRUM_ZDETERMINE:
            PlotSpectrumZdetCallback(bar, item, nullptr, panel_);
            break;
        case PLOTMENU_SPECTRUM_DECONV_LOWZ:
        case PLOTMENU_SPECTRUM_DECONV_MIXED:
            PlotSpectrumDeconvCallback(bar, item, nullptr, panel_);
            break;
        case PLOTMENU_SPECTRUM_SAVE:
            PlotSpectrumSaveCallback(bar, item, nullptr, panel_);
            break;
        default:
            PlotSpectrumAnalysisCallback(bar, item, nullptr, panel_);
        }
        SetCurrentSlot(0);
    }

    int panel_ = 0;
    std::filesystem::path dir_;
    ui::ScopedScriptedResponder popups_;
};

double tallestMz(const DisplayedPoints& d) {
    return d.x[std::max_element(d.y.begin(), d.y.end()) - d.y.begin()];
}

TEST_F(PlotSpectrumTools, ChargeAndMassLabelsTheTallestPeak) {
    menu(PLOTMENU_SPECTRUM_ZDETERMINE);
    const auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    const double mz = tallestMz(shown());
    char expected[64];
    std::snprintf(expected, sizeof expected, "%10.4f (%d+)", (mz - 1.00727647) * kCharge, kCharge);
    EXPECT_EQ(t[0].text, expected);
    EXPECT_NEAR(t[0].x, mz, 1e-9);
    EXPECT_EQ(lines(), 2); // noise mean and threshold
    EXPECT_TRUE(popups_->records.empty());
}

TEST_F(PlotSpectrumTools, BackgroundThenReport) {
    const DisplayedPoints d = shown();
    // A noise stretch for the background.
    cursors(996.0, 997.0);
    popups_->confirmAnswers = {true};
    menu(PLOTMENU_SPECTRUM_BACKGROUND);
    ASSERT_EQ(popups_->ofKind("confirm").size(), 1u);
    EXPECT_EQ(popups_->ofKind("confirm")[0].text, "Background Setting OK?");
    EXPECT_DOUBLE_EQ(BackgroundLevel, *BackgroundBetween(d.x, d.y, 996.0, 997.0));
    char title[64];
    std::snprintf(title, sizeof title, "Background level %.6g", BackgroundLevel);
    EXPECT_EQ(popups_->ofKind("confirm")[0].title, title); // the user sees the level asked about
    EXPECT_GT(BackgroundLevel, 9.0);
    EXPECT_EQ(lines(), 1);

    // The tallest isotope peak between cursors 0.05 m/z either side.
    const double top = tallestMz(d);
    cursors(top + 0.05, top - 0.05);
    menu(PLOTMENU_SPECTRUM_REPORT);
    const auto r = CentroidAndArea(d.x, d.y, top - 0.05, top + 0.05, BackgroundLevel);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->centroid, top, 0.002);
    const auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, CentroidText(r->centroid));
    EXPECT_EQ(t[1].text, AreaText(r->area));

    // A refused report takes the earlier report's drawings away: nothing stands under the
    // refusal as if it answered it. The accepted background line stays.
    EXPECT_EQ(lines(), 3);
    cursors(1200, 1300);
    menu(PLOTMENU_SPECTRUM_REPORT);
    EXPECT_EQ(popups_->ofKind("message").size(), 1u);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(lines(), 1);

    // Rejected: the line goes and the level is 0.
    cursors(996.0, 997.0);
    menu(PLOTMENU_SPECTRUM_BACKGROUND);
    EXPECT_EQ(BackgroundLevel, 0);
}

TEST_F(PlotSpectrumTools, WideReportOverTheNoiseAndOverItsOwnMean) {
    // Cursors 180 m/z apart round a cluster 0.1 m/z wide. A background over a stretch of noise:
    // the report gives the cluster's area and a centroid on it.
    zoomTo(905, 1095);
    const DisplayedPoints d = shown();
    cursors(950, 960);
    popups_->confirmAnswers = {true, true};
    menu(PLOTMENU_SPECTRUM_BACKGROUND);
    cursors(910, 1090);
    menu(PLOTMENU_SPECTRUM_REPORT);
    ASSERT_EQ(texts().size(), 2u);
    const auto r = CentroidAndArea(d.x, d.y, 910, 1090, BackgroundLevel);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->centroid, kMonoMass / kCharge + 1.00727647 + 0.6, 0.5);
    EXPECT_EQ(texts()[0].text, CentroidText(r->centroid));
    // The background set over the same cursors is the mean of their points, peaks included:
    // nothing nets above it, and the message says why.
    menu(PLOTMENU_SPECTRUM_BACKGROUND);
    menu(PLOTMENU_SPECTRUM_REPORT);
    const auto m = popups_->ofKind("message");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].text.find("The level is the mean of the points between these cursors"), std::string::npos)
        << m[0].text;
}

TEST_F(PlotSpectrumTools, BadCursorsAndEmptyZoomChangeNothing) {
    BackgroundLevel = 5;
    cursors(1200, 1300); // outside the displayed data
    menu(PLOTMENU_SPECTRUM_BACKGROUND);
    menu(PLOTMENU_SPECTRUM_REPORT);
    EXPECT_EQ(BackgroundLevel, 5);
    ASSERT_EQ(popups_->ofKind("message").size(), 2u);
    EXPECT_EQ(popups_->ofKind("message")[0].text, "No displayed point lies between the cursors.");
    EXPECT_TRUE(popups_->ofKind("confirm").empty());
    EXPECT_EQ(lines(), 0);
    EXPECT_TRUE(texts().empty());

    // A shown range outside the data: nothing to measure or deconvolve.
    panels[0].shown_first = panels[0].shown_last = 1e7;
    menu(PLOTMENU_SPECTRUM_ZDETERMINE);
    menu(PLOTMENU_SPECTRUM_DECONV_LOWZ);
    EXPECT_EQ(popups_->ofKind("message").size(), 4u);
    EXPECT_EQ(MassDomainPanelHandle, 0);
}

TEST_F(PlotSpectrumTools, DeconvolutionOpensTheMassDomainAtTheNeutralMass) {
    menu(PLOTMENU_SPECTRUM_DECONV_LOWZ);
    ASSERT_GT(MassDomainPanelHandle, 0);
    ASSERT_GE(MassDomain.count(), 2);
    const auto& m = MassDomain.masses;
    const auto& in = MassDomain.intensities;
    const double best = m[std::max_element(in.begin(), in.end()) - in.begin()];
    // The tallest mass point is an isotope of the neutral mass (spacing 1.00235 in the model).
    const double k = std::round((best - kMonoMass) / 1.00235);
    EXPECT_NEAR(best, kMonoMass + k * 1.00235, 0.02) << best;
    EXPECT_GE(k, 0);
    EXPECT_LE(k, 5);
    for (const ui::PlotInfo& t : texts())
        EXPECT_NE(t.text.find("(4+)"), std::string::npos) << t.text;
    EXPECT_FALSE(texts().empty());
    // The cursor read-out names a mass in view (the tallest point's), not the cursor's start at 0.
    std::string readout;
    ui::getCtrlString(MassDomainPanelHandle, MAIN_COORDINATE, readout);
    char buf[64];
    std::snprintf(buf, sizeof buf, "Mass %9.3f,  100%%", best);
    EXPECT_EQ(readout, buf);

    // Saving the view: absolute intensities of the points inside the range.
    const std::string path = (dir_ / "mass.txt").string();
    ASSERT_EQ(SaveMassDomainTo(path), 0);
    std::ifstream in2(path);
    std::string first;
    std::getline(in2, first);
    EXPECT_EQ(first.rfind("From ", 0), 0u);
    // A second deconvolution replaces the content in place, and its labels replace the first
    // run's: the window shows the labels of the last run only.
    const int handle = MassDomainPanelHandle;
    menu(PLOTMENU_SPECTRUM_DECONV_MIXED);
    EXPECT_EQ(MassDomainPanelHandle, handle);
    DeconvolutionSettings mixed;
    mixed.mode = DeconvolutionMode::Mixed;
    const DisplayedPoints d = shown();
    const auto expected = DeconvolveDisplayed(d.x, d.y, mixed).labels;
    ASSERT_FALSE(expected.empty());
    for (int run = 0; run < 2; ++run) {
        const auto t = texts();
        ASSERT_EQ(t.size(), expected.size()) << run;
        for (std::size_t k = 0; k < t.size(); ++k)
            EXPECT_EQ(t[k].text, ChargeLabelText(expected[k].mz, expected[k].charge)) << run;
        menu(PLOTMENU_SPECTRUM_DECONV_MIXED);
    }
}

TEST_F(PlotSpectrumTools, PoorlyResolvedAsksForTheTransformOptionsAndUsesThem) {
    // The options panel is shown and read; its upper mass bounds the charges tried.
    int shown = 0;
    const auto saved = TransformOptionsWait;
    TransformOptionsWait = [&](int panel) {
        ++shown;
        ui::setCtrlVal(panel, TRANSFORM_MAXMASS, 2.0); // 2 kDa: no charge above 3 at 1000 m/z
    };
    PlotSpectrumDeconvCallback(ui::getPanelMenuBar(panel_), PLOTMENU_SPECTRUM_DECONV_HIGHZ, nullptr, panel_);
    EXPECT_EQ(shown, 1);
    for (const ui::PlotInfo& t : texts())
        EXPECT_EQ(t.text.find("(4+)"), std::string::npos) << t.text;
    TransformOptionsWait = saved;
    // Deconvolute Options: loaded once, the S/N factor 4 until changed.
    PlotSpectrumDeconOptionCallback(ui::getPanelMenuBar(panel_), PLOTMENU_SPECTRUM_OPTION, nullptr, panel_);
    const int options = DeconvOptionsPanelHandle;
    ASSERT_GT(options, 0);
    EXPECT_EQ(ui::ctrlDouble(options, OPTIONS_THRESHOLD), 4.0);
    PlotSpectrumDeconOptionCallback(ui::getPanelMenuBar(panel_), PLOTMENU_SPECTRUM_OPTION, nullptr, panel_);
    EXPECT_EQ(DeconvOptionsPanelHandle, options);
    ui::callCtrlCallback(options, OPTIONS_OKAY, ui::EVENT_COMMIT);
    ui::Value visible = 1;
    ui::getPanelAttr(options, ui::Attr::Visible, visible);
    EXPECT_EQ(std::get<int>(visible), 0);
}

TEST_F(PlotSpectrumTools, SaveDisplayedSpectrumWritesTheWindowsPoints) {
    const std::string path = (dir_ / "shown.txt").string();
    popups_->fileAnswers = {{ui::FILE_NEW, path}};
    menu(PLOTMENU_SPECTRUM_SAVE);
    std::ifstream in(path);
    std::string line;
    int count = 0;
    while (std::getline(in, line))
        ++count;
    EXPECT_EQ(count, shown().count());
    // A folder that cannot take the file: reported, nothing written.
    popups_->fileAnswers = {{ui::FILE_NEW, (dir_ / "missing" / "x.txt").string()}};
    menu(PLOTMENU_SPECTRUM_SAVE);
    EXPECT_EQ(popups_->ofKind("message").size(), 1u);
}

// Labels of a protein's charge states (the tallest peak's among them, which reaches the top of
// the axis) lie inside the shown ranges and clear of one another, also after a zoom: the labels
// whose peaks are out of view are hidden, the others placed anew.
TEST_F(PlotSpectrumTools, LabelsStayInsideThePlotAndClearOfEachOther) {
    ClusterSpectrumSpec spec;
    spec.points = 1 << 17;
    spec.lowMz = 600;
    spec.highMz = 1400;
    panels[0].spectrum = MakeClusterSpectrum(spec, UbiquitinLikeIons(7, 12), ShippedAveragineTable());
    zoomTo(1300, 700);
    menu(PLOTMENU_SPECTRUM_DECONV_LOWZ);
    menu(PLOTMENU_SPECTRUM_ZDETERMINE);
    const auto check = [&](const char* view, std::size_t atLeast) {
        ui::AxisScaling scaling;
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        ui::getAxisRange(panel_, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, x0, x1);
        ui::getAxisRange(panel_, PLOTPANEL_GRAPH, ui::Y_AXIS, scaling, y0, y1);
        std::vector<ui::PlotInfo> shown;
        for (const ui::PlotInfo& t : texts()) {
            const bool inView = t.x >= x0 && t.x <= x1;
            EXPECT_EQ(t.shown, inView) << view << ": " << t.text << " at " << t.x;
            if (!t.shown)
                continue;
            EXPECT_GE(t.boxLeft, x0) << view << ": " << t.text;
            EXPECT_LE(t.boxRight, x1) << view << ": " << t.text;
            EXPECT_GE(t.boxBottom, y0) << view << ": " << t.text;
            EXPECT_LE(t.boxTop, y1) << view << ": " << t.text;
            for (const ui::PlotInfo& o : shown)
                EXPECT_FALSE(t.boxLeft < o.boxRight && o.boxLeft < t.boxRight && t.boxBottom < o.boxTop &&
                             o.boxBottom < t.boxTop)
                    << view << ": " << t.text << " over " << o.text;
            shown.push_back(t);
        }
        EXPECT_GE(shown.size(), atLeast) << view;
    };
    check("700-1300", 7); // six charge states and the Charge & Mass label
    zoomTo(1080, 1065);   // the 8+ ion alone
    check("1065-1080", 1);
}

TEST(DeconvolutionProgressText, CountsAndThePreparationStep) {
    EXPECT_EQ(DeconvolutionProgressText({21815, 16777214, 7, 0}),
              "21,815 of 16,777,214 points examined, 7 clusters so far");
    EXPECT_EQ(DeconvolutionProgressText({1, 900, 1, 0}), "1 of 900 points examined, 1 cluster so far");
    EXPECT_EQ(DeconvolutionProgressText({0, 16777214, 0, 2}), "Preparing 16,777,214 points, step 2 of 4");
}

TEST(SequenceFragments, UnknownLetterIsRefusedAndAssignmentsStayOff) {
    ui::ScopedScriptedResponder popups;
    // The fragment settings' defaults, not those of a sequence panel an earlier test loaded.
    const int seqPanel = std::exchange(ChooseSeqPanelHandle, -1);
    LoadedThrashSequence = {"test", "GPSAKJER"};
    ThrashSequenceLoaded = 1;
    EXPECT_EQ(seqOK(), -1);
    EXPECT_EQ(ThrashSequenceLoaded, 0);
    EXPECT_FALSE(ThrashFragmentTable);
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].title, "Error creating fragment table from Sequence");
    EXPECT_NE(popups->ofKind("message")[0].text.find("\"J\" at position 6"), std::string::npos);

    LoadedThrashSequence = {"test", "GPSAKDER"};
    ThrashSequenceLoaded = 1;
    ASSERT_EQ(seqOK(), 0);
    ThrashClusterRecord r;
    r.charge = 1;
    r.monoisotopicMz = 546.27580 + 1.00727; // y4
    const auto blocks = AssignedTexts(r);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].assignment, "Assignment: y4");
    EXPECT_EQ(r.assignmentCell, "y4");
    ThrashSequenceLoaded = 0;
    ThrashFragmentTable.reset();
    ChooseSeqPanelHandle = seqPanel;
}

} // namespace
