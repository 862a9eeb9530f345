// The program's result and phasing windows open on the screen beside the plot window, sized to
// the room there (the controls of a panel of a fixed layout scrolling), never over it; a window a
// command opens with another opens beside that one.
#include "shell_fixture.h"

#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/phase/phase_optimize_panel.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/batch/hd_batch_panel.h"
#include "analysis/gui/formula/no_hit_repair.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/thrash/thrash_handles.h"
#include "analysis/gui/tools/mascot_panel.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/gui/tools/ttb_panel.h"
#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/mass_domain_window.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/deconv_panels.h"
#include "analysis/panels/hd/batch_hd.h"
#include "analysis/panels/hd_panels.h"
#include "analysis/panels/mascot_panels.h"
#include "analysis/panels/petro/petro.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/petro_panels.h"
#include "analysis/panels/phase/batchphaseseek.h"
#include "analysis/panels/phase/mphase.h"
#include "analysis/panels/phase/phase.h"
#include "analysis/panels/phase_panels.h"
#include "analysis/panels/remote_panels.h"
#include "analysis/panels/thrash_panels.h"
#include "analysis/panels/ttb_panels.h"
#include "analysis/panels/vuvarazi/calibrate.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/control_access.h"
#include "platform/ui/menus.h"
#include "platform/ui/panel_picture.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/window_placement.h"
#include "support/gui/wheel_notch.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <qcustomplot.h>

#include <sstream>
#include <vector>

namespace {

// The result and phasing windows that open beside the plot, with the panels they are made from.
struct ListedWindow {
    const char* name;
    const char* resource;
    int panel;
};
const ListedWindow kListedWindows[] = {
    {"Peak List", kThrashPanelsUir, PEAK},
    {"Peaks Found", kVuvaraziUir, PEAKLIST2},
    {"Mass Domain", kDeconvUir, DECONV_MAIN},
    {"Manual Phasing Control", kPhaseUir, MPHASE},
    {"optimisation panel", kPhaseOptimizeUir, PHASEOPT},
    {"Phase Manual", kPhaseUir, PHASEMAN},
    {"PHASE", kPhaseUir, PHASE},
    {"TTB", kTtbUir, IONS},
    {"remote panel", kRemoteUir, DROVANE},
    {"HD panel", kHdUir, BATCH_HD},
    {"HD lookup table", kHdUir, LOOKUP},
    {"Batch Phase Seeker", kBatchPhaseSeekUir, BATCH_PS},
    {"Quarn Calibration", kVuvaraziUir, CALIBRATE},
};

QRect frameOf(int panel) {
    return ui::detail::panelWidget(panel)->frameGeometry();
}

// The part of a panel's controls that shows in its window, in screen coordinates: the view of
// the scrolled area where its controls scroll.
QRect shownControls(int panel) {
    const ui::detail::PanelWindow* window = ui::detail::findPanel(panel)->window;
    const auto* scroll = qobject_cast<const QScrollArea*>(window->centralWidget());
    const QWidget* view = scroll ? scroll->viewport() : window->content();
    return {view->mapToGlobal(QPoint(0, 0)), view->size()};
}

// Whether a panel as it opens shows each of its command buttons whole, and its controls their
// whole width (none is cut sideways); names what is out of sight when not. A panel whose buttons
// span more than all the room clear of the plot's axes and read-outs and the menu bar shows their
// last row whole (the commands that run it), and their first row too where the span without its
// margin fits; one whose buttons span more than its width shows the start of their span.
::testing::AssertionResult commandsInSight(int panel, bool wholeWidth = true) {
    const ui::detail::Panel* p = ui::detail::findPanel(panel);
    const QRect shown = shownControls(panel) & QGuiApplication::primaryScreen()->availableGeometry();
    const QWidget* content = p->window->content();
    const QRect buttons = ui::detail::commandButtonArea(*p);
    if (shown.width() < buttons.width()) {
        const QPoint start = content->mapToGlobal(
            buttons.topLeft() + QPoint(ui::detail::kButtonMargin, ui::detail::kButtonMargin));
        return shown.contains(start) ? ::testing::AssertionSuccess()
                                     : ::testing::AssertionFailure() << "the buttons' start out of sight";
    }
    const bool lastRowOnly = shown.height() < buttons.height() - 2 * ui::detail::kButtonMargin;
    // The breadth of a vertical scroll bar may lie over the right edge of the controls.
    const int bar = p->window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (wholeWidth && shown.width() + bar < content->width())
        return ::testing::AssertionFailure()
               << "controls " << content->width() << " wide shown " << shown.width() << " wide";
    const auto isButton = [](const ui::detail::Control& c) {
        return c.widget && c.visible &&
               (c.def.kind == ui::CtrlKind::CommandButton || c.def.kind == ui::CtrlKind::PictureButton);
    };
    int lastRow = 0;
    for (const auto& [id, control] : p->controls)
        if (isButton(*control))
            lastRow = std::max(lastRow, control->widget->y());
    for (const auto& [id, control] : p->controls) {
        const QWidget* w = control->widget.data();
        if (!isButton(*control) || (lastRowOnly && w->y() < lastRow))
            continue;
        const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!shown.contains(at))
            return ::testing::AssertionFailure()
                   << "button \"" << control->label << "\" at " << at.left() << "," << at.top()
                   << " out of the shown " << shown.left() << "," << shown.top() << " " << shown.width()
                   << "x" << shown.height();
    }
    return ::testing::AssertionSuccess();
}

// The room a panel's controls are laid out in, scrolled or not.
QSize controlsSize(int panel) {
    return ui::detail::findPanel(panel)->window->content()->size();
}

// A main window in the screen's top left corner and a plot window in it, leaving room beside and
// below the main window.
class ResultWindows : public StartedWorkbench {
protected:
    QRect desk, plot;
    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
        desk = QGuiApplication::primaryScreen()->availableGeometry();
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::Top, 0);
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::Left, 0);
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::Width, 420);
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::Height, 330);
        popups->fileAnswers.push_back({ui::FILE_EXISTING, quarnFile("run.dat")});
        menu(PARENTMENU_FILE_OPEN_QUARN);
        const int plotPanel = panels[0].plot_panel;
        ASSERT_GT(plotPanel, 0);
        ui::setPanelAttr(plotPanel, ui::Attr::Top, 0);
        ui::setPanelAttr(plotPanel, ui::Attr::Left, 0);
        ui::setPanelAttr(plotPanel, ui::Attr::Width, 400);
        ui::setPanelAttr(plotPanel, ui::Attr::Height, 220);
        QWidget* sub = ui::detail::panelWidget(plotPanel)->parentWidget();
        plot = QRect(sub->mapToGlobal(QPoint(0, 0)), sub->size());
        ASSERT_GT(desk.right() - plot.right(), 300) << "room beside the plot";
    }
};

TEST_F(ResultWindows, OpenOnTheScreenBesideThePlot) {
    for (const ListedWindow& w : kListedWindows) {
        const int p = ui::loadPanel(0, w.resource, w.panel);
        ASSERT_GT(p, 0) << w.name;
        const QSize asked = ui::detail::panelWidget(p)->size();
        ui::displayPanel(p);
        const QRect at = frameOf(p);
        const QSize size = ui::detail::panelWidget(p)->size();
        EXPECT_TRUE(desk.contains(at)) << w.name << " off the screen";
        EXPECT_FALSE(at.intersects(plot)) << w.name << " over the plot";
        EXPECT_GE(size.width(), ui::kLeastSizedWindow.width()) << w.name;
        EXPECT_GE(size.height(), ui::kLeastSizedWindow.height()) << w.name;
        if (!ui::detail::findPanel(p)->def.sizable) {
            EXPECT_EQ(controlsSize(p).expandedTo(asked), controlsSize(p))
                << w.name << ": its controls keep their places";
        }
        ui::discardPanel(p);
    }
}

// A panel opened smaller than its controls, its controls scrolling, still gives a picture of all
// of them.
TEST_F(ResultWindows, APictureOfAScrolledPanelShowsAllOfIt) {
    const int p = ui::loadPanel(0, kPhaseUir, MPHASE);
    ASSERT_GT(p, 0);
    ui::displayPanel(p);
    const QSize opened = ui::detail::panelWidget(p)->size();
    if (opened.width() >= 920 && opened.height() >= 620)
        GTEST_SKIP() << "the screen holds it whole";
    const std::string path = (dir / "manual.bmp").string();
    ASSERT_EQ(ui::savePanelPicture(p, path), 0);
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(920, 620));
    ui::discardPanel(p);
}

TEST_F(ResultWindows, BatchTtbOpensBesideTtb) {
    ui::callMenuCallback(ParentMenuBarHandle, PARENTMENU_RUN_TTB, ParentPanelHandle);
    ASSERT_GT(TtbIonsPanelHandle, 0);
    ASSERT_GT(BatchTtbPanelHandle, 0);
    const QRect ttb = frameOf(TtbIonsPanelHandle), batch = frameOf(BatchTtbPanelHandle);
    EXPECT_FALSE(batch.intersects(ttb)) << "Batch TTB over TTB";
    EXPECT_FALSE(batch.intersects(plot)) << "Batch TTB over the plot";
    EXPECT_FALSE(ttb.intersects(plot)) << "TTB over the plot";
    EXPECT_TRUE(desk.contains(ttb) && desk.contains(batch));
    ui::discardPanel(BatchTtbPanelHandle);
    ui::discardPanel(TtbIonsPanelHandle);
    BatchTtbPanelHandle = TtbIonsPanelHandle = -1;
}

// Whether every control of a panel, its caption included, shows whole in its window as it opens;
// names one that does not.
::testing::AssertionResult everyControlInSight(int panel) {
    const QRect shown = shownControls(panel) & QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& [id, control] : ui::detail::findPanel(panel)->controls) {
        if (!control->visible)
            continue;
        for (const QWidget* w : {static_cast<const QWidget*>(control->widget.data()),
                                 static_cast<const QWidget*>(control->caption.data())}) {
            if (!w || w->isHidden())
                continue;
            const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
            if (!shown.contains(at))
                return ::testing::AssertionFailure()
                       << "\"" << control->label << "\" at " << at.left() << "," << at.top() << " " << at.width()
                       << "x" << at.height() << " out of the shown " << shown.left() << "," << shown.top() << " "
                       << shown.width() << "x" << shown.height();
        }
    }
    return ::testing::AssertionSuccess();
}

// The program as a user starts it, on the screens it is used on (the test program is run on a
// screen of 1600 x 1000 and one of 1280 x 800 for this): its main window where it opens, a
// transient opened and processed. Each result and phasing window opens on the screen and covers
// none of the plot windows (their axes and read-outs included), the main window's menu bar or its
// controls.
class WindowsOnTheScreen : public StartedWorkbench {
protected:
    QRect desk;
    std::vector<QRect> plots;
    std::vector<QRect> axes;      // each plot's plotting area inside its axes
    std::vector<QRect> keepClear; // the main window's menu bar and controls

    void SetUp() override {
        StartedWorkbench::SetUp();
        desk = QGuiApplication::primaryScreen()->availableGeometry();
        if (desk.width() < 1280 || desk.height() < 800)
            GTEST_SKIP() << "run on the screens of 1600 x 1000 and 1280 x 800";
        agree();
        popups->fileAnswers.push_back({ui::FILE_EXISTING, quarnFile("run.dat", 4096)});
        menu(PARENTMENU_FILE_OPEN_QUARN);
        menu(PARENTMENU_PROCESS_GO);
        ASSERT_EQ(panels[0].spectrum.domain, DOMAIN_FREQUENCY_MZ);
        noteWindows();
    }

    // Where the plot windows, the main window's menu bar and its controls are.
    void noteWindows() {
        notePlots();
        noteMainWindowsControls();
    }

    void noteMainWindowsControls() {
        keepClear.clear();
        const ui::detail::Panel* main = ui::detail::findPanel(ParentPanelHandle);
        const QWidget* bar = main->window->menuWidget();
        ASSERT_NE(bar, nullptr);
        keepClear.emplace_back(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        // Its controls that show something (not the corner mark's empty text).
        for (const auto& [id, control] : main->controls) {
            const QWidget* w = control->widget.data();
            const auto* label = qobject_cast<const QLabel*>(w);
            if (w && w->isVisible() && !(label && label->text().isEmpty()))
                keepClear.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
        }
    }

    // The plot windows showing, each with its plotting area inside the axes.
    void notePlots() {
        plots.clear();
        axes.clear();
        const ui::detail::Panel* main = ui::detail::findPanel(ParentPanelHandle);
        for (QMdiSubWindow* sub : main->mdiArea->subWindowList())
            if (sub->isVisible()) {
                plots.emplace_back(sub->mapToGlobal(QPoint(0, 0)), sub->size());
                const auto* graph = sub->findChild<QCustomPlot*>();
                ASSERT_NE(graph, nullptr);
                const QRect r = graph->axisRect()->rect();
                axes.emplace_back(graph->mapToGlobal(r.topLeft()), r.size());
            }
        ASSERT_FALSE(plots.empty());
    }

    // A second transient opened and processed: its plot window opens over the first one's.
    void openSecondPlotAndTheMassDomain() {
        popups->fileAnswers.push_back({ui::FILE_EXISTING, quarnFile("run2.dat", 4096)});
        menu(PARENTMENU_FILE_OPEN_QUARN);
        menu(PARENTMENU_PROCESS_GO);
        notePlots();
        ASSERT_EQ(plots.size(), 2u);
        display_mass_domain({980.0, 1000.0, 1001.0, 1020.0}, {10.0, 100.0, 60.0, 5.0});
        ASSERT_GT(MassDomainPanelHandle, 0);
    }

    // The main window moved to the middle of the screen (no room beside it for a wide panel) and
    // its plot made as high as leaves `room` between the menu bar and the plot's x axis (the
    // read-outs' band, at least 110 high), the window manager's frame aside.
    void leaveRoomUnderTheMenuBar(int room) {
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::Left, (desk.width() - 1000) / 2);
        const ui::detail::Panel* main = ui::detail::findPanel(ParentPanelHandle);
        const QRect frame = main->window->frameGeometry(), client = main->window->geometry();
        room += frame.height() - client.height();
        const int below = main->window->menuWidget()->mapToGlobal(QPoint(0, 0)).y() +
                          main->window->menuWidget()->height(); // the client area's top under the menu bar
        const int plotPanel = panels[0].plot_panel;
        const auto band = [&] { return std::min(plots[0].bottom() - 109, axes[0].bottom()); };
        for (int step = 0; step < 4; ++step) {
            QCoreApplication::processEvents();
            noteWindows();
            if (band() - below == room)
                break;
            ui::setPanelAttr(plotPanel, ui::Attr::Height,
                             intPanelAttr(plotPanel, ui::Attr::Height) + room - (band() - below));
        }
        ASSERT_EQ(band() - below, room);
    }

    void TearDown() override {
        // Discarded, it is placed anew where the next test opens it, as on a fresh start (the
        // phasing panels are discarded after every test).
        if (MassDomainPanelHandle > 0 && ui::isValidPanel(MassDomainPanelHandle))
            ui::discardPanel(MassDomainPanelHandle);
        MassDomainPanelHandle = 0;
        StartedWorkbench::TearDown();
    }

    // Whether the window lies on the screen and clear; says where it lies when not. A window that
    // finds no room left beside the plot may cover its trace, never its axes, their labels and the
    // read-outs (the bands from the axes to the window's bottom and left edges).
    ::testing::AssertionResult inSight(int panel, bool overTrace = false) const {
        const QRect at = frameOf(panel);
        const QSize size = ui::detail::panelWidget(panel)->size();
        std::ostringstream where;
        where << at.left() << "," << at.top() << " " << at.width() << "x" << at.height();
        if (!desk.contains(at))
            return ::testing::AssertionFailure() << where.str() << " off the screen";
        std::vector<QRect> clear = keepClear;
        for (std::size_t k = 0; k < plots.size(); ++k) {
            const QRect& plot = plots[k];
            if (!overTrace) {
                clear.push_back(plot);
                continue;
            }
            clear.emplace_back(QPoint(plot.left(), axes[k].bottom()), plot.bottomRight());
            clear.emplace_back(plot.topLeft(), QPoint(axes[k].left(), plot.bottom()));
        }
        for (const QRect& k : clear)
            if (k.intersects(at))
                return ::testing::AssertionFailure() << where.str() << " over " << k.left() << "," << k.top()
                                                     << " " << k.width() << "x" << k.height();
        if (size.width() < ui::kLeastSizedWindow.width() || size.height() < ui::kLeastSizedWindow.height())
            return ::testing::AssertionFailure() << where.str() << " smaller than a window is made";
        const ui::PanelDef& def = ui::detail::findPanel(panel)->def;
        if (!def.sizable && controlsSize(panel).expandedTo({def.width, def.height}) != controlsSize(panel))
            return ::testing::AssertionFailure() << where.str() << ": its controls squeezed";
        return ::testing::AssertionSuccess();
    }

    // The phasing panels as a user opens them: View > Phase, its "Manual Phasing..." button (the
    // manual control and Phase Manual together), then the manual control's Optimize. None covers the
    // plots' axes and read-outs or the menu bar. PHASE and Phase Manual open whole, every control in
    // sight: Phase Manual, with no room clear of the manual control, lies over the panel it came
    // from and the manual control. The manual control, taller than the room clear of the plot's
    // axes and read-outs on either screen, takes its whole width and opens scrolled to its buttons.
    void phasingPanelsOpenWhole() {
        menu(PARENTMENU_VIEW_PHASE);
        ASSERT_GT(PhasePanelHandle, 0);
        EXPECT_TRUE(inSight(PhasePanelHandle, true)) << "PHASE";
        EXPECT_TRUE(everyControlInSight(PhasePanelHandle)) << "PHASE";
        ui::callCtrlCallback(PhasePanelHandle, PHASE_MANUALPANEL, ui::EVENT_COMMIT);
        ASSERT_GT(MphasePanelHandle, 0);
        ASSERT_GT(PhasemanPanelHandle, 0);
        EXPECT_TRUE(inSight(MphasePanelHandle, true)) << "Manual Phasing Control";
        EXPECT_TRUE(inSight(PhasemanPanelHandle, true)) << "Phase Manual";
        EXPECT_TRUE(everyControlInSight(PhasemanPanelHandle)) << "Phase Manual";
        ui::callCtrlCallback(MphasePanelHandle, MPHASE_OPTIMIZE, ui::EVENT_COMMIT);
        ASSERT_GT(PhaseoptPanelHandle, 0);
        EXPECT_TRUE(inSight(PhaseoptPanelHandle, true)) << "optimisation panel";
        QCoreApplication::processEvents(); // the windows settled, as the user sees them
        for (const auto& [handle, name] : {std::pair{PhasePanelHandle, "PHASE"},
                                           {MphasePanelHandle, "Manual Phasing Control"},
                                           {PhasemanPanelHandle, "Phase Manual"},
                                           {PhaseoptPanelHandle, "optimisation panel"}})
            EXPECT_TRUE(commandsInSight(handle)) << name;
    }
};

TEST_F(WindowsOnTheScreen, ListedWindowsOpenClearOfThePlotShowingTheirCommands) {
    for (const ListedWindow& w : kListedWindows) {
        const int p = ui::loadPanel(0, w.resource, w.panel);
        ASSERT_GT(p, 0) << w.name;
        ui::displayPanel(p);
        EXPECT_TRUE(inSight(p, true)) << w.name;
        EXPECT_TRUE(commandsInSight(p)) << w.name;
        ui::discardPanel(p);
    }
}

// How much of a control shows in its panel's window as the panel opens, in screen pixels.
QSize shownOf(int panel, int control) {
    const QWidget* w = ui::detail::controlWidget(panel, control);
    const QRect shown = shownControls(panel) & QGuiApplication::primaryScreen()->availableGeometry();
    return (QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) & shown).size();
}

// The calibration steps of a new user: Analyze > Find Peaks, then the Calibrate button of "Peaks
// Found". Each panel opens with its commands in sight; the calibration shows what it is run with:
// its table of calibrants across its whole width, and Apply, Delete and Calculate whole.
TEST_F(WindowsOnTheScreen, FindPeaksAndCalibrateOpenShowingTheirCommands) {
    menu(PARENTMENU_ANALYZE_PEAKS);
    ASSERT_GT(Peaklist2PanelHandle, 0);
    EXPECT_TRUE(inSight(Peaklist2PanelHandle, true)) << "Peaks Found";
    EXPECT_TRUE(commandsInSight(Peaklist2PanelHandle)) << "Peaks Found";
    int found = 0;
    ui::getNumListItems(Peaklist2PanelHandle, PEAKLIST2_NUMBER, found);
    ASSERT_GE(found, 2);
    for (int i : {0, 1})
        ui::checkListItem(Peaklist2PanelHandle, PEAKLIST2_NUMBER, i, true);
    ui::callCtrlCallback(Peaklist2PanelHandle, PEAKLIST2_CALIBRATE, ui::EVENT_COMMIT);
    ASSERT_TRUE(popups->ofKind("message").empty());
    ASSERT_GT(CalibratePanelHandle, 0);
    EXPECT_TRUE(inSight(CalibratePanelHandle, true)) << "Quarn Calibration";
    EXPECT_TRUE(commandsInSight(CalibratePanelHandle)) << "Quarn Calibration";
    const QSize table = ui::detail::controlWidget(CalibratePanelHandle, CALIBRATE_TABLE)->size();
    const QSize shownTable = shownOf(CalibratePanelHandle, CALIBRATE_TABLE);
    EXPECT_EQ(shownTable.width(), table.width()) << "calibrant table";
    EXPECT_GE(shownTable.height(), table.height() / 2) << "calibrant table";
    for (const int button : {CALIBRATE_APPLY, CALIBRATE_DELETE, CALIBRATE_CALCULATE})
        EXPECT_EQ(shownOf(CalibratePanelHandle, button),
                  ui::detail::controlWidget(CalibratePanelHandle, button)->size())
            << "button " << button;
    // The list it calibrates stays readable (its rows' numbers and m/z) and its first commands in
    // sight: beside the plot where the screen has room for both, else over the plot's trace.
    EXPECT_TRUE(inSight(Peaklist2PanelHandle, true)) << "Peaks Found";
    const QRect calibration = frameOf(CalibratePanelHandle);
    const QWidget* list = ui::detail::controlWidget(Peaklist2PanelHandle, PEAKLIST2_NUMBER);
    const QRect numbersAndMz(list->mapToGlobal(QPoint(0, 0)), QSize(200, list->height()));
    EXPECT_FALSE(calibration.intersects(numbersAndMz & shownControls(Peaklist2PanelHandle)))
        << "over the peaks' numbers and m/z: " << calibration.x() << "," << calibration.y() << " "
        << calibration.width() << "x" << calibration.height() << " over Peaks Found at "
        << frameOf(Peaklist2PanelHandle).x() << "," << frameOf(Peaklist2PanelHandle).y();
    for (const int button : {PEAKLIST2_CLOSE, PEAKLIST2_SAVE}) {
        const QWidget* w = ui::detail::controlWidget(Peaklist2PanelHandle, button);
        EXPECT_FALSE(calibration.intersects(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())))
            << "over Peaks Found's button " << button;
    }
}

// Whether no control of a panel, caption included, lies over another's as the panel shows;
// names two that do.
::testing::AssertionResult noControlOverAnother(int panel) {
    std::vector<std::pair<QRect, std::string>> shown;
    for (const auto& [id, control] : ui::detail::findPanel(panel)->controls) {
        if (!control->visible)
            continue;
        std::vector<QRect> own;
        for (const QWidget* w : {static_cast<const QWidget*>(control->widget.data()),
                                 static_cast<const QWidget*>(control->caption.data())}) {
            const auto* label = qobject_cast<const QLabel*>(w);
            if (!w || w->isHidden() || (label && label->text().isEmpty()))
                continue;
            own.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
            for (const auto& [other, name] : shown)
                if (own.back().intersects(other))
                    return ::testing::AssertionFailure() << "\"" << control->label << "\" over \"" << name << "\"";
        }
        for (const QRect& r : own)
            shown.emplace_back(r, control->label);
    }
    return ::testing::AssertionSuccess();
}

// Run > Search Submission... opens whole: the search's name, e-mail, title, both modification
// lists and Submit Query in sight without scrolling, none over another.
TEST_F(WindowsOnTheScreen, SearchSubmissionOpensWithEveryControlInSight) {
    menu(PARENTMENU_RUN_SEARCH);
    ASSERT_GT(MascotPanelHandle, 0);
    ASSERT_TRUE(ui::detail::panelWidget(MascotPanelHandle)->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(inSight(MascotPanelHandle, true)) << "Search Submission";
    EXPECT_TRUE(everyControlInSight(MascotPanelHandle)) << "Search Submission";
    EXPECT_TRUE(noControlOverAnother(MascotPanelHandle)) << "Search Submission";
    // Opened where a little less room than its controls take is left (a window manager's frame
    // takes as much): the list of profiles gives up rows, and nothing comes to lie over another.
    const int height = ui::detail::controlsArea(*ui::detail::findPanel(MascotPanelHandle)).height();
    leaveRoomUnderTheMenuBar(height - 20);
    const int tight = ui::loadPanel(0, kMascotUir, MASCOT);
    ASSERT_GT(tight, 0);
    ui::displayPanel(tight);
    QCoreApplication::processEvents();
    EXPECT_TRUE(noControlOverAnother(tight)) << "Search Submission in less room";
    EXPECT_TRUE(commandsInSight(tight)) << "Search Submission in less room";
    ui::discardPanel(tight);
}

// Petro Panels, opened with the Kendrick panel by the Kendrick button of Peaks Found, shows its
// page tabs, a dozen rows of its tables and its commands, laid out to its window rather than
// scrolled in it, whole on the screen.
TEST_F(WindowsOnTheScreen, PetroPanelsShowTheirTabsRowsAndCommands) {
    menu(PARENTMENU_ANALYZE_PEAKS);
    ASSERT_GT(Peaklist2PanelHandle, 0);
    ui::callCtrlCallback(Peaklist2PanelHandle, PEAKLIST2_KENDRICK, ui::EVENT_COMMIT);
    ASSERT_GT(PetroPanelHandle, 0);
    ASSERT_TRUE(ui::detail::panelWidget(PetroPanelHandle)->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(desk.contains(frameOf(PetroPanelHandle))) << "Petro Panels off the screen";
    EXPECT_TRUE(everyControlInSight(PetroPanelHandle)) << "Petro Panels";
    const QSize table = ui::detail::controlWidget(Kendrick2PanelHandle, KENDRICK2_TABLE)->size();
    EXPECT_GE(table.height(), 12 * 19) << "rows of the tables";
    const QRect shown = shownControls(PetroPanelHandle);
    const QWidget* tableWidget = ui::detail::controlWidget(Kendrick2PanelHandle, KENDRICK2_TABLE);
    EXPECT_TRUE(shown.contains(QRect(tableWidget->mapToGlobal(QPoint(0, 0)), table))) << "table cut";
    // The error plots and the eye chart, shown once formulas are assigned and the tables filled,
    // keep to the row of Exit at every height the window is given, in sight and under the tables.
    for (const int c : {PETRO_MASSERROR, PETRO_SNERROR, PETRO_MAKEEYECHART})
        ui::setCtrlAttr(PetroPanelHandle, c, ui::Attr::Visible, 1);
    for (const int height : {intPanelAttr(PetroPanelHandle, ui::Attr::Height), std::min(880, desk.height() - 120)}) {
        ui::setPanelAttr(PetroPanelHandle, ui::Attr::Top, desk.top() + 40);
        ui::setPanelAttr(PetroPanelHandle, ui::Attr::Height, height);
        PetroLayout(PetroPanelHandle);
        QCoreApplication::processEvents();
        const int exitTop = intCtrlAttr(PetroPanelHandle, PETRO_CLOSE, ui::Attr::Top);
        for (const int c : {PETRO_MASSERROR, PETRO_SNERROR, PETRO_MAKEEYECHART})
            EXPECT_EQ(intCtrlAttr(PetroPanelHandle, c, ui::Attr::Top), exitTop) << "button " << c << " at " << height;
        EXPECT_TRUE(everyControlInSight(PetroPanelHandle)) << "Petro Panels at " << height;
        EXPECT_TRUE(noControlOverAnother(PetroPanelHandle)) << "Petro Panels at " << height;
    }
    DiscardPetroPanel();
}

// Peak Search Options opened while Peaks Found is open (Analyze > Find Peaks, then Analyze > Find
// Peak Options...) lies over none of Peaks Found's command buttons, nor the plot's axes and
// read-outs, and shows its own.
TEST_F(WindowsOnTheScreen, PeakSearchOptionsLeavePeaksFoundsButtonsInSight) {
    menu(PARENTMENU_ANALYZE_PEAKS);
    ASSERT_GT(Peaklist2PanelHandle, 0);
    menu(PARENTMENU_ANALYZE_OPTIONS);
    ASSERT_GT(AnalyzePanelHandle, 0);
    ASSERT_TRUE(ui::detail::panelWidget(AnalyzePanelHandle)->isVisible());
    EXPECT_TRUE(inSight(AnalyzePanelHandle, true));
    EXPECT_TRUE(commandsInSight(AnalyzePanelHandle));
    const QRect options = frameOf(AnalyzePanelHandle);
    for (const auto& [id, control] : ui::detail::findPanel(Peaklist2PanelHandle)->controls) {
        const QWidget* w = control->widget.data();
        if (w && w->isVisible() && control->def.kind == ui::CtrlKind::CommandButton)
            EXPECT_FALSE(options.intersects(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())))
                << "over \"" << control->label << "\"";
    }
}

// The preference dialog opens clear of the main window's own controls and menu bar, with a
// spectrum shown and with none: with none, where its JPEG switch, at the top of its client area
// below the menu bar, reaches down under the place the dialog's resource gives it.
TEST_F(WindowsOnTheScreen, PreferenceDialogOpensClearOfTheMainWindowsControls) {
    menu(PARENTMENU_FILE_PREFERENCE);
    ASSERT_GT(PreftabPanelHandle, 0);
    EXPECT_TRUE(inSight(PreftabPanelHandle, true)) << "with a spectrum";
    ui::hidePanel(PreftabPanelHandle);
    menu(PARENTMENU_FILE_CLOSE);
    plots.clear();
    axes.clear();
    const ui::PanelDef& def = ui::detail::findPanel(PreftabPanelHandle)->def;
    ui::setCtrlAttr(ParentPanelHandle, PARENT_JPEG, ui::Attr::Height, def.top + 10);
    ui::setCtrlAttr(ParentPanelHandle, PARENT_JPEG, ui::Attr::Left, def.left + 10);
    noteMainWindowsControls();
    menu(PARENTMENU_FILE_PREFERENCE);
    EXPECT_TRUE(inSight(PreftabPanelHandle)) << "with none";
}

// The wheel over a panel scrolls it; it changes none of the digit boxes under the pointer.
TEST_F(WindowsOnTheScreen, TheWheelOverAScrolledPanelScrollsItAndChangesNoPhase) {
    menu(PARENTMENU_VIEW_PHASE);
    ui::callCtrlCallback(PhasePanelHandle, PHASE_MANUALPANEL, ui::EVENT_COMMIT);
    ASSERT_GT(MphasePanelHandle, 0);
    const int digits[] = {MPHASE_ZINTEGER, MPHASE_ZTENTHS, MPHASE_ZHUNDREDTHS, MPHASE_ZTHOUSANDTHS};
    std::vector<double> before;
    for (const int d : digits)
        before.push_back(ui::ctrlDouble(MphasePanelHandle, d));
    const auto* scroll =
        qobject_cast<const QScrollArea*>(ui::detail::findPanel(MphasePanelHandle)->window->centralWidget());
    const int scrolled = scroll ? scroll->verticalScrollBar()->value() : 0;
    for (int notch = 0; notch < 15; ++notch)
        testsupport::wheelOver(ui::detail::controlWidget(MphasePanelHandle, MPHASE_ZHUNDREDTHS), -1);
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(ui::ctrlDouble(MphasePanelHandle, digits[k]), before[k]) << "digit box " << digits[k];
    if (scroll && scroll->verticalScrollBar()->maximum() > scrolled) {
        EXPECT_GT(scroll->verticalScrollBar()->value(), scrolled) << "the panel scrolls";
    }
}

// With the room clear of the plot's axes, read-outs and the menu bar lower than PHASE's resource
// but high enough for its controls (the main window in the middle of the screen, its plot as high
// as gives that), PHASE opens with every control in sight, the room to spare below them
// scrolling, its scroll bar over none of them.
TEST_F(WindowsOnTheScreen, PhaseOpensWithEveryControlInSightWhereOnlyItsControlsHaveRoom) {
    const int probe = ui::loadPanel(0, kPhaseUir, PHASE);
    ASSERT_GT(probe, 0);
    const int asked = ui::detail::panelWidget(probe)->height();
    const int controls = ui::detail::commandButtonArea(*ui::detail::findPanel(probe)).bottom() + 1;
    ui::discardPanel(probe);
    ASSERT_LT(controls, asked - 20);
    leaveRoomUnderTheMenuBar((controls + asked) / 2);
    menu(PARENTMENU_VIEW_PHASE);
    ASSERT_GT(PhasePanelHandle, 0);
    EXPECT_TRUE(inSight(PhasePanelHandle, true)) << "PHASE";
    EXPECT_TRUE(everyControlInSight(PhasePanelHandle)) << "PHASE";
    EXPECT_TRUE(commandsInSight(PhasePanelHandle)) << "PHASE";
}

// Where the room under the menu bar clear of the plot's axes and read-outs is less high than the
// span of the HD panel's command buttons, from "Load HD Directory" to the run row below, the panel
// opens showing its run row (Process, Stop, Cancel) whole; and its first row whole with it where
// the room holds the span without the margin around it.
TEST_F(WindowsOnTheScreen, HdPanelWithoutRoomForItsButtonsShowsItsRunRow) {
    const int probe = ui::loadPanel(0, kHdUir, BATCH_HD);
    ASSERT_GT(probe, 0);
    const QRect buttons = ui::detail::commandButtonArea(*ui::detail::findPanel(probe));
    ui::discardPanel(probe);
    const int bare = buttons.height() - 2 * ui::detail::kButtonMargin;
    for (const int spare : {ui::detail::kButtonMargin / 2, -60}) {
        SCOPED_TRACE(spare);
        // The window's view under the menu bar, a gap above the read-outs.
        leaveRoomUnderTheMenuBar(bare + spare + 8);
        const int hd = ui::loadPanel(0, kHdUir, BATCH_HD);
        ASSERT_GT(hd, 0);
        ui::displayPanel(hd);
        QCoreApplication::processEvents();
        EXPECT_TRUE(inSight(hd, true));
        const int view = ui::detail::findPanel(hd)->window->scrolledView().height();
        ASSERT_LT(view, buttons.height()) << "its buttons' span scrolls";
        for (const int button : {BATCH_HD_OK, BATCH_HD_STOP, BATCH_HD_CANCEL})
            EXPECT_EQ(shownOf(hd, button), ui::detail::controlWidget(hd, button)->size()) << "button " << button;
        if (spare > 0) {
            ASSERT_GE(view, bare) << "the panel takes the room";
            EXPECT_EQ(shownOf(hd, BATCH_HD_LOAD), ui::detail::controlWidget(hd, BATCH_HD_LOAD)->size());
        }
        EXPECT_TRUE(commandsInSight(hd));
        ui::discardPanel(hd);
    }
}

// File > Batch File Processing > HD Files before any plot shows, Cancel, a file opened and
// processed, HD Files again: placed anew clear of the plot, it opens scrolled to its commands.
TEST_F(WindowsOnTheScreen, HdPanelShownAgainOverAPlotShowsItsRunRow) {
    menu(PARENTMENU_FILE_CLOSE);
    QCoreApplication::processEvents();
    menu(PARENTMENU_FILE_BATCH_HD);
    ASSERT_GT(HdBatchPanelHandle, 0);
    ASSERT_TRUE(ui::detail::panelWidget(HdBatchPanelHandle)->isVisible());
    ui::callCtrlCallback(HdBatchPanelHandle, BATCH_HD_CANCEL, ui::EVENT_COMMIT);
    ASSERT_FALSE(ui::detail::panelWidget(HdBatchPanelHandle)->isVisible());
    popups->fileAnswers.push_back({ui::FILE_EXISTING, quarnFile("again.dat", 4096)});
    menu(PARENTMENU_FILE_OPEN_QUARN);
    menu(PARENTMENU_PROCESS_GO);
    QCoreApplication::processEvents();
    noteWindows();
    // Room under the menu bar for its buttons' span, not for the controls above them.
    const QRect buttons = ui::detail::commandButtonArea(*ui::detail::findPanel(HdBatchPanelHandle));
    leaveRoomUnderTheMenuBar(buttons.height() - ui::detail::kButtonMargin + 8);
    menu(PARENTMENU_FILE_BATCH_HD);
    QCoreApplication::processEvents();
    const int hd = HdBatchPanelHandle;
    EXPECT_TRUE(inSight(hd, true));
    for (const int button : {BATCH_HD_OK, BATCH_HD_STOP, BATCH_HD_CANCEL})
        EXPECT_EQ(shownOf(hd, button), ui::detail::controlWidget(hd, button)->size()) << "button " << button;
    EXPECT_TRUE(commandsInSight(hd));
    ui::hidePanel(hd);
}

TEST_F(WindowsOnTheScreen, PhasingPanelsOpenWholeBesideOnePlot) {
    phasingPanelsOpenWhole();
}

TEST_F(WindowsOnTheScreen, PhasingPanelsOpenWholeBesideTwoPlotsAndTheMassDomain) {
    openSecondPlotAndTheMassDomain();
    phasingPanelsOpenWhole();
}

// With two plot windows open, the mass-domain window opens whole over the plots' trace rather
// than sized into the corner left beside them, and so does it again after it is closed, the
// phasing panels open; the HD panel, which the screen holds whole nowhere clear of the axes and
// read-outs, takes its whole width, its controls scrolling only up and down.
TEST_F(WindowsOnTheScreen, MassDomainAndHdPanelOpenWholeBesideTwoPlots) {
    openSecondPlotAndTheMassDomain();
    const ui::PanelDef& def = ui::detail::findPanel(MassDomainPanelHandle)->def;
    const QSize asked(def.width, def.height);
    const auto whole = [&](const char* when) {
        EXPECT_TRUE(inSight(MassDomainPanelHandle, true)) << "Mass Domain " << when;
        EXPECT_EQ(ui::detail::panelWidget(MassDomainPanelHandle)->size(), asked) << "Mass Domain " << when;
    };
    whole("beside two plots");
    ui::discardPanel(MassDomainPanelHandle);
    MassDomainPanelHandle = 0;
    menu(PARENTMENU_VIEW_PHASE);
    ASSERT_GT(PhasePanelHandle, 0);
    display_mass_domain({980.0, 1000.0, 1001.0, 1020.0}, {10.0, 100.0, 60.0, 5.0});
    ASSERT_GT(MassDomainPanelHandle, 0);
    whole("opened again beside PHASE");
    const int hd = ui::loadPanel(0, kHdUir, BATCH_HD);
    ASSERT_GT(hd, 0);
    ui::displayPanel(hd);
    EXPECT_TRUE(inSight(hd, true)) << "HD panel";
    EXPECT_TRUE(commandsInSight(hd)) << "HD panel";
    // Its whole width in sight, its controls scroll only up and down: a sideways bar would take
    // its breadth from their height.
    const auto* scroll = qobject_cast<const QScrollArea*>(ui::detail::findPanel(hd)->window->centralWidget());
    EXPECT_FALSE(scroll && scroll->horizontalScrollBar()->isVisible()) << "HD panel";
    ui::discardPanel(hd);
}

// Whether a result window as it opens shows its results: the header and first rows of its table.
::testing::AssertionResult resultsInSight(int panel, int table) {
    const QWidget* w = ui::detail::controlWidget(panel, table);
    const QRect shown = shownControls(panel) & QGuiApplication::primaryScreen()->availableGeometry();
    const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
    // The header and a few rows below it, at the table's left edge.
    const QRect start(at.topLeft(), QSize(std::min(at.width(), 120), std::min(at.height(), 80)));
    if (shown.contains(start))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "table at " << at.left() << "," << at.top() << " " << at.width() << "x"
                                         << at.height() << ", the shown " << shown.left() << "," << shown.top()
                                         << " " << shown.width() << "x" << shown.height();
}

// THRASH run with its results shown during the calculation: the Mass window and the Peak List
// open clear of the plot's axes and read-outs, each with its buttons in sight and the Peak List
// with its table's header and first rows.
TEST_F(WindowsOnTheScreen, ThrashWindowsOpenShowingTheirResultsAndCommands) {
    // The averagine table THRASH models its clusters with, from the shipped settings folder.
    const std::string folder = ProjectDirPath;
    ProjectDirPath = std::string(VANTORIX_FIXTURES) + "/../../analysis/data-files";
    programSettings.ThrashWindowFlag = 1;
    menu(PARENTMENU_ANALYZE_THRASH);
    ASSERT_GT(ThrashPanelHandle, 0);
    ui::callCtrlCallback(ThrashPanelHandle, THRASH_OK, ui::EVENT_COMMIT);
    QCoreApplication::processEvents();
    for (const auto& [handle, name] : {std::pair{ThrashMassPanelHandle, "Mass"}, {ThrashPeakPanelHandle, "Peak List"}}) {
        ASSERT_TRUE(ui::detail::panelWidget(handle)->isVisible()) << name;
        EXPECT_TRUE(inSight(handle, true)) << name;
        EXPECT_TRUE(commandsInSight(handle)) << name;
    }
    EXPECT_TRUE(resultsInSight(ThrashPeakPanelHandle, PEAK_PEAKLIST)) << "Peak List";
    EXPECT_TRUE(resultsInSight(ThrashMassPanelHandle, MASS_GRAPH)) << "Mass";
    programSettings.ThrashWindowFlag = 0;
    ProjectDirPath = folder;
}

} // namespace
